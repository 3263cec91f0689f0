// Formatting tags: font style, size, face, colours, alignment, line breaks, the title.
#include "page/parser.h"
#include "page/tags.h"
#include "platform/canvas.h"
#include "platform/encoding.h"

namespace kiv {

void TagIgnore(TTagContext&) {}

// Skipping keeps the title's text off the page. While it lasts, only the rows marked whileSkipping
// act, and /TITLE is one of them.
void TagTitle(TTagContext& ctx) {
  ctx.page.skip = true;
  ctx.page.titleFlag = true;
}

void TagEndTitle(TTagContext& ctx) { ctx.page.skip = false; }

namespace {

// The page's text and link colours stand in the format as placeholders that only painting
// resolves; exchanged into the background they would paint as no colour at all.
TColor ConcreteTextColour(const TPageDocument& page, TColor color) {
  if (color == kColorPageText) return page.ColorTXT();
  if (color == kColorPageLink) return page.linkColor;
  return color;
}

}  // namespace

void TagInv(TTagContext& ctx) {
  tHTML_format& f = ctx.format;
  f.color = ConcreteTextColour(ctx.page, f.color);
  // Swapping two equal colours would leave the text invisible, so a white or black background is
  // turned to its opposite first. White on white becomes black text on white, black on black
  // becomes white text on black.
  if (f.color == f.bgColor) {
    if (f.bgColor == 0xFFFFFF)
      f.bgColor = 0;
    else if (f.bgColor == 0)
      f.bgColor = 0xFFFFFF;
  }
  std::swap(f.color, f.bgColor);
  f.transparent = false;
}

// Swaps the colours back, then turns a text colour equal to the page's text or link colour into
// its placeholder again. The text colour is tested first, so it wins when both are the same.
void TagEndInv(TTagContext& ctx) {
  tHTML_format& f = ctx.format;
  std::swap(f.color, f.bgColor);
  // Back to following the page's colours, as before the INV.
  if (f.color == ctx.page.ColorTXT())
    f.color = kColorPageText;
  else if (f.color == ctx.page.linkColor)
    f.color = kColorPageLink;
  f.transparent = true;
}

// Only the flag changes. The background colour stays in the format.
void TagClear(TTagContext& ctx) { ctx.format.transparent = true; }

// Styles are single bits and are not counted, so one closing tag ends the style however often it
// was opened.
void TagBold(TTagContext& ctx) { ctx.format.style |= stBold; }
// The complement is computed as an int, and the cast brings it back to the width of the style
// byte.
void TagEndBold(TTagContext& ctx) { ctx.format.style &= static_cast<std::uint8_t>(~stBold); }
void TagItalic(TTagContext& ctx) { ctx.format.style |= stItalic; }
void TagEndItalic(TTagContext& ctx) { ctx.format.style &= static_cast<std::uint8_t>(~stItalic); }
void TagUnderline(TTagContext& ctx) { ctx.format.style |= stUnderline; }
void TagEndUnderline(TTagContext& ctx) {
  ctx.format.style &= static_cast<std::uint8_t>(~stUnderline);
}

// The slot is shared with SATZ, so whichever of the two tags came last decides what it holds.
void TagEm(TTagContext& ctx) {
  ctx.page.emSlot = ctx.format.StylePart();
  ctx.format.style |= stItalic | stBold;
}

// Clears both bits without reading the slot, so bold or italic set before the EM ends here too.
void TagEndEm(TTagContext& ctx) {
  ctx.format.style &= static_cast<std::uint8_t>(~(stItalic | stBold));
}

// Reads the position from the tag name itself: "X50" gives 50, "X-5" gives -5, and "X!50" gives 50
// with block alignment instead of left.
void TagX(TTagContext& ctx) {
  std::string_view rest = std::string_view(ctx.tagName).substr(1);
  bool block = !rest.empty() && rest.front() == '!';
  if (block) rest.remove_prefix(1);
  // The X row matches by prefix, so other names that begin with X arrive here as well and must
  // have no effect.
  if (rest.empty() || !(rest.front() == '-' || (rest.front() >= '0' && rest.front() <= '9')))
    return;
  int n;
  // A rest that does not convert as a whole leaves the tag without effect.
  if (!TryStrToInt(rest, n)) return;
  // A single digit other than 0 stands for a position from 101 to 109: "X5" gives 105, while "X0"
  // stays 0 and "X05" is 5.
  if (rest.size() == 1 && rest.front() != '0') n += 100;
  ctx.xPos = n;
  ctx.format.alignment = block ? alBlock : alLeft;
}

// Returns 1 to 6, or 0 for anything else. The prefix rows H and /H also catch names such as "HR"
// or "H12", which the callers drop on 0.
static int HeadingDigit(std::string_view name, std::size_t prefixLength) {
  if (name.size() != prefixLength + 1) return 0;
  char d = name[prefixLength];
  return d >= '1' && d <= '6' ? d - '0' : 0;
}

void TagHeading(TTagContext& ctx) {
  int d = HeadingDigit(ctx.tagName, 1);
  if (d == 0) return;
  ctx.page.headingSlot = ctx.format.StylePart();
  // H1 gives size 6, the largest, and H6 gives size 1.
  ctx.format.size = 7 - d;
  ctx.format.style |= stBold;
}

// Restores size and style only, so a colour or face changed inside the heading stays. The digit
// has to be valid but is not compared with the one that opened the heading.
void TagEndHeading(TTagContext& ctx) {
  if (HeadingDigit(ctx.tagName, 2) == 0) return;
  ctx.format.size = ctx.page.headingSlot.size;
  ctx.format.style = ctx.page.headingSlot.style;
}

void TagParagraph(TTagContext& ctx) { ctx.page.runs.AddEmpty(rkParagraph, ctx.format); }
void TagBreak(TTagContext& ctx) { ctx.page.runs.AddEmpty(rkLineBreak, ctx.format); }

void TagTT(TTagContext& ctx) {
  ctx.page.ttSlot = ctx.format.StylePart();
  ctx.format.SetFace("Courier New");
  ctx.format.size -= 1;
}

// The size is raised by one step rather than taken from the slot, so a size change made inside TT
// is kept. The face does come from the slot.
void TagEndTT(TTagContext& ctx) {
  ctx.format.size += 1;
  ctx.format.face = ctx.page.ttSlot.face;
}

// Sets a fixed size, so the earlier one cannot be worked out later and /PRE has to read it from
// the slot. There is one slot, and a second PRE before /PRE overwrites it.
void TagPre(TTagContext& ctx) {
  ctx.page.preSlot = ctx.format.StylePart();
  ctx.format.SetFace("Courier New");
  ctx.format.size = 2;
  ctx.format.pre = true;
}

void TagEndPre(TTagContext& ctx) {
  ctx.format.face = ctx.page.preSlot.face;
  ctx.format.size = ctx.page.preSlot.size;
  ctx.format.pre = false;
}

// Takes size, colour and face from the slot as the last Save left it. Background, hover and link
// colours, character set, line spacing and tracking are not reset here.
void TagEndFont(TTagContext& ctx) {
  ctx.format.size = ctx.page.fontSlot.size;
  ctx.format.color = ctx.page.fontSlot.color;
  ctx.format.face = ctx.page.fontSlot.face;
}

void TagPhrase(TTagContext& ctx) { ctx.format.phrase = ctx.page.Random(100); }
void TagEndPhrase(TTagContext& ctx) { ctx.format.phrase = -1; }

void TagCenter(TTagContext& ctx) { ctx.format.alignment = alCenter; }
// Goes back to left alignment, whatever was in force before CENTER.
void TagEndCenter(TTagContext& ctx) { ctx.format.alignment = alLeft; }
void TagRight(TTagContext& ctx) { ctx.format.alignment = alRight; }
void TagBlock(TTagContext& ctx) { ctx.format.alignment = alBlock; }

namespace {

// Expects the name in upper case. An unknown name gives 0, the same as ANSI.
std::uint8_t CharsetNumber(const std::string& name) {
  static const std::pair<const char*, int> kSets[] = {
      {"ANSI", 0},    {"ARABIC", 178}, {"BALTIC", 186},  {"DEFAULT", 1},   {"EASTEUROPE", 238},
      {"GREEK", 161}, {"RUSSIAN", 204}, {"THAI", 222},   {"TURKISH", 162}, {"JAPANESE", 128}};
  for (const auto& [n, v] : kSets)
    if (name == n) return static_cast<std::uint8_t>(v);
  return 0;
}

// The first installed face of a comma-separated list, as written; empty when none is.
std::string FirstInstalledFace(const std::string& list) {
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = list.find(',', start);
    // For "Arial, Verdana" the first round cuts at 5 and tests "Arial", the second starts at 6 and
    // trims the blank before "Verdana".
    std::string face = Trim(list.substr(start, comma == std::string::npos ? std::string::npos
                                                                          : comma - start));
    if (!face.empty() && IsFontInstalled(face)) return face;
    if (comma == std::string::npos) return std::string();
    start = comma + 1;
  }
}

// What a FONT tag has read so far.
struct TFontReading {
  TTagContext& ctx;
  // The format before the tag changed anything. ReadFontId returns to it after defining a style,
  // so the reading has to be created before the attributes are read.
  const tStylePart atStart;
  bool lineSpacingGiven = false;
  bool trackingGiven = false;
  int lineSpacingN = 0;
  int lineSpacingBefore;
  int trackingN = 0;
  int trackingBefore;

