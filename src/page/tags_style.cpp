// Named styles ("+" tags, FONT ID) and image maps (MAP, AREA).
#include "page/parser.h"
#include "page/tags.h"
#include "platform/encoding.h"
#include "platform/message_box.h"

namespace kiv {

// The attributes read so far have changed the current format, which is copied into the style. Then
// the format is put back to its state before the tag, so defining a style does not alter the text
// that follows.
void DefineStyle(TTagContext& ctx, const std::string& name, const tStylePart& before,
                 bool lineSpacingGiven, int lineSpacingN, int lineSpacingBefore,
                 bool trackingGiven, int trackingN, int trackingBefore) {
  tHTML_format& f = ctx.format;
  TXStyle& style = ctx.page.styles.Add(name);
  style.stylePart = f.StylePart();
  if (lineSpacingGiven) {
    // Stores the number as written, without FONT's offset of 2000. It stays below 1000, so a later
    // style can replace it.
    style.lineSpacing = lineSpacingN;
    f.lineSpacing = lineSpacingBefore;
  }
  if (trackingGiven) {
    style.tracking = trackingN;
    f.tracking = trackingBefore;
  }
  f.SetStylePart(before);
}

void TagApplyStyle(TTagContext& ctx) {
  std::string_view name = std::string_view(ctx.tagName).substr(1);
  int i = ctx.page.styles.FindStyle(name);
  // An unknown style is reported and leaves the format untouched.
  if (i < 0) {
    ShowMessageBox("KEIN + gefunden! " + ctx.tagName, "*kiv", MB_OK | MB_ICONINFORMATION);
    return;
  }
  const TXStyle& style = ctx.page.styles[i];
  tHTML_format& f = ctx.format;
  f.tracking = style.tracking;
  TColor bg = f.bgColor;
  bool wasOpaque = !f.transparent;
  f.SetStylePart(style.stylePart);
  // A transparent style applied over an opaque background keeps the former background colour.
  if (style.stylePart.transparent && wasOpaque) f.bgColor = bg;
  // Values from 1500 up were set by FONT LINESPACE and take precedence over the style's spacing.
  if (f.lineSpacing < 1000) f.lineSpacing = style.lineSpacing;
}

void TagMap(TTagContext& ctx) {
  TParser& p = ctx.parser;
  p.Quiet();
  p.Expect("NAME");
  p.Expect("=");
  p.Expect("\"");
  if (p.TakeError()) return;
  p.ReadUntil("\"");
  if (p.TakeError()) return;
  if (!p.Token().empty()) ctx.page.maps.AddMap(p.Token());
}

// Reads SHAPE, COORDS and HREF in this fixed order and gives up without a message when one is
// missing. The area joins the map added last, so its MAP has to come first.
void TagArea(TTagContext& ctx) {
  TParser& p = ctx.parser;
  p.Quiet();
  p.Expect("SHAPE");
  p.Expect("=");
  p.ReadUntil(" ");
  if (p.TakeError() || UpperCase(p.Token()) != "RECT") return;
  p.Expect("COORDS");
  if (p.TakeError()) return;
  std::string coords = p.ReadQuoted();
  p.ReadUntil("HREF");
  if (p.TakeError()) return;
  std::string target = p.ReadQuoted();
  tMap* map = ctx.page.maps.Last();
  if (!map) return;
  TPageDocument::Coords c = ctx.page.CoordinateList(coords);
  auto area = std::make_unique<tArea>();
  area->target = target;
  area->left = c.x;
  area->top = c.y;
  area->right = c.w;
  area->bottom = c.h;
  map->areas.push_back(std::move(area));
}

}  // namespace kiv
