/*
 * Draws a modal message box inside a form that is already shown and waits there for the answer.
 * ShowBoxInWindow builds a view on the stack, whose constructor settles the buttons, the Escape
 * answer and all rectangles once. Run then makes the view modal and spins the event loop while the
 * mouse and key handlers change the focus or call Choose. Painting and hit testing both read the
 * rectangles computed by Layout, so they agree on where a button is.
 */
#include "platform/message_box_view.h"

#include <algorithm>
#include <cstdlib>

#include "platform/event_loop.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/text_wrap.h"

namespace kiv {

namespace {

constexpr int kPadding = 18;
constexpr int kButtonGap = 12;
constexpr int kMinButtonWidth = 96;
constexpr int kMinBoxWidth = 300;
constexpr int kFrame = 2;

// One style shared by all boxes, built on first use. Each view keeps its own copy, so a change
// affects only boxes opened later.
MessageBoxStyle& CurrentStyle() {
  static MessageBoxStyle style;
  return style;
}

struct ButtonTexts {
  const char* ok;
  const char* cancel;
  const char* yes;
  const char* no;
};

// Like the system's own boxes, the buttons speak the desktop's language (its first two
// letters; Windows-1252 text).
ButtonTexts SystemButtonTexts() {
  // The first variable that is set and not empty wins; an empty one counts as unset.
  const char* lang = std::getenv("LC_ALL");
  if (!lang || !*lang) lang = std::getenv("LC_MESSAGES");
  if (!lang || !*lang) lang = std::getenv("LANG");
  static constexpr struct {
    char code[3];
    ButtonTexts texts;
  } kTexts[] = {
      {"de", {"OK", "Abbrechen", "Ja", "Nein"}},
      {"fr", {"OK", "Annuler", "Oui", "Non"}},
      {"es", {"Aceptar", "Cancelar", "S\xED", "No"}},
      {"it", {"OK", "Annulla", "S\xEC", "No"}},
      {"nl", {"OK", "Annuleren", "Ja", "Nee"}},
  };
  // Both letters must exist before they are compared: "C" ends at its second byte and gets
  // English, while "de_DE" matches "de".
  if (lang && lang[0] && lang[1]) {
    for (const auto& entry : kTexts)
      if (lang[0] == entry.code[0] && lang[1] == entry.code[1]) return entry.texts;
  }
  return {"OK", "Cancel", "Yes", "No"};
}

// The frame lies wholly inside r. It leaves its own colour in the brush, so callers set the brush
// again before their next fill.
void FrameRect(Canvas& canvas, Rect r, int width, TColor color) {
  canvas.brush.clear = false;
  canvas.brush.color = color;
  canvas.FillRect({r.left, r.top, r.right, r.top + width});
  canvas.FillRect({r.left, r.bottom - width, r.right, r.bottom});
  canvas.FillRect({r.left, r.top, r.left + width, r.bottom});
  canvas.FillRect({r.right - width, r.top, r.right, r.bottom});
}

// The buttons in their order, the first one the default.
std::vector<MessageBoxButton> ButtonsOf(unsigned flags) {
  const ButtonTexts t = SystemButtonTexts();
  // The low four bits pick the set. Any other value gets a lone OK button that answers both Return
  // and Escape.
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      return {{IDOK, t.ok, true, false}, {IDCANCEL, t.cancel, false, true}};
    case MB_YESNOCANCEL:
      return {{IDYES, t.yes, true, false}, {IDNO, t.no, false, false}, {IDCANCEL, t.cancel, false, true}};
    case MB_YESNO:
      return {{IDYES, t.yes, true, false}, {IDNO, t.no, false, true}};
    default:
      return {{IDOK, t.ok, true, true}};
  }
}

}  // namespace

std::vector<MessageBoxButton> MessageBoxButtons(unsigned flags) {
  std::vector<MessageBoxButton> buttons = ButtonsOf(flags);
  // Return chooses the second button instead of the first.
  if ((flags & MB_DEFBUTTON2) && buttons.size() > 1) {
    // The flag is moved, not added, so just one button is the default: Yes/No with MB_DEFBUTTON2
    // starts on No.
    buttons[0].returnKey = false;
    buttons[1].returnKey = true;
  }
  return buttons;
}

