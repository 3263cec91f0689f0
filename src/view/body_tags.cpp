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

std::string ReadValueOf(TParser& p) {
  std::string v;
  p.ReadValue(v);
  return v;
}

std::string ReadQuotedOf(TParser& p) {
  std::string v;
  p.ReadQuoted(v);
  return v;
}

// Runs a keyword loop: `handle` gets the 1-based keyword number; reading stops at the
// first word that is no keyword.
template <class Handler>
void AttributeLoop(TParser& p, const std::vector<std::string_view>& keywords, Handler handle) {
  p.Quiet();
  p.TakeError();
  for (int guard = 0; guard < 10000; ++guard) {
    int k = p.ExpectOneOf(keywords);
    if (p.TakeError() || k == 0) break;
    handle(k);
    p.Quiet();
    p.TakeError();
  }
}

constexpr int kMaxHoverSide = 8192;

void FireTimedJump(TXPage& page, const std::string& link) {
  if (page.jumpTimer) page.jumpTimer->SetEnabled(false);
  if (!page.AutoJump()) return;
  Rect client = page.ClientRect();
  page.ExecuteLink(link, client);
}

}  // namespace

TBoxList& EnsureBoxes(TXPage& page) {
  if (!page.boxes) page.boxes = MakeOwned<TBoxList>();
  return *page.boxes;
}

void StartTimedJump(TXPage& page, int ms, const std::string& link) {
  if (ms <= 0 || link.empty()) return;
  if (page.jumpTimer) page.jumpTimer->SetEnabled(false);
  // A fresh timer each time: a timer is never freed from inside its own tick.
  auto timer = std::make_unique<Timer>();
  timer->SetInterval(ms);
  TXPage* p = &page;
  timer->OnTimer = [p, link] { FireTimedJump(*p, link); };
  timer->SetEnabled(true);
  page.jumpTimer = std::move(timer);
}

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
  if (p >= 2 && isDigits(p - 2, 2)) {
    digits = 2;
    number = (file[p - 2] - '0') * 10 + (file[p - 1] - '0');
  } else if (p >= 1 && isDigits(p - 1, 1)) {
    digits = 1;
    number = file[p - 1] - '0';
  }
  number += next ? 1 : -1;
  std::string num = std::to_string(number);
  if (digits == 2 && num.size() == 1) num = "0" + num;
  std::string candidate = page.XPath() + file.substr(0, p - static_cast<std::size_t>(digits)) + num +
                          file.substr(p);
  if (FileExists(NormalizeSlashes(candidate))) {
    page.SetCondition(condition, true);
    return candidate;
  }
  page.SetCondition(condition, false);
  return {};
}

void TagBody(TTagContext& ctx) {
  TXPage& page = PageOf(ctx);
  TParser& p = ctx.parser;
  static const std::vector<std::string_view> kKeys = {
      "BGCOLOR", "TEXT", "LINK", "GAP", "KLOTZ", "KBGR", "BACKGROUND",
      "MCHAN", "MCHAUS", "WAIT", "ONSHOW", "FORM"};
  AttributeLoop(p, kKeys, [&](int k) {
    switch (k) {
      case 1: page.SetColorBGR(page.ColorValue(ReadValueOf(p))); break;
      case 2: page.SetColorTXT(page.ColorValue(ReadValueOf(p))); break;
      case 3: page.linkColor = page.ColorValue(ReadValueOf(p)); break;
      case 4: page.gapColor = page.ColorValue(ReadValueOf(p)); break;
      case 5: page.klotzColor = page.ColorValue(ReadValueOf(p)); break;
      case 6: page.kbgrColor = page.ColorValue(ReadValueOf(p)); break;
      case 7: {
        std::string name = VariableValue(page, ReadValueOf(p));
        if (!name.empty()) LoadBackgroundPicture(page, page.XPath() + name);
        break;
      }
      case 8: page.choiceOnColor = page.ColorValue(ReadValueOf(p)); break;
      case 9: page.choiceOffColor = page.ColorValue(ReadValueOf(p)); break;
      case 10: {
        std::string v = ReadQuotedOf(p);
        std::size_t comma = v.find(',');
        if (comma == std::string::npos) break;
        std::string msText = VariableValue(page, Trim(v.substr(0, comma)));
        std::string link = VariableValue(page, Trim(v.substr(comma + 1)));
        int ms = 0;
        if (!TryStrToInt(Trim(msText), ms)) ms = 0;
        StartTimedJump(page, ms, link);
        break;
      }
      case 11: page.onShow = VariableValue(page, ReadQuotedOf(p)); break;
      case 12: {
        // The value is optional and ignored.
        p.SkipBlanks();
        if (p.Rest().rfind('=', 0) == 0) ReadValueOf(p);
        Control* parent = page.Parent();
        if (Form* form = dynamic_cast<Form*>(parent); form != nullptr) {
          form->color = page.ColorBGR();
          form->Invalidate();
        } else if (Form* top = page.GetForm(); top != nullptr) {
          top->color = page.ColorBGR();
          top->Invalidate();
        }
        break;
      }
      default: break;
    }
  });
}

