// The format record every run carries, the runs themselves and the run list.
// Runs and formats are plain values: the layout takes over the scanned runs and measures
// and places them where they are.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/canvas.h"
#include "platform/types.h"

namespace kiv {

// Colour placeholders resolved when a run is painted.
constexpr TColor kColorPageText = 0x7FFFFFFF;  // the page's text colour (ColorTXT)
constexpr TColor kColorPageLink = 0x5FFFFFFF;  // the page's link colour
constexpr TColor kColorNone = 0xFFFFFFFF;      // "-1": no colour given
constexpr int kNotGiven = -1000000;            // attribute or coordinate not written

// Style bits (the same numbers as the font style bits).
enum tStyleBits : std::uint8_t { stBold = 1, stItalic = 2, stUnderline = 4 };

// Text alignment of a run.
enum tAlignment : std::uint8_t { alLeft = 0, alCenter = 1, alRight = 2, alBlock = 3 };

// Picture alignment of a picture run.
enum tPictureAlign : std::uint8_t {
  paLeft = 0, paCenter = 1, paRight = 2, paTop = 3, paMiddle = 4, paBottom = 5, paX = 6
};

// Run kinds.
enum tRunKind : std::uint8_t {
  rkWord = 0, rkBlank = 1, rkLineBreak = 2, rkParagraph = 3, rkBoxMarker = 4,
  rkCheckBox = 5, rkPicture = 6
};

constexpr std::size_t kMaxFaceLength = 40;

// The style part: the group that save slots and named styles copy as a whole.
struct tStylePart {
  std::uint8_t style = 0;                 // tStyleBits
  std::string face = "Times New Roman";   // at most 40 characters
  int size = 3;                           // 1..7 HTML sizes, above 7 cell height in pixels
  TColor color = kColorPageText;          // text colour
  TColor linkColor = kColorNone;          // FONT LINK
  TColor bgColor = 0;                     // background behind the text
  bool transparent = true;                // no background painted
  TColor hoverColor = kColorNone;         // colour under the pointer
  std::uint8_t hintLabel = 0;             // the link has a label part
  std::uint8_t charset = 0;               // Windows character set number

  tStylePart& StylePart() { return *this; }
  const tStylePart& StylePart() const { return *this; }
  void SetStylePart(const tStylePart& s) { *this = s; }
  void SetFace(std::string_view f) { face.assign(f.substr(0, kMaxFaceLength)); }

  friend bool operator==(const tStylePart&, const tStylePart&) = default;
};

// The format in force where a run appeared. The style part is the base, so slicing a
// format to tStylePart copies exactly the style group.
struct tHTML_format : tStylePart {
  int xPos = 0;             // X tag position for this word (0 = none)
  int box = -1;             // index of the box the text belongs to
  int checkBoxIndex = 0;    // check-box run: index in the check-box list
  int areaLeft = 8;         // left edge of the text area
  int lineTop = -1;         // box marker: where the next line starts
  int areaWidth = -1;       // width of the text area; -1 = page text width
  int elementSize = 0;      // check-box run: height and ascent
  int elementExtra = 0;     // check-box run: added to the size for the width
  int lineSpacing = 1;      // above 1000: n + 2000 from FONT LINESPACE
  std::uint8_t alignment = alLeft;
  // style part (base class): style, face, size, color, linkColor, bgColor, transparent,
  // hoverColor, hintLabel, charset
  int linkIndex = -1;       // index of the link name; -1 = none
  std::uint8_t hasHover = 0;
  std::uint8_t focus = 0;
  int tracking = 0;         // extra pixels after every character
  int taskIndex = -1;       // typing-task index: 0..254 typing gap, 255+ drag gap
  bool pre = false;         // preformatted
  int phrase = -1;          // W phrase number
  int picture = -1;         // index in the picture list
  int radius = 0;
  int alpha = 255;
  std::uint8_t mode = 0;
  TColor tint = 255;
  int hoverPicture = -1;    // from 0x0A000000 up: a colour instead of a picture
  int scale = 100;          // percent
  int base = 0;             // picture baseline override
  std::uint8_t pictureAlign = paLeft;
  std::string altText;
  std::string mapName;

