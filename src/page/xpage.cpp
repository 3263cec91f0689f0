/*
 * Sets up the page control and keeps its small state: colours, base folder, variables, conditions,
 * aliases, history and random numbers. The constructor builds the scroll bar and then attaches the
 * view and interaction parts to the page. Messages and rendering pass through optional hooks: a
 * field message ends in a command or the reaction hook, and a render goes to the hook or else to
 * the full-page pass.
 */
#include "page/xpage.h"

#include <algorithm>

#include "platform/encoding.h"
#include "platform/files.h"
#include "view/interaction.h"
#include "view/render.h"

namespace kiv {

TXPage::TXPage(Control* parent) : Control(parent) {
  name = "page";
  programFolder_ = ExecutableFolder();
  rng_.seed(std::random_device{}());
  hintTimer = std::make_unique<Timer>();
  hintTimer->SetInterval(0);
  hintTimer->SetEnabled(false);
  ResetColours();
  scrollBar_ = std::make_unique<TXScrollBar>(this);
  scrollBar_->SetBounds(Width() - TXScrollBar::kWidth, 0, TXScrollBar::kWidth, Height());
  cursor = CursorKind::Default;
  AttachPageView(*this);
  AttachInteraction(*this);
}

TXPage::~TXPage() {
  // Children first: they refer to the page while they go.
  inputField.reset();
  popupLabel.reset();
  hiddenControl.reset();
  hintWindow.reset();
  scrollBar_.reset();
}

void TXPage::ResetColours() {
  // Written directly rather than through SetColorBGR, so a reset neither fills the buffer nor
  // invalidates the control.
  colorBGR_ = 0xFFFFFF;
  colorTXT_ = 0x000000;
  linkColor = 0x008000;
  gapColor = 0xFFFFFF;
  klotzColor = 0xC0C0C0;
  kbgrColor = 0x00FF00;
  dragTop = 350;
  choiceOnColor = 0x0000FF;
  choiceOffColor = 0x808080;
}

void TXPage::SetColorBGR(TColor value) {
  if (value == colorBGR_) return;
  colorBGR_ = value;
  // The fill overwrites whatever was rendered in the buffer, which is why an unchanged colour
  // returns early.
  buffer_.Fill(value);
  Invalidate();
}

void TXPage::SetXPath(const std::string& folder) {
  // An empty or missing folder falls back to the program folder without reporting it.
  if (!folder.empty() && DirectoryExists(folder))
    xPath_ = IncludeTrailingSlash(folder);
  else
    xPath_ = programFolder_;
}

std::string TXPage::GetVariable(std::string_view name) const { return variables_.Get(name, ""); }

void TXPage::SetVariable(std::string_view name, std::string_view value) {
  variables_.Set(name, value);
}

bool TXPage::HasCondition(std::string_view name) const {
  return std::any_of(bedingung_.begin(), bedingung_.end(),
                     [&](const std::string& c) { return SameText(c, name); });
}

void TXPage::SetCondition(std::string_view name, bool on) {
  auto it = std::find_if(bedingung_.begin(), bedingung_.end(),
                         [&](const std::string& c) { return SameText(c, name); });
  // Names match through SameText, so a repeated name adds no second entry.
  if (on && it == bedingung_.end()) bedingung_.emplace_back(name);
  if (!on && it != bedingung_.end()) bedingung_.erase(it);
}

void TXPage::SetAlias(std::string_view name, std::string_view value) {
  if (!aliases) aliases = std::make_unique<TXAliasList>();
  aliases->Set(name, value);
}

void TXPage::PushHistory(const std::string& path) {
  std::string p = path.empty() ? xPath_ + xFile_ : path;
  // Only neighbouring repeats are dropped: A, A stores one entry, but A, B, A stores three.
  if (!history_.empty() && history_.back() == p) return;
  history_.push_back(std::move(p));
}

int TXPage::Random(int n) {
  if (n <= 0) return 0;
  // Both bounds are inclusive, so n = 6 yields 0 to 5; n = 0 would give the invalid range 0 to -1,
  // hence the guard.
  return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng_));
}

void TXPage::Resized() {
  // The pointer is null before the constructor creates the bar and after the destructor frees it.
  if (scrollBar_)
    scrollBar_->SetBounds(Width() - TXScrollBar::kWidth, 0, TXScrollBar::kWidth, Height());
}

void TXPage::HandleMessage(int number, std::intptr_t parameter) {
  if (number != kMsgFieldReaction) return;
  // The parameter is the posting field; the INPUT field raises its name as a command.
  if (inputField && parameter == reinterpret_cast<std::intptr_t>(inputField.get())) {
    if (OnCommand) OnCommand(inputFieldName);
    return;
  }
  if (FieldReactionHook) FieldReactionHook(parameter);
}

void TXPage::RenderPage() {
  // An installed hook replaces the full-page pass entirely.
  if (RenderHook) {
    RenderHook();
    return;
  }
  RenderFullPage(*this);
}

}  // namespace kiv
