/*
 * Holds the page's basic state: colours, folder, variables, conditions, aliases, history and
 * random numbers. The constructor finds the program folder, which SetXPath later falls back on,
 * and PushHistory builds its default entry from the page folder and file name.
 */
#include "page/page_document.h"

#include <algorithm>

#include "platform/encoding.h"
#include "platform/files.h"

namespace kiv {

TPageDocument::TPageDocument() {
  programFolder_ = ExecutableFolder();
  // Each document starts with its own sequence; Randomize or FixRandomSeed replaces the seed.
  rng_.seed(std::random_device{}());
  ResetColours();
}

TPageDocument::~TPageDocument() = default;

void TPageDocument::ResetColours() {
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

void TPageDocument::SetXPath(const std::string& folder) {
  if (!folder.empty() && DirectoryExists(folder))
    xPath_ = IncludeTrailingSlash(folder);
  else
    xPath_ = programFolder_;
}

std::string TPageDocument::GetVariable(std::string_view name) const {
  return variables_.Get(name, "");
}

void TPageDocument::SetVariable(std::string_view name, std::string_view value) {
  variables_.Set(name, value);
}

bool TPageDocument::HasCondition(std::string_view name) const {
  return std::any_of(bedingung_.begin(), bedingung_.end(),
                     [&](const std::string& c) { return SameText(c, name); });
}

void TPageDocument::SetCondition(std::string_view name, bool on) {
  auto it = std::find_if(bedingung_.begin(), bedingung_.end(),
                         [&](const std::string& c) { return SameText(c, name); });
  // Switching on a condition already present adds no second entry, and switching off an absent one
  // does nothing, as erasing end() would be undefined.
  if (on && it == bedingung_.end()) bedingung_.emplace_back(name);
  if (!on && it != bedingung_.end()) bedingung_.erase(it);
}

void TPageDocument::SetAlias(std::string_view name, std::string_view value) {
  if (!aliases) aliases = std::make_unique<TXAliasList>();
  aliases->Set(name, value);
}

void TPageDocument::PushHistory(const std::string& path) {
  std::string p = path.empty() ? xPath_ + xFile_ : path;
  // Only a direct repeat is dropped: A, A, B, A is kept as A, B, A.
  if (!history_.empty() && history_.back() == p) return;
  history_.push_back(std::move(p));
}

int TPageDocument::Random(int n) {
  // The distribution includes both bounds and needs the upper one not below the lower, so n = 0
  // must not reach it; n = 6 gives 0 to 5.
  if (n <= 0) return 0;
  return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng_));
}

}  // namespace kiv
