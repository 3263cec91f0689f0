#include "platform/text_wrap.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"

namespace {

struct WrapCase {
  const char* text;
  int widthInChars;
  bool wrap;
  bool cut;
  std::vector<std::string> lines;
};

// Widths are given in characters of "M", the widest letter, so every case is font independent
// as long as the font is monospaced enough for "M" to fit its own width.
TEST(TextWrap, Lines) {
  kiv::Bitmap scratch(1, 1);
  kiv::Canvas canvas(scratch);
  canvas.font.name = "DejaVu Sans Mono";
  canvas.font.height = -12;
  const int m = canvas.TextWidth("M");
  const WrapCase cases[] = {
      {"", 10, true, false, {""}},
      {"ab cd ef", 5, true, false, {"ab cd", "ef"}},
      {"ab cd ef", 5, false, false, {"ab cd ef"}},
      {"ab\r\ncd\nef", 10, false, false, {"ab", "cd", "ef"}},
      {"ab\n\ncd", 10, true, false, {"ab", "", "cd"}},
      {"abcdefgh ij", 4, true, false, {"abcdefgh", "ij"}},
      {"abcdefgh ij", 4, true, true, {"abcd", "efgh", "ij"}},
      {"x abcdefg", 4, true, true, {"x", "abcd", "efg"}},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(kiv::WrapText(canvas, c.text, c.widthInChars * m, c.wrap, c.cut), c.lines)
        << '"' << c.text << "\" in " << c.widthInChars;
  }
}

}  // namespace
