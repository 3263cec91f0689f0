/*
 * Checks the rules for typed answers by calling plain functions with fixed strings, mostly from
 * tables with one row per case. Judging is a chain: JudgeAnswer takes the solutions, the answer
 * and the number of earlier attempts, and for a near miss its solution index and common string go
 * on to MarkAlmostRight, which yields the red letters and the caret. The remaining tests take the
 * helpers singly: string matching, help masks, accent keys, splitting of solution lists, font
 * sizes and forgotten articles. Letters outside ASCII are written as single Windows-1252 bytes, so
 * string positions count characters.
 */
#include "tasks/answer_rules.h"

#include <gtest/gtest.h>

namespace {

using kiv::TVerdictKind;

// Red letters as a string: "r" for red, "." for black.
std::string RedPattern(const kiv::TMarking& m) {
  // One character per letter of the answer, so a pattern lines up with the typed text: "haus"
  // against "Haus" has "aus" in common, which leaves the h red and gives "r...".
  std::string s;
  for (bool r : m.red) s += r ? 'r' : '.';
  return s;
}

TEST(AnswerRules, JudgingTable) {
  struct Case {
    std::vector<std::string> solutions;
    std::string answer;
    int attemptsBefore;
    TVerdictKind kind;
    int attempts;
    std::string red;  // marking of an almost-right answer
    int caret;
  };
  const std::vector<std::string> haus = {"Haus", "H\xE4user"};
  // The attempts in a verdict include the one being judged, so 3 before gives 4. An empty answer
  // reports 5 straight away, even as the first attempt.
  const Case cases[] = {
      {haus, "Haus", 0, TVerdictKind::Right, 1, "", 0},
      {haus, "H\xE4user", 3, TVerdictKind::Right, 4, "", 0},
      // Case counts; near to Haus with the h red and the caret before it.
      {haus, "haus", 0, TVerdictKind::AlmostRight, 1, "r...", 0},
      {{"Haus"}, "Hauz", 0, TVerdictKind::AlmostRight, 1, "...r", 3},
      // The caret after a wrong accent, so F1 can fix it.
      {{"Haus\xE9"}, "Hause", 1, TVerdictKind::AlmostRight, 2, "....r", 5},
      {{"Haus"}, "Katze", 0, TVerdictKind::Wrong, 1, "", 0},
      // An empty answer gives up at once.
      {haus, "", 0, TVerdictKind::GivenUp, 5, "", 0},
      // The fifth attempt is not tested for nearness.
      {{"Haus"}, "Hauz", 4, TVerdictKind::GivenUp, 5, "", 0},
      {{"Haus"}, "Haus", 4, TVerdictKind::Right, 5, "", 0},
      // A field without solutions: wrong until it gives up.
      {{}, "x", 0, TVerdictKind::Wrong, 1, "", 0},
      {{}, "x", 4, TVerdictKind::GivenUp, 5, "", 0},
      // Exact: no trimming.
      {{"Haus"}, "Haus ", 0, TVerdictKind::AlmostRight, 1, "....r", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    kiv::TVerdict v = kiv::JudgeAnswer(c.solutions, c.answer, c.attemptsBefore);
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(v.attempts, c.attempts);
    // Only a near miss is marked. The rows without solutions have nothing that v.solution could
    // index, and in rows with another verdict the red and caret columns are not checked.
    if (c.kind == TVerdictKind::AlmostRight) {
      kiv::TMarking m = kiv::MarkAlmostRight(c.answer, c.solutions[v.solution], v.common);
      EXPECT_EQ(RedPattern(m), c.red);
      EXPECT_EQ(m.caret, c.caret);
    }
  }
}

TEST(AnswerRules, NearestSolutionWinsAndTiesGoToTheFirst) {
  // "Hau" has all three letters in common with "Haus" but no more than H and u with "Hund", so the
  // second solution, index 1, is the nearer one.
  kiv::TVerdict v = kiv::JudgeAnswer({"Hund", "Haus"}, "Hau", 0);
  EXPECT_EQ(v.kind, TVerdictKind::AlmostRight);
  EXPECT_EQ(v.solution, 1);
  EXPECT_EQ(v.common, "Hau");
  v = kiv::JudgeAnswer({"ab", "ab"}, "a", 0);
  EXPECT_EQ(v.solution, 0);
}

TEST(AnswerRules, CommonStringAndWindowMatch) {
  struct Case {
    std::string a, b, common, window;
  };
  // In the last row b, c and d stand at 7, 6 and 5 in the other word, beyond the four places after
  // the a, while e at 4 is within reach. After it nothing more matches, which leaves "ae".
  const Case cases[] = {
      {"haus", "Haus", "aus", "aus"},
      {"Hauz", "Haus", "Hau", "Hau"},
      {"Hause", "Haus\xE9", "Haus", "Haus"},
      {"", "Haus", "", ""},
      {"Haus", "", "", ""},
      // The prefix never takes more than the solution's length less two.
      {"Haus", "Haus", "Haus", "Haus"},
      {"xyz", "a", "", ""},
      // The walk takes a character among the next four of the other word only.
      {"abcdefgh", "ahgfedcb", "ae", "ae"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(kiv::CommonString(c.a, c.b), c.common);
    EXPECT_EQ(kiv::WindowMatch(c.a, c.b), c.window);
  }
}

TEST(AnswerRules, HelpMasks) {
  // Fixed return values take the place of chance, so the masks are repeatable. In this table only
  // the entry of two words comes out differently for 0 and 3.
  auto never = [](int) { return 0; };
  auto always = [](int) { return 3; };
  struct Case {
    std::string word, mask, maskLucky;
  };
  // A mask is as long as its word, and blanks and punctuation stay readable. The last letter shows
  // in "Auto" but not in "Hut", and words of one or two letters show nothing.
  const Case cases[] = {
      {"Tisch", "T___h", "T___h"}, {"Hut", "H__", "H__"}, {"Auto", "A__o", "A__o"},
      {"to", "__", "__"},          {"a", "_", "_"},       {"", "", ""},
      {"Guten Tag!", "G____ ___!", "G___n Tag!"},  {"l'eau", "l'__u", "l'__u"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kiv::HelpMask(c.word, never), c.mask) << c.word;
    EXPECT_EQ(kiv::HelpMask(c.word, always), c.maskLucky) << c.word;
  }
  // The caret goes to the first place still to be filled, for which "_" and "." both count. With
  // none left it goes to the end, 3 for "abc".
  EXPECT_EQ(kiv::HelpCaret("H__s"), 1);
  EXPECT_EQ(kiv::HelpCaret("ab.c"), 2);
  EXPECT_EQ(kiv::HelpCaret("abc"), 3);
}

TEST(AnswerRules, AccentCycling) {
  const std::string e = "e\xE9\xE8\xEA\xEB";
  for (std::size_t i = 0; i < e.size(); ++i) {
    // Cleared for each step, so a call that leaves it unset cannot pass with the previous result.
    char next = 0;
    ASSERT_TRUE(kiv::NextAccent(e[i], kiv::TAccentGroups::AnswerField, next));
    // The remainder closes the circle: after the fifth character, index 4, the next one is index
    // 0, the plain e.
    EXPECT_EQ(next, e[(i + 1) % e.size()]);
  }
  char next = 0;
  EXPECT_TRUE(kiv::NextAccent('s', kiv::TAccentGroups::AnswerField, next));
  EXPECT_EQ(next, '\xDF');
  EXPECT_TRUE(kiv::NextAccent('\xDF', kiv::TAccentGroups::AnswerField, next));
  EXPECT_EQ(next, 's');
  // The entry field has no "sß" group, but every other one.
  EXPECT_FALSE(kiv::NextAccent('s', kiv::TAccentGroups::EntryField, next));
  EXPECT_TRUE(kiv::NextAccent('!', kiv::TAccentGroups::EntryField, next));
  EXPECT_EQ(next, '\xA1');
  EXPECT_TRUE(kiv::NextAccent('\x9C', kiv::TAccentGroups::EntryField, next));
  EXPECT_EQ(next, 'o');
  EXPECT_FALSE(kiv::NextAccent('x', kiv::TAccentGroups::AnswerField, next));
}

TEST(AnswerRules, SolutionLists) {
  using V = std::vector<std::string>;
  // A part after a separator keeps only what follows its inner blank, so "b c" yields "c". Outer
  // blanks are trimmed, and an empty part stays in the list as an empty solution.
  EXPECT_EQ(kiv::SplitEditSolutions("a;b c"), (V{"a", "c"}));
  EXPECT_EQ(kiv::SplitEditSolutions(" Haus ; H\xE4user "), (V{"Haus", "H\xE4user"}));
  EXPECT_EQ(kiv::SplitEditSolutions("a;"), (V{"a", ""}));
  EXPECT_EQ(kiv::SplitEditSolutions(""), (V{""}));
  // A gap's list is cut at the first separator only; the second solution keeps the later one
  // together with the blank before it.
  EXPECT_EQ(kiv::SplitGapSolutions("a; b ;c"), (V{"a", "b ;c"}));
  EXPECT_EQ(kiv::SplitGapSolutions(""), (V{""}));
}

TEST(AnswerRules, AcceptedCharactersAndFontSizes) {
  EXPECT_FALSE(kiv::AcceptChar('\r'));
  EXPECT_FALSE(kiv::AcceptChar('\x7F'));
  EXPECT_FALSE(kiv::AcceptChar('\x1B'));
  EXPECT_TRUE(kiv::AcceptChar(' '));
  EXPECT_TRUE(kiv::AcceptChar('\xDF'));
  struct Case {
    int height, points;
  };
  // Heights come with either sign, and neighbouring ones share a size: -18 and -19 both give 10.
  // Small ones stop at 8, as -11 and -13 show.
  const Case cases[] = {{-16, 9}, {17, 9},  {-18, 10}, {-19, 10}, {-20, 13}, {23, 13},
                        {-24, 15}, {29, 15}, {30, 17}, {31, 17}, {-32, 19}, {36, 19},
                        {-48, 29}, {40, 23}, {-11, 8}, {-13, 8}};
  for (const Case& c : cases) EXPECT_EQ(kiv::AnswerFieldPointSize(c.height), c.points) << c.height;
  // At 96 dots per inch 9 points are 9 * 96 / 72 = 12 pixels. The next check joins both steps: -16
  // gives 9 points, and these give -12.
  EXPECT_EQ(kiv::PointSizeToHeight(9), -12);
  EXPECT_EQ(kiv::AnswerFieldFontHeight(-16), -12);
}

TEST(AnswerRules, NounWithoutItsArticle) {
  struct Case {
    std::vector<std::string> solutions;
    const char* answer;
    int solution;
    int length;
  };
  // The length covers the article and what parts it from the noun: 4 for "die ", 2 for "l'".
  // "Trauben" skips "die Weintrauben", since it is only the end of that noun, and finds index 1.
  // The article's case does not matter, as "El gato" shows, but the noun's does. Without a match
  // the result is -1 and length 0.
  const std::vector<Case> cases = {
      {{"die Katze"}, "Katze", 0, 4},
      {{"der Apfel"}, "Apfel", 0, 4},
      {{"die Weintrauben", "die Trauben"}, "Trauben", 1, 4},
      {{"l'uva"}, "uva", 0, 2},
      {{"la pomme"}, "pomme", 0, 3},
      {{"het huis"}, "huis", 0, 4},
      {{"o gato"}, "gato", 0, 2},
      {{"El gato"}, "gato", 0, 3},
      // Not an article, or not the whole noun.
      {{"Bis morgen!"}, "morgen!", -1, 0},
      {{"ice cream"}, "cream", -1, 0},
      {{"die Katze"}, "atze", -1, 0},
      {{"die Katze"}, "katze", -1, 0},
      {{"die Katze"}, "die Katze", -1, 0},
      {{"Katze"}, "Katze", -1, 0},
      {{"die Katze"}, "", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const kiv::TMissingArticle m = kiv::MissingArticle(c.solutions, c.answer);
    EXPECT_EQ(m.solution, c.solution);
    EXPECT_EQ(m.length, c.length);
  }
}

}  // namespace
