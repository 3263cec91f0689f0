// Shared between the platform files that talk to SDL; nothing above the platform sees it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/window_pixels.h"

namespace kiv {

class Form;

namespace platform_internal {

// Video runs, but on the offscreen driver: no real windows, cursors or message boxes.
bool VideoHeadless();

// Collects finished children started by ShellOpen without waiting for running ones.
void ReapChildren();

// Routes one SDL event to the form whose window it concerns.
void DispatchSdlEvent(const SDL_Event& event);
// Virtual key number of an SDL key, 0 for keys without one.
int TranslateSdlKey(SDL_Keycode key);
int SdlModifiersToShift(std::uint16_t mod);

// A frame reached the screen (or, headless, a shown form's surface). The first one prints
// its time for the start-up benchmark when KIV626_REPORT_FIRST_FRAME is set, and sets the
// pointer shape asked for before it.
void FramePresented();

// The SDL window of a form, or nullptr for a headless one.
SDL_Window* SdlWindowOf(Form& form);

// How the program's pixels are laid into a window surface of this format, when it has four
// bytes with whole 8-bit channels; other formats go through SDL's conversion.
std::optional<FourBytePixel> FourBytePixelOf(const SDL_PixelFormat& format);

}  // namespace platform_internal
}  // namespace kiv
