// How tags read their attributes: any order, later values win, the first unknown word ends
// the tag, a malformed attribute is passed over quietly. One table per tag, each row the
// markup and what the page made of it.
#include <gtest/gtest.h>

#include <cstdio>

#include "page/named_rects.h"
#include "page/page_test_support.h"
#include "view/boxes.h"
#include "view/key_list.h"

namespace {

struct Case {
  const char* markup;
  const char* expected;
};

std::string Hex(kiv::TColor c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
  return buf;
}

struct AttributeReading : kivtest::PageFixture {
  // Size, text colour, background colour (or "-" when transparent) and link colour.
  std::string Font(const std::string& markup) {
    Scan(markup + "w");
    if (page.runs.Empty()) return "no run";
    const kiv::tHTML_format& f = *page.runs.Last().format;
    return std::to_string(f.size) + " " + (f.color == kiv::kColorPageText ? "text" : Hex(f.color)) +
           " " + (f.transparent ? "-" : Hex(f.bgColor)) + " " +
           (f.linkColor == kiv::kColorNone ? "-" : Hex(f.linkColor));
  }
  // The first box: x,y,w,h, fill colour or "-", alpha.
  std::string Box(const std::string& markup) {
    Scan(markup);
    if (!page.boxes || page.boxes->Count() == 0) return "no box";
    const kiv::TBox& b = (*page.boxes)[0];
    return std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.width) + "," +
           std::to_string(b.height) + " " + (b.filled ? Hex(b.fillColor) : "-") + " " +
           std::to_string(b.alpha);
  }
  // Background and text colour of the page.
  std::string Body(const std::string& markup) {
    Scan(markup);
    return Hex(page.ColorBGR()) + " " + Hex(page.ColorTXT());
  }
  // The registered link names, the Enter target and the link bound to key "k".
  std::string Anchor(const std::string& markup) {
    Scan(markup + "w</A>");
    std::string out;
    if (page.linkRects)
      for (int i = 0; i < page.linkRects->NameCount(); ++i) out += "[" + page.linkRects->Name(i) + "]";
    out += " enter=" + page.enterTarget;
    std::string key;
    if (page.keys && page.keys->Find("k", key)) out += " k=" + key;
    return out;
  }
};

TEST_F(AttributeReading, Font) {
  const Case cases[] = {
      {"<FONT SIZE=4 COLOR=#FF0000>", "4 0000FF - -"},
      {"<FONT COLOR=#FF0000 SIZE=4>", "4 0000FF - -"},
      {"<font Color=#FF0000 size=4>", "4 0000FF - -"},
      {"<FONT SIZE=4 SIZE=5>", "5 text - -"},
      {"<FONT COLOR = #FF0000  SIZE =4>", "4 0000FF - -"},
      // The first unknown word ends the tag.
      {"<FONT SIZE=4 WEIGHT=9 COLOR=#FF0000>", "4 text - -"},
      {"<FONT WEIGHT=9 SIZE=4>", "3 text - -"},
      // A value that does not convert is passed over.
      {"<FONT SIZE=abc COLOR=#FF0000>", "3 0000FF - -"},
      // Names match as prefixes; LINESPACE does not swallow LINK.
      {"<FONT SIZEX=4 COLOR=#FF0000>", "3 0000FF - -"},
      {"<FONT LINK=#00FF00 BCOLOR=#0000FF>", "3 text FF0000 00FF00"},
      {"<FONT BCOLOR=#0000FF BCOLOR=off>", "3 text - -"},
      {"<FONT SIZE=4 COLOR=#FF0000 x>", "4 0000FF - -"},
      // A quoted face needs its quotes; without them reading ends there.
      {"<FONT FACE=Arial COLOR=#FF0000>", "3 text - -"},
      {"<FONT FACE=\"Nirgendwo\" COLOR=#FF0000>", "3 0000FF - -"},
      // A missing "=" loses that value, not the attributes after it.
      {"<FONT SIZE 4 COLOR=#FF0000>", "3 0000FF - -"},
      {"<FONT FACE \"Nirgendwo\" COLOR=#FF0000>", "3 0000FF - -"},
      // A value missing at the end reads as empty.
      {"<FONT SIZE=5 COLOR>", "5 FFFFFF - -"},
  };
  for (const Case& c : cases) EXPECT_EQ(Font(c.markup), c.expected) << c.markup;
}

