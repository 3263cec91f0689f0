// The document scan: one pass over the page text, turning words, blanks and tags into runs.
#include <memory>

#include "page/parser.h"
#include "page/tags.h"
#include "page/page_document.h"
#include "platform/encoding.h"

namespace kiv {

namespace {

// Inserted texts may themselves insert; the total is bounded so that a value that inserts
// itself several times cannot grow the page without end.
constexpr std::size_t kMaxInsertedBytes = 8u << 20;
constexpr int kMaxInsertions = 20000;

}  // namespace

class TPageScanner {
 public:
  explicit TPageScanner(TPageDocument& page) : page_(page) {}

  void Run(std::string_view text, bool resetFormat);

 private:
  struct Frame {
    std::shared_ptr<const std::string> owner;  // keeps an inserted text alive
    std::string_view text;                     // ends at its first NUL
    std::size_t pos = 0;
  };

  char At(std::size_t i) const { return i < cur_.text.size() ? cur_.text[i] : '\0'; }
  char Ch() const { return At(cur_.pos); }
  void Push(std::string value);
  bool AtLineStart() const;
  void AddBlank(const tHTML_format& format);
  void EmitPendingBlank();
  void AddWord(std::string_view word);
  void Insertion();
  bool Tag();  // false: the scan ends
  void Dispatch(std::string_view tagText, int& xPos, std::string& pictureName);
  void AddPictureRun(const std::string& name);

