/*
 * Builds and keeps the runs of a page, and turns their style into font and brush settings. Words
 * pass from AddText through entity decoding into a text store, their formats go through Share so
 * that equal ones use one record, and Place files the finished run in a block. A run's text in the
 * store is only a pointer and a length, so it is readable only while some list still holds that
 * store.
 */
#include "page/format.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <utility>

namespace kiv {

namespace {

// Codes 160 to 255 in this order.
constexpr std::array<std::string_view, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
    "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
    "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
    "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

}  // namespace

// Names are matched with their case, and the index gives the code: "copy" is entry 9, so 160 + 9 =
// 169.
int EntityChar(std::string_view name) {
  if (name == "amp") return '&';
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "quot") return '"';
  for (std::size_t i = 0; i < kLatin1Names.size(); ++i)
    if (kLatin1Names[i] == name) return static_cast<int>(160 + i);
  return -1;
}

std::string DecodeEntities(std::string_view word) {
  std::size_t amp = word.find('&');
  if (amp == std::string_view::npos) return std::string(word);
  std::size_t semi = word.find(';', amp + 1);
  // Without a semicolon the name runs to the end of the word: "a&lt" gives "a<", while "a&lt;b"
  // gives "a<b".
  std::size_t nameEnd = semi == std::string_view::npos ? word.size() : semi;
  std::size_t after = semi == std::string_view::npos ? word.size() : semi + 1;
  std::string out(word.substr(0, amp));
  int c = EntityChar(word.substr(amp + 1, nameEnd - amp - 1));
  if (c >= 0) out.push_back(static_cast<char>(c));
  out.append(word.substr(after));
  return out;
}

std::ostream& operator<<(std::ostream& out, RunText text) { return out << text.view(); }

RunText RunTextStore::Add(std::string_view text) {
  // Must return before the block test: with no block yet, 0 < 0 is false and back() would run on
  // an empty vector.
  if (text.empty()) return RunText();
  if (text.size() > kBlockSize / 4) {
    // A long text gets a block of its own; the current block stays in use.
    auto block = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), block.get());
    RunText kept(block.get(), text.size());
    // Goes in before the last block, because used_ counts in blocks_.back(). If this is the first
    // block, used_ is still kBlockSize, so the next short text opens a new one.
    blocks_.insert(blocks_.end() - (blocks_.empty() ? 0 : 1), std::move(block));
    return kept;
  }
  if (kBlockSize - used_ < text.size()) {
    blocks_.push_back(std::make_unique<char[]>(kBlockSize));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::copy(text.begin(), text.end(), at);
  used_ += text.size();
  return RunText(at, text.size());
}

tFormatted_text_list& tFormatted_text_list::operator=(const tFormatted_text_list& other) {
  // Clear would empty the source of a self-assignment.
  if (this == &other) return *this;
  Clear();
  // The texts stay where they are: the copy shares the store.
  texts_ = other.texts_;
  blocks_.reserve(other.blocks_.size());
  for (const std::vector<TXText>& block : other.blocks_) {
    blocks_.emplace_back();
    // Full capacity even for a part-filled block: Place appends to it later, and a reallocation
    // would move runs that callers hold references to.
    blocks_.back().reserve(kBlockRuns);
    blocks_.back().assign(block.begin(), block.end());
  }
  count_ = other.count_;
  return *this;
}

tFormatted_text_list& tFormatted_text_list::operator=(tFormatted_text_list&& other) noexcept {
  if (this == &other) return *this;
  blocks_ = std::move(other.blocks_);
  count_ = std::exchange(other.count_, 0);
  texts_ = std::move(other.texts_);
  // Moving alone would leave the optionals engaged around a FormatRef without a node, which Share
  // would then dereference.
  recent_ = std::exchange(other.recent_, {});
  formats_ = std::move(other.formats_);
  other.blocks_.clear();
  other.formats_.clear();
  return *this;
}

void tFormatted_text_list::Clear() {
  blocks_.clear();
  count_ = 0;
  // A copy of the runs may still read the old texts.
  texts_.reset();
  recent_ = {};
  formats_.clear();
}

