/*
 * Checks a cache of font lookups that writes its answers to a text file and reads them back in a
 * later run. A new FontAnswerCache on the same path plays the part of that run, so most tests
 * store through one object and ask another. An answer holds only while the setup fingerprint
 * matches and, for faces and sizes, while the font file is unchanged. The tests vary these
 * conditions one at a time and also damage the file by hand to see that bad lines cost only
 * themselves.
 */
#include "platform/font_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace kiv::fonts {
namespace {

class FontAnswerCacheTest : public ::testing::Test {
 protected:
  std::string CacheFile() const { return tmp.Program() + "cache/kiv626/fonts.txt"; }
  // Each call builds a separate cache on the same file, so nothing but the file carries answers
  // from one call to the next.
  FontAnswerCache Fresh(const std::string& fingerprint = "setup A") const {
    return FontAnswerCache(CacheFile(), fingerprint);
  }
  // Must stay above `fontFile`, whose initializer writes through it; members are initialized in
  // the order of their declaration.
  test::TempFolder tmp;
  std::string fontFile = tmp.Write("fonts/Serif.ttf", "not really a font");
};

TEST_F(FontAnswerCacheTest, AnswersSurviveIntoTheNextRun) {
  {
    FontAnswerCache cache = Fresh();
    EXPECT_FALSE(cache.FindFace("times new roman", "ru"));
    EXPECT_FALSE(cache.FindInstalled("verdana"));
    cache.PutFace("times new roman", "ru", {fontFile, 2});
    cache.PutInstalled("verdana", false);
    cache.PutInstalled("arial", true);
  }
  // The block above has ended, so the first cache is destroyed before this one reads the file.
  FontAnswerCache next = Fresh();
  auto face = next.FindFace("times new roman", "ru");
  ASSERT_TRUE(face);
  EXPECT_EQ(face->path, fontFile);
  EXPECT_EQ(face->index, 2);
  EXPECT_FALSE(next.FindFace("times new roman", "bu"));
  // The lookup has three outcomes: true, false and no answer. Comparing with false demands a
  // remembered "not installed", which an empty optional would not satisfy.
  EXPECT_EQ(next.FindInstalled("verdana"), false);
  EXPECT_EQ(next.FindInstalled("arial"), true);
}

TEST_F(FontAnswerCacheTest, AnotherFontSetupDropsEveryAnswer) {
  Fresh().PutFace("arial", "ru", {fontFile, 0});
  Fresh().PutInstalled("arial", true);
  FontAnswerCache changed = Fresh("setup B");
  EXPECT_FALSE(changed.FindFace("arial", "ru"));
  EXPECT_FALSE(changed.FindInstalled("arial"));
}

TEST_F(FontAnswerCacheTest, AFontFileThatChangedOrWentAwayIsAskedForAgain) {
  Fresh().PutFace("arial", "ru", {fontFile, 0});
  // The file grows from 17 to 29 bytes, so the two versions differ in size even if both writes
  // fall into the same clock tick.
  tmp.Write("fonts/Serif.ttf", "another font, of another size");
  EXPECT_FALSE(Fresh().FindFace("arial", "ru"));

  Fresh().PutFace("arial", "ru", {fontFile, 0});
  // Shows that the answer was found before the removal, so the miss that follows is caused by the
  // missing file.
  ASSERT_TRUE(Fresh().FindFace("arial", "ru"));
  std::filesystem::remove(fontFile);
  EXPECT_FALSE(Fresh().FindFace("arial", "ru"));
}

TEST_F(FontAnswerCacheTest, DamagedOrForeignLinesAreSkipped) {
  // Lets the cache write a valid file first; the damaged lines are then added behind content it
  // accepts.
  Fresh().PutInstalled("arial", true);
  std::string text = *ReadWholeFile(CacheFile());
  text += "face\tverdana\tru\tx\t1\t1\t" + fontFile + "\n";  // index not a number
  text += "face\tcourier\tru\t0\t1\t1\trelative/path.ttf\n";
  text += "installed\tgeorgia\tmaybe\n";
  text += "nonsense\n";
  text += "installed\tsymbol\t0\n";
  std::ofstream(std::filesystem::path(tmp.Path() / "cache/kiv626/fonts.txt"), std::ios::binary) << text;
  FontAnswerCache cache = Fresh();
  EXPECT_FALSE(cache.FindFace("verdana", "ru"));
  EXPECT_FALSE(cache.FindFace("courier", "ru"));
  EXPECT_FALSE(cache.FindInstalled("georgia"));
  EXPECT_EQ(cache.FindInstalled("symbol"), false);
  // Stored ahead of the bad lines, while symbol comes after them: reading neither stops at damage
  // nor throws away what it already has.
  EXPECT_EQ(cache.FindInstalled("arial"), true);
}

TEST_F(FontAnswerCacheTest, NamesThatWouldBreakALineAreNotKept) {
  FontAnswerCache cache = Fresh();
  cache.PutInstalled("two\nlines", true);
  cache.PutFace("tab\tname", "ru", {fontFile, 0});
  FontAnswerCache next = Fresh();
  EXPECT_FALSE(next.FindInstalled("two\nlines"));
  EXPECT_FALSE(next.FindFace("tab\tname", "ru"));
  // Written as is, the name would break the line after "two", and a later run could take that
  // fragment for a family.
  EXPECT_FALSE(next.FindInstalled("two"));
}

TEST_F(FontAnswerCacheTest, SizesSurviveWhileTheirFontFileStaysTheSame) {
  using Size = FontAnswerCache::SizeAnswer;
  Fresh().PutSize(fontFile, "0 -16 ru ft2.12.1", Size{16, 15, 4});
  // A second key for the same font file; both answers must live side by side, 16 for the first and
  // 17 for this one.
  Fresh().PutSize(fontFile, "0 20 Bu ft2.12.1", Size{17, 16, 5});
  {
    FontAnswerCache next = Fresh();
    const auto small = next.FindSize(fontFile, "0 -16 ru ft2.12.1");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->ppem, 16);
    EXPECT_EQ(small->inkTop, 15);
    EXPECT_EQ(small->inkBottom, 4);
    EXPECT_EQ(next.FindSize(fontFile, "0 20 Bu ft2.12.1")->ppem, 17);
    // Another height, style or rasterizer is another answer.
    EXPECT_FALSE(next.FindSize(fontFile, "0 -17 ru ft2.12.1"));
    EXPECT_FALSE(next.FindSize(fontFile, "0 -16 ru ft2.13.0"));
    // Faces and installed families are not disturbed by sizes.
    next.PutInstalled("arial", true);
  }
  // Saving the installed family in the block above must not have dropped the size lines from the
  // file.
  EXPECT_TRUE(Fresh().FindSize(fontFile, "0 -16 ru ft2.12.1"));
  EXPECT_FALSE(Fresh("setup B").FindSize(fontFile, "0 -16 ru ft2.12.1"));
  tmp.Write("fonts/Serif.ttf", "the font was replaced");
  EXPECT_FALSE(Fresh().FindSize(fontFile, "0 -16 ru ft2.12.1"));
}