int EscapeAnswer(unsigned flags) {
  // A plain OK box therefore yields IDOK on Escape, and a Yes/No box yields IDNO.
  for (const MessageBoxButton& b : MessageBoxButtons(flags))
    if (b.escapeKey) return b.answer;
  return IDCANCEL;
}

void SetMessageBoxStyle(const MessageBoxStyle& style) { CurrentStyle() = style; }

MessageBoxView::MessageBoxView(Form& form, const MessageBoxCall& call, const MessageBoxStyle& style)
    : Control(&form), form_(form), call_(call), style_(style), buttons_(MessageBoxButtons(call.flags)) {
  name = "MessageBox";
  // Set in advance, so that Run returns the Escape answer if the form goes away before a button is
  // chosen.
  answer_ = EscapeAnswer(call.flags);
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].returnKey) focusedButton_ = static_cast<int>(i);
  // Layout measures against Width() and Height(), so the bounds must be set first.
  SetBounds(form.ClientRect());
  Layout();
}

MessageBoxView::~MessageBoxView() {
  // Run has normally put the previous modal control back by now; the test keeps that one in place.
  if (form_.Modal() == this) form_.SetModal(nullptr);
  form_.InvalidateFormRect(box_);
}

// Layout measures and Paint draws with this same font, which keeps the computed widths valid.
Font MessageBoxView::TextFont(bool bold) const {
  Font f;
  f.name = style_.fontName;
  f.height = style_.fontHeight;
  f.style = bold ? fsBold : 0;
  f.color = style_.text;
  return f;
}

void MessageBoxView::Layout() {
  // The bitmap is never shown; it only gives a canvas to measure text on.
  Bitmap scratch(1, 1);
  Canvas canvas(scratch);
  canvas.font = TextFont(false);
  lineHeight_ = canvas.Metrics().height + 2;
  // A view 640 wide allows 640 - 36 - 80 = 524 pixels of text; from 676 on, the cap of 560 below
  // applies.
  const int maxText = std::max(Width() - 2 * kPadding - 80, 100);
  // A word wider than the box is cut rather than drawn past its frame.
  lines_ = WrapText(canvas, call_.text, std::min(maxText, 560), true, true);
  int textWidth = 0;
  for (const std::string& line : lines_) textWidth = std::max(textWidth, canvas.TextWidth(line));
  int buttonsWidth = 0;
  std::vector<int> widths;
  for (const MessageBoxButton& b : buttons_) {
    widths.push_back(std::max(kMinButtonWidth, canvas.TextWidth(b.text) + 32));
    // The gap counts from the second button on: two buttons of 96 take 96 + 12 + 96 = 204.
    buttonsWidth += widths.back() + (widths.size() > 1 ? kButtonGap : 0);
  }
  // The caption is painted bold, so it must be measured bold.
  canvas.font = TextFont(true);
  const int captionWidth = canvas.TextWidth(call_.caption);
  const int inner = std::max({textWidth, buttonsWidth, captionWidth, kMinBoxWidth - 2 * kPadding});
  const int width = std::min(inner + 2 * kPadding, Width());
  const int captionHeight = lineHeight_ + 12;
  const int buttonHeight = lineHeight_ + 14;
  // With a line height of 18 and two lines this is 30 + 18 + 36 + 18 + 32 + 18 = 152, unless the
  // view is lower.
  const int height = std::min(captionHeight + kPadding + static_cast<int>(lines_.size()) * lineHeight_ +
                                  kPadding + buttonHeight + kPadding,
                              Height());
  box_ = MakeRect((Width() - width) / 2, (Height() - height) / 2, width, height);
  captionBand_ = {box_.left, box_.top, box_.right, box_.top + captionHeight};
  buttonRects_.clear();
  int x = box_.left + (width - buttonsWidth) / 2;
  const int y = box_.bottom - kPadding - buttonHeight;
  for (int w : widths) {
    buttonRects_.push_back(MakeRect(x, y, w, buttonHeight));
    x += w + kButtonGap;
  }
}