  explicit TFontReading(TTagContext& c)
      : ctx(c), atStart(c.format.StylePart()), lineSpacingBefore(c.format.lineSpacing),
        trackingBefore(c.format.tracking) {}
  // The style part before the change, for /FONT.
  void Save() { ctx.page.fontSlot = ctx.format.StylePart(); }
};

void ReadFontSize(TParser& p, TFontReading& r) {
  std::string written;
  int n = p.ReadInt(0, 720, 3, written);
  r.Save();
  // The text as written tells a relative size from a fixed one: at size 3, "+2" gives 5 and "2"
  // gives 2.
  if (!written.empty() && (written.front() == '+' || written.front() == '-'))
    r.ctx.format.size += n;
  else
    r.ctx.format.size = n;
}

void ReadFontFace(TParser& p, TFontReading& r) {
  std::string face = FirstInstalledFace(p.ReadQuoted());
  // When no listed face is installed, both the current face and the saved slot stay as they are.
  if (face.empty()) return;
  r.Save();
  r.ctx.format.SetFace(face);
}

void ReadFontLineSpace(TParser& p, TFontReading& r) {
  int n = p.ReadInt(-500, 500, kNotGiven);
  if (n == kNotGiven) return;
  tHTML_format& f = r.ctx.format;
  r.lineSpacingGiven = true;
  r.lineSpacingN = n;
  r.lineSpacingBefore = f.lineSpacing;
  // The offset marks a spacing set directly by FONT: -100 is stored as 1900, and the range runs
  // from 1500 to 2500. TagApplyStyle replaces only values below 1000, so these survive a style.
  // Zero is stored plain and gives way to one.
  f.lineSpacing = n == 0 ? 0 : n + 2000;
}

void ReadFontId(TParser& p, TFontReading& r) {
  DefineStyle(r.ctx, p.ReadValue(), r.atStart, r.lineSpacingGiven, r.lineSpacingN,
              r.lineSpacingBefore, r.trackingGiven, r.trackingN, r.trackingBefore);
  // DefineStyle has used up the spacing and tracking, so the flags are cleared to keep another ID
  // in the same tag from taking them again.
  r.lineSpacingGiven = r.trackingGiven = false;
}

void ReadFontTracking(TParser& p, TFontReading& r) {
  int n = p.ReadInt(-500, 500, kNotGiven);
  // Zero is a valid tracking value, so a missing number needs its own mark.
  if (n == kNotGiven) return;
  r.trackingGiven = true;
  r.trackingN = n;
  r.trackingBefore = r.ctx.format.tracking;
  r.ctx.format.tracking = n;
}

void ReadFontBackground(TParser& p, TFontReading& r) {
  std::string value = p.ReadValue();
  tHTML_format& f = r.ctx.format;
  // OFF only makes the background transparent. It saves nothing and leaves the old background
  // colour in the format.
  if (UpperCase(value) == "OFF") {
    f.transparent = true;
    return;
  }
  r.Save();
  f.bgColor = r.ctx.page.ColorValue(value);
  f.transparent = false;
}

// Pairs each attribute name with its reader. A reader that changes size, colour or face calls Save
// before the change, because /FONT takes these three from the slot.
constexpr TAttribute<TFontReading> kFontAttributes[] = {
    {"SIZE", ReadFontSize},
    {"COLOR",
     [](TParser& p, TFontReading& r) {
       std::string value = p.ReadValue();
       r.Save();
       r.ctx.format.color = r.ctx.page.ColorValue(value);
     }},
    {"FACE", ReadFontFace},
    {"LINESPACE", ReadFontLineSpace},
    {"ID", ReadFontId},
    {"TRACKING", ReadFontTracking},
    {"BCOLOR", ReadFontBackground},
    {"FLASH",
     [](TParser& p, TFontReading& r) {
       std::string value = p.ReadValue();
       r.Save();
       r.ctx.format.hoverColor = r.ctx.page.ColorValue(value);
     }},
    {"LINK",
     [](TParser& p, TFontReading& r) {
       std::string value = p.ReadValue();
       r.Save();
       r.ctx.format.linkColor = r.ctx.page.ColorValue(value);
     }},
    {"CHARSET",
     [](TParser& p, TFontReading& r) {
       // Upper case is needed because CharsetNumber compares exactly.
       std::string name = UpperCase(p.ReadValue());
       r.Save();
       r.ctx.format.charset = CharsetNumber(name);
     }},
};

}  // namespace

void TagFont(TTagContext& ctx) {
  TFontReading reading(ctx);
  ReadAttributes(ctx.parser, kFontAttributes, reading);
}

}  // namespace kiv
