#include <gtest/gtest.h>

#include "page/page_test_support.h"

using kivtest::Dump;

namespace {

struct ScanTest : kivtest::PageFixture {};

TEST_F(ScanTest, BlankRules) {
  struct Case { std::string markup, runs; };
  const Case cases[] = {
      {"  a   b  ", "a|_|b"},          // a trailing blank waits for a word that never comes
      {"a<BR> b", "a|<BR>|b"},
      {"a <BR>b", "a|<BR>|b"},       // the blank before BR finds a line start
      {"a<P>\r\n  b", "a|<P>|b"},
      {"\t\r\na", "a"},
      {"a<B>b", "a|b"},              // two runs of one word, no blank
      {"a <B> <I> b", "a|_|b"},      // one blank however many tags between
      {"", ""},
  };
  for (const Case& c : cases) {
    Scan(c.markup);
    EXPECT_EQ(Dump(page.runs), c.runs) << c.markup;
  }
}

// Runs that look the same share one format record: a long page must not cost a record
// per word. A run whose format differs (an X position) has its own.
TEST_F(ScanTest, RunsThatLookTheSameShareTheirFormat) {
  Scan("a <B>b</B> c <B>d</B> e <X20>f g");
  ASSERT_EQ(Dump(page.runs), "a|_|b|_|c|_|d|_|e|_|f|_|g");
  EXPECT_TRUE(page.runs[0].format.SameAs(page.runs[4].format));
  EXPECT_TRUE(page.runs[2].format.SameAs(page.runs[6].format));
  EXPECT_FALSE(page.runs[0].format.SameAs(page.runs[2].format));
  EXPECT_TRUE(page.runs[0].format.SameAs(page.runs[12].format));
  EXPECT_FALSE(page.runs[10].format.SameAs(page.runs[0].format));
  EXPECT_EQ(page.runs[10].format->xPos, 20);
  EXPECT_EQ(page.runs[12].format->xPos, 0);
  EXPECT_EQ(page.runs[0].format->xPos, 0);
}

// However many other formats came between, a run shares the format it looks like.
TEST_F(ScanTest, RunsShareTheirFormatAcrossManyOthers) {
  std::string markup = "a ";
  for (int i = 10; i < 30; ++i) markup += "<FONT COLOR=#0000" + std::to_string(i) + ">x</FONT>";
  Scan(markup + " b");
  const int last = page.runs.Count() - 1;
  ASSERT_EQ(last, 23);
  ASSERT_EQ(page.runs[last].text, "b");
  EXPECT_TRUE(page.runs[0].format.SameAs(page.runs[last].format));
  EXPECT_FALSE(page.runs[2].format.SameAs(page.runs[3].format));
  EXPECT_EQ(page.runs[3].format->color, 0x110000u);  // #000011, stored as BGR
}

TEST_F(ScanTest, BlankTakesTheFormatOfTheWordBeforeTheTag) {
  Scan("a <B>b");
  ASSERT_EQ(Dump(page.runs), "a|_|b");
  EXPECT_EQ(page.runs[1].format->style, 0);
  EXPECT_EQ(page.runs[2].format->style, kiv::stBold);
}

TEST_F(ScanTest, LiteralLessThanAndTagNames) {
  struct Case { std::string markup, runs; };
  const Case cases[] = {
      {"<<B>", "<B>"},
      {"x <<<B>y", "x|_|<|y"},     // a word holds one "<" at most
      {"a<BR/>b", "a|b"},         // BR/ is a tag of its own, ignored
      {"a<br>b", "a|<BR>|b"},
      {"a<BR\rclear>b", "a|<BR>|b"},
      {"a<!-- <BR> -->b", "a|_|-->b"},  // a comment ends at the first ">"
      {"a<>b", "a|b"},
      {"a<unknown tag>b", "a|b"},
  };
  for (const Case& c : cases) {
    Scan(c.markup);
    EXPECT_EQ(Dump(page.runs), c.runs) << c.markup;
  }
}

TEST_F(ScanTest, Entities) {
  struct Case { std::string markup, word; };
  const Case cases[] = {
      {"caf&eacute;s", "caf\xE9s"},
      {"&lt;&gt;", "<&gt;"},      // only the first entity of a word
      {"AT&T", "AT"},             // unknown names vanish
      {"&amp;", "&"},
      {"&nbsp;", "\xA0"},
      {"&yuml;", "\xFF"},
      {"&Eacute;", "\xC9"},
      {"&EACUTE;x", "x"},         // names are case-sensitive
      {"a&;b", "ab"},
  };
  for (const Case& c : cases) {
    Scan(c.markup);
    ASSERT_EQ(page.runs.Count(), 1) << c.markup;
    EXPECT_EQ(page.runs[0].text, c.word) << c.markup;
  }
}

TEST_F(ScanTest, EntityTableHasAllLatin1Names) {
  EXPECT_EQ(kiv::EntityChar("nbsp"), 160);
  EXPECT_EQ(kiv::EntityChar("times"), 215);
  EXPECT_EQ(kiv::EntityChar("divide"), 247);
  EXPECT_EQ(kiv::EntityChar("thorn"), 254);
  EXPECT_EQ(kiv::EntityChar("quot"), '"');
  EXPECT_EQ(kiv::EntityChar("euro"), -1);
}

TEST_F(ScanTest, Insertions) {
  page.SetVariable("bold", "<B>x</B>");
  page.SetVariable("name", "Anna");
  page.SetVariable("empty", "");
  struct Case { std::string markup, runs; };
  const Case cases[] = {
      {"$[name] says", "Anna|_|says"},
      {"a$[name]", "a$[name]"},         // "$" inside a word is a character
      {"$[empty]x", "x"},
      {"$[nope]", "[undefined]"},
      {"$(name]!", "Anna|!"},           // any character after "$"
      {"<B>$[name", "[undefined]"},     // no "]": the rest (with the final CR) is the name
  };
  for (const Case& c : cases) {
    Scan(c.markup);
    EXPECT_EQ(Dump(page.runs), c.runs) << c.markup;
  }
  Scan("$[bold]");
  ASSERT_EQ(Dump(page.runs), "x");
  EXPECT_EQ(page.runs[0].format->style, kiv::stBold);
}

TEST_F(ScanTest, InsertionsAskTheSpecialCodeHandler) {
  std::vector<std::string> asked;
  page.OnSpecialCode = [&](std::string& code) {
    asked.push_back(code);
    if (code == "#hello") code = "Hallo";
  };
  page.SetVariable("greet", "#hello");
  page.SetVariable("plain", "x");
  Scan("$[nope] $[greet] $[plain]");
  EXPECT_EQ(Dump(page.runs), "nope|_|Hallo|_|x");
  EXPECT_EQ(asked, (std::vector<std::string>{"nope", "#hello"}));
}

TEST_F(ScanTest, SelfInsertingVariablesEnd) {
  page.SetVariable("a", "$[a]x");
  Scan("$[a]");
  EXPECT_EQ(page.runs.Count(), kiv::TXPage::kMaxInsertDepth);
  // Two insertions per level would double at every level without a total bound.
  page.SetVariable("b", "y $[b] $[b]");
  Scan("$[b] end");
  EXPECT_GT(page.runs.Count(), 0);
  EXPECT_EQ(page.runs.Last().text, "end");
}

TEST_F(ScanTest, UnclosedTagEndsTheScan) {
  Scan("a b <B c d");
  EXPECT_EQ(Dump(page.runs), "a|_|b");
  page.SetVariable("v", "in <x");
  Scan("a $[v] after");
  EXPECT_EQ(Dump(page.runs), "a|_|in");
}

TEST_F(ScanTest, TextAfterNulIsNotScanned) {
  std::string text("a\0b", 3);
  page.ClearPage();
  page.ScanText(text, true);
  EXPECT_EQ(Dump(page.runs), "a");
}

}  // namespace
