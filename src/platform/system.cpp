#include "platform/system.h"

#include <atomic>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/desktop_paths_internal.h"
#include "platform/encoding.h"
#include "platform/sdl_internal.h"

extern char** environ;

namespace kiv {

namespace {

// What InitVideo found out; set once at start-up on the user-interface thread.
struct VideoState {
  bool initialised = false;
  std::atomic<bool> available{false};  // read by audio-thread notifications
  bool headless = false;
};

VideoState& Video() {
  static VideoState state;
  return state;
}

std::vector<pid_t>& PendingChildren() {
  static std::vector<pid_t> pids;
  return pids;
}

ScreenInfo ScreenFromEnvironment() {
  ScreenInfo info;
  const char* text = std::getenv("KIV626_SCREEN");
  if (!text) return info;
  int w = 0, h = 0, bits = 0;
  char extra = 0;
  if (std::sscanf(text, "%dx%dx%d%c", &w, &h, &bits, &extra) == 3 && w > 0 && h > 0 &&
      w <= 32768 && h <= 32768 && bits > 0 && bits <= 32) {
    info = {w, h, bits};
  }
  return info;
}

}  // namespace

namespace platform_internal {

bool VideoHeadless() { return Video().headless; }

void ReapChildren() {
  auto& pids = PendingChildren();
  std::erase_if(pids, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

}  // namespace platform_internal

std::uint32_t TickCount() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                     static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

std::string ShortDateText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::locale userLocale = std::locale::classic();
  try {
    userLocale = std::locale("");
  } catch (const std::runtime_error&) {
    // An unknown locale name in the environment: the neutral form.
  }
  std::ostringstream out;
  out.imbue(userLocale);
  out << std::put_time(&local, "%x");
  return Utf8ToCp1252(out.str());
}

void SleepMs(int ms) {
  if (ms <= 0) return;
  timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

ScreenInfo GetScreenInfo() {
  if (VideoAvailable() && !Video().headless) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
      int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
      return {mode.w, mode.h, bits > 0 ? bits : 24};
    }
  }
  return ScreenFromEnvironment();
}

namespace {

struct CursorState {
  std::array<SDL_Cursor*, 4> cursors{};
  CursorKind current = CursorKind::Default;
  bool anySet = false;
  // Until the first frame is on the screen the pointer keeps the desktop's shape: making a
  // cursor reads the cursor theme and talks to the display, which would delay that frame.
  bool framePresented = false;
  std::optional<CursorKind> pending;
};

CursorState& Cursor() {
  static CursorState state;
  return state;
}

void ApplyCursor(CursorKind kind) {
  CursorState& s = Cursor();
  if (s.anySet && kind == s.current) return;  // every pointer move asks
  s.anySet = true;
  s.current = kind;
  if (kind == CursorKind::None) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  int index = 0;
  SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
  switch (kind) {
    case CursorKind::Hand: index = 1; id = SDL_SYSTEM_CURSOR_HAND; break;
    case CursorKind::Grip: index = 2; id = SDL_SYSTEM_CURSOR_SIZEALL; break;
    case CursorKind::Hourglass: index = 3; id = SDL_SYSTEM_CURSOR_WAIT; break;
    default: break;
  }
  if (!s.cursors[index]) s.cursors[index] = SDL_CreateSystemCursor(id);
  if (s.cursors[index]) SDL_SetCursor(s.cursors[index]);
  SDL_ShowCursor(SDL_ENABLE);
}

void ReportFirstFrame() {
  const char* env = std::getenv("KIV626_REPORT_FIRST_FRAME");
  if (!env || !*env) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "first-frame-unix-us %lld\n",
               static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
  std::fflush(stderr);
}

}  // namespace

void SetAppCursor(CursorKind kind) {
  if (!VideoAvailable() || Video().headless) return;
  CursorState& s = Cursor();
  if (!s.framePresented) {
    s.pending = kind;
    return;
  }
  ApplyCursor(kind);
}

namespace platform_internal {

void FramePresented() {
  CursorState& s = Cursor();
  if (s.framePresented) return;
  s.framePresented = true;
  ReportFirstFrame();
  if (s.pending && VideoAvailable() && !Video().headless) ApplyCursor(*s.pending);
  s.pending.reset();
}

}  // namespace platform_internal

bool ShellOpen(const std::string& cp1252Target) {
  platform_internal::ReapChildren();
  if (cp1252Target.empty() || cp1252Target.find('\0') != std::string::npos) return false;
  std::string target = Cp1252ToUtf8(cp1252Target);
  // A name starting with "-" would be taken for an option.
  if (target.front() == '-') target = "./" + target;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), target.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  PendingChildren().push_back(pid);
  return true;
}

