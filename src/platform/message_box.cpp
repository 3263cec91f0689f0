#include "platform/message_box.h"

#include <cstdio>
#include <vector>

#include "platform/encoding.h"
#include "platform/event_loop.h"
#include "platform/form.h"
#include "platform/message_box_view.h"
#include "platform/sdl_internal.h"
#include "platform/system.h"

namespace kiv {

namespace {

MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}

// CR LF, CR and LF each break a line.
std::string JoinLines(const std::string& text, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += separator;
    } else {
      out += c;
    }
  }
  return out;
}

int PrintAndAnswer(const MessageBoxCall& call) {
  std::fprintf(stderr, "%s | flags 0x%02X | %s\n", Cp1252ToUtf8(call.caption).c_str(),
               call.flags, Cp1252ToUtf8(JoinLines(call.text, " / ")).c_str());
  return DefaultAnswer(call.flags);
}

SDL_Window* ParentWindow() {
  for (Form* form : EventLoop::Instance().Forms()) {
    if (form->Shown()) {
      if (SDL_Window* w = platform_internal::SdlWindowOf(*form)) return w;
    }
  }
  return nullptr;
}

// Returns false when SDL could not show the box.
bool ShowSdlBox(const MessageBoxCall& call, int& answer) {
  const std::vector<MessageBoxButton> boxButtons = MessageBoxButtons(call.flags);
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (const MessageBoxButton& b : boxButtons) {
    Uint32 flags = 0;
    if (b.returnKey) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (b.escapeKey) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.push_back({flags, b.answer, b.text.c_str()});
  }
  Uint32 flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  switch (call.flags & 0xF0) {
    case MB_ICONERROR: flags |= SDL_MESSAGEBOX_ERROR; break;
    case MB_ICONWARNING: flags |= SDL_MESSAGEBOX_WARNING; break;
    default: flags |= SDL_MESSAGEBOX_INFORMATION; break;
  }
  std::string title = Cp1252ToUtf8(call.caption);
  std::string message = Cp1252ToUtf8(JoinLines(call.text, "\n"));
  SDL_MessageBoxData data{};
  data.flags = flags;
  data.window = ParentWindow();
  data.title = title.c_str();
  data.message = message.c_str();
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
  // Closing the box without a button counts as its Escape button.
  answer = pressed < 0 ? EscapeAnswer(call.flags) : pressed;
  return true;
}

}  // namespace

int DefaultAnswer(unsigned flags) {
  // A question whose harmless answer is the second button defaults to it.
  if (flags & MB_DEFBUTTON2) {
    if ((flags & 0xF) == MB_OKCANCEL) return IDCANCEL;
    if ((flags & 0xF) == MB_YESNO || (flags & 0xF) == MB_YESNOCANCEL) return IDNO;
  }
  switch (flags & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    default:
      return IDOK;
  }
}

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  MessageBoxCall call{text, caption, flags};
  if (Handler()) {
    // A copy: the handler may replace itself while it runs.
    MessageBoxHandler handler = Handler();
    return handler(call);
  }
  if (VideoAvailable() && !platform_internal::VideoHeadless()) {
    int answer = 0;
    // In the window, drawn like the pages; before there is one, the desktop's box.
    if (ShowBoxInWindow(call, answer)) return answer;
    if (ShowSdlBox(call, answer)) return answer;
  }
  return PrintAndAnswer(call);
}

}  // namespace kiv
