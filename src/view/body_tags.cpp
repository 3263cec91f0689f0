/*
 * Reads BODY, BOX, ELLIPSE and IMG tags into page settings, boxes, link rectangles and formats,
 * and registers them together with the A tag. An attribute table maps names to small readers,
 * which fill a reading struct, or for BODY the page itself; the tag function finishes the work
 * once ReadAttributes returns. Attributes act as they are read, so some need another one before
 * them. BOX and ELLIPSE hand their box to the page's list and add an empty marker run whose format
 * carries the box index. Timed jumps and the search for neighbouring pages live here too.
 */
#include "view/body_tags.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "page/parser.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/form.h"
#include "view/boxes.h"
#include "view/lomo_part.h"
#include "page/layout.h"
#include "page/named_rects.h"
#include "page/tags.h"

namespace kiv {

namespace {

// "$name": the page variable's value.
std::string VariableValue(TXPage& page, const std::string& value) {
  if (!value.empty() && value[0] == '$') return page.GetVariable(value.substr(1));
  return value;
}

// The longest side, in pixels, of a link rectangle that still gets hover images; TagBox makes
// anything longer a plain link.
constexpr int kMaxHoverSide = 8192;

// The timer is switched off before anything else, so one start gives at most one jump. AutoJump is
// asked when the time is up, not when the jump is set, and a refusal drops the jump for good.
void FireTimedJump(TXPage& page, const std::string& link) {
  if (page.jumpTimer) page.jumpTimer->SetEnabled(false);
  if (!page.AutoJump()) return;
  Rect client = page.ClientRect();
  page.ExecuteLink(link, client);
}

}  // namespace

// The list is made on first use, so page.boxes stays null until a tag really adds a box; other
// code has to expect that.
TBoxList& EnsureBoxes(TXPage& page) {
  if (!page.boxes) page.boxes = MakeOwned<TBoxList>();
  return *page.boxes;
}

// A new jump replaces one that is still waiting, but a call with no time or no link returns first
// and leaves the waiting one running.
void StartTimedJump(TXPage& page, int ms, const std::string& link) {
  if (ms <= 0 || link.empty()) return;
  if (page.jumpTimer) page.jumpTimer->SetEnabled(false);
  // A fresh timer each time: a timer is never freed from inside its own tick.
  auto timer = std::make_unique<Timer>();
  timer->SetInterval(ms);
  TXPage* p = &page;
  // The link is captured by value because the caller's string may be gone when the timer fires.
  // The page is captured as a bare pointer, so the timer must not outlive it; page.jumpTimer holds
  // it.
  timer->OnTimer = [p, link] { FireTimedJump(*p, link); };
  timer->SetEnabled(true);
  page.jumpTimer = std::move(timer);
}

// Finds the neighbour of the current page by counting the number at the end of its name up or
// down. The second character of value decides: '+' means next, anything else previous. The result
// is empty if no such file exists, and the condition "next" or "prev" records the outcome either
// way; a value shorter than two characters leaves the conditions alone.
std::string NextOrPreviousPage(TXPage& page, const std::string& value) {
  if (value.size() < 2) return {};
  const bool next = value[1] == '+';
  const char* condition = next ? "next" : "prev";
  const std::string& file = page.XFile();
  std::size_t p = file.find('.');
  if (p == std::string::npos) p = file.size();
  int digits = 0;
  int number = 0;
  auto isDigits = [&](std::size_t from, std::size_t count) {
    if (from > p || p - from != count) return false;
    for (std::size_t i = from; i < p; ++i)
      if (file[i] < '0' || file[i] > '9') return false;
    return true;
  };
  // Two digits are tried before one, so "lab09.x" counts from 9 and "lab9.x" falls to the second
  // branch. Without digits the number starts at 0 and the next page of "lab.x" is "lab1.x".
  if (p >= 2 && isDigits(p - 2, 2)) {
    digits = 2;
    number = (file[p - 2] - '0') * 10 + (file[p - 1] - '0');
  } else if (p >= 1 && isDigits(p - 1, 1)) {
    digits = 1;
    number = file[p - 1] - '0';
  }
  number += next ? 1 : -1;
  std::string num = std::to_string(number);
  // A two-digit name keeps its leading zero: the page before "lab10.x" is "lab09.x". One-digit
  // names are not padded, so "lab9.x" leads to "lab10.x".
  if (digits == 2 && num.size() == 1) num = "0" + num;
  std::string candidate = page.XPath() + file.substr(0, p - static_cast<std::size_t>(digits)) + num +
                          file.substr(p);
  // Slashes are normalised just for the file check; the caller gets the path as it was put
  // together.
  if (FileExists(NormalizeSlashes(candidate))) {
    page.SetCondition(condition, true);
    return candidate;
  }
  page.SetCondition(condition, false);
  return {};
}

namespace {

// Gives the surrounding form the page's background colour, preferring a parent that is itself a
// form. The colour is the one valid at this moment, so a BGCOLOR in the same tag has to be read
// before FORM.
void ReadBodyForm(TParser& p, TXPage& page) {
  // The value is optional and ignored.
  p.SkipBlanks();
  if (p.Rest().rfind('=', 0) == 0) p.ReadValue();
  Control* parent = page.Parent();
  if (Form* form = dynamic_cast<Form*>(parent); form != nullptr) {
    form->color = page.ColorBGR();
    form->Invalidate();
  } else if (Form* top = page.GetForm(); top != nullptr) {
    top->color = page.ColorBGR();
    top->Invalidate();
  }
}

// The value is "ms,link", split at the first comma, so the link may contain further commas. Each
// half may be a "$name" of its own. It is trimmed before the lookup so that the '$' is found at
// the front, and the time again afterwards, since a variable's text may carry blanks. Text that is
// no number becomes 0, which StartTimedJump ignores.
void ReadBodyWait(TParser& p, TXPage& page) {
  std::string v = p.ReadQuoted();
  std::size_t comma = v.find(',');
  if (comma == std::string::npos) return;
  std::string msText = VariableValue(page, Trim(v.substr(0, comma)));
  std::string link = VariableValue(page, Trim(v.substr(comma + 1)));
  int ms = 0;
  if (!TryStrToInt(Trim(msText), ms)) ms = 0;
  StartTimedJump(page, ms, link);
}

constexpr TAttribute<TXPage> kBodyAttributes[] = {
    {"BGCOLOR", [](TParser& p, TXPage& page) { page.SetColorBGR(page.ColorValue(p.ReadValue())); }},
    {"TEXT", [](TParser& p, TXPage& page) { page.SetColorTXT(page.ColorValue(p.ReadValue())); }},
    {"LINK", [](TParser& p, TXPage& page) { page.linkColor = page.ColorValue(p.ReadValue()); }},
    {"GAP", [](TParser& p, TXPage& page) { page.gapColor = page.ColorValue(p.ReadValue()); }},
    {"KLOTZ", [](TParser& p, TXPage& page) { page.klotzColor = page.ColorValue(p.ReadValue()); }},
    {"KBGR", [](TParser& p, TXPage& page) { page.kbgrColor = page.ColorValue(p.ReadValue()); }},
    {"BACKGROUND",
     [](TParser& p, TXPage& page) {
       // A variable may be empty; without this check the bare page path would be loaded as a
       // picture.
       std::string name = VariableValue(page, p.ReadValue());
       if (!name.empty()) LoadBackgroundPicture(page, page.XPath() + name);
     }},
    {"MCHAN", [](TParser& p, TXPage& page) { page.choiceOnColor = page.ColorValue(p.ReadValue()); }},
    {"MCHAUS", [](TParser& p, TXPage& page) { page.choiceOffColor = page.ColorValue(p.ReadValue()); }},
    {"WAIT", ReadBodyWait},
    {"ONSHOW", [](TParser& p, TXPage& page) { page.onShow = VariableValue(page, p.ReadQuoted()); }},
    {"FORM", ReadBodyForm},
};

// What a BOX tag has read so far.
struct TBoxReading {
  TBoxReading(TXPage& p, tHTML_format& f) : page(p), format(f) {}
  TXPage& page;
  tHTML_format& format;
  // Owned here until TagBox moves it into the page's list, so a tag that ends without coordinates
  // simply drops it. What readers write to page or format stays in force even then.
  std::unique_ptr<TBox> box = std::make_unique<TBox>();
  bool haveCoords = false;
  std::string href;
  TLomoSetup lomo;
  bool hasLomo = false;
};

// Sets the box and also the text column of the format. On a page 800 wide, x = 100 without a width
// gives 700; the subtraction runs in long long because an extreme x would overflow an int. Without
// a height the box starts at 20 and is marked as growing.
void ReadBoxCoords(TParser& p, TBoxReading& r) {
  TBox& b = *r.box;
  TXPage::Coords c = r.page.CoordinateList(p.ReadValue());
  b.x = c.x == kNotGiven ? 0 : c.x;
  b.y = c.y == kNotGiven ? 0 : c.y;
  // A missing width reaches the right edge, like a width of 0.
  b.width = c.w == kNotGiven ? static_cast<int>(std::clamp<long long>(
                                   static_cast<long long>(r.page.Width()) - b.x, INT_MIN, INT_MAX))
                             : c.w;
  if (c.h == kNotGiven) {
    b.height = 20;
    b.grows = true;
  } else {
    b.height = c.h;
    b.grows = false;
  }
  r.format.areaLeft = b.x;
  r.format.areaWidth = b.width;
  r.haveCoords = true;
}

void ReadBoxAlign(TParser& p, TBoxReading& r) {
  std::string v = UpperCase(p.ReadValue());
  if (v == "CENTER" || v == "M") r.format.alignment = alCenter;
  else if (v == "RIGHT" || v == "R") r.format.alignment = alRight;
  else if (v == "B") r.format.alignment = alBlock;
  else r.format.alignment = alLeft;
}

// An unknown word leaves the shape as it was, whereas ALIGN falls back to left.
void ReadBoxShape(TParser& p, TBoxReading& r) {
  std::string v = UpperCase(p.ReadValue());
  if (v == "ROUNDRECT") r.box->shape = TBoxShape::RoundRect;
  else if (v == "ELLIPSE") r.box->shape = TBoxShape::Ellipse;
  else if (v == "3D") r.box->shape = TBoxShape::Extruded;
  else if (v == "RANDOM") r.box->shape = TBoxShape::Random;
}

void ReadBoxRadius(TParser& p, TBoxReading& r) {
  TBox& b = *r.box;
  b.radius = p.ReadInt(0, 10000, 30);
  // RADIUS alone is enough to make a plain box round, even with 0. A shape chosen earlier is kept,
  // and a valid SHAPE read later replaces this one.
  if (b.shape == TBoxShape::Rectangle) b.shape = TBoxShape::RoundRect;
  if (b.radius != 0) r.page.composeMode = true;
}

void ReadBoxLomo(TParser& p, TBoxReading& r) {
  std::string list = p.ReadQuoted();
  // The handler runs before the assignment, so the setup receives the list as it stands after the
  // call. Without a handler the text is stored with its '?'.
  if (!list.empty() && list[0] == '?' && r.page.OnSpecialCode) r.page.OnSpecialCode(list);
  r.lomo.list = list;
  r.hasLomo = true;
}

void ReadBoxZone2(TParser& p, TBoxReading& r) {
  TXPage::Coords c = r.page.CoordinateList(p.ReadValue());
  // Parts left out stay kNotGiven here; unlike in COORDS, no defaults are filled in.
  r.lomo.zone2 = {c.x, c.y, c.w, c.h};
  r.lomo.hasZone2 = true;
}

void ReadBoxHref(TParser& p, TBoxReading& r) {
  std::string v = p.ReadQuoted();
  if (!v.empty() && v[0] == '$') {
    std::string value = r.page.GetVariable(v.substr(1));
    // An empty variable keeps the "$name" text, so the box still counts as a link in TagBox.
    if (!value.empty()) v = value;
  } else if (!v.empty() && v[0] == '!') {
    v = r.page.NumberedLink(v);
  }
  r.href = v;
}

// DEST and SPECIAL copy the bounds at the moment they are read, so COORDS has to come first;
// likewise RETURN does nothing unless an HREF was read before it.
constexpr TAttribute<TBoxReading> kBoxAttributes[] = {
    {"COORDS", ReadBoxCoords},
    {"ALIGN", ReadBoxAlign},
    {"SHAPE", ReadBoxShape},
    {"OFFSET", [](TParser& p, TBoxReading& r) { r.box->offset = p.ReadInt(-500, 500, 0); }},
    {"COLOR",
     [](TParser& p, TBoxReading& r) {
       r.box->fillColor = r.page.ColorValue(p.ReadValue());
       r.box->filled = true;
     }},
    {"BCOLOR", [](TParser& p, TBoxReading& r) { r.box->borderColor = r.page.ColorValue(p.ReadValue()); }},
    {"BWIDTH", [](TParser& p, TBoxReading& r) { r.box->borderWidth = p.ReadInt(0, 500, 0); }},
    {"RADIUS", ReadBoxRadius},
    {"DIR", [](TParser& p, TBoxReading& r) { r.lomo.dir = p.ReadQuoted(); }},
    {"LOMO", ReadBoxLomo},
    {"ZONE2", ReadBoxZone2},
    {"SPEED", [](TParser& p, TBoxReading& r) { r.lomo.speed = p.ReadInt(0, 60000, 500); }},
    {"TOP", [](TParser&, TBoxReading& r) { r.box->layer = 1; }},
    {"DEST", [](TParser&, TBoxReading& r) { r.page.destRect = r.box->Bounds(); }},
    {"ALPHA",
     [](TParser& p, TBoxReading& r) {
       r.box->alpha = p.ReadInt(0, 255, 255);
       if (r.box->alpha < 255) r.page.composeMode = true;
     }},
    {"MODE",
     [](TParser& p, TBoxReading& r) {
       r.box->mode = p.ReadInt(0, 255, 0);
       if (r.box->mode != 0) r.page.composeMode = true;
     }},
    {"HREF", ReadBoxHref},
    {"ONCOLOR", [](TParser& p, TBoxReading& r) { r.box->onColor = r.page.ColorValue(p.ReadValue()); }},
    {"OFFCOLOR", [](TParser& p, TBoxReading& r) { r.box->offColor = r.page.ColorValue(p.ReadValue()); }},
    {"ONCOL2", [](TParser& p, TBoxReading& r) { r.box->onBackground = r.page.ColorValue(p.ReadValue()); }},
    {"OFFCOL2", [](TParser& p, TBoxReading& r) { r.box->offBackground = r.page.ColorValue(p.ReadValue()); }},
    {"YO", [](TParser& p, TBoxReading& r) { r.box->textOffset = p.ReadInt(0, 100, 0); }},
    {"SPECIAL", [](TParser&, TBoxReading& r) { r.page.specialRect = r.box->Bounds(); }},
    {"RETURN",
     [](TParser&, TBoxReading& r) {
       if (!r.href.empty()) r.page.enterTarget = r.href;
     }},
};

// What an ELLIPSE tag has read so far.
struct TEllipseReading {
  TXPage& page;
  std::unique_ptr<TBox> box;
  int centreY = 0;
  bool haveCoords = false;
};

// Here x and y name the centre, not the corner as in BOX: 200,100,80,40 gives a box at x = 160, y
// = 80. The halves are subtracted in long long and clamped, so extreme values cannot overflow.
// centreY is kept apart because TagEllipse places the marker by it.
void ReadEllipseCoords(TParser& p, TEllipseReading& r) {
  TBox& b = *r.box;
  TXPage::Coords c = r.page.CoordinateList(p.ReadValue());
  int cx = c.x == kNotGiven ? 0 : c.x;
  r.centreY = c.y == kNotGiven ? 0 : c.y;
  b.width = c.w == kNotGiven ? 0 : c.w;
  b.x = static_cast<int>(std::clamp<long long>(static_cast<long long>(cx) - b.width / 2, INT_MIN, INT_MAX));
  if (c.h == kNotGiven) {
    // The height comes from the marker's laid-out position.
    b.height = kNotGiven;
    b.y = r.centreY;
  } else {
    b.height = c.h;
    b.y = static_cast<int>(std::clamp<long long>(static_cast<long long>(r.centreY) - c.h / 2, INT_MIN, INT_MAX));
  }
  r.haveCoords = true;
}

constexpr TAttribute<TEllipseReading> kEllipseAttributes[] = {
    {"COORDS", ReadEllipseCoords},
    {"COLOR",
     [](TParser& p, TEllipseReading& r) {
       r.box->fillColor = r.page.ColorValue(p.ReadValue());
       r.box->filled = true;
     }},
    {"BCOLOR", [](TParser& p, TEllipseReading& r) { r.box->borderColor = r.page.ColorValue(p.ReadValue()); }},
    {"BWIDTH", [](TParser& p, TEllipseReading& r) { r.box->borderWidth = p.ReadInt(0, 500, 0); }},
};

// What an IMG tag has read so far.
struct TImgReading {
  TXPage& page;
  tHTML_format& format;
  std::string picture;
};

void ReadImgScale(TParser& p, TImgReading& r) {
  std::string v = p.ReadValue();
  int n = 100;
  // The percent sign is required: "50%" gives 50, but "50" and "abc%" both give 100. "-5%" is
  // raised to 0.
  if (!v.empty() && v.back() == '%' && TryStrToInt(v.substr(0, v.size() - 1), n)) {
    // Beyond 100 times the picture's size nothing sensible can be shown.
    n = std::clamp(n, 0, 10000);
  } else {
    n = 100;
  }
  r.format.scale = n;
}

void ReadImgAlign(TParser& p, TImgReading& r) {
  std::string v = UpperCase(p.ReadValue());
  // Just the first letter counts, so "C" and "CENTER" are the same. An empty or unknown value
  // means left, while an IMG tag without ALIGN keeps the bottom alignment set in TagImg.
  switch (v.empty() ? 'L' : v[0]) {
    case 'C': r.format.pictureAlign = paCenter; break;
    case 'R': r.format.pictureAlign = paRight; break;
    case 'T': r.format.pictureAlign = paTop; break;
    case 'M': r.format.pictureAlign = paMiddle; break;
    case 'B': r.format.pictureAlign = paBottom; break;
    case 'X': r.format.pictureAlign = paX; break;
    default: r.format.pictureAlign = paLeft; break;
  }
}

void ReadImgMode(TParser& p, TImgReading& r) {
  int m = p.ReadInt(0, 10, 0);
  // 9 draws by chance between modes 7 and 8, so the number 9 is free to store what the tag calls
  // 10. The else matters: both steps must look at the value as written.
  if (m == 9) m = r.page.Random(2) == 0 ? 7 : 8;
  else if (m == 10) m = 9;
  r.format.mode = static_cast<std::uint8_t>(m);
}

void ReadImgFrameColour(TParser& p, TImgReading& r) {
  TColor frame = r.page.ColorValue(p.ReadValue());
  r.format.mode = 7;
  // The colour travels in the hoverPicture field, lifted by kFrameColourBase to tell it from other
  // values there; the mask keeps its low 24 bits. Mode 7 is forced here, while COLOR sets it just
  // when no mode was chosen.
  r.format.hoverPicture = static_cast<int>(kFrameColourBase + (frame & 0xFFFFFF));
}

// SRC assigns the name and FLASH appends to it after a '|', so FLASH has to follow SRC or its part
// is lost. ALPHA is a percentage (50 becomes 127) and TRANSPARENT counts the other way from 255
// (55 becomes 200); both write the same field, and the later one wins.
constexpr TAttribute<TImgReading> kImgAttributes[] = {
    {"SRC", [](TParser& p, TImgReading& r) { r.picture = VariableValue(r.page, p.ReadQuoted()); }},
    {"SCALE", ReadImgScale},
    {"ALIGN", ReadImgAlign},
    {"USEMAP", [](TParser& p, TImgReading& r) { r.format.mapName = p.ReadQuoted(); }},
    {"FLASH", [](TParser& p, TImgReading& r) { r.picture += "|" + p.ReadQuoted(); }},
    {"BASE", [](TParser& p, TImgReading& r) { r.format.base = p.ReadInt(0, 500, 0); }},
    {"RADIUS", [](TParser& p, TImgReading& r) { r.format.radius = p.ReadInt(0, 10000, 0); }},
    {"ALPHA", [](TParser& p, TImgReading& r) { r.format.alpha = p.ReadInt(0, 100, 100) * 255 / 100; }},
    {"TRANSPARENT", [](TParser& p, TImgReading& r) { r.format.alpha = 255 - p.ReadInt(0, 255, 0); }},
    {"MODE", ReadImgMode},
    {"ALT", [](TParser& p, TImgReading& r) { r.format.altText = p.ReadQuoted(); }},
    {"COLOR",
     [](TParser& p, TImgReading& r) {
       r.format.tint = r.page.ColorValue(p.ReadValue());
       if (r.format.mode == 0) r.format.mode = 7;
     }},
    {"FCOLOR", ReadImgFrameColour},
};

}  // namespace

void TagBody(TTagContext& ctx) { ReadAttributes(ctx.parser, kBodyAttributes, PageOf(ctx)); }

void TagBox(TTagContext& ctx) {
  TXPage& page = PageOf(ctx);
  tHTML_format& fmt = ctx.format;
  TBoxReading reading(page, fmt);
  ReadAttributes(ctx.parser, kBoxAttributes, reading);
  if (!reading.haveCoords) return;  // no box without coordinates
  std::unique_ptr<TBox>& box = reading.box;
  const std::string& href = reading.href;

  TBox& b = *box;
  TBoxList& list = EnsureBoxes(page);
  // This is the place the box will take when list.Add runs below. The LOMO setup and the marker
  // both use it, so nothing in between may add another box.
  const int index = list.Count();
  if (!href.empty()) {
    tNamed_rectangle_list& rects = LinkRectsOf(page);
    int name = rects.AddName(href);
    if (!b.HasOnColor()) {
      rects.AddRect(name, -1, b.Bounds());
    } else {
      if (b.HasOffColor()) {
        // Black body and white text: both tint to the off-colours at render time.
        b.filled = true;
        b.fillColor = kBlack;
        fmt.color = kWhite;
      }
      Rect r = b.Bounds();
      if (b.borderWidth > 0) {
        // Half the border, rounded up, is cut off each side: with x = 10, width 100 and a border
        // of 3 the inset is 2, and the edges passed on are 12 and 109. The sums are done in long
        // long because coordinates may lie near the int limits.
        int inset = (b.borderWidth + 1) / 2;
        r = TBox::BoxRect(static_cast<long long>(b.x) + inset, static_cast<long long>(b.y) + inset,
                          static_cast<long long>(b.x) + b.width - inset + 1,
                          static_cast<long long>(b.y) + b.height - inset + 1);
      }
      // A hover box larger than any page gets no images: it stays a plain link.
      if (r.IsEmpty() || static_cast<long long>(r.right) - r.left > kMaxHoverSide ||
          static_cast<long long>(r.bottom) - r.top > kMaxHoverSide)
        rects.AddRect(name, -1, r);
      else
        b.hoverRect = rects.AddRectWithImages(name, -1, r);
    }
  }
  if (reading.hasLomo) {
    reading.lomo.boxIndex = index;
    SetUpLomoBox(page, {b.x, b.y, b.width, b.height}, reading.lomo);
  }
  if ((b.shape == TBoxShape::RoundRect || b.shape == TBoxShape::Ellipse) && b.Drawn())
    page.composeMode = true;
  // Read out before the box is moved into the list, so that b is not touched once the list owns
  // it.
  const int boxY = b.y;
  const int yo = b.textOffset;
  list.Add(std::move(box));
  fmt.box = index;
  // YO lowers the first line: y = 100 with YO 5 gives 105. If the sum would pass INT_MAX, the
  // offset is left out.
  fmt.lineTop = yo > 0 && boxY <= INT_MAX - yo ? boxY + yo : boxY;
  page.runs.AddEmpty(rkBoxMarker, fmt);
  // The fixed position is meant for the marker alone; left in place, it would also apply to the
  // runs that follow. fmt.box stays set.
  fmt.lineTop = -1;
}

void TagEllipse(TTagContext& ctx) {
  TXPage& page = PageOf(ctx);
  tHTML_format& fmt = ctx.format;
  TEllipseReading reading{page, std::make_unique<TBox>()};
  reading.box->shape = TBoxShape::Ellipse;
  reading.box->radius = 0;
  ReadAttributes(ctx.parser, kEllipseAttributes, reading);
  if (!reading.haveCoords) return;
  page.composeMode = true;
  TBoxList& list = EnsureBoxes(page);
  fmt.box = list.Add(std::move(reading.box));
  // The marker stands at the centre's height, not at the top edge as for BOX.
  fmt.lineTop = reading.centreY;
  page.runs.AddEmpty(rkBoxMarker, fmt);
  fmt.lineTop = -1;
}

void TagImg(TTagContext& ctx) {
  TXPage& page = PageOf(ctx);
  tHTML_format& fmt = ctx.format;
  // The format carries over from tag to tag, so these fields are reset before reading; otherwise a
  // picture would inherit the scale, tint or mode of the one before.
  fmt.scale = 100;
  fmt.pictureAlign = paBottom;
  fmt.base = 0;
  fmt.radius = 0;
  fmt.tint = 0x0000FF;
  fmt.alpha = 255;
  fmt.mode = 0;
  fmt.hoverPicture = -1;
  fmt.altText.clear();
  TImgReading reading{page, fmt, {}};
  ReadAttributes(ctx.parser, kImgAttributes, reading);
  ctx.pictureName = reading.picture;
  // composeMode is switched on here but not off, so one such picture is enough for the whole page.
  if (fmt.radius > 0 || fmt.alpha != 255 || fmt.mode != 0) page.composeMode = true;
}

void RegisterViewTags() {
  // The initialiser of a static local runs once, so repeated calls register nothing twice.
  static const bool registered = [] {
    RegisterTag("BODY", TagBody);
    RegisterTag("BOX", TagBox);
    RegisterTag("ELLIPSE", TagEllipse);
    RegisterTag("IMG", TagImg);
    RegisterTag("A", TagAnchor);
    RegisterTag("/A", TagEndAnchor);
    return true;
  }();
  (void)registered;
}

}  // namespace kiv