namespace {

// Reading the keyboard's compose table is most of the X11 start (the locale's table has
// thousands of lines). libX11 keeps it ready to map in a cache folder, but only in one the
// user made (~/.compose-cache) or named in XCOMPOSECACHE, and never for root. Without
// either, ours is offered while the video starts. True when the variable was set here.
bool OfferComposeCache() {
  if (geteuid() == 0 || std::getenv("XCOMPOSECACHE")) return false;
  struct stat st;
  const std::string home = desktop_internal::HomeUtf8();
  if (!home.empty() && stat((home + "/.compose-cache").c_str(), &st) == 0) return false;
  const std::string base = desktop_internal::CacheHomeUtf8();
  if (base.empty() || base.front() != '/') return false;
  const std::string kiv = base + "/kiv626";
  const std::string folder = kiv + "/compose";
  for (const std::string& dir : {base, kiv, folder}) {
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
    return false;
  return setenv("XCOMPOSECACHE", folder.c_str(), 1) == 0;
}

// True when an executable of this name is in /usr/bin (where libdbus looks first) or on
// the PATH.
bool ProgramInstalled(const std::string& name) {
  std::string dirs = "/usr/bin";
  if (const char* path = std::getenv("PATH")) dirs += ':' + std::string(path);
  std::size_t begin = 0;
  while (begin <= dirs.size()) {
    std::size_t end = dirs.find(':', begin);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(begin, end - begin);
    if (!dir.empty() && access((dir + '/' + name).c_str(), X_OK) == 0) return true;
    begin = end + 1;
  }
  return false;
}

// With no session bus named, libdbus starts one through dbus-launch and forks the whole
// program to do it; without dbus-launch installed that can only fail, after the fork.
// An address that fails at once is offered while the video starts. True when set here.
bool SkipFailingBusLaunch() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") || ProgramInstalled("dbus-launch")) return false;
  return setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kiv626/no-session-bus", 1) == 0;
}

}  // namespace

bool InitVideo(bool headless) {
  VideoState& v = Video();
  if (v.initialised) return v.available;
  v.initialised = true;
  if (headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    // Headless means no sound card either: the dummy driver keeps the timing of playback.
    // A driver named outright stays (scripts feed the microphone from a file that way).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  // The program asks itself before closing; SDL must not quit behind its back.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The frame is drawn by the program and copied to the window surface. Without this SDL
  // probes OpenGL to decide how to back the surface, which under a software X server loads
  // Mesa and LLVM: a quarter of a second and about 90 MiB before the first frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const bool composeCache = !headless && OfferComposeCache();
  const bool noBusLaunch = SkipFailingBusLaunch();
  v.available = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  // Programs started later keep the user's own settings.
  if (composeCache) unsetenv("XCOMPOSECACHE");
  if (noBusLaunch) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  if (!v.available) {
    std::fprintf(stderr, "kiv626: no video (%s)\n", SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  v.headless = headless || (driver && std::string_view(driver) == "offscreen") ||
               (driver && std::string_view(driver) == "dummy");
  return true;
}

bool VideoAvailable() { return Video().available; }

std::string VersionString4() {
#define KIV_STR2(x) #x
#define KIV_STR(x) KIV_STR2(x)
  return KIV_STR(KIV_VERSION_MAJOR) "." KIV_STR(KIV_VERSION_MINOR) "." KIV_STR(
      KIV_VERSION_PATCH) "." KIV_STR(KIV_VERSION_TWEAK);
#undef KIV_STR
#undef KIV_STR2
}

}  // namespace kiv
