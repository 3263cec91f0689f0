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

// "=" and a value: quoted up to the next double quote, otherwise up to the next blank.
std::string ReadAttributeValue(TParser& p) {
  p.Quiet();
  p.TakeError();
  p.Expect("=");
  if (p.TakeError()) return {};
  std::string rest = p.Rest();
  if (!rest.empty() && rest.front() == '"') {
    p.Expect("\"");
    p.ReadUntil("\"");
    if (p.TakeError()) {
      // No closing quote: the value runs to the end of the tag.
      std::string value = p.Rest();
      p.MoveToEnd();
      return value;
    }
    return p.Token();
  }
  p.ReadUntil(" ");
  if (p.TakeError()) {
    p.MoveToEnd();
    return rest;
  }
  return p.Token();
}

TKeyList& KeysOf(TXPage& page) {
  if (!page.keys) page.keys = MakeOwned<TKeyList>();
  return *page.keys;
}

}  // namespace

void TagAnchor(TTagContext& ctx) {
  static const std::vector<std::string_view> kWords = {"HREF", "RETURN", "GAP",  "HOT",
                                                       "DRAG", "FOCUS",  "KEY",  "NOBORDER"};
  TXPage& page = PageOf(ctx);
  TParser& p = ctx.parser;
  tHTML_format& f = ctx.format;
  std::string linkName;   // what HREF registered in this tag
  std::string target;     // its target part

  p.Quiet();
  p.TakeError();
  for (int guard = 0; guard < 10000; ++guard) {
    const int which = p.ExpectOneOf(kWords);
    if (p.TakeError() || which == 0) break;
    switch (which) {
      case 1: {  // HREF
        page.linkSlot = f.StylePart();
        std::string value = ReadAttributeValue(p);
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
        } else if (!value.empty() && page.ResolvePath(value) == page.XPath() + page.XFile()) {
          // A link to the page itself is no link; the rest of the tag is not read.
          return;
        }
        bool hover = false;
        p.Quiet();
        p.TakeError();
        p.ReadUntil("FLASH");
        if (!p.TakeError()) {
          std::string colour;
          p.ReadValue(colour);
          f.hoverColor = page.ColorValue(colour);
          hover = true;
        } else {
          hover = f.hoverColor != kColorNone;
        }
        f.hasHover = hover ? 1 : 0;
        linkName = hasLabel ? value + "@" + label : value;
        target = value;
        if (!linkName.empty()) {
          std::string registered = linkName;
          if (linkName.front() == '@') {
            f.hintLabel = 1;
            registered = "%" + linkName;
          } else {
            f.color = f.linkColor != kColorNone ? f.linkColor : kColorPageLink;
            if (!hover) f.style |= stUnderline;
          }
          f.linkIndex = LinkRectsOf(page).AddName(std::move(registered));
        }
        break;
      }
      case 2:  // RETURN
        // The target part: Return acts like a left click on the link.
        if (!target.empty()) page.enterTarget = target;
        break;
      case 3:  // GAP
        page.linkSlot = f.StylePart();
        f.color = page.gapColor;
        f.linkIndex = LinkRectsOf(page).AddName("");
        break;
      case 4: {  // HOT
        std::string label = ReadAttributeValue(p);
        if (label.empty()) break;
        page.linkSlot = f.StylePart();
        f.linkIndex = LinkRectsOf(page).AddName("@" + label.substr(0, kMaxLabelLength));
        f.hintLabel = 1;
        break;
      }
      case 5:  // DRAG
        page.linkSlot = f.StylePart();
        f.linkIndex = LinkRectsOf(page).AddName("");
        f.taskIndex = 255;
        break;
      case 6:  // FOCUS
        break;
      case 7: {  // KEY
        if (linkName.empty()) return;
        std::string key;
        p.ReadValue(key);
        if (UpperCase(key) == "ESC") key = "\x1B";
        if (!key.empty()) KeysOf(page).Bind(key, target.empty() ? linkName : target);
        break;
      }
      case 8:  // NOBORDER: the answer field's look; answer fields are not built yet
        break;
    }
    p.Quiet();
    p.TakeError();
  }
}

void TagEndAnchor(TTagContext& ctx) {
  tHTML_format& f = ctx.format;
  f.linkIndex = -1;
  f.taskIndex = -1;
  f.color = ctx.page.linkSlot.color;
  f.style = ctx.page.linkSlot.style;
  f.hintLabel = 0;
}

}  // namespace kiv