void TagBox(TTagContext& ctx) {
  TXPage& page = PageOf(ctx);
  TParser& p = ctx.parser;
  tHTML_format& fmt = ctx.format;
  static const std::vector<std::string_view> kKeys = {
      "COORDS", "ALIGN", "SHAPE", "OFFSET", "COLOR", "BCOLOR", "BWIDTH", "RADIUS",
      "DIR", "LOMO", "ZONE2", "SPEED", "TOP", "DEST", "ALPHA", "MODE", "HREF",
      "ONCOLOR", "OFFCOLOR", "ONCOL2", "OFFCOL2", "YO", "SPECIAL", "RETURN"};
  auto box = std::make_unique<TBox>();
  bool haveCoords = false;
  std::string href;
  TLomoSetup lomo;
  bool hasLomo = false;
  AttributeLoop(p, kKeys, [&](int k) {
    TBox& b = *box;
    switch (k) {
      case 1: {
        TXPage::Coords c = page.CoordinateList(ReadValueOf(p));
        b.x = c.x == kNotGiven ? 0 : c.x;
        b.y = c.y == kNotGiven ? 0 : c.y;
        // A missing width reaches the right edge, like a width of 0.
        b.width = c.w == kNotGiven ? static_cast<int>(std::clamp<long long>(
                                         static_cast<long long>(page.Width()) - b.x, INT_MIN, INT_MAX))
                                   : c.w;
        if (c.h == kNotGiven) {
          b.height = 20;
          b.grows = true;
        } else {
          b.height = c.h;
          b.grows = false;
        }
        fmt.areaLeft = b.x;
        fmt.areaWidth = b.width;
        haveCoords = true;
        break;
      }
      case 2: {
        std::string v = UpperCase(ReadValueOf(p));
        if (v == "CENTER" || v == "M") fmt.alignment = alCenter;
        else if (v == "RIGHT" || v == "R") fmt.alignment = alRight;
        else if (v == "B") fmt.alignment = alBlock;
        else fmt.alignment = alLeft;
        break;
      }
      case 3: {
        std::string v = UpperCase(ReadValueOf(p));
        if (v == "ROUNDRECT") b.shape = TBoxShape::RoundRect;
        else if (v == "ELLIPSE") b.shape = TBoxShape::Ellipse;
        else if (v == "3D") b.shape = TBoxShape::Extruded;
        else if (v == "RANDOM") b.shape = TBoxShape::Random;
        break;
      }
      case 4: b.offset = p.ReadInt(-500, 500, 0); break;
      case 5:
        b.fillColor = page.ColorValue(ReadValueOf(p));
        b.filled = true;
        break;
      case 6: b.borderColor = page.ColorValue(ReadValueOf(p)); break;
      case 7: b.borderWidth = p.ReadInt(0, 500, 0); break;
      case 8:
        b.radius = p.ReadInt(0, 10000, 30);
        if (b.shape == TBoxShape::Rectangle) b.shape = TBoxShape::RoundRect;
        if (b.radius != 0) page.composeMode = true;
        break;
      case 9: lomo.dir = ReadQuotedOf(p); break;
      case 10: {
        std::string list = ReadQuotedOf(p);
        if (!list.empty() && list[0] == '?' && page.OnSpecialCode) page.OnSpecialCode(list);
        lomo.list = list;
        hasLomo = true;
        break;
      }
      case 11: {
        TXPage::Coords c = page.CoordinateList(ReadValueOf(p));
        lomo.zone2 = {c.x, c.y, c.w, c.h};
        lomo.hasZone2 = true;
        break;
      }
      case 12: lomo.speed = p.ReadInt(0, 60000, 500); break;
      case 13: b.layer = 1; break;
      case 14: page.destRect = b.Bounds(); break;
      case 15:
        b.alpha = p.ReadInt(0, 255, 255);
        if (b.alpha < 255) page.composeMode = true;
        break;
      case 16:
        b.mode = p.ReadInt(0, 255, 0);
        if (b.mode != 0) page.composeMode = true;
        break;
      case 17: {
        std::string v = ReadQuotedOf(p);
        if (!v.empty() && v[0] == '$') {
          std::string value = page.GetVariable(v.substr(1));
          if (!value.empty()) v = value;
        } else if (!v.empty() && v[0] == '!') {
          v = page.NumberedLink(v);
        }
        href = v;
        break;
      }
      case 18: b.onColor = page.ColorValue(ReadValueOf(p)); break;
      case 19: b.offColor = page.ColorValue(ReadValueOf(p)); break;
      case 20: b.onBackground = page.ColorValue(ReadValueOf(p)); break;
      case 21: b.offBackground = page.ColorValue(ReadValueOf(p)); break;
      case 22: b.textOffset = p.ReadInt(0, 100, 0); break;
      case 23: page.specialRect = b.Bounds(); break;
      case 24:
        if (!href.empty()) page.enterTarget = href;
        break;
      default: break;
    }
  });
  if (!haveCoords) return;  // no box without coordinates

  TBox& b = *box;
  TBoxList& list = EnsureBoxes(page);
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
  if (hasLomo) {
    // The photo wall part (TPartKind::LomoBox) is not built: the setup is read and the box
    // shows without pictures.
    lomo.boxIndex = index;
  }
  if ((b.shape == TBoxShape::RoundRect || b.shape == TBoxShape::Ellipse) && b.Drawn())
    page.composeMode = true;
  const int boxY = b.y;
  const int yo = b.textOffset;
  list.Add(std::move(box));
  fmt.box = index;
  fmt.lineTop = yo > 0 && boxY <= INT_MAX - yo ? boxY + yo : boxY;
  page.runs.AddEmpty(rkBoxMarker, fmt);
  fmt.lineTop = -1;
}