  friend bool operator==(const tHTML_format&, const tHTML_format&) = default;
};

// The line spacing a stored value stands for.
constexpr int EffectiveLineSpacing(int stored) { return stored > 1000 ? stored - 2000 : stored; }

// A run's format, shared with the other runs that look the same: a page has a handful of
// formats, and a format record of its own per run (hundreds of bytes, kept for the scanned
// and the laid-out runs) made long pages cost many times their size. The count of holders
// lives with the format; pages are built on one thread.
class FormatRef {
 public:
  FormatRef() : FormatRef(tHTML_format()) {}
  explicit FormatRef(const tHTML_format& f) : node_(new Node{f, 1}) {}
  FormatRef(const FormatRef& other) noexcept : node_(other.node_) { ++node_->holders; }
  FormatRef(FormatRef&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
  FormatRef& operator=(const FormatRef& other) noexcept {
    FormatRef copy(other);
    std::swap(node_, copy.node_);
    return *this;
  }
  FormatRef& operator=(FormatRef&& other) noexcept {
    std::swap(node_, other.node_);
    return *this;
  }
  ~FormatRef() {
    if (node_ && --node_->holders == 0) delete node_;
  }

  const tHTML_format& operator*() const { return node_->format; }
  const tHTML_format* operator->() const { return &node_->format; }
  // The format of this run alone, to change: shared formats are never changed.
  tHTML_format& Edit() {
    if (node_->holders != 1) *this = FormatRef(node_->format);
    return node_->format;
  }
  bool SameAs(const FormatRef& other) const { return node_ == other.node_; }

 private:
  struct Node {
    tHTML_format format;
    int holders;
  };
  Node* node_;
};

// The text of a run: a piece of the text its run list keeps (or a constant), read like a
// string_view. Twelve bytes, so that a run record stays small.
struct __attribute__((packed, aligned(4))) RunText {
  constexpr RunText() = default;
  constexpr RunText(const char* data, std::size_t size)
      : data_(data), size_(static_cast<std::uint32_t>(size)) {}

  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](std::size_t i) const { return data_[i]; }
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }
  void clear() { *this = RunText(); }

  friend bool operator==(RunText a, std::string_view b) { return a.view() == b; }
  friend bool operator==(RunText a, const char* b) { return a.view() == b; }
  friend bool operator==(RunText a, const std::string& b) { return a.view() == b; }
  friend bool operator==(RunText a, RunText b) { return a.view() == b.view(); }

 private:
  const char* data_ = "";
  std::uint32_t size_ = 0;
};
std::ostream& operator<<(std::ostream& out, RunText text);

// One run: a word, a blank, an inline element or a marker. Pages hold hundreds of
// thousands of them: keep the record small.
struct TXText {
  TXText() = default;
  TXText(std::uint8_t runKind, FormatRef fmt) : format(std::move(fmt)), kind(runKind) {}
  TXText(std::uint8_t runKind, const tHTML_format& fmt) : format(fmt), kind(runKind) {}

  FormatRef format;
  RunText text;              // the word; " " for a blank; empty for other kinds
  std::uint8_t kind = rkWord;
  // Filled in by the layout. Heights fit 16 bits: fonts are at most kMaxFontPixels high,
  // inline elements at most 16384 pixels; positions and widths need all 32.
  std::int16_t height = 0;
  std::int16_t ascent = 0;
  std::int16_t descent = 0;
  int width = 0;
  int x = 0;
  int baseline = 0;
};
static_assert(sizeof(TXText) == 40, "a long page holds hundreds of thousands of runs");

