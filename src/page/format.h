// The format record every run carries, the runs themselves and the run list.
// Runs and formats are plain values: layout copies them and measures the copies.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
// and the laid-out runs) made long pages cost many times their size.
class FormatRef {
 public:
  FormatRef() : p_(std::make_shared<tHTML_format>()) {}
  explicit FormatRef(const tHTML_format& f) : p_(std::make_shared<tHTML_format>(f)) {}

  const tHTML_format& operator*() const { return *p_; }
  const tHTML_format* operator->() const { return p_.get(); }
  // The format of this run alone, to change: shared formats are never changed.
  tHTML_format& Edit() {
    if (p_.use_count() != 1) p_ = std::make_shared<tHTML_format>(*p_);
    return *p_;
  }
  bool SameAs(const FormatRef& other) const { return p_ == other.p_; }

 private:
  std::shared_ptr<tHTML_format> p_;
};

// One run: a word, a blank, an inline element or a marker.
struct TXText {
  TXText() = default;
  // Entities are decoded once, here, when asked for and the text is not empty.
  TXText(FormatRef fmt, bool decodeEntities, std::string_view txt);
  TXText(const tHTML_format& fmt, bool decodeEntities, std::string_view txt)
      : TXText(FormatRef(fmt), decodeEntities, txt) {}
  TXText(std::uint8_t runKind, FormatRef fmt) : kind(runKind), format(std::move(fmt)) {}
  TXText(std::uint8_t runKind, const tHTML_format& fmt) : kind(runKind), format(fmt) {}

  bool selected = false;
  std::uint8_t kind = rkWord;
  std::string text;          // the word; " " for a blank; empty for other kinds
  FormatRef format;
  // Filled in by the layout.
  int width = 0;
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int groupWidth = 0;
  int x = 0;
  int baseline = 0;
};

// The runs of a page, owned by value.
class tFormatted_text_list {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  TXText& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
  const TXText& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
  TXText& Last() { return items_.back(); }
  const TXText& Last() const { return items_.back(); }

  TXText& Add(TXText run) { items_.push_back(std::move(run)); return items_.back(); }
  // An empty run of the given kind (line breaks, paragraphs, box markers, check boxes).
  TXText& AddEmpty(std::uint8_t kind, const tHTML_format& fmt) {
    items_.emplace_back(kind, Share(fmt));
    return items_.back();
  }
  // A word or blank; entities decoded as TXText does.
  TXText& AddText(const tHTML_format& fmt, bool decodeEntities, std::string_view text) {
    items_.emplace_back(Share(fmt), decodeEntities, text);
    return items_.back();
  }
  void Clear() {
    items_.clear();
    recent_ = {};
  }
  void Reserve(std::size_t n) { items_.reserve(n); }

  std::vector<TXText>& Items() { return items_; }
  const std::vector<TXText>& Items() const { return items_; }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  // A format equal to fmt from the last few the list made, else a new one: markup switches
  // back and forth between a few formats (bold, a link, plain).
  FormatRef Share(const tHTML_format& fmt);

  std::vector<TXText> items_;
  std::array<std::optional<FormatRef>, 6> recent_;  // most recent first
};

// Decodes the first entity of a word ("&name;"); unknown names vanish with "&" and ";".
std::string DecodeEntities(std::string_view word);
// The character of an entity name, or -1 when the name is not in the table.
int EntityChar(std::string_view name);

// Font height for a format size: 1..7 the HTML sizes, above 7 a cell height in pixels.
int FontHeightForSize(int size);
// Sets a font from the style part (style, face, size, colour, character set).
void ApplyFontFormat(Font& font, const tStylePart& style);
// Clear brush for a transparent background, otherwise a solid one in the background colour.
void ApplyBackground(Canvas& canvas, const tStylePart& style);

}  // namespace kiv
