/*
 * Checks how the text files of the language lab become topics with sentences, and how the
 * exercises derive their hints from a sentence. Text is cut into lines, and a line is either a
 * topic heading or a pair of key and value. One file fills the translation table, the other gives
 * the sentences, and the shared key joins the two. Masks draw on a random generator passed in by
 * the caller, so the tests seed it and get the same result on each run.
 */
#include "lab/lab_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kiv {
namespace {

TEST(LabLine, SplitsAtTheFirstEqualsElseTabElseMarksAnError) {
  struct Case {
    const char* line;
    bool isTopic;
    const char* key;
    const char* value;
  } cases[] = {
      {"**** Greetings ", true, "Greetings", ""},
      {"****#lab_food", true, "#lab_food", ""},
      {" Hello! = Hallo! ", false, "Hello!", "Hallo!"},
      {"a=b=c", false, "a", "b=c"},
      {"Good day\tGuten Tag", false, "Good day", "Guten Tag"},
      {"x\ty=z", false, "x\ty", "z"},  // "=" wins over an earlier TAB
      {"  no separator  ", false, "no separator", "ERROR!!!"},
      {"***not a topic", false, "***not a topic", "ERROR!!!"},
  };
  for (const Case& c : cases) {
    // Key and value come back trimmed, and a heading needs four asterisks: with three, the line is
    // taken as a pair without a separator.
    TLabLine line = ParseLabLine(c.line);
    EXPECT_EQ(line.isTopic, c.isTopic) << c.line;
    EXPECT_EQ(line.key, c.key) << c.line;
    EXPECT_EQ(line.value, c.value) << c.line;
  }
}

TEST(LabLine, LinesEndWithLfOrCrLfAndBlankLinesDrop) {
  // A line holding only spaces counts as blank, and the last line counts although no line end
  // follows it.
  auto lines = LabFileLines("a=1\r\n\r\n  \r\nb=2\nc=3");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "a=1");
  EXPECT_EQ(lines[1], "b=2");
  EXPECT_EQ(lines[2], "c=3");
}

TEST(TranslationTable, LaterKeyWinsAndCaseCountsAndCommentsAndTopicsSkip) {
  TTranslationList table = ParseTranslationTable(
      "# comment=x\r\n**** Topic\r\nHello!=Hallo!\r\nhello!=klein\r\nHello!=Servus!\r\n");
  // Two entries remain out of five lines: the second "Hello!" replaces the first, "hello!" is a
  // key of its own, and the comment is skipped even though it contains "=".
  EXPECT_EQ(table.Count(), 2u);
  ASSERT_NE(table.Find("Hello!"), nullptr);
  EXPECT_EQ(*table.Find("Hello!"), "Servus!");
  EXPECT_EQ(*table.Find("hello!"), "klein");
  EXPECT_EQ(table.Find("# comment"), nullptr);
  EXPECT_EQ(table.Find("Topic"), nullptr);
}

TEST(TopicFile, SentencesTakeTranslationsSoundNamesAndMasks) {
  TTranslationList table;
  table.Set("Hello!", "Hallo!");
  std::mt19937 random(1);
  auto topics = ParseTopicFile(
      "****Greetings\r\nHello!=Salut !\r\nGood night!\tBonne nuit !\r\n**** Empty\r\n", table,
      random);
  ASSERT_TRUE(topics);
  ASSERT_EQ(topics->size(), 2u);
  const TThema& first = (*topics)[0];
  EXPECT_EQ(first.name, "Greetings");
  ASSERT_EQ(first.saetze.size(), 2u);
  EXPECT_EQ(first.saetze[0].sentence, "Salut !");
  EXPECT_EQ(first.saetze[0].translation, "Hallo!");
  // The sound name leaves out the closing punctuation together with the space before it.
  EXPECT_EQ(first.saetze[0].soundName, "Salut");
  EXPECT_EQ(first.saetze[1].translation, "Good night!");  // no entry: the key itself
  EXPECT_EQ(first.saetze[1].helpMask.size(), first.saetze[1].sentence.size());
  // A heading without sentences still yields a topic, so an empty list is a valid result.
  EXPECT_TRUE((*topics)[1].saetze.empty());
}