TEST_F(FontAnswerCacheTest, DamagedSizeLinesAreSkipped) {
  Fresh().PutSize(fontFile, "0 -16 ru", {16, 15, 4});
  const std::string good = *ReadWholeFile(CacheFile());
  const std::size_t at = good.find("size\t");
  ASSERT_NE(at, std::string::npos);
  // Everything before the size line is kept, so each damaged line follows a beginning the cache
  // accepts and is judged on its own.
  const std::string header = good.substr(0, at);
  const std::string bad[] = {
      "size\t0 -16 ru\t0\t15\t4",                 // too few fields
      "size\t0 -16 ru\t-3\t15\t4\t1\t1\t" + fontFile,  // no size
      "size\t0 -16 ru\t16\tx\t4\t1\t1\t" + fontFile,
      "size\t0 -16 ru\t16\t15\t4\t1\t1\trelative.ttf",
  };
  for (const std::string& line : bad) {
    std::ofstream(std::filesystem::path(CacheFile()), std::ios::binary) << header << line << "\n";
    EXPECT_FALSE(Fresh().FindSize(fontFile, "0 -16 ru")) << line;
    // The last bad line names relative.ttf, so asking only for `fontFile` would miss it even if it
    // had been accepted.
    EXPECT_FALSE(Fresh().FindSize("relative.ttf", "0 -16 ru")) << line;
  }
  FontAnswerCache cache = Fresh();
  cache.PutSize(fontFile, "tab\tkey", {16, 15, 4});
  cache.PutSize("relative.ttf", "0 -16 ru", {16, 15, 4});
  EXPECT_FALSE(Fresh().FindSize(fontFile, "tab\tkey"));
  EXPECT_FALSE(Fresh().FindSize("relative.ttf", "0 -16 ru"));
}

TEST_F(FontAnswerCacheTest, WithoutAFileAnswersLastForTheRun) {
  FontAnswerCache cache("", "setup A");
  cache.PutInstalled("arial", true);
  EXPECT_EQ(cache.FindInstalled("arial"), true);
}

// Fonts a user adds to their own font folder change the fingerprint.
TEST_F(FontAnswerCacheTest, NewUserFontFolderChangesTheFingerprint) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copies the text before setenv, which may invalidate the pointer from getenv; afterwards `old`
  // serves only to tell set from unset.
  const std::string saved = old ? old : "";
  const std::filesystem::path data = tmp.Path() / "data";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  const std::string before = FontSetupFingerprint();
  // Two calls with nothing changed must agree, otherwise the difference found later would prove
  // nothing.
  EXPECT_EQ(before, FontSetupFingerprint());
  std::filesystem::create_directories(data / "fonts");
  const std::string after = FontSetupFingerprint();
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  EXPECT_NE(before, after);
  EXPECT_EQ(after.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace kiv::fonts