TEST_F(AttributeReading, Box) {
  const Case cases[] = {
      {"<BOX COORDS=1,2,3,4 COLOR=#FF0000 ALPHA=9>", "1,2,3,4 0000FF 9"},
      {"<BOX ALPHA=9 COLOR=#FF0000 COORDS=1,2,3,4>", "1,2,3,4 0000FF 9"},
      {"<box coords=1,2,3,4 coords=5,6,7,8>", "5,6,7,8 - 255"},
      {"<BOX COORDS=1,2,3,4 WHATEVER COLOR=#FF0000>", "1,2,3,4 - 255"},
      {"<BOX WHATEVER COORDS=1,2,3,4>", "no box"},
      {"<BOX COORDS=1,2,3,4 ALPHA=x COLOR=#FF0000>", "1,2,3,4 0000FF 255"},
      {"<BOX COORDS=1,2,3,4 DIR=x COLOR=#FF0000>", "1,2,3,4 - 255"},
      {"<BOX COORDS=1,2,3,4 ALPHA 9 COLOR=#FF0000>", "1,2,3,4 0000FF 255"},
      {"<BOX COORDS=1,2,3,4 HREF \"x\" COLOR=#FF0000>", "1,2,3,4 0000FF 255"},
  };
  for (const Case& c : cases) EXPECT_EQ(Box(c.markup), c.expected) << c.markup;
}

TEST_F(AttributeReading, Body) {
  const Case cases[] = {
      {"<BODY BGCOLOR=#FF0000 TEXT=#00FF00>", "0000FF 00FF00"},
      {"<body text=#00FF00 bgcolor=#FF0000>", "0000FF 00FF00"},
      {"<BODY TEXT=#00FF00 NOISE BGCOLOR=#FF0000>", "FFFFFF 00FF00"},
      {"<BODY BGCOLOR #FF0000 TEXT=#00FF00>", "FFFFFF 00FF00"},
      {"<BODY ONSHOW=x TEXT=#00FF00>", "FFFFFF 000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Body(c.markup), c.expected) << c.markup;
}

TEST_F(AttributeReading, Anchor) {
  const Case cases[] = {
      {"<A HREF=\"ziel.htx\" RETURN KEY=k>", "[ziel.htx] enter=ziel.htx k=ziel.htx"},
      {"<a key=k return href=ziel.htx>", " enter="},
      {"<A RETURN HREF=\"ziel.htx\">", "[ziel.htx] enter="},
      {"<A HREF=\"zwei worte.htx\" RETURN>", "[zwei worte.htx] enter=zwei worte.htx"},
      {"<A HREF=\"offen.htx RETURN>", "[offen.htx RETURN] enter="},
      {"<A HREF=\"ziel.htx\" NOISE RETURN>", "[ziel.htx] enter="},
      // Reading goes on after FLASH, wherever it stands.
      {"<A HREF=\"ziel.htx\" NOISE FLASH=#FF0000 RETURN>", "[ziel.htx] enter=ziel.htx"},
      {"<A HREF ziel.htx RETURN>", " enter="},
      {"<A HOT=Baum RETURN>", "[@Baum] enter="},
      {"<A HREF=\"ziel.htx\" HREF=\"b.htx\" RETURN>", "[ziel.htx][b.htx] enter=b.htx"},
  };
  for (const Case& c : cases) EXPECT_EQ(Anchor(c.markup), c.expected) << c.markup;
}

}  // namespace
