/*
 * Checks the version string, the screen size, the start of an opener program and the translation
 * of SDL keys. The screen and opener tests steer the code through environment variables, which
 * belong to the whole process, so they clear or put back what they set before they end. The key
 * test is a table of inputs and expected codes.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "platform/sdl_internal.h"
#include "support/temp_folder.h"

namespace kiv {
namespace {

TEST(System, VersionHasFourNumbers) {
  EXPECT_TRUE(std::regex_match(VersionString4(), std::regex(R"(\d+\.\d+\.\d+\.\d+)")))
      << VersionString4();
}

TEST(System, ScreenFromEnvironmentWithoutVideo) {
  // A real display has its own size, so the variable is only expected to count without video or
  // with a headless driver.
  if (VideoAvailable() && !platform_internal::VideoHeadless()) GTEST_SKIP() << "real display";
  struct Case {
    const char* value;
    int width, height, bits;
  };
  // Text that does not match in full, or a zero size, gives 1024x768 at 24 bits; the junk case
  // shows that a good start is not enough.
  const Case cases[] = {{"1280x1024x32", 1280, 1024, 32},
                        {"800x600x8", 800, 600, 8},
                        {"garbage", 1024, 768, 24},
                        {"0x0x24", 1024, 768, 24},
                        {"1280x1024x32junk", 1024, 768, 24}};
  for (const Case& c : cases) {
    setenv("KIV626_SCREEN", c.value, 1);
    ScreenInfo s = GetScreenInfo();
    EXPECT_EQ(s.width, c.width) << c.value;
    EXPECT_EQ(s.height, c.height) << c.value;
    EXPECT_EQ(s.bitsPerPixel, c.bits) << c.value;
  }
  unsetenv("KIV626_SCREEN");
}

TEST(System, ShellOpenReportsWhetherTheOpenerStarted) {
  test::TempFolder tmp;
  std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // With only the temporary folder on the path, no xdg-open can be found until the link below is
  // made.
  setenv("PATH", tmp.Path().c_str(), 1);
  EXPECT_FALSE(ShellOpen("http://example.org/"));  // no opener on the path

  // A stand-in that needs nothing from the folder once started (the folder goes soon).
  const char* trueProgram = std::filesystem::exists("/usr/bin/true") ? "/usr/bin/true" : "/bin/true";
  std::filesystem::create_symlink(trueProgram, tmp.Path() / "xdg-open");
  EXPECT_TRUE(ShellOpen("http://example.org/"));
  EXPECT_TRUE(ShellOpen("-rf file with spaces; and $(nothing)"));
  EXPECT_FALSE(ShellOpen(""));
  setenv("PATH", savedPath.c_str(), 1);
  platform_internal::ReapChildren();
}

TEST(SdlKeys, TranslateToVirtualKeys) {
  struct Case {
    SDL_Keycode sdl;
    int vk;
  };
  // Codes do not follow the side of a key: keypad Enter equals Return, and left or right modifiers
  // share one code. A key without a translation gives 0.
  const Case cases[] = {
      {SDLK_a, 'A'},         {SDLK_z, 'Z'},          {SDLK_0, '0'},         {SDLK_9, '9'},
      {SDLK_F1, 112},        {SDLK_F5, 116},         {SDLK_F12, 123},       {SDLK_LEFT, 37},
      {SDLK_UP, 38},         {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},       {SDLK_RETURN, 13},
      {SDLK_KP_ENTER, 13},   {SDLK_ESCAPE, 27},      {SDLK_BACKSPACE, 8},   {SDLK_TAB, 9},
      {SDLK_DELETE, 46},     {SDLK_INSERT, 45},      {SDLK_SPACE, 32},      {SDLK_PAGEUP, 33},
      {SDLK_PAGEDOWN, 34},   {SDLK_HOME, 36},        {SDLK_END, 35},        {SDLK_KP_0, 0x60},
      {SDLK_KP_9, 0x69},     {SDLK_LSHIFT, 16},      {SDLK_RCTRL, 17},      {SDLK_LALT, 18},
      {SDLK_VOLUMEUP, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform_internal::TranslateSdlKey(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
  }
  EXPECT_EQ(platform_internal::SdlModifiersToShift(KMOD_LSHIFT | KMOD_RCTRL), ssShift | ssCtrl);
  EXPECT_EQ(platform_internal::SdlModifiersToShift(KMOD_RALT), ssAlt);
}

}  // namespace
}  // namespace kiv
