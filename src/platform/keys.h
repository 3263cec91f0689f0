// Key codes and modifier bits. Key codes are the virtual key numbers the page markup and
// the command handlers use (Return 13, cursor keys 37..40, F5 116, letters 'A'..'Z').
#pragma once

namespace kiv {

enum KeyCode : int {
  VK_NONE = 0, VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
  VK_MENU = 18, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35,
  VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45,
  VK_DELETE = 46, VK_F1 = 112, VK_F5 = 116, VK_F12 = 123
};

// Modifier and button state bits, as passed with pointer and key events.
enum ShiftBits : int { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };

enum class MouseButton { Left, Right, Middle };

}  // namespace kiv