void TagEllipse(TTagContext& ctx) {
  TXPage& page = PageOf(ctx);
  TParser& p = ctx.parser;
  tHTML_format& fmt = ctx.format;
  static const std::vector<std::string_view> kKeys = {"COORDS", "COLOR", "BCOLOR", "BWIDTH"};
  auto box = std::make_unique<TBox>();
  box->shape = TBoxShape::Ellipse;
  box->radius = 0;
  int centreY = 0;
  bool haveCoords = false;
  AttributeLoop(p, kKeys, [&](int k) {
    TBox& b = *box;
    switch (k) {
      case 1: {
        TXPage::Coords c = page.CoordinateList(ReadValueOf(p));
        int cx = c.x == kNotGiven ? 0 : c.x;
        centreY = c.y == kNotGiven ? 0 : c.y;
        b.width = c.w == kNotGiven ? 0 : c.w;
        b.x = static_cast<int>(std::clamp<long long>(static_cast<long long>(cx) - b.width / 2, INT_MIN, INT_MAX));
        if (c.h == kNotGiven) {
          // The height comes from the marker's laid-out position.
          b.height = kNotGiven;
          b.y = centreY;
        } else {
          b.height = c.h;
          b.y = static_cast<int>(std::clamp<long long>(static_cast<long long>(centreY) - c.h / 2, INT_MIN, INT_MAX));
        }
        haveCoords = true;
        break;
      }
      case 2:
        b.fillColor = page.ColorValue(ReadValueOf(p));
        b.filled = true;
        break;
      case 3: b.borderColor = page.ColorValue(ReadValueOf(p)); break;
      case 4: b.borderWidth = p.ReadInt(0, 500, 0); break;
      default: break;
    }
  });
  if (!haveCoords) return;
  page.composeMode = true;
  TBoxList& list = EnsureBoxes(page);
  fmt.box = list.Add(std::move(box));
  fmt.lineTop = centreY;
  page.runs.AddEmpty(rkBoxMarker, fmt);
  fmt.lineTop = -1;
}

