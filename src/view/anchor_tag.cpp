// The A tag: links, label links, typing and drag gaps, key shortcuts and the Enter target.
#include "page/layout.h"
#include "page/named_rects.h"
#include "page/parser.h"
#include "page/tags.h"
#include "platform/encoding.h"
#include "view/body_tags.h"
#include "view/interaction.h"
#include "view/key_list.h"

namespace kiv {

namespace {

constexpr std::size_t kMaxLabelLength = 255;

TKeyList& KeysOf(TXPage& page) {
  if (!page.keys) page.keys = MakeOwned<TKeyList>();
  return *page.keys;
}

// What an A tag has read so far.
struct TAnchorReading {
  explicit TAnchorReading(TTagContext& c) : ctx(c), page(PageOf(c)) {}
  TTagContext& ctx;
  TXPage& page;
  std::string linkName;  // what HREF registered in this tag
  std::string target;    // its target part
  bool gap = false;      // the tag made a typing gap
  bool noBorder = false;
};

void ReadAnchorHref(TParser& p, TAnchorReading& r) {
  TXPage& page = r.page;
  tHTML_format& f = r.ctx.format;
  page.linkSlot = f.StylePart();
  std::string value = p.ReadLinkValue();
  std::string label;
  bool hasLabel = false;
  if (std::size_t at = value.find('@'); at != std::string::npos) {
    label = value.substr(at + 1, kMaxLabelLength);
    hasLabel = true;
    value.erase(at);
  }
  if (!value.empty() && value.front() == '*') value.erase(0, 1);
  if (!value.empty() && value.front() == '#' && page.aliases) {
    // Resolved when used; a value marked "*" stands for itself from now on.
    std::string alias = page.aliases->Get(value, "");
    if (!alias.empty() && alias.front() == '*') value = alias.substr(1);
  } else if (!value.empty() && value.front() == '$') {
    value = page.GetVariable(std::string_view(value).substr(1));
  } else if (!value.empty() && value.front() == '!') {
    value = page.NumberedLink(value);
  } else if (!value.empty() && !page.exerciseMode && page.ResolvePath(value) == page.XPath() + page.XFile()) {
    // A link to the page itself is no link; the rest of the tag is not read. An exercise of a
    // collection is not the page XFile names (that is the page that opened the collection), so
    // its links back there stay links.
    p.MoveToEnd();
    return;
  }
  bool hover = false;
  p.Quiet();
  p.TakeError();
  p.ReadUntil("FLASH");
  if (!p.TakeError()) {
    f.hoverColor = page.ColorValue(p.ReadValue());
    hover = true;
  } else {
    hover = f.hoverColor != kColorNone;
  }
  f.hasHover = hover ? 1 : 0;
  r.linkName = hasLabel ? value + "@" + label : value;
  r.target = value;
  if (r.linkName.empty()) return;
  std::string registered = r.linkName;
  if (r.linkName.front() == '@') {
    f.hintLabel = 1;
    registered = "%" + r.linkName;
  } else {
    f.color = f.linkColor != kColorNone ? f.linkColor : kColorPageLink;
    if (!hover) f.style |= stUnderline;
  }
  f.linkIndex = LinkRectsOf(page).AddName(std::move(registered));
}

// Without answer fields a gap word is only coloured.
TAnchorGapReader gapReader{};

void ReadAnchorGap(TParser&, TAnchorReading& r) {
  TXPage& page = r.page;
  tHTML_format& f = r.ctx.format;
  page.linkSlot = f.StylePart();
  f.color = page.gapColor;
  f.linkIndex = LinkRectsOf(page).AddName("");
  if (gapReader.read) r.gap = gapReader.read(r.ctx);
}

void ReadAnchorHot(TParser& p, TAnchorReading& r) {
  std::string label = p.ReadLinkValue();
  if (label.empty()) return;
  tHTML_format& f = r.ctx.format;
  r.page.linkSlot = f.StylePart();
  f.linkIndex = LinkRectsOf(r.page).AddName("@" + label.substr(0, kMaxLabelLength));
  f.hintLabel = 1;
}

void ReadAnchorDrag(TParser&, TAnchorReading& r) {
  tHTML_format& f = r.ctx.format;
  r.page.linkSlot = f.StylePart();
  f.linkIndex = LinkRectsOf(r.page).AddName("");
  f.taskIndex = 255;
}

void ReadAnchorKey(TParser& p, TAnchorReading& r) {
  if (r.linkName.empty()) {
    // Without a link the key has nothing to call: the rest of the tag is not read.
    p.MoveToEnd();
    return;
  }
  std::string key = p.ReadValue();
  if (UpperCase(key) == "ESC") key = "\x1B";
  if (!key.empty()) KeysOf(r.page).Bind(key, r.target.empty() ? r.linkName : r.target);
}

constexpr TAttribute<TAnchorReading> kAnchorAttributes[] = {
    {"HREF", ReadAnchorHref},
    {"RETURN",
     [](TParser&, TAnchorReading& r) {
       // The target part: Return acts like a left click on the link.
       if (!r.target.empty()) r.page.enterTarget = r.target;
     }},
    {"GAP", ReadAnchorGap},
    {"HOT", ReadAnchorHot},
    {"DRAG", ReadAnchorDrag},
    // Accepted so that reading goes on; it has no effect.
    {"FOCUS", [](TParser&, TAnchorReading&) {}},
    {"KEY", ReadAnchorKey},
    // The gap's answer field has no frame; before or after GAP.
    {"NOBORDER", [](TParser&, TAnchorReading& r) { r.noBorder = true; }},
};

}  // namespace

void RegisterAnchorGap(TAnchorGapReader reader) { gapReader = reader; }

void TagAnchor(TTagContext& ctx) {
  TAnchorReading reading(ctx);
  ReadAttributes(ctx.parser, kAnchorAttributes, reading);
  if (reading.gap && reading.noBorder && gapReader.frameless) gapReader.frameless(ctx);
}

void TagEndAnchor(TTagContext& ctx) {
  tHTML_format& f = ctx.format;
  f.linkIndex = -1;
  f.taskIndex = -1;
  TXPage& page = PageOf(ctx);
  f.color = page.linkSlot.color;
  f.style = page.linkSlot.style;
  f.hintLabel = 0;
}

}  // namespace kiv
