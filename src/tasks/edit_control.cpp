/*
 * A one-line text field that paints itself and handles keys, mouse, clipboard and a blinking
 * caret. Typing, pasting and deleting go through ReplaceSelection, which keeps the text within
 * Limit() and the colours in step with the characters; SetText replaces everything at once. Both
 * end in Changed, which discards the cached offsets and then calls OnChange. The selection lies
 * between anchor_ and caret_, which are positions between characters. Painting, scrolling and
 * mouse hits share the pixel positions from Offsets.
 */
#include "tasks/edit_control.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/encoding.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "tasks/answer_rules.h"

namespace kiv {

namespace {

constexpr TColor kGrey = RGBColor(128, 128, 128);
constexpr TColor kSilver = RGBColor(192, 192, 192);

// Letters and digits for word-wise moves and double clicks.
bool IsWordChar(char c) {
  // The cast keeps letters above code 127, such as umlauts, from turning negative where char is
  // signed and failing the test. Spaces and control characters are not word characters.
  return static_cast<unsigned char>(c) > 32 &&
         std::string_view(".,;:!?-'\"()/").find(c) == std::string_view::npos;
}

}  // namespace

TEditControl::TEditControl(Control* parent) : Control(parent), blink_(std::make_unique<Timer>()) {
  SetBounds(0, 0, 121, 21);
  // The timer stays off until FocusChanged starts it.
  blink_->SetEnabled(false);
  blink_->SetInterval(kCaretBlinkMs);
  blink_->OnTimer = [this] {
    caretOn_ = !caretOn_;
    Invalidate();
  };
}

TEditControl::~TEditControl() = default;

// Cuts the text to the limit, gives every character the current newTextColor and puts the caret at
// the end. OnChange is called even if the text is the same as before.
void TEditControl::SetText(const std::string& text) {
  text_ = text.substr(0, static_cast<std::size_t>(Limit()));
  colors_.assign(text_.size(), newTextColor);
  caret_ = anchor_ = static_cast<int>(text_.size());
  Changed();
}

// The colour belongs to the character, so it moves along when text is inserted before it and goes
// when the character is replaced.
void TEditControl::SetCharColor(int index, TColor color) {
  if (index < 0 || index >= static_cast<int>(colors_.size())) return;
  colors_[static_cast<std::size_t>(index)] = color;
  Invalidate();
}

// Both ends are clamped: in a text of 5 characters, start 3 and length 10 select 3 to 5. A
// negative length only places the caret.
void TEditControl::SetSelection(int start, int length) {
  const int n = static_cast<int>(text_.size());
  start = std::clamp(start, 0, n);
  anchor_ = start;
  caret_ = std::clamp(start + std::max(length, 0), 0, n);
  RestartBlink();
}

// Does not look at readOnly; the editing methods check it before they call this.
void TEditControl::ReplaceSelection(const std::string& text) {
  const std::size_t start = static_cast<std::size_t>(SelStart());
  const std::size_t length = static_cast<std::size_t>(SelLength());
  // The selected characters make room for new ones: with a limit of 10, 9 characters and 2 of them
  // selected, 3 fit. Anything longer is cut off at the end.
  const std::size_t room = static_cast<std::size_t>(Limit()) - (text_.size() - length);
  const std::string insert = text.substr(0, std::min(text.size(), room));
  // A full field takes nothing more (and a flood of keys costs nothing).
  if (insert.empty() && length == 0) return;
  text_.replace(start, length, insert);
  // colors_ must keep one entry per character, since Paint reads it with the index of the text.
  colors_.erase(colors_.begin() + static_cast<std::ptrdiff_t>(start),
                colors_.begin() + static_cast<std::ptrdiff_t>(start + length));
  colors_.insert(colors_.begin() + static_cast<std::ptrdiff_t>(start), insert.size(), newTextColor);
  caret_ = anchor_ = static_cast<int>(start + insert.size());
  Changed();
}

void TEditControl::SetColor(TColor c) {
  color_ = c;
  Invalidate();
}

void TEditControl::SetBorder(bool on) {
  border_ = on;
  Invalidate();
}

void TEditControl::SetMargin(int pixels) {
  margin_ = std::max(pixels, 0);
  Invalidate();
}

void TEditControl::SetCentered(bool on) {
  centered_ = on;
  Invalidate();
}

// The area inside border and margin. If the insets exceed the size it shrinks to nothing instead
// of turning inside out: width 10 with an inset of 7 gives 7 to 7, not 7 to 3.
Rect TEditControl::FormatRect() const {
  const int inset = (border_ ? kBorderWidth : 0) + margin_;
  Rect r{inset, inset, Width() - inset, Height() - inset};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Finds the vertical place of the line; left and right stay those of FormatRect. An area from 2 to
// 38 with a line height of 16 gives 12 to 28.
Rect TEditControl::LineRect() const {
  Rect r = FormatRect();
  Bitmap scratch(1, 1);
  Canvas measure(scratch);
  measure.font = font;
  const int lineHeight = measure.Metrics().height;
  if (r.Height() >= lineHeight) {
    // A roomy field keeps its one line in the middle, not at the top.
    r.top += (r.Height() - lineHeight) / 2;
    r.bottom = r.top + lineHeight;
    return r;
  }
  // A margin that centres the text in a low field leaves less room than a line: the line
  // keeps its height, centred there and inside the border, so that nothing below the
  // baseline (the "_" of a help text) is cut off.
  const int edge = border_ ? kBorderWidth : 0;
  // The max keeps the upper bound from falling below edge, which std::clamp requires, when the
  // line is taller than the field.
  const int lowest = std::max(edge, Height() - edge - lineHeight);
  r.top = std::clamp((r.top + r.bottom - lineHeight) / 2, edge, lowest);
  r.bottom = std::min(r.top + lineHeight, Height() - edge);
  return r;
}

// A password field gives nothing to the clipboard, and cutting leaves its text in place.
void TEditControl::CopyToClipboard() {
  if (SelLength() > 0 && !passwordChar) SetClipboardText(SelText());
}

void TEditControl::CutToClipboard() {
  if (readOnly || SelLength() == 0 || passwordChar) return;
  SetClipboardText(SelText());
  ReplaceSelection("");
}

void TEditControl::PasteFromClipboard() {
  if (readOnly) return;
  std::string text = ClipboardText();
  // One line: what follows the first line break stays on the clipboard.
  text = text.substr(0, text.find_first_of("\r\n"));
  std::string accepted;
  // Pasted characters pass the same filter and case change as typed ones.
  for (char c : text) {
    if (!AcceptChar(c)) continue;
    accepted += charCase == TCharCase::Upper   ? ToUpper1252(c)
                : charCase == TCharCase::Lower ? ToLower1252(c)
                                               : c;
  }
  // If no character was accepted, a selection is still deleted; without a selection nothing
  // happens.
  if (!accepted.empty() || SelLength() > 0) ReplaceSelection(accepted);
}

// Switching the timer off and on starts a new interval, so the caret stays visible while it is
// being moved or text is typed.
void TEditControl::RestartBlink() {
  caretOn_ = true;
  if (Focused()) {
    blink_->SetEnabled(false);
    blink_->SetEnabled(true);
  }
  Invalidate();
}

void TEditControl::Changed() {
  offsetsValid_ = false;
  RestartBlink();
  // Called last, so that the handler finds text, colours and caret already consistent and may read
  // or change them.
  if (OnChange) OnChange();
}

// One mask character stands for each real one, so offsets and caret positions fit both texts.
std::string TEditControl::Shown() const {
  return passwordChar ? std::string(text_.size(), passwordChar) : text_;
}

// Entry i is the left edge of character i and the last entry is the total width: widths 7, 5 and 8
// give 0, 7, 12, 20. An empty text still has the entry 0, so back() is valid. Font and mask are
// compared here because a change to them does not go through Changed.
const std::vector<int>& TEditControl::Offsets() {
  if (offsetsValid_ && offsetsFont_ == font && offsetsPassword_ == passwordChar) return offsets_;
  Bitmap scratch(1, 1);
  Canvas canvas(scratch);
  canvas.font = font;
  const std::string shown = Shown();
  offsets_.assign(shown.size() + 1, 0);
  // Widths of single characters, looked up once per character code.
  int widths[256];
  std::fill(std::begin(widths), std::end(widths), -1);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(shown[i]);
    if (widths[c] < 0) widths[c] = canvas.TextWidth(std::string_view(&shown[i], 1));
    offsets_[i + 1] = offsets_[i] + widths[c];
  }
  offsetsValid_ = true;
  offsetsFont_ = font;
  offsetsPassword_ = passwordChar;
  return offsets_;
}

// Returns where the first character starts and updates scrollX_ on the way. A text that fits is
// not scrolled.
int TEditControl::TextStartX() {
  const Rect fr = FormatRect();
  const int width = Offsets().back();
  if (width <= fr.Width()) {
    scrollX_ = 0;
    return centered_ ? fr.left + (fr.Width() - width) / 2 : fr.left;
  }
  // A text wider than the field scrolls so that the caret stays visible.
  const int caretX = Offsets()[static_cast<std::size_t>(caret_)];
  // Scrolls just far enough: in a field 100 wide, a caret at 130 gives a scroll of 31 and stands
  // in the last pixel column, 99.
  if (caretX - scrollX_ > fr.Width() - 1) scrollX_ = caretX - fr.Width() + 1;
  if (caretX - scrollX_ < 0) scrollX_ = caretX;
  // The extra pixel leaves room for the caret behind the last character.
  scrollX_ = std::clamp(scrollX_, 0, width - fr.Width() + 1);
  return fr.left - scrollX_;
}

int TEditControl::PosAt(int x) {
  const std::vector<int>& offsets = Offsets();
  const int rel = x - TextStartX();
  // The nearest character boundary.
  auto it = std::lower_bound(offsets.begin(), offsets.end(), rel);
  if (it == offsets.end()) return static_cast<int>(offsets.size()) - 1;
  int pos = static_cast<int>(it - offsets.begin());
  // Picks the closer of two boundaries; a tie goes to the right one. With offsets 0, 7, 12 and rel
  // 9, the distance to 7 is 2 and to 12 is 3, so the position is 1.
  if (pos > 0 && rel - offsets[static_cast<std::size_t>(pos - 1)] < *it - rel) --pos;
  return pos;
}

void TEditControl::Paint(Canvas& canvas) {
  const Rect client = ClientRect();
  canvas.brush.clear = false;
  canvas.brush.color = color_;
  canvas.FillRect(client);
  if (border_) {
    // A sunken edge: grey and black above and left, white and silver below and right.
    const int w = client.Width(), h = client.Height();
    auto line = [&](int x0, int y0, int x1, int y1, TColor c) {
      canvas.pen.clear = false;
      canvas.pen.width = 1;
      canvas.pen.color = c;
      canvas.MoveTo(x0, y0);
      canvas.LineTo(x1, y1);
    };
    line(0, h - 1, 0, 0, kGrey);
    line(0, 0, w - 1, 0, kGrey);
    line(w - 1, 0, w - 1, h - 1, kWhite);
    line(w - 1, h - 1, -1, h - 1, kWhite);
    line(1, h - 2, 1, 1, kBlack);
    line(1, 1, w - 2, 1, kBlack);
    line(w - 2, 1, w - 2, h - 2, kSilver);
    line(w - 2, h - 2, 0, h - 2, kSilver);
  }
  // The text is drawn into a picture of the format rectangle, so nothing spills over the
  // margins however far a long text is scrolled.
  const Rect whole = LineRect();
  // Only the part inside the window: a field written far larger than the page must not
  // need a picture of its own size.
  Rect fr = whole;
  if (Form* form = GetForm()) {
    const Point o = ClientToForm({0, 0});
    fr = fr.Intersect(form->ClientRect().Offset(-o.x, -o.y));
  }
  if (fr.IsEmpty()) return;
  Bitmap band(fr.Width(), fr.Height(), color_);
  Canvas text(band);
  text.font = font;
  const int lineHeight = text.Metrics().height;
  const std::vector<int>& offsets = Offsets();
  // Text positions are relative to the picture, whose left edge may have been moved by the cut at
  // the window.
  const int x0 = TextStartX() - fr.left;
  const std::string shown = Shown();
  const int selStart = SelStart(), selEnd = SelStart() + SelLength();
  // Skips characters scrolled out on the left: with x0 = -10 and offsets 0, 7, 12, 20 the first
  // one drawn is 1, which spans 7 to 12. If the text starts inside the picture this yields -1,
  // hence the max in the loop.
  int first = static_cast<int>(std::upper_bound(offsets.begin(), offsets.end(), -x0) - offsets.begin()) - 1;
  for (int i = std::max(first, 0); i < static_cast<int>(shown.size()); ++i) {
    const int x = x0 + offsets[static_cast<std::size_t>(i)];
    if (x >= fr.Width()) break;
    const int w = offsets[static_cast<std::size_t>(i) + 1] - offsets[static_cast<std::size_t>(i)];
    const bool selected = i >= selStart && i < selEnd && Focused();
    if (selected) band.FillRect({x, 0, x + w, lineHeight}, kSelectionColor);
    text.font.color = selected ? kWhite : colors_[static_cast<std::size_t>(i)];
    text.TextOut(x, 0, std::string_view(&shown[static_cast<std::size_t>(i)], 1));
  }
  if (CaretShown() && !readOnly) {
    // A text exactly as wide as the field is not scrolled, and its end lies one pixel outside; the
    // min brings the caret back in.
    const int cx = std::min(x0 + offsets[static_cast<std::size_t>(caret_)], whole.right - fr.left - 1);
    band.FillRect({cx, 0, cx + 1, lineHeight}, kBlack);
  }
  canvas.Draw(fr.left, fr.top, band);
}

// Keeping the anchor extends the selection, moving it along clears it. The clamp lets callers pass
// one step beyond either end.
void TEditControl::MoveCaret(int pos, bool extend) {
  const int n = static_cast<int>(text_.size());
  caret_ = std::clamp(pos, 0, n);
  if (!extend) anchor_ = caret_;
  RestartBlink();
}

void TEditControl::EditKey(int key, int shift) {
  const bool extend = (shift & ssShift) != 0;
  const bool ctrl = (shift & ssCtrl) != 0;
  const int n = static_cast<int>(text_.size());
  switch (key) {
    case VK_LEFT:
      // With a selection and no Shift, the caret goes to the edge of the selection instead of one
      // step further.
      if (!extend && SelLength() > 0) MoveCaret(SelStart(), false);
      else if (ctrl) {
        // Skips separators first, then the word: in "ab, cd" the caret goes from 6 to 4 and then
        // to 0. Ctrl with the right arrow does it the other way round and stops at 2, the end of
        // "ab", plus its separators, at 4.
        int p = caret_;
        while (p > 0 && !IsWordChar(text_[static_cast<std::size_t>(p - 1)])) --p;
        while (p > 0 && IsWordChar(text_[static_cast<std::size_t>(p - 1)])) --p;
        MoveCaret(p, extend);
      } else MoveCaret(caret_ - 1, extend);
      break;
    case VK_RIGHT:
      if (!extend && SelLength() > 0) MoveCaret(SelStart() + SelLength(), false);
      else if (ctrl) {
        int p = caret_;
        while (p < n && IsWordChar(text_[static_cast<std::size_t>(p)])) ++p;
        while (p < n && !IsWordChar(text_[static_cast<std::size_t>(p)])) ++p;
        MoveCaret(p, extend);
      } else MoveCaret(caret_ + 1, extend);
      break;
    case VK_HOME:
    case VK_UP:
      MoveCaret(0, extend);
      break;
    case VK_END:
    case VK_DOWN:
      MoveCaret(n, extend);
      break;
    case VK_DELETE:
      if (readOnly) break;
      if (extend && !ctrl) {
        CutToClipboard();
        break;
      }
      // Selecting the next character first lets Delete use the same path as deleting a selection;
      // Backspace does so with the previous one.
      if (SelLength() == 0 && caret_ < n) anchor_ = caret_ + 1;
      if (SelLength() > 0) ReplaceSelection("");
      break;
    case VK_BACK:
      if (readOnly) break;
      if (SelLength() == 0 && caret_ > 0) anchor_ = caret_ - 1;
      if (SelLength() > 0) ReplaceSelection("");
      break;
    case VK_INSERT:
      if (ctrl) CopyToClipboard();
      else if (extend) PasteFromClipboard();
      break;
    case 'A':
      if (ctrl) SelectAll();
      break;
    case 'C':
      if (ctrl) CopyToClipboard();
      break;
    case 'X':
      if (ctrl) CutToClipboard();
      break;
    case 'V':
      if (ctrl) PasteFromClipboard();
      break;
    default:
      break;
  }
}

// The handler gets the key by reference and can set it to 0 to keep the field from acting on it.
void TEditControl::KeyDown(int& key, int shift) {
  if (OnKeyDown) OnKeyDown(key, shift);
  if (key != 0) EditKey(key, shift);
}

bool TEditControl::AcceptChar(char c) const { return kiv::AcceptChar(c); }

// Tells whether the character went in. Replacing a single selected character leaves the length
// unchanged, so a selection counts by itself; without one, a full field returns false.
bool TEditControl::InsertTyped(char c) {
  if (readOnly) return false;
  if (charCase == TCharCase::Upper) c = ToUpper1252(c);
  if (charCase == TCharCase::Lower) c = ToLower1252(c);
  const std::size_t before = text_.size();
  const bool replacing = SelLength() > 0;
  ReplaceSelection(std::string(1, c));
  return replacing || text_.size() > before;
}

void TEditControl::CharTyped(char c) { InsertTyped(c); }

void TEditControl::TextInput(const std::string& cp1252Text) {
  for (char c : cp1252Text) {
    if (AcceptChar(c)) CharTyped(c);
  }
}

void TEditControl::MouseDown(MouseButton button, int shift, int x, int y) {
  if (button != MouseButton::Left) return;
  // A double click between separators finds no word and leaves an empty selection there.
  if (shift & ssDouble) {
    // A double click selects the word under the pointer.
    int a = PosAt(x), b = a;
    const int n = static_cast<int>(text_.size());
    while (a > 0 && IsWordChar(text_[static_cast<std::size_t>(a - 1)])) --a;
    while (b < n && IsWordChar(text_[static_cast<std::size_t>(b)])) ++b;
    SetSelection(a, b - a);
    return;
  }
  MoveCaret(PosAt(x), (shift & ssShift) != 0);
}

// Dragging extends from the anchor that MouseDown set.
void TEditControl::MouseMove(int shift, int x, int y) {
  if (shift & ssLeft) MoveCaret(PosAt(x), true);
}

// The repaint is needed for the selection too, which is shown only while the field has the focus.
void TEditControl::FocusChanged(bool focused) {
  blink_->SetEnabled(focused);
  caretOn_ = true;
  Invalidate();
}

void TEditControl::Resized() { Invalidate(); }

}  // namespace kiv
