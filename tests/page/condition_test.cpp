/*
 * Checks which text markup shows and how names are looked up. Most tests hand markup to Scan and
 * then read what it left on the page: the runs, which Dump joins with bars, or a variable, alias,
 * colour or click target. The scans of one test share a page, so conditions and variables set once
 * must hold for the scans that follow.
 */
#include <gtest/gtest.h>

#include "page/page_test_support.h"

using kivtest::Dump;

namespace {

struct ConditionTest : kivtest::PageFixture {};

TEST(AliasList, NamesFoldOnlyAsciiLetters) {
  kiv::TXAliasList list;
  list.Set("name", "a");
  EXPECT_EQ(list.Get("NAME", "-"), "a");
  EXPECT_EQ(list.Get("Name", "-"), "a");
  list.Set("\xC4x", "1");  // Ä
  EXPECT_EQ(list.Get("\xE4x", "-"), "-");  // ä is another name
  EXPECT_EQ(list.Get("\xC4X", "-"), "1");
  list.Set("v", "v");
  // Setting a star on a name that has a value keeps that value behind the star, so two of these
  // turn v into **v.
  list.Set("v", "*");
  list.Set("v", "*");
  EXPECT_EQ(list.Get("v", ""), "**v");
  list.Set("e", "");
  EXPECT_EQ(list.Get("e", "default"), "");
  EXPECT_EQ(list.Count(), 4);
}

TEST_F(ConditionTest, PageOperations) {
  page.SetCondition("QPE", true);
  page.SetCondition("qpe", true);
  EXPECT_EQ(page.Bedingung().size(), 1u);
  EXPECT_TRUE(page.HasCondition("Qpe"));
  page.SetCondition("qPe", false);
  EXPECT_FALSE(page.HasCondition("QPE"));
  page.SetAlias("#next", "ex");
  ASSERT_TRUE(page.aliases);
  EXPECT_EQ(page.aliases->Get("#NEXT", ""), "ex");
  // Clearing drops the whole alias list and leaves a null pointer, so callers must test it before
  // reading.
  page.ClearPage();
  EXPECT_FALSE(page.aliases);
  page.SetVariable("user", "Ute");
  page.ClearPage();
  EXPECT_EQ(page.GetVariable("USER"), "Ute");  // variables survive a page change
}

TEST_F(ConditionTest, IfElse) {
  page.SetCondition("on", true);
  page.SetVariable("name", "Anna");
  struct Case { std::string markup, runs; };
  // Values compare without case, so Anna equals both anna and ANNA. In the first case b is skipped
  // up to /IF, and c stands outside both branches.
  const Case cases[] = {
      {"<IF on>a<ELSE>b</IF>c", "a|c"},
      {"<IF off>a<ELSE>b</IF>c", "b|c"},
      {"<IF ON>a</IF>", "a"},
      {"<IF $name=anna>a<ELSE>b</IF>", "a"},
      {"<IF $name=ANNA>a</IF>", "a"},
      {"<IF $name=bob>a<ELSE>b</IF>", "b"},
      {"<IF $name>a</IF>", "a"},
      {"<IF $nobody>a<ELSE>b</IF>", "b"},
      {"<IF $nobody=>a</IF>", "a"},        // undefined counts as empty
      {"<ALIAS #set=\"x\"><IF #set>a<ELSE>b</IF>", "a"},
      {"<IF #unset>a<ELSE>b</IF>", "b"},
      {"<IF>a</IF>b", "a|b"},              // no condition: everything shows
      {"<IF off>a <B>b</B> c</IF>d", "d"},
      // IF does not nest: the inner /IF ends the outer skipping.
      {"<IF off>a<IF on>b</IF>c</IF>d", "c|d"},
      // An inner IF in a shown part replaces the condition that ELSE refers to.
      {"<IF on>a<IF off>b<ELSE>c</IF>", "a|c"},
      {"<IF off>a</TITLE>b", "b"},         // /TITLE ends skipping too
      {"<IF off>never ends", ""},
  };
  for (const Case& c : cases) {
    Scan(c.markup);
    EXPECT_EQ(Dump(page.runs), c.runs) << c.markup;
  }
}

TEST_F(ConditionTest, QuestionConditions) {
  std::string answer;
  std::vector<std::string> asked;
  // The handler gets the text after the question mark and answers by overwriting it. It refers to
  // locals of this test.
  page.OnSpecialCode = [&](std::string& code) {
    asked.push_back(code);
    code = answer;
  };
  struct Case { std::string answer, runs; };
  // Exactly one plus sign means yes; a second one already makes the answer no.
  const Case cases[] = {{"+", "a"}, {"++", "b"}, {"", "b"}, {"-", "b"}};
  for (const Case& c : cases) {
    answer = c.answer;
    Scan("<IF ?solved>a<ELSE>b</IF>");
    EXPECT_EQ(Dump(page.runs), c.runs) << c.answer;
  }
  EXPECT_EQ(asked.back(), "solved");
  // With no handler the question counts as false. Clearing it also keeps the page, which outlives
  // this body, from calling into dead locals.
  page.OnSpecialCode = nullptr;
  Scan("<IF ?solved>a<ELSE>b</IF>");
  EXPECT_EQ(Dump(page.runs), "b");
}

TEST_F(ConditionTest, ExerciseCondition) {
  Scan("<IF #ex>a<ELSE>b</IF>");
  EXPECT_EQ(Dump(page.runs), "b");
  page.exerciseMode = true;
  Scan("<IF #ex>a<ELSE>b</IF>");
  EXPECT_EQ(Dump(page.runs), "a");
  page.exerciseMode = false;
}

TEST_F(ConditionTest, Define) {
  // In a value with braces, the braces become angle brackets and single quotes become double ones.
  Scan("<DEFINE $a=\"1\" $b = \"two words\" $c=\"{B}x{/B}\" $d=\"it's\">$[a] $[b] $[c]");
  EXPECT_EQ(page.GetVariable("a"), "1");
  EXPECT_EQ(page.GetVariable("b"), "two words");
  EXPECT_EQ(page.GetVariable("c"), "<B>x</B>");
  EXPECT_EQ(page.GetVariable("d"), "it's");  // no brace: quotes stay
  EXPECT_EQ(Dump(page.runs), "1|_|two|_|words|_|x");
  EXPECT_EQ(page.runs.Last().format->style, kiv::stBold);
  Scan("<DEFINE $e={'x'}>");
  EXPECT_EQ(page.GetVariable("e"), "");  // a value must be quoted
  Scan("<DEFINE $f=\"{A HREF='x.htx'}\">");
  EXPECT_EQ(page.GetVariable("f"), "<A HREF=\"x.htx\">");
}

TEST_F(ConditionTest, AliasTag) {
  Scan("<ALIAS #one=\"1\" #two=\"2\" three=\"3\">");
  ASSERT_TRUE(page.aliases);
  EXPECT_EQ(page.aliases->Get("#one", "-"), "1");
  EXPECT_EQ(page.aliases->Get("#two", "-"), "2");
  EXPECT_EQ(page.aliases->Get("#three", "-"), "-");
  // "!+" is the next numbered page beside the shown one.
  dir.Write("page1.html", "eins");
  dir.Write("page2.html", "zwei");
  // The shown file must be known before the scan, since the alias is worked out from it: page1
  // leads to page2.
  page.SetXFile(dir.Folder() + "page1.html");
  Scan("<ALIAS #n=\"!+\">");
  EXPECT_EQ(page.aliases->Get("#n", "-"), dir.Folder() + "page2.html");
}

TEST_F(ConditionTest, ColorsTag) {
  // Red and red are one name. Colour numbers hold red in the lowest byte, so #0000FF becomes
  // 0xFF0000.
  Scan("<COLORS Red=#FF0000 green=#00FF00><COLORS red=#0000FF><FONT COLOR=red>w");
  EXPECT_EQ(page.runs.Last().format->color, 0xFF0000u);  // the second definition wins
  EXPECT_EQ(page.colourNames.size(), 2u);
  // A colour may name another one, even one defined after it.
  Scan("<COLORS a=b b=#00FF00><FONT COLOR=a>w");
  EXPECT_EQ(page.runs.Last().format->color, 0x00FF00u);
  Scan("<COLORS =x broken junk><FONT COLOR=broken>w");
  EXPECT_EQ(page.runs.Last().format->color, 0xFFFFFFu);
}

TEST_F(ConditionTest, OnClick) {
  Scan("<ONCLICK HREF=\"menu.htx\" RETURN>");
  EXPECT_EQ(page.clickTarget, "menu.htx");
  EXPECT_EQ(page.enterTarget, "menu.htx");
  Scan("<ONCLICK HREF=\"a.htx\"><ONCLICK HREF=\"b.htx\">");
  EXPECT_EQ(page.clickTarget, "b.htx");
  // Neither tag has RETURN, so the enter target of the scan before must be gone.
  EXPECT_EQ(page.enterTarget, "");
  Scan("<ONCLICK TARGET=\"a.htx\">");
  EXPECT_EQ(page.clickTarget, "");
}

}  // namespace