void MessageBoxView::Paint(Canvas& canvas) {
  canvas.brush.clear = false;
  canvas.brush.color = style_.face;
  canvas.FillRect(box_);
  canvas.brush.color = style_.accent;
  canvas.FillRect(captionBand_);
  // Drawn after the face and the band, which would otherwise cover it.
  FrameRect(canvas, box_, kFrame, style_.accent);

  canvas.font = TextFont(true);
  canvas.font.color = style_.face;
  canvas.TextOut(box_.left + kPadding, captionBand_.top + 6, call_.caption);

  canvas.font = TextFont(false);
  int y = captionBand_.bottom + kPadding;
  for (const std::string& line : lines_) {
    canvas.TextOut(box_.left + kPadding, y, line);
    y += lineHeight_;
  }
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const Rect r = buttonRects_[i];
    const bool focused = static_cast<int>(i) == focusedButton_;
    const bool pressed = static_cast<int>(i) == pressedButton_;
    canvas.brush.clear = false;
    canvas.brush.color = pressed ? style_.accent : style_.buttonFace;
    canvas.FillRect(r);
    FrameRect(canvas, r, focused ? 2 : 1, focused ? style_.accent : style_.text);
    canvas.font.color = pressed ? style_.face : style_.text;
    const int w = canvas.TextWidth(buttons_[i].text);
    canvas.TextOut(r.left + (r.Width() - w) / 2, r.top + (r.Height() - lineHeight_) / 2 + 1, buttons_[i].text);
  }
}

int MessageBoxView::ButtonAt(int x, int y) const {
  for (std::size_t i = 0; i < buttonRects_.size(); ++i)
    if (buttonRects_[i].Contains(x, y)) return static_cast<int>(i);
  return -1;
}

void MessageBoxView::Choose(int button) {
  // The first answer stands, and the -1 that ButtonAt gives for a miss is ignored.
  if (answered_ || button < 0 || button >= static_cast<int>(buttons_.size())) return;
  answered_ = true;
  answer_ = buttons_[static_cast<std::size_t>(button)].answer;
}

void MessageBoxView::MouseDown(MouseButton button, int shift, int x, int y) {
  if (button != MouseButton::Left) return;
  // A press beside the buttons stores -1 and leaves the focus where it was.
  pressedButton_ = ButtonAt(x, y);
  if (pressedButton_ >= 0) focusedButton_ = pressedButton_;
  Invalidate(box_);
}

void MessageBoxView::MouseUp(MouseButton button, int shift, int x, int y) {
  if (button != MouseButton::Left) return;
  const int pressed = pressedButton_;
  pressedButton_ = -1;
  Invalidate(box_);
  // Only a release over the button that was pressed answers; dragging off it cancels the click.
  if (pressed >= 0 && ButtonAt(x, y) == pressed) Choose(pressed);
}

void MessageBoxView::KeyDown(int& key, int shift) {
  const int n = static_cast<int>(buttons_.size());
  switch (key) {
    case VK_RETURN:
    case VK_SPACE:
      Choose(focusedButton_);
      break;
    case VK_ESCAPE:
      for (int i = 0; i < n; ++i)
        if (buttons_[static_cast<std::size_t>(i)].escapeKey) Choose(i);
      break;
    case VK_TAB:
      // Stepping back adds n - 1 to keep the remainder from going negative: with three buttons, 0
      // becomes (0 + 2) % 3 = 2.
      focusedButton_ = (focusedButton_ + ((shift & ssShift) ? n - 1 : 1)) % n;
      break;
    case VK_LEFT:
    case VK_UP:
      // Unlike Tab, the arrows stop at the ends of the row.
      focusedButton_ = std::max(focusedButton_ - 1, 0);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      focusedButton_ = std::min(focusedButton_ + 1, n - 1);
      break;
    default:
      return;
  }
  // The key is passed by reference; zero marks it as used, while keys not handled here return
  // unchanged.
  key = 0;
  Invalidate(box_);
}

int MessageBoxView::Run() {
  Control* const previous = form_.Modal();  // a box over a box
  form_.SetModal(this);
  Invalidate();
  form_.Repaint();
  EventLoop& loop = EventLoop::Instance();
  // The second condition ends the wait when the form is closed under the box, with answer_ still
  // at its preset value.
  loop.RunUntil([this] { return answered_ || !form_.Shown(); });
  form_.SetModal(previous);
  return answer_;
}

bool ShowBoxInWindow(const MessageBoxCall& call, int& answer) {
  for (Form* form : EventLoop::Instance().Forms()) {
    if (!form->Shown()) continue;
    MessageBoxView box(*form, call, CurrentStyle());
    answer = box.Run();
    return true;
  }
  // Without a shown form, answer is left untouched.
  return false;
}

}  // namespace kiv