void TagImg(TTagContext& ctx) {
  TXPage& page = PageOf(ctx);
  TParser& p = ctx.parser;
  tHTML_format& fmt = ctx.format;
  fmt.scale = 100;
  fmt.pictureAlign = paBottom;
  fmt.base = 0;
  fmt.radius = 0;
  fmt.tint = 0x0000FF;
  fmt.alpha = 255;
  fmt.mode = 0;
  fmt.hoverPicture = -1;
  fmt.altText.clear();
  static const std::vector<std::string_view> kKeys = {
      "SRC", "SCALE", "ALIGN", "USEMAP", "FLASH", "BASE", "RADIUS", "ALPHA",
      "TRANSPARENT", "MODE", "ALT", "COLOR", "FCOLOR"};
  std::string picture;
  AttributeLoop(p, kKeys, [&](int k) {
    switch (k) {
      case 1: picture = VariableValue(page, ReadQuotedOf(p)); break;
      case 2: {
        std::string v = ReadValueOf(p);
        int n = 100;
        if (!v.empty() && v.back() == '%' && TryStrToInt(v.substr(0, v.size() - 1), n)) {
          // Beyond 100 times the picture's size nothing sensible can be shown.
          n = std::clamp(n, 0, 10000);
        } else {
          n = 100;
        }
        fmt.scale = n;
        break;
      }
      case 3: {
        std::string v = UpperCase(ReadValueOf(p));
        char c = v.empty() ? 'L' : v[0];
        switch (c) {
          case 'C': fmt.pictureAlign = paCenter; break;
          case 'R': fmt.pictureAlign = paRight; break;
          case 'T': fmt.pictureAlign = paTop; break;
          case 'M': fmt.pictureAlign = paMiddle; break;
          case 'B': fmt.pictureAlign = paBottom; break;
          case 'X': fmt.pictureAlign = paX; break;
          default: fmt.pictureAlign = paLeft; break;
        }
        break;
      }
      case 4: fmt.mapName = ReadQuotedOf(p); break;
      case 5: {
        std::string flash = ReadQuotedOf(p);
        picture += "|" + flash;
        break;
      }
      case 6: fmt.base = p.ReadInt(0, 500, 0); break;
      case 7: fmt.radius = p.ReadInt(0, 10000, 0); break;
      case 8: fmt.alpha = p.ReadInt(0, 100, 100) * 255 / 100; break;
      case 9: fmt.alpha = 255 - p.ReadInt(0, 255, 0); break;
      case 10: {
        int m = p.ReadInt(0, 10, 0);
        if (m == 9) m = page.Random(2) == 0 ? 7 : 8;
        else if (m == 10) m = 9;
        fmt.mode = static_cast<std::uint8_t>(m);
        break;
      }
      case 11: fmt.altText = ReadQuotedOf(p); break;
      case 12:
        fmt.tint = page.ColorValue(ReadValueOf(p));
        if (fmt.mode == 0) fmt.mode = 7;
        break;
      case 13: {
        TColor frame = page.ColorValue(ReadValueOf(p));
        fmt.mode = 7;
        fmt.hoverPicture = static_cast<int>(kFrameColourBase + (frame & 0xFFFFFF));
        break;
      }
      default: break;
    }
  });
  ctx.pictureName = picture;
  if (fmt.radius > 0 || fmt.alpha != 255 || fmt.mode != 0) page.composeMode = true;
}

void RegisterViewTags() {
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
