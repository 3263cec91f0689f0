/*
 * Runs a table of command line arguments through ArgumentToCp1252. The decision covers the whole
 * argument: if it is valid UTF-8 it is converted, otherwise its bytes come back unchanged, so one
 * bad byte also leaves the good sequences unconverted.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/encoding.h"

namespace kiv {
namespace {

TEST(Encoding, CommandLineArgumentsBecomeWindows1252) {
  struct Case {
    const char* title;
    std::string argument;
    std::string expected;
  };
  // Literals such as "\xA7" "ais" are split because a hex escape takes in every hex digit that
  // follows, and the a would become part of the number.
  const Case cases[] = {
      {"plain ASCII stays", "i=english", "i=english"},
      {"UTF-8 letters are converted", "i=fran\xC3\xA7" "ais", "i=fran\xE7" "ais"},
      {"UTF-8 name", "n=Jos\xC3\xA9", "n=Jos\xE9"},
      {"euro sign and quotes from the 0x80 row", "n=\xE2\x82\xAC\xE2\x80\x9Cx\xE2\x80\x9D",
       "n=\x80\x93x\x94"},
      {"a character without a Windows-1252 form becomes ?", "n=Ji\xC5\x99\xC3\xAD", "n=Ji?\xED"},
      {"Latin-1 bytes are taken as they are", "l=espa\xF1ol", "l=espa\xF1ol"},
      {"a lone continuation byte keeps the bytes", "n=\x80x", "n=\x80x"},
      {"a cut sequence at the end keeps the bytes", "n=Jos\xC3", "n=Jos\xC3"},
      {"an overlong form is not UTF-8", "n=\xC0\xAF", "n=\xC0\xAF"},
      {"an encoded surrogate is not UTF-8", "n=\xED\xA0\x80", "n=\xED\xA0\x80"},
      {"beyond U+10FFFF is not UTF-8", "n=\xF4\x90\x80\x80", "n=\xF4\x90\x80\x80"},
      {"mixed: one bad byte keeps all bytes", "n=\xC3\xA9\xE9", "n=\xC3\xA9\xE9"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(ArgumentToCp1252(c.argument), c.expected);
  }
}

}  // namespace
}  // namespace kiv
