// Reading page files, showing pages, and the steps around a page change.
#include "platform/inflate.h"
#include "page/layout.h"
#include "page/page_document.h"
#include "platform/encoding.h"
#include "platform/event_loop.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/system.h"

namespace kiv {

namespace {

bool IsCompressedPage(const std::string& path) {
  std::string ext = ExtractFileExt(path);  // compared exactly: ".HTX" is plain text
  return ext == ".hkiv" || ext == ".xtml" || ext == ".htx" || ext == ".xtm";
}

bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

// The page text of a file, inflated when its kind says so; nullopt when unreadable.
std::optional<std::string> ReadPageFile(const std::string& path) {
  std::optional<std::string> data = ReadWholeFile(path);
  if (!data) return std::nullopt;
  if (IsCompressedPage(path)) return InflateZlib(*data);
  return data;
}

void ShowMissing(const std::string& path) {
  ShowMessageBox("Die Datei \"" + path + "\" wurde nicht gefunden!", "*kiv", MB_OK | MB_ICONERROR);
}

}  // namespace

// The result ends in CR and NUL: "ab" and "ab\r" both become "ab\r\0", and an empty text becomes
// "\r\0". A second call changes nothing, because the text is first cut at the NUL that the first
// call added.
void TPageDocument::EnsurePageEnding(std::string& text) {
  // Only what comes before a NUL is page text.
  if (std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  if (text.empty() || text.back() != '\r') text.push_back('\r');
  text.push_back('\0');
}

// Each return that does not go through AfterPageLoad calls EnableInput itself, to undo the
// DisableInput at the top. A new return has to keep to this.
void TPageDocument::SetXFile(const std::string& value) {
  DisableInput();
  if (value.empty()) {
    xFile_.clear();
    ClearPage();
    scrollOffset = 0;
    RenderPage();
    EnableInput();
    return;
  }
  std::string path = ResolvePath(value);
  // A path that begins with "$" after resolving skips the existence check and the history, and
  // xPath_ and xFile_ are not set here.
  if (!path.empty() && path.front() == '$') {
    LoadPageFile(path, true);
    AfterPageLoad();
    return;
  }
  if (path.size() > 1 && !IsAbsolute(path)) path = programFolder_ + path;
  if (!FileExists(path)) {
    EventLoop::Instance().ProcessMessages();
    EnableInput();
    ShowMissing(path);
    return;
  }
  // LoadPageFile builds its path from xPath_, so both fields must change before it is known
  // whether the file can be read. The old values are kept to undo that.
  std::string oldPath = xPath_, oldFile = xFile_;
  xPath_ = ExtractFilePath(path);
  xFile_ = ExtractFileName(path);
  if (!LoadPageFile(xFile_, true)) {
    // Unreadable or damaged: the shown page stays, as with a missing file.
    xPath_ = oldPath;
    xFile_ = oldFile;
    EventLoop::Instance().ProcessMessages();
    EnableInput();
    return;
  }
  // Reached only after a successful load, so a file that failed leaves no history entry.
  PushHistory(xPath_ + xFile_);
  AfterPageLoad();
}

// With replace the file becomes the new page; without it, its text is only scanned into the
// current runs, with no layout, and a read failure shows no message. An empty name counts as
// success and changes nothing.
bool TPageDocument::LoadPageFile(const std::string& fileName, bool replace) {
  if (fileName.empty()) return true;
  std::string path = IsAbsolute(fileName) ? fileName : xPath_ + fileName;
  bool collection = replace && ExtractFileExt(path) == ".kiv";
  std::optional<std::string> text = ReadPageFile(path);
  if (!text) {
    if (replace) ShowMissing(path);
    return false;
  }
  EnsurePageEnding(*text);
  if (collection) return OpenCollection(*text);
  if (replace) {
    // Set before ShowPageText, which takes shownFile_ from the front of this stack.
    includeStack.assign(1, path);
    includeDepth = 0;
    ClearPage();
    ShowPageText(*text);
  } else {
    ScanText(*text, false);
  }
  return true;
}

// Expects a page already emptied by ClearPage, since the scan adds its runs to those present.
void TPageDocument::ShowPageText(std::string& text) {
  shownText_ = text;
  shownFile_ = includeStack.empty() ? std::string() : includeStack.front();
  ScanText(text, true);
  LayoutPage();
  FinishPageLayout(*this);
  LaidOut();
}

void TPageDocument::ShowPageStream(std::string& stream) {
  if (stream.empty()) return;
  EnsurePageEnding(stream);
  includeStack.clear();
  includeDepth = 0;
  ClearPage();
  EventLoop::Instance().ProcessMessages();
  ShowPageText(stream);
}

void TPageDocument::ClearPage() {
  showsExercise_ = false;
  title.clear();
  clickTarget.clear();
  enterTarget.clear();
  lastHint.clear();
  onShow.clear();
  destRect = {0, 0, 0, 0};
  specialRect = {0, 0, 80, 20};
  // The scan only switches this on, for a picture with a radius, a mode or an alpha other than
  // 255, so it must be reset here.
  composeMode = false;
  colourNames.clear();
  linkRects.reset();
  runs.Clear();
  // Pictures (those not marked to keep), boxes, parts and pointer state.
  ClearView();
  maps.Clear();
  words.reset();
  aliases.reset();
  dragGapWidth = -1;
  dragX = dragY = -1;
  lastLink = -1;
  layoutRuns.reset();
  lines.clear();
  layoutTop = 16;
  title = "ohne Titel";
  ResetColours();
}

}  // namespace kiv