TEST(TopicFile, MustBeginWithATopicLine) {
  TTranslationList table;
  std::mt19937 random(1);
  EXPECT_FALSE(ParseTopicFile("Hello!=Hallo!\r\n**** Greetings\r\n", table, random));
  EXPECT_FALSE(ParseTopicFile("", table, random));
  EXPECT_FALSE(ParseTopicFile("\r\n\r\n", table, random));
  // Blank lines are dropped before the check, so the heading need not be on the very first line.
  EXPECT_TRUE(ParseTopicFile("\r\n**** Greetings\r\n", table, random));
}

TEST(TopicFile, AHundredThousandSentencesLoad) {
  std::string text = "**** Big\r\n";
  for (int i = 0; i < 100000; ++i) text += "key " + std::to_string(i) + "=Satz Nummer " +
                                           std::to_string(i) + ".\r\n";
  TTranslationList table;
  std::mt19937 random(3);
  auto topics = ParseTopicFile(text, table, random);
  ASSERT_TRUE(topics);
  ASSERT_EQ((*topics)[0].saetze.size(), 100000u);
  EXPECT_EQ((*topics)[0].saetze.back().sentence, "Satz Nummer 99999.");
}

TEST(HelpMask, ShortSentencesAndTheCharactersThatStay) {
  std::mt19937 random(7);
  EXPECT_EQ(LabHelpMask("", random), "");
  EXPECT_EQ(LabHelpMask("a", random), "_");
  EXPECT_EQ(LabHelpMask("ab", random), "__");
  EXPECT_EQ(LabHelpMask("abc", random), "a__");  // three characters: the last is hidden too
  EXPECT_EQ(LabHelpMask("abcd", random), "a__d");
  EXPECT_EQ(LabHelpMask("a: b", random), "a: b");
  // Only four characters are compared, because the "n" after them is shown or hidden by chance.
  EXPECT_EQ(LabHelpMask("Oh, no!", random).substr(0, 4), "O_, ");
  EXPECT_EQ(LabHelpMask("Wait - what's up?", random).back(), '?');
}

TEST(HelpMask, LaterLettersShowAboutOneTimeInFive) {
  std::mt19937 random(11);
  // The four letters in front and the "z" at the end follow fixed rules, which leaves 10000 places
  // in between to chance.
  const std::string sentence = "abcd" + std::string(10000, 'x') + "z";
  std::string mask = LabHelpMask(sentence, random);
  EXPECT_EQ(mask.substr(0, 4), "a___");
  EXPECT_EQ(mask.back(), 'z');
  long shown = std::count(mask.begin() + 4, mask.end() - 1, 'x');
  // One in five of 10000 is 2000, with a standard deviation of about 40, so a margin of 300 does
  // not fail by bad luck.
  EXPECT_GT(shown, 1700);
  EXPECT_LT(shown, 2300);
}

TEST(Dictation, SolutionAndEndPunctuation) {
  // The solution drops a part in square brackets and reduces double spaces to one. The init text
  // is the run of punctuation at the end with any space before it, so "Comment allez-vous ?" gives
  // " ?" and the hyphen inside does not count. A sentence of punctuation alone is returned whole.
  struct Case {
    const char* sentence;
    const char* solution;
    const char* init;
  } cases[] = {
      {"Comment allez-vous ?", "Comment allez-vous ?", " ?"},
      {"Hallo!", "Hallo!", "!"},
      {"Und dann...", "Und dann...", "..."},
      {"Guten Tag", "Guten Tag", ""},
      {"[formal] Guten  Tag.", "Guten Tag.", "."},
      {"", "", ""},
      {"?", "?", "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DictationSolution(c.sentence), c.solution) << c.sentence;
    EXPECT_EQ(DictationInit(c.sentence), c.init) << c.sentence;
  }
}

}  // namespace
}  // namespace kiv