TXText& tFormatted_text_list::Place(TXText run) {
  // True at 0, 256, 512 and so on, when the last block is full or there is none.
  if ((count_ & (kBlockRuns - 1)) == 0) {
    blocks_.emplace_back();
    blocks_.back().reserve(kBlockRuns);
  }
  ++count_;
  return blocks_.back().emplace_back(std::move(run));
}

// The run keeps the format it came with; only its text is copied, so the source text may go away
// afterwards.
TXText& tFormatted_text_list::Add(TXText run) {
  if (!run.text.empty()) {
    if (!texts_) texts_ = std::make_shared<RunTextStore>();
    run.text = texts_->Add(run.text);
  }
  return Place(std::move(run));
}

TXText& tFormatted_text_list::AddText(const tHTML_format& fmt, bool decodeEntities, std::string_view text) {
  TXText run(rkWord, Share(fmt));
  // A blank points at the literal, which outlives every store.
  if (text == " ") {
    run.text = RunText(" ", 1);
  } else if (!text.empty()) {
    if (!texts_) texts_ = std::make_shared<RunTextStore>();
    run.text = decodeEntities && text.find('&') != std::string_view::npos
                   ? texts_->Add(DecodeEntities(text))
                   : texts_->Add(text);
  }
  return Place(std::move(run));
}

FormatRef tFormatted_text_list::Share(const tHTML_format& fmt) {
  // Filled entries sit at the front, so the first empty one ends the search.
  std::size_t hit = 0;
  while (hit < recent_.size() && recent_[hit] && !(**recent_[hit] == fmt)) ++hit;
  if (hit == recent_.size() || !recent_[hit]) {
    // Not among the recent ones: the list's own, or a new one, takes the place of the oldest.
    hit = recent_.size() - 1;
    auto known = formats_.find(fmt);
    if (known == formats_.end()) known = formats_.insert(FormatRef(fmt)).first;
    recent_[hit] = *known;
  }
  // Moves the hit to the front and the ones before it back by one: with hit 2, A B C D becomes C A
  // B D.
  std::rotate(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(hit),
              recent_.begin() + static_cast<std::ptrdiff_t>(hit) + 1);
  return *recent_.front();
}

// Fields left out, such as the face, only cause collisions, which FormatEqual settles by comparing
// whole formats.
std::size_t tFormatted_text_list::FormatHash::operator()(const tHTML_format& f) const {
  // The fields that tell a page's formats apart; equal formats agree on all of them.
  const int fields[] = {f.linkIndex, f.style,    f.size,     static_cast<int>(f.color),
                        f.alignment, f.xPos,     f.box,      f.taskIndex,
                        f.picture,   f.phrase,   f.areaLeft, f.checkBoxIndex};
  std::size_t h = 0;
  for (int v : fields) h = (h ^ static_cast<std::size_t>(static_cast<unsigned>(v))) * 0x100000001B3ULL;
  return h;
}

// Size 3 gives -16, 0 counts as 1 and gives -11, 8 gives 8, and 2000 is cut to 1000.
int FontHeightForSize(int size) {
  static constexpr int kHeights[7] = {-11, -13, -16, -19, -24, -32, -48};
  if (size <= 0) size = 1;
  if (size <= 7) return kHeights[size - 1];
  return std::min(size, kMaxFontPixels);
}

// The colour is copied as stored, placeholders included.
void ApplyFontFormat(Font& font, const tStylePart& style) {
  font.style = style.style & (fsBold | fsItalic | fsUnderline);
  font.name = style.face;
  font.height = FontHeightForSize(style.size);
  font.color = style.color;
  font.charset = style.charset;
}

void ApplyBackground(Canvas& canvas, const tStylePart& style) {
  if (style.transparent) {
    canvas.brush.clear = true;
  } else {
    canvas.brush.clear = false;
    canvas.brush.color = style.bgColor;
  }
}

}  // namespace kiv
