// Message boxes. Flags and answers use the classic numbers: buttons in the low nibble
// (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No), icon in the next (0x10 error,
// 0x20 question, 0x30 warning, 0x40 information), 0x100 for the second button as the default;
// answers 1 OK, 2 Cancel, 6 Yes, 7 No.
#pragma once

#include <functional>
#include <string>

namespace kiv {

enum MessageBoxFlags : unsigned {
  MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
  MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON2 = 0x100
};
enum MessageBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct MessageBoxCall {
  std::string text;     // Windows-1252; CR or LF break lines
  std::string caption;  // Windows-1252
  unsigned flags = 0;
};

// Shows a box (SDL_ShowMessageBox) and returns the button pressed, or the answer of the
// installed handler. Without a handler and without a display, the call is printed to
// standard error and answered with OK, or Yes when the box asks a question.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);

// Replaces the real boxes (tests, headless runs); pass nullptr to restore them.
using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// The default answer for a box when nobody is asked: its default button.
int DefaultAnswer(unsigned flags);

}  // namespace kiv
