#include "view/xpage.h"

#include <algorithm>

#include "platform/system.h"
#include "view/body_tags.h"
#include "view/recorder_part.h"
#include "view/boxes.h"
#include "view/interaction.h"
#include "view/key_focus.h"
#include "view/picture_list.h"
#include "view/pointer.h"
#include "view/render.h"

namespace kiv {

TXPage::TXPage(Control* parent) : Control(parent) {
  RegisterViewTags();
  RegisterRecorderTag();
  name = "page";
  hintTimer = std::make_unique<Timer>();
  hintTimer->SetInterval(0);
  hintTimer->SetEnabled(false);
  hintTimer->OnTimer = [this] { HintTimerTick(*this); };
  scrollBar_ = std::make_unique<TXScrollBar>(this);
  scrollBar_->SetBounds(Width() - TXScrollBar::kWidth, 0, TXScrollBar::kWidth, Height());
  cursor = CursorKind::Default;
  pictures = MakeOwned<tPicture_list>();
  InteractionOf(*this);
}

TXPage::~TXPage() {
  // Parts and children first: they refer to the page while they go.
  parts.clear();
  popupLabel.reset();
  hintWindow.reset();
  scrollBar_.reset();
}

void TXPage::SetColorBGR(TColor value) {
  if (value == colorBGR_) return;
  colorBGR_ = value;
  buffer_.Fill(value);
  Invalidate();
}

void TXPage::Resized() {
  if (scrollBar_)
    scrollBar_->SetBounds(Width() - TXScrollBar::kWidth, 0, TXScrollBar::kWidth, Height());
}

TPagePart& TXPage::AddPart(std::unique_ptr<TPagePart> part) {
  auto at = std::upper_bound(parts.begin(), parts.end(), part->Kind(),
                             [](TPartKind kind, const std::unique_ptr<TPagePart>& p) {
                               return kind < p->Kind();
                             });
  return **parts.insert(at, std::move(part));
}

int TXPage::OpenTasks() const {
  int open = 0;
  for (const auto& part : parts) open += part->OpenTasks();
  return open;
}

std::unique_ptr<TPagePart> TXPage::TakePart(const TPagePart& part) {
  auto at = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.get() == &part; });
  if (at == parts.end()) return nullptr;
  std::unique_ptr<TPagePart> taken = std::move(*at);
  parts.erase(at);
  return taken;
}

bool TXPage::BuildPageAgainKeeping(std::unique_ptr<TPagePart> kept) {
  keptPart_ = std::move(kept);
  const bool built = ShowPageAgain();
  // Nothing was cleared: the part stays where it was.
  if (keptPart_) AddPart(std::move(keptPart_));
  return built;
}

void TXPage::ShowBuiltPage(int scroll) {
  if (OnFileChange) OnFileChange();
  scrollOffset = 0;
  RenderPage();
  // A render shows the top of the page; the learner stays where the answer was given, and
  // the hover below must be that of the place shown.
  if (scroll != 0) {
    SetScrollPosition(scroll);
    Invalidate();
    Update();
  }
  SetAppCursor(CursorKind::Default);
  if (OnBadLink) OnBadLink(FindBadLink());
  if (lastMouseX >= 0 && lastMouseY >= 0) MouseMove(0, lastMouseX, lastMouseY);
  EventLoop::Instance().ProcessMessages();
  EnableInput();
}

void TXPage::HandleMessage(int number, std::intptr_t parameter) {
  // An answer field's reaction (the entry field raises its name as a command).
  if (number != kMsgFieldReaction) return;
  FirstPart(*this, [&](TPagePart& part) { return part.HandleMessage(*this, number, parameter); });
}

void TXPage::RenderPage() {
  RenderFullPage(*this);
  RestoreFocusRing(*this);
}

void TXPage::AfterPageLoad() { ShowBuiltPage(0); }

const TPageDocument* TXPage::ParentDocument() const {
  for (Control* c = Parent(); c; c = c->Parent())
    if (auto* p = dynamic_cast<const TXPage*>(c)) return p;
  return nullptr;
}

int TXPage::FindOrAddPicture(const std::string& path) { return pictures->Load(path); }

const Bitmap* TXPage::PictureOf(int index) const {
  TXPicture* picture = pictures->Item(index);
  return picture ? &picture->bitmap : nullptr;
}

void TXPage::WordInBox(int box, int layoutY) {
  // A box without a height grows with its text: it ends 4 pixels below the text.
  TBox* b = boxes ? boxes->At(box) : nullptr;
  if (b != nullptr && b->grows) b->height = layoutY - b->y + 4;
}

void TXPage::BoxHeightFromRuns(int box, int baseline) {
  TBox* b = boxes ? boxes->At(box) : nullptr;
  if (b != nullptr && b->height == kNotGiven) b->height = baseline - b->y;
}

std::string TXPage::NumberedLink(const std::string& link) { return NextOrPreviousPage(*this, link); }

void TXPage::LaidOut() {
  ForEachPart(*this, [&](TPagePart& part) { part.AfterLayout(*this); });
}

void TXPage::ClearView() {
  // Destroying a part is its clearing step.
  parts.clear();
  // The buffer keeps showing what it holds, but there is nothing left to paint it again.
  bandRows.repaints = false;
  if (keptPart_) AddPart(std::move(keptPart_));
  keys.reset();
  pictures->Purge();
  ClearPointerState(*this);
  boxes.reset();
  jumpTimer.reset();
  backgroundPicture.reset();
}

}  // namespace kiv
