/*
 * Tests the parser that reads the inside of a tag, in the order a tag handler uses it: ReadTagName
 * takes the name, ExpectOneOf picks an attribute, and a reader such as ReadInt or ReadValue takes
 * its value. A failed expectation throws in strict mode; after Quiet it sets a flag that TakeError
 * returns and clears.
 */
#include <gtest/gtest.h>

#include "page/parser.h"

using kiv::EParseError;
using kiv::TParser;

// Leading blanks are skipped and the name is put into upper case. A slash or LF stays part of it,
// so "br/" is not the same tag as BR. The parser is still strict afterwards, so a handler that
// wants flags must call Quiet.
TEST(Parser, TagNameEndsOnlyAtSpaceOrCr) {
  struct Case { std::string text, name; };
  const Case cases[] = {
      {"BR", "BR"},
      {"br/", "BR/"},
      {"font size=4", "FONT"},
      {"img\rsrc=x", "IMG"},
      {"img\nsrc=x", "IMG\nSRC=X"},  // LF does not end a name
      {"  b", "B"},
  };
  for (const Case& c : cases) {
    TParser p(c.text);
    EXPECT_EQ(kiv::ReadTagName(p, c.text), c.name) << c.text;
    EXPECT_TRUE(p.IsStrict());
  }
  // A tag that is only a name leaves nothing for its handler.
  TParser p("IF");
  kiv::ReadTagName(p, "IF");
  EXPECT_EQ(p.Rest(), "");
}

TEST(Parser, LastValueRunsToTheEndOfTheTag) {
  std::string text = "font size=4 color=red";
  TParser p(text);
  ASSERT_EQ(kiv::ReadTagName(p, text), "FONT");
  p.Quiet();
  // Returns the keyword's place in the list counted from 1; 0 means that none matched.
  EXPECT_EQ(p.ExpectOneOf({"SIZE", "COLOR"}), 1);
  EXPECT_EQ(p.ReadInt(0, 720, 3), 4);
  EXPECT_EQ(p.ExpectOneOf({"SIZE", "COLOR"}), 2);
  EXPECT_EQ(p.ReadValue(), "red");
  EXPECT_EQ(p.ExpectOneOf({"SIZE", "COLOR"}), 0);
  EXPECT_TRUE(p.TakeError());
  EXPECT_FALSE(p.TakeError());
}

// Numbers outside the range are clamped, so 900 becomes 720, but text that is not wholly a number
// gives the default: "12x" is 3, not 12. "$" marks hexadecimal, so $1F is 16 + 15 = 31.
TEST(Parser, ReadIntClampsAndDefaults) {
  struct Case { std::string value; int expected; };
  const Case cases[] = {{"abc", 3}, {"900", 720}, {"-5", 0}, {"\"12\"", 12}, {"$1F", 31},
                        {"+7", 7},  {"", 3},      {"12x", 3}};
  for (const Case& c : cases) {
    std::string text = "=" + c.value;
    TParser p(text);
    EXPECT_EQ(p.ReadInt(0, 720, 3), c.expected) << c.value;
  }
}

// ReadValue accepts a missing closing quote or no quotes at all. ReadQuoted returns nothing
// without quotes, but its value may contain blanks.
TEST(Parser, ValueQuotesAreOptionalQuotedValuesNeedThem) {
  const char* values[] = {"=\"Arial\"", "=\"Arial", "= Arial"};
  for (const char* t : values) {
    TParser p(t);
    EXPECT_EQ(p.ReadValue(), "Arial") << t;
  }
  TParser unquoted("=Arial");
  EXPECT_EQ(unquoted.ReadQuoted(), "");
  TParser quoted("= \"Times New Roman\" next");
  EXPECT_EQ(quoted.ReadQuoted(), "Times New Roman");
}

TEST(Parser, AMissingEqualsSignCostsOnlyThatValue) {
  // Each reader runs all its steps; the next attribute is read where the value ended.
  struct Case { std::string text; bool quoted; std::string value, rest; };
  // In the first case ReadValue returns the next attribute's text yet leaves it unread, so COLOR
  // can still be parsed. An unquoted value given to ReadQuoted also stays unread.
  const Case cases[] = {
      {"SIZE 4 COLOR=red", false, "COLOR=red", "COLOR=red"},
      {"SIZE=4 COLOR=red", false, "4", "COLOR=red"},
      {"SIZE", false, "", ""},
      {"FACE \"Arial\" COLOR=red", true, "", "COLOR=red"},
      {"FACE=Arial COLOR=red", true, "", "Arial COLOR=red"},
      {"FACE=\"Arial\" COLOR=red", true, "Arial", "COLOR=red"},
  };
  for (const Case& c : cases) {
    TParser p(c.text);
    p.Quiet();
    p.ExpectOneOf({"SIZE", "FACE"});
    EXPECT_EQ(c.quoted ? p.ReadQuoted() : p.ReadValue(), c.value) << c.text;
    EXPECT_EQ(p.Rest(), c.rest) << c.text;
    // A malformed value leaves no error flag, so TakeError cannot be used to detect it.
    EXPECT_FALSE(p.TakeError()) << c.text;
  }
}

// A keyword needs to match only the start of the text, in either case, so "sizex" passes as SIZE.
TEST(Parser, KeywordsMatchAsPrefixesInOrder) {
  TParser p("LINK=red");
  EXPECT_EQ(p.ExpectOneOf({"LINESPACE", "LINK"}), 2);
  TParser q("sizex=3");
  EXPECT_EQ(q.ExpectOneOf({"SIZE"}), 1);
}

TEST(Parser, StrictModeRaisesQuietModeFlags) {
  TParser p("abc");
  EXPECT_THROW(p.Expect("x"), EParseError);
  try {
    p.ReadUntil("z");
    FAIL();
  } catch (const EParseError& e) {
    EXPECT_STREQ(e.what(), "Couldn't find \"z\"");
  }
  try {
    p.ExpectOneOf({"Q", "R"});
    FAIL();
  } catch (const EParseError& e) {
    // The message names only the first keyword of the list.
    EXPECT_STREQ(e.what(), "Expected one of several tokens Q");
  }
  p.Quiet();
  p.Expect("x");
  EXPECT_TRUE(p.TakeError());
  // None of the failed calls above has moved the position, so another token can be tried at the
  // same place.
  EXPECT_EQ(p.Position(), 0u);
  p.Expect("AB");
  EXPECT_FALSE(p.TakeError());
  EXPECT_EQ(p.Rest(), "c");
}

// A CR ends the token as a space would, and the delimiter itself is consumed. Blanks before
// another delimiter stay in the token, as in "x ".
TEST(Parser, ReadUntilSpaceStopsAtAnEarlierCr) {
  TParser p("ab\rcd ef");
  p.ReadUntil(" ");
  EXPECT_EQ(p.Token(), "ab");
  EXPECT_EQ(p.Rest(), "cd ef");
  TParser q("x = \"a b\"");
  q.ReadUntil("=");
  EXPECT_EQ(q.Token(), "x ");
}

// The whole text must be a number that fits an int; a lone sign, an overflow or an inner blank is
// refused.
TEST(Parser, IntegerConversion) {
  int n = 0;
  EXPECT_TRUE(kiv::TryStrToInt("-42", n));
  EXPECT_EQ(n, -42);
  EXPECT_TRUE(kiv::TryStrToInt("$FF", n));
  EXPECT_EQ(n, 255);
  EXPECT_FALSE(kiv::TryStrToInt("-", n));
  EXPECT_FALSE(kiv::TryStrToInt("99999999999", n));
  EXPECT_FALSE(kiv::TryStrToInt("1 2", n));
}
