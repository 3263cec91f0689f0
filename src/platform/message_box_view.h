// The message box drawn in the program's own window, so that it works in full screen and
// looks like the pages: a caption band, the text, a row of buttons, in the page font and
// colours. Return presses the button with the focus (at first the default one), Escape the
// cancelling one; Tab, Shift+Tab and the arrows move between the buttons; a click on a
// button answers too. It stays over the window, which gets no other input meanwhile, until
// it is answered or the window closes (which counts as Escape).
#pragma once

#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/message_box.h"

namespace kiv {

class Form;

struct MessageBoxStyle {
  std::string fontName = "Arial";
  int fontHeight = -15;
  TColor face = kWhite;
  TColor text = kBlack;
  TColor accent = RGBColor(0, 90, 200);  // frame, caption band, focused button
  TColor buttonFace = RGBColor(236, 240, 246);
};

// The buttons of a box: answer, text, whether Return or Escape choose it.
struct MessageBoxButton {
  int answer = IDOK;
  std::string text;
  bool returnKey = false;
  bool escapeKey = false;
};
std::vector<MessageBoxButton> MessageBoxButtons(unsigned flags);
// The answer when the box is closed without a button (its Escape button).
int EscapeAnswer(unsigned flags);

class MessageBoxView : public Control {
 public:
  MessageBoxView(Form& form, const MessageBoxCall& call, const MessageBoxStyle& style);
  ~MessageBoxView() override;

  // Shows the box and runs the event loop until it is answered; the answer.
  int Run();

  Rect BoxRect() const { return box_; }
  Rect ButtonRect(int i) const { return buttonRects_[static_cast<std::size_t>(i)]; }
  int FocusedButton() const { return focusedButton_; }
  bool Answered() const { return answered_; }
  int Answer() const { return answer_; }

  void Paint(Canvas& canvas) override;
  void MouseDown(MouseButton button, int shift, int x, int y) override;
  void MouseUp(MouseButton button, int shift, int x, int y) override;
  void KeyDown(int& key, int shift) override;

 private:
  void Layout();
  int ButtonAt(int x, int y) const;
  void Choose(int button);
  Font TextFont(bool bold) const;

  Form& form_;
  MessageBoxCall call_;
  MessageBoxStyle style_;
  std::vector<MessageBoxButton> buttons_;
  std::vector<std::string> lines_;
  Rect box_{};
  Rect captionBand_{};
  std::vector<Rect> buttonRects_;
  int lineHeight_ = 0;
  int focusedButton_ = 0;
  int pressedButton_ = -1;
  bool answered_ = false;
  int answer_ = IDCANCEL;
};

// Shows a drawn box over the first shown form; false when no form is shown.
bool ShowBoxInWindow(const MessageBoxCall& call, int& answer);
// The look of the drawn boxes (the program sets its page font at start).
void SetMessageBoxStyle(const MessageBoxStyle& style);

}  // namespace kiv
