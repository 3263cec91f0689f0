#include "platform/clipboard.h"

#include "platform/encoding.h"
#include "platform/sdl_internal.h"

namespace kiv {

namespace {

// Used when SDL's video is not running (tests without a form, the fuzzer).
std::string& LocalClipboard() {
  static std::string text;
  return text;
}

}  // namespace

std::string ClipboardText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return LocalClipboard();
  char* utf8 = SDL_GetClipboardText();
  if (!utf8) return {};
  std::string text = Utf8ToCp1252(utf8);
  SDL_free(utf8);
  return text;
}

void SetClipboardText(const std::string& cp1252Text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    LocalClipboard() = cp1252Text;
    return;
  }
  SDL_SetClipboardText(Cp1252ToUtf8(cp1252Text).c_str());
}

}  // namespace kiv
