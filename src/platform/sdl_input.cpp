// Turns SDL input and window events into the form's entry points.
#include <string>

#include "platform/encoding.h"
#include "platform/event_loop.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/sdl_internal.h"

namespace kiv::platform_internal {

namespace {

// Combines the modifier keys and the held mouse buttons as SDL reports them at the time of the
// call, not as stored in an event.
int PointerShift() {
  int shift = SdlModifiersToShift(static_cast<std::uint16_t>(SDL_GetModState()));
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  if (buttons & SDL_BUTTON_LMASK) shift |= ssLeft;
  if (buttons & SDL_BUTTON_RMASK) shift |= ssRight;
  if (buttons & SDL_BUTTON_MMASK) shift |= ssMiddle;
  return shift;
}

// On false, button is not written, so the caller must test the result before using it. Extra side
// buttons end up there.
bool ToButton(Uint8 sdlButton, MouseButton& button) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: button = MouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: button = MouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; return true;
    default: return false;
  }
}

void DispatchWindowEvent(Form& form, const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      form.Close();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      form.WindowExposed();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // The event counts in window units; the scaling works in pixels.
      int w = e.data1, h = e.data2;
      // If the form has no SDL window, w and h keep the event's own numbers.
      if (SDL_Window* window = SdlWindowOf(form)) SDL_GetWindowSizeInPixels(window, &w, &h);
      form.WindowResized(w, h);
      form.Repaint();
      break;
    }
    case SDL_WINDOWEVENT_LEAVE:
      form.InjectMouseLeave();
      break;
    default:
      break;
  }
}

// The result can be null when no form has this id, so each caller tests it before use.
Form* FormOf(std::uint32_t windowId) { return EventLoop::Instance().FormByWindowId(windowId); }

}  // namespace

// The SDL masks cover the left and right key of each kind, so the two sides are not told apart.
int SdlModifiersToShift(std::uint16_t mod) {
  int shift = 0;
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_ALT) shift |= ssAlt;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  return shift;
}

// Maps an SDL keycode, which follows the keyboard layout, to a Windows virtual key code. Zero
// means there is no match, and DispatchSdlEvent then drops the key.
int TranslateSdlKey(SDL_Keycode key) {
  // SDL letter keycodes are lower case while virtual keys use the capitals: SDLK_c becomes 'A' + 2
  // = 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  // SDL numbers F13 to F24 apart from F1 to F12, hence a second range: F14 gives VK_F1 + 13.
  if (key >= SDLK_F13 && key <= SDLK_F24) return VK_F1 + 12 + (key - SDLK_F13);
  // SDL places keypad 0 after keypad 9, so it cannot join this range and has its own case below.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    // The keypad's Enter is merged with Return, so forms cannot tell them apart.
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_RETURN2: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PRINTSCREEN: return 44;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LGUI: return 91;
    case SDLK_RGUI: return 92;
    case SDLK_APPLICATION: return 93;
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    case SDLK_SEMICOLON: return 0xBA;
    // Several characters may share one code because the keycode names the character on the key,
    // which differs between layouts.
    case SDLK_EQUALS: case SDLK_PLUS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: case SDLK_HASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: case SDLK_CARET: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    case SDLK_LESS: return 0xE2;
    // Letters of a German keyboard arrive as their code points.
    case 0xFC: return 0xBA;  // ü
    case 0xF6: return 0xC0;  // ö
    case 0xE4: return 0xDE;  // ä
    case 0xDF: return 0xDB;  // ß
    default: return 0;
  }
}

void DispatchSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      Form* form = FormOf(event.button.windowID);
      MouseButton button;
      // This leaves the switch, so clicks for an unknown window or with an unmapped button are
      // dropped.
      if (!form || !ToButton(event.button.button, button)) break;
      int shift = PointerShift();
      // SDL reports window coordinates, while the form's entry points are given client ones;
      // motion and wheel events convert the same way.
      const Point p = form->WindowPointToClient(event.button.x, event.button.y);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        // SDL goes on counting quick clicks, so a third or fourth one is also marked as double.
        if (event.button.clicks >= 2) shift |= ssDouble;
        form->InjectMouseDown(button, p.x, p.y, shift);
      } else {
        form->InjectMouseUp(button, p.x, p.y, shift);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (Form* form = FormOf(event.motion.windowID)) {
        const Point p = form->WindowPointToClient(event.motion.x, event.motion.y);
        form->InjectMouseMove(p.x, p.y, PointerShift());
      }
      break;
    case SDL_MOUSEWHEEL:
      if (Form* form = FormOf(event.wheel.windowID)) {
        int y = event.wheel.y;
        // A flipped wheel reports the opposite sign; negating it gives both settings the same
        // direction.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        const Point p = form->WindowPointToClient(event.wheel.mouseX, event.wheel.mouseY);
        // Windows counts 120 per wheel notch, so two notches become 240. Purely horizontal
        // scrolling has y at 0 and is not passed on.
        if (y != 0) form->InjectMouseWheel(y * 120, p.x, p.y, PointerShift());
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (Form* form = FormOf(event.key.windowID)) {
        int key = TranslateSdlKey(event.key.keysym.sym);
        if (key == 0) break;
        // Uses the modifiers stored with the key event rather than the current ones, so a modifier
        // released since then still counts.
        int shift = SdlModifiersToShift(event.key.keysym.mod);
        if (event.type == SDL_KEYDOWN) {
          form->InjectKeyDown(key, shift);
        } else {
          form->InjectKeyUp(key, shift);
        }
      }
      break;
    // Typed characters arrive here, separately from the key events, with layout and dead keys
    // already applied by SDL.
    case SDL_TEXTINPUT:
      if (Form* form = FormOf(event.text.windowID)) {
        // Characters without a Windows-1252 form cannot be typed.
        std::string text = Utf8ToCp1252(event.text.text);
        // The conversion can leave nothing, and then the form gets no call.
        if (!text.empty()) form->InjectText(text);
      }
      break;
    case SDL_WINDOWEVENT:
      if (Form* form = FormOf(event.window.windowID)) DispatchWindowEvent(*form, event.window);
      break;
    case SDL_QUIT:
      // A signal or the session ending: the main form asks as if its window were closed.
      if (!EventLoop::Instance().Forms().empty()) EventLoop::Instance().Forms().front()->Close();
      break;
    default:
      break;
  }
}

}  // namespace kiv::platform_internal