  TPageDocument& page_;
  tHTML_format format_;  // the current format
  Frame cur_;
  std::vector<Frame> stack_;
  bool blankPending_ = false;
  tHTML_format blankFormat_;
  int blankAt_ = 0;  // the run count when the pending blank was seen
  int pendingX_ = 0;
  std::string pendingMap_;
  int insertions_ = 0;
  std::size_t insertedBytes_ = 0;
};

void TPageScanner::Run(std::string_view text, bool resetFormat) {
  page_.skip = false;
  page_.titleFlag = false;
  format_ = tHTML_format();
  if (resetFormat) page_.pageFormat = format_;
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  cur_.text = text;
  cur_.pos = 0;

  for (;;) {
    char c = Ch();
    if (c == '\0') {
      if (stack_.empty()) break;
      cur_ = std::move(stack_.back());
      stack_.pop_back();
      continue;
    }
    if (c == '$') {
      Insertion();
    } else if (c == '<' && At(cur_.pos + 1) != '<') {
      if (!Tag()) break;
    } else if (IsBlankChar(c)) {
      if (!AtLineStart()) {
        blankPending_ = true;
        blankFormat_ = format_;
        blankAt_ = page_.runs.Count();
      }
      while (IsBlankChar(Ch())) ++cur_.pos;
    } else {
      if (c == '<') ++cur_.pos;
      std::size_t start = cur_.pos;
      if (Ch() == '<') ++cur_.pos;
      if (format_.taskIndex != -1) {
        // A gap word runs to the next tag, blanks included.
        while (Ch() != '\0' && Ch() != '<') ++cur_.pos;
      } else {
        while (static_cast<unsigned char>(Ch()) > 32 && Ch() != '<') ++cur_.pos;
      }
      std::string_view word = cur_.text.substr(start, cur_.pos - start);
      EmitPendingBlank();
      AddWord(word);
    }
  }
  page_.currentFormat = format_;
}

void TPageScanner::Push(std::string value) {
  auto owner = std::make_shared<const std::string>(std::move(value));
  stack_.push_back(std::move(cur_));
  cur_ = Frame{owner, std::string_view(*owner), 0};
  if (std::size_t nul = cur_.text.find('\0'); nul != std::string_view::npos)
    cur_.text = cur_.text.substr(0, nul);
}

bool TPageScanner::AtLineStart() const {
  if (page_.runs.Empty()) return true;
  std::uint8_t k = page_.runs.Last().kind;
  if (k == rkLineBreak || k == rkParagraph || k == rkBoxMarker) return true;
  return pendingX_ > 0 && format_.alignment == alBlock;
}

void TPageScanner::AddBlank(const tHTML_format& format) {
  if (AtLineStart() || page_.runs.Last().kind == rkBlank) return;
  const tHTML_format& prev = *page_.runs.Last().format;
  // A blank between two different links belongs to neither. Its format is shared like any
  // other: a page of many links would otherwise hold a format of its own per blank.
  const bool otherLink = prev.linkIndex != format.linkIndex;
  const bool otherHint = prev.hintLabel != format.hintLabel;
  TXText* run;
  if (otherLink || otherHint) {
    tHTML_format own = format;
    if (otherLink) own.linkIndex = -1;
    if (otherHint) own.hintLabel = 0;
    run = &page_.runs.AddText(own, false, " ");
  } else {
    run = &page_.runs.AddText(format, false, " ");
  }
  run->kind = rkBlank;
}

void TPageScanner::EmitPendingBlank() {
  if (!blankPending_) return;
  // A line break, paragraph or box that came after the blank starts a line the blank is
  // not part of, even when a check box run follows it.
  for (int i = blankAt_; i < page_.runs.Count(); ++i) {
    const std::uint8_t k = page_.runs[i].kind;
    if (k == rkLineBreak || k == rkParagraph || k == rkBoxMarker) return;
  }
  AddBlank(blankFormat_);
}

void TPageScanner::AddWord(std::string_view word) {
  TXText& run = page_.runs.AddText(page_.pageFormat, true, word);
  run.kind = rkWord;
  if (run.format->xPos != pendingX_) run.format.Edit().xPos = pendingX_;
  pendingX_ = 0;
  blankPending_ = false;
}

void TPageScanner::Insertion() {
  // "$", one character (normally "["), the name, "]".
  ++cur_.pos;
  if (Ch() != '\0') ++cur_.pos;
  std::size_t close = cur_.text.find(']', cur_.pos);
  std::string name;
  if (close == std::string_view::npos) {
    name.assign(cur_.text.substr(cur_.pos));
    cur_.pos = cur_.text.size();
  } else {
    name.assign(cur_.text.substr(cur_.pos, close - cur_.pos));
    cur_.pos = close + 1;
  }
  std::string value = page_.Variables().Get(name, "[undefined]");
  if (!value.empty() && page_.OnSpecialCode) {
    if (value == "[undefined]") {
      value = name;
      page_.OnSpecialCode(value);
    } else if (value.front() == '#') {
      page_.OnSpecialCode(value);
    }
  }
  if (value.empty()) return;
  if (static_cast<int>(stack_.size()) >= TPageDocument::kMaxInsertDepth || insertions_ >= kMaxInsertions ||
      insertedBytes_ + value.size() > kMaxInsertedBytes)
    return;  // nested too deep: the insertion is dropped
  ++insertions_;
  insertedBytes_ += value.size();
  Push(std::move(value));
}

bool TPageScanner::Tag() {
  std::size_t close = cur_.text.find('>', cur_.pos + 1);
  if (close == std::string_view::npos) {
    // No end of tag: the rest is dropped, inserted texts too.
    stack_.clear();
    return false;
  }
  std::string_view tagText = cur_.text.substr(cur_.pos + 1, close - cur_.pos - 1);
  cur_.pos = close + 1;
  // Keep the frame's text alive even if a handler inserts something.
  auto owner = cur_.owner;
  int xPos = 0;
  std::string pictureName;
  Dispatch(tagText, xPos, pictureName);

  if (page_.skip) {
    std::size_t p = cur_.pos;
    for (;;) {
      p = cur_.text.find('<', p);
      if (p == std::string_view::npos || At(p + 1) != '<') break;
      p += 2;
    }
    if (p == std::string_view::npos) p = cur_.text.size();
    if (page_.titleFlag) page_.title.assign(cur_.text.substr(cur_.pos, p - cur_.pos));
    cur_.pos = p;
    page_.insertText.clear();
    return true;
  }
  if (!format_.mapName.empty()) {
    pendingMap_ = std::move(format_.mapName);
    format_.mapName.clear();
  }
  if (!pictureName.empty()) {
    EmitPendingBlank();
    AddPictureRun(pictureName);
    blankPending_ = false;
  }
  page_.pageFormat = format_;
  if (xPos != 0) pendingX_ = xPos;
  if (!page_.insertText.empty()) {
    std::string text = std::move(page_.insertText);
    page_.insertText.clear();
    if (static_cast<int>(stack_.size()) < TPageDocument::kMaxInsertDepth) Push(std::move(text));
  }
  return true;
}

void TPageScanner::Dispatch(std::string_view tagText, int& xPos, std::string& pictureName) {
  if (tagText.empty() || tagText.front() == '!') return;  // empty tag, comment
  TParser parser(tagText);
  std::string name = ReadTagName(parser, tagText);
  const TTagEntry* entry = FindTag(name);
  if (!entry) return;
  if (page_.skip && !entry->whileSkipping) return;
  TTagContext ctx{page_, parser, format_, name, 0, {}};
  try {
    entry->handler(ctx);
  } catch (const EParseError&) {
    // A malformed tag ends here; the page goes on.
  }
  xPos = ctx.xPos;
  pictureName = std::move(ctx.pictureName);
}

void TPageScanner::AddPictureRun(const std::string& name) {
  tHTML_format& pf = page_.pageFormat;
  auto find = [&](const std::string& n) {
    return page_.FindOrAddPicture(page_.ResolvePath(n));
  };
  std::size_t bar = name.find('|');
  if (bar != std::string::npos) {
    pf.picture = find(name.substr(0, bar));
    pf.hoverPicture = find(name.substr(bar + 1));
  } else {
    pf.picture = find(name);
    pf.hoverPicture = format_.hoverPicture;
  }
  pf.scale = format_.scale;
  pf.pictureAlign = format_.pictureAlign;
  pf.base = format_.base;
  pf.radius = format_.radius;
  pf.alpha = format_.alpha;
  pf.mode = format_.mode;
  pf.tint = format_.tint;
  pf.altText = format_.altText;
  pf.mapName = std::move(pendingMap_);
  pendingMap_.clear();
  if (pf.radius > 0 || pf.alpha != 255 || pf.mode != 0) page_.composeMode = true;
  page_.runs.Add(TXText(rkPicture, pf));
  pf.picture = -1;
  pf.hoverPicture = -1;
  pf.mapName.clear();
}

void TPageDocument::ScanText(std::string_view text, bool resetFormat) {
  TPageScanner scanner(*this);
  scanner.Run(text, resetFormat);
}

}  // namespace kiv