// A run height, saturated to what the run record holds.
constexpr std::int16_t RunHeight(int v) {
  return static_cast<std::int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

// Where the runs of a page keep their texts: blocks that never move, so that a run's text
// stays where it is while the list grows. A copy of the runs shares the store.
class RunTextStore {
 public:
  RunText Add(std::string_view text);

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = kBlockSize;  // in the last block
};

// The runs of a page, owned by value, in blocks of a fixed count: growing never moves or
// copies the runs already made, and a long page takes memory as it goes.
class tFormatted_text_list {
 public:
  tFormatted_text_list() = default;
  tFormatted_text_list(const tFormatted_text_list& other) { *this = other; }
  tFormatted_text_list& operator=(const tFormatted_text_list& other);
  // A list moved from is empty.
  tFormatted_text_list(tFormatted_text_list&& other) noexcept { *this = std::move(other); }
  tFormatted_text_list& operator=(tFormatted_text_list&& other) noexcept;

  int Count() const { return static_cast<int>(count_); }
  bool Empty() const { return count_ == 0; }
  TXText& operator[](int i) { return At(static_cast<std::size_t>(i)); }
  const TXText& operator[](int i) const { return At(static_cast<std::size_t>(i)); }
  TXText& Last() { return At(count_ - 1); }
  const TXText& Last() const { return At(count_ - 1); }

  // Any run; its text, if it has one, is copied into the list's store.
  TXText& Add(TXText run);
  TXText& AddEmpty(std::uint8_t kind, const tHTML_format& fmt) { return Add(TXText(kind, Share(fmt))); }
  // A word or blank; with decodeEntities the first entity of the text is decoded.
  TXText& AddText(const tHTML_format& fmt, bool decodeEntities, std::string_view text);
  void Clear();

  template <class List, class Run>
  class Iterator {
   public:
    Iterator(List* list, std::size_t i) : list_(list), i_(i) {}
    Run& operator*() const { return list_->At(i_); }
    Run* operator->() const { return &list_->At(i_); }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    List* list_;
    std::size_t i_;
  };
  using iterator = Iterator<tFormatted_text_list, TXText>;
  using const_iterator = Iterator<const tFormatted_text_list, const TXText>;
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, count_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

 private:
  static constexpr std::size_t kBlockShift = 8;
  static constexpr std::size_t kBlockRuns = std::size_t{1} << kBlockShift;

  TXText& At(std::size_t i) { return blocks_[i >> kBlockShift][i & (kBlockRuns - 1)]; }
  const TXText& At(std::size_t i) const { return blocks_[i >> kBlockShift][i & (kBlockRuns - 1)]; }
  TXText& Place(TXText run);
  // The list's format equal to fmt, made if it has none: a page of any length uses a few
  // dozen formats and one per link. Markup switches back and forth between a few (bold, a
  // link, plain): the last ones used are looked at first.
  FormatRef Share(const tHTML_format& fmt);

  // Looks formats up by value, the stored ones and the ones a run is about to take.
  struct FormatHash {
    using is_transparent = void;
    std::size_t operator()(const tHTML_format& f) const;
    std::size_t operator()(const FormatRef& f) const { return (*this)(*f); }
  };
  struct FormatEqual {
    using is_transparent = void;
    bool operator()(const FormatRef& a, const FormatRef& b) const { return *a == *b; }
    bool operator()(const tHTML_format& a, const FormatRef& b) const { return a == *b; }
    bool operator()(const FormatRef& a, const tHTML_format& b) const { return *a == b; }
  };

  std::vector<std::vector<TXText>> blocks_;  // each holds at most kBlockRuns
  std::size_t count_ = 0;
  std::shared_ptr<RunTextStore> texts_;
  std::array<std::optional<FormatRef>, 6> recent_;  // most recent first
  std::unordered_set<FormatRef, FormatHash, FormatEqual> formats_;  // every one Share made
};

// Decodes the first entity of a word ("&name;"); unknown names vanish with "&" and ";".
std::string DecodeEntities(std::string_view word);
// The character of an entity name, or -1 when the name is not in the table.
int EntityChar(std::string_view name);

// The tallest font a format asks for: far above any real page, and it keeps run heights small.
constexpr int kMaxFontPixels = 1000;
// Font height for a format size: 1..7 the HTML sizes, above 7 a cell height in pixels (at
// most kMaxFontPixels).
int FontHeightForSize(int size);
// Sets a font from the style part (style, face, size, colour, character set).
void ApplyFontFormat(Font& font, const tStylePart& style);
// Clear brush for a transparent background, otherwise a solid one in the background colour.
void ApplyBackground(Canvas& canvas, const tStylePart& style);

}  // namespace kiv
