// Clock, sleeping, the screen, cursors and opening documents with the desktop.
#pragma once

#include <cstdint>
#include <string>

#include "platform/control.h"

namespace kiv {

// Milliseconds of a monotonic clock (wraps after 49 days like the classic tick count).
std::uint32_t TickCount();
void SleepMs(int ms);
// Today's date in the short form of the user's locale (LC_TIME / LANG).
std::string ShortDateText();

struct ScreenInfo {
  int width = 1024;
  int height = 768;
  int bitsPerPixel = 24;
};
// The primary display's mode (SDL); without video, 1024 x 768 at 24 bits unless
// KIV626_SCREEN=WIDTHxHEIGHTxBITS says otherwise.
ScreenInfo GetScreenInfo();

// Sets the pointer shape of the application.
void SetAppCursor(CursorKind kind);

// Opens a document or web address with xdg-open (posix_spawnp with an argument vector,
// never a shell). Returns false when it could not be started.
bool ShellOpen(const std::string& cp1252Target);

// Initialises SDL video (and audio when wanted) once; headless uses the offscreen driver.
bool InitVideo(bool headless);
bool VideoAvailable();

std::string VersionString4();  // "major.minor.patch.tweak" of the build

}  // namespace kiv
