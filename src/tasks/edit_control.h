// A one-line text field drawn by the program: Windows-1252 text with a colour per
// character, caret and blinking, selection by pointer and Shift+arrows, clipboard, margins,
// border and centred text. The answer field and the entry field build on it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/event_loop.h"

namespace kiv {

enum class TCharCase { Normal, Upper, Lower };

class TEditControl : public Control {
 public:
  // The longest text a field takes when no maximum is set, as the platform's fields do.
  static constexpr int kDefaultLimit = 32767;
  static constexpr int kBorderWidth = 2;
  static constexpr int kCaretBlinkMs = 530;
  static constexpr TColor kSelectionColor = RGBColor(0, 0, 128);

  explicit TEditControl(Control* parent = nullptr);
  ~TEditControl() override;

  // ---- text ----
  const std::string& Text() const { return text_; }
  // Replaces the text (in the colour for new text) and puts the caret at its end.
  void SetText(const std::string& text);
  TColor CharColor(int index) const { return colors_[static_cast<std::size_t>(index)]; }
  void SetCharColor(int index, TColor color);
  TColor newTextColor = kBlack;  // colour of typed and inserted text

  // ---- caret and selection (character positions) ----
  int CaretPos() const { return caret_; }
  int SelStart() const { return std::min(caret_, anchor_); }
  int SelLength() const { return std::abs(caret_ - anchor_); }
  std::string SelText() const { return text_.substr(SelStart(), SelLength()); }
  // Selects [start, start + length); the caret goes to the end of the selection.
  void SetSelection(int start, int length);
  void SetCaretPos(int pos) { SetSelection(pos, 0); }
  // Replaces the selection by text (colour for new text), caret after it.
  void ReplaceSelection(const std::string& text);
  void SelectAll() { SetSelection(0, static_cast<int>(text_.size())); }
  bool CaretShown() const { return caretOn_ && Focused(); }

  // ---- look ----
  Font font;
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  bool Border() const { return border_; }
  void SetBorder(bool on);
  // Inner margin of the text on all four sides, in pixels.
  int Margin() const { return margin_; }
  void SetMargin(int pixels);
  bool Centered() const { return centered_; }
  void SetCentered(bool on);
  char passwordChar = 0;  // shown instead of every character when set
  // The formatting rectangle: the client area inside the border, inset by the margin.
  Rect FormatRect() const;
  // Where the line of text is drawn: a line high, centred in the formatting rectangle (and
  // inside the border when the rectangle is lower than a line).
  Rect LineRect() const;

  // ---- behaviour ----
  bool readOnly = false;
  int maxLength = 0;  // 0: up to kDefaultLimit
  TCharCase charCase = TCharCase::Normal;

  // ---- clipboard ----
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  // ---- events ----
  std::function<void(int& key, int shift)> OnKeyDown;
  std::function<void()> OnChange;

  // ---- Control ----
  bool WantsFocus() const override { return true; }
  void Paint(Canvas& canvas) override;
  void KeyDown(int& key, int shift) override;
  void TextInput(const std::string& cp1252Text) override;
  void MouseDown(MouseButton button, int shift, int x, int y) override;
  void MouseMove(int shift, int x, int y) override;
  void FocusChanged(bool focused) override;
  void Resized() override;

 protected:
  // Editing a key does before the field's own rules (arrows, Home/End, Delete,
  // Backspace, clipboard keys).
  void EditKey(int key, int shift);
  // One typed character after AcceptChar: the key-press event, case, insertion.
  virtual void CharTyped(char c);
  // What CharTyped does here; false when the character did not go in.
  bool InsertTyped(char c);
  // Whether a typed character reaches the field.
  virtual bool AcceptChar(char c) const;
  // The caret is shown at once after every change and blinks from there.
  void RestartBlink();
  void Changed();

 private:
  // x of every character boundary (size + 1 entries), relative to the text start.
  const std::vector<int>& Offsets();
  int TextStartX();
  int PosAt(int x);
  std::string Shown() const;
  void MoveCaret(int pos, bool extend);
  int Limit() const { return maxLength > 0 ? maxLength : kDefaultLimit; }

  std::string text_;
  std::vector<TColor> colors_;
  int caret_ = 0;
  int anchor_ = 0;
  TColor color_ = kWhite;
  bool border_ = true;
  int margin_ = 2;
  bool centered_ = false;
  int scrollX_ = 0;  // pixels of a long text scrolled out at the left
  bool caretOn_ = true;
  std::unique_ptr<Timer> blink_;
  std::vector<int> offsets_;
  bool offsetsValid_ = false;
  Font offsetsFont_;
  char offsetsPassword_ = 0;
};

}  // namespace kiv
