// Malformed markup never crashes or hangs, and leaves a page that takes input and shows the
// next page as written.
#include <gtest/gtest.h>

#include <random>

#include "page/page_test_support.h"

namespace {

struct RobustnessTest : kivtest::PageFixture {
  // The invariant of every case: the page still takes input and reads the next page.
  void ExpectPageStillWorks(const std::string& after) {
    EXPECT_TRUE(page.InputEnabled()) << after;
    Scan("ok");
    EXPECT_EQ(kivtest::Dump(page.runs), "ok") << after;
  }
};

TEST_F(RobustnessTest, MalformedMarkup) {
  const std::string cases[] = {
      "<",
      "<<",
      "$",
      "$[",
      "&",
      "<FONT SIZE=",
      "<FONT FACE=\"Arial>x",
      "<DEFINE $a=\"unterminated>",
      "<DEFINE $$$$===\"\"\">",
      "<ALIAS ###=\"\">",
      "<COLORS ===== = = =>",
      "<AREA SHAPE=rect COORDS=\",,,,,,,\" HREF=\"\">",
      "<MAP NAME=\"m\"><AREA SHAPE=rect COORDS=\"*,*,*,*\" HREF=\"x\">",
      "<X-2147483648>a<X99999999999>b",
      "<IF $=>a<ELSE><ELSE><ELSE>b</IF></IF>",
      "<+>",
      "<FONT SIZE=+720><FONT SIZE=+720><FONT SIZE=+720>a",
      "<INCLUDE>",
      "<INCLUDE HREF=\"\">",
      "<IF ?>a",
      "<H1><H2></H1></H1></H1>",
      "$[a]$[a]$[a]",
  };
  for (const std::string& c : cases) {
    Scan(c);
    ExpectPageStillWorks(c);
  }
}

TEST_F(RobustnessTest, LargeInputs) {
  // A 1 MB word.
  Scan(std::string(1 << 20, 'w'));
  ASSERT_EQ(page.runs.Count(), 1);
  EXPECT_EQ(page.runs[0].text.size(), 1u << 20);
  // 100,000 tags.
  std::string tags;
  for (int i = 0; i < 100000; ++i) tags += "<B>x</B> ";
  Scan(tags);
  EXPECT_EQ(page.runs.Count(), 2 * 100000 - 1);
  // "<" without ">" after a long text.
  Scan(std::string(100000, 'a') + " <" + std::string(100000, 'b'));
  EXPECT_EQ(page.runs.Count(), 1);
  ExpectPageStillWorks("long inputs");
}

TEST_F(RobustnessTest, DeeplyNestedInsertions) {
  // v0 inserts v1, which inserts v2 ... 10,000 levels deep.
  for (int i = 0; i < 10000; ++i)
    page.SetVariable("v" + std::to_string(i), "$[v" + std::to_string(i + 1) + "]");
  page.SetVariable("v10000", "bottom");
  Scan("$[v0] after");
  EXPECT_EQ(page.runs.Last().text, "after");
  ExpectPageStillWorks("deep insertions");
}

TEST_F(RobustnessTest, BinaryJunk) {
  std::mt19937 rng(42);
  for (int round = 0; round < 200; ++round) {
    std::string junk(1 + rng() % 3000, '\0');
    for (char& c : junk) {
      // Mostly markup characters, so tags and insertions are exercised.
      const char alphabet[] = "<>$[]&;=\"' \r\n#*?!+/XHIFBUELSDNAMPRT0123456789{}-,|%";
      c = rng() % 4 == 0 ? static_cast<char>(rng() % 256)
                         : alphabet[rng() % (sizeof alphabet - 1)];
    }
    page.SetVariable("a", junk.substr(0, 40));
    Scan(junk);
    ExpectPageStillWorks("junk round " + std::to_string(round));
  }
}

TEST_F(RobustnessTest, BinaryJunkFiles) {
  page.SetXPath(dir.Folder());
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    std::string junk(rng() % 5000, '\0');
    for (char& c : junk) c = static_cast<char>(rng() % 256);
    for (const char* name : {"j.htx", "j.html", "j.kiv"}) {
      dir.Write(name, (std::string(name) == "j.kiv" ? "KIV!" : "") + junk);
      page.SetXFile(name);
      EXPECT_TRUE(page.InputEnabled()) << name << " round " << round;
    }
  }
  // A page is shown after all that junk.
  dir.Write("gut.html", "gut");
  page.SetXFile("gut.html");
  EXPECT_EQ(kivtest::Dump(kivtest::ShownRuns(page)), "gut");
}

}  // namespace
