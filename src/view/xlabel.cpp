/*
 * Draws the pop-up text label and works out its box from its text. Lines turns the caption into
 * drawn lines by stripping accelerator marks, expanding tabs and wrapping; SizeToText measures
 * those lines to set the bounds, and Paint asks for them again to draw. ShowAt sets text, width
 * and wrapping before it sizes, then moves the box to stay clear of the page edges. Measuring
 * depends on the canvas font, so the font is set before Lines is called.
 */
#include "view/xlabel.h"

#include <algorithm>

#include "platform/text_wrap.h"

namespace kiv {

namespace {

constexpr int kTabColumns = 8;

// Removes accelerator marks: "&&" is a plain "&", "&x" underlines x.
std::string StripAccel(const std::string& text, int& accel) {
  std::string out;
  accel = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone "&" at the very end has nothing to mark and stays as text. Only the first mark sets
    // accel; later ones are just removed.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && accel < 0) accel = static_cast<int>(out.size());
    }
    out += text[i];
  }
  return out;
}

std::string ExpandTabs(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\t') {
      out += c;
      continue;
    }
    // The column counts from the last line break; with none, npos + 1 wraps to 0, the start of the
    // text. In "ab\tc" the column is 2, so 6 blanks put c at column 8; a tab already on a stop
    // adds 8.
    const std::size_t column = out.size() - (out.find_last_of("\r\n") + 1);
    out.append(kTabColumns - column % kTabColumns, ' ');
  }
  return out;
}

}  // namespace

// The buffer is kept by reference and must outlive the label.
TXLabel::TXLabel(Control* page, const Bitmap& pageBuffer) : Control(page), pageBuffer_(pageBuffer) {
  name = "label";
  font_.name = "Arial";
  font_.height = -13;
  SetBounds(0, 0, 65, 17);
  // Shown only by ShowAt.
  SetVisible(false);
}

void TXLabel::SetCaption(const std::string& text) {
  caption_ = text;
  SizeToText();
  Invalidate();
}

void TXLabel::SetAlignment(TLabelAlignment a) {
  alignment_ = a;
  Invalidate();
}

void TXLabel::SetAutoSize(bool on) {
  autoSize_ = on;
  SizeToText();
}

void TXLabel::SetShowAccelChar(bool on) {
  showAccelChar_ = on;
  Invalidate();
}

void TXLabel::SetWordWrap(bool on) {
  wordWrap_ = on;
  SizeToText();
}

void TXLabel::SetColor(TColor c) {
  color_ = c;
  Invalidate();
}

void TXLabel::SetFont(const Font& f) {
  font_ = f;
  SizeToText();
  Invalidate();
}

std::vector<std::string> TXLabel::Lines(Canvas& canvas, int width, int& accel) const {
  // An empty text is measured as a blank.
  std::string text = caption_.empty() || caption_ == "&" ? std::string(" ") : caption_;
  accel = -1;
  // Marks go before tabs are expanded, so that a removed "&" does not count as a column.
  if (showAccelChar_) text = StripAccel(text, accel);
  return WrapText(canvas, ExpandTabs(text), width, wordWrap_);
}

void TXLabel::SizeToText() {
  if (!autoSize_) return;
  Bitmap scratch(1, 1);
  Canvas canvas(scratch);
  canvas.font = font_;
  int accel;
  const std::vector<std::string> lines = Lines(canvas, std::max(Width() - 2 * kMargin, 1), accel);
  int textWidth = 0;
  for (const std::string& l : lines) textWidth = std::max(textWidth, canvas.TextWidth(l));
  const int textHeight = canvas.Metrics().height * static_cast<int>(lines.size());
  const int w = textWidth + 2 * kMargin, h = textHeight + 2 * kMargin;
  // Right-aligned text keeps its right edge: at left 100 and width 65, a new width of 45 moves
  // left to 120.
  const int left = alignment_ == TLabelAlignment::Right ? Left() + Width() - w : Left();
  SetBounds(left, Top(), w, h);
}

void TXLabel::Reset() {
  SetVisible(false);
  // Cleared before SetCaption, whose sizing would otherwise still wrap.
  wordWrap_ = false;
  SetCaption("x");
}

void TXLabel::ShowAt(const Rect& linkRect, const std::string& text) {
  SetBounds(linkRect.left + 8, linkRect.bottom + 8, Width(), Height());
  Reset();
  // Set directly, since SetCaption would size the box before the wrap width and word wrap are in
  // place.
  caption_ = text;
  SetBounds(Left(), Top(), kWrapWidth, Height());
  wordWrap_ = true;
  // To the front among the page's children.
  if (Control* parent = Parent()) {
    SetParent(nullptr);
    SetParent(parent);
  }
  SizeToText();
  // The page buffer's width (the page without its scroll bar), but never past the window.
  const Control* parent = Parent();
  int pageWidth = pageBuffer_.Width();
  if (parent && parent->Width() > 0 && (pageWidth <= 0 || pageWidth > parent->Width())) pageWidth = parent->Width();
  const int pageHeight = parent ? parent->Height() : pageBuffer_.Height();
  int left = Left(), top = Top();
  // With a page width of 600, a label 150 wide at left 500 would end at 650, past 592, so it moves
  // to 426 and ends at 576.
  if (left + Width() > pageWidth - 8) left = pageWidth - Width() - 24;
  // Too low for the page, the label goes above the link instead, 8 pixels clear of it.
  if (top + Height() > pageHeight - 24) top = linkRect.top - Height() - 8;
  // Never out at the left or the top, however small the page.
  SetBounds(std::max(left, 0), std::max(top, 0), Width(), Height());
  SetVisible(true);
  Invalidate();
}

void TXLabel::Paint(Canvas& canvas) {
  const Rect client = ClientRect();
  canvas.brush.clear = false;
  canvas.brush.color = color_;
  canvas.pen.clear = false;
  canvas.pen.width = 1;
  canvas.pen.color = kBlack;
  canvas.Rectangle(client);
  canvas.font = font_;
  if (!Enabled()) canvas.font.color = kGreyText;
  const Rect inner{kMargin, kMargin, client.right - kMargin, client.bottom - kMargin};
  int accel;
  const std::vector<std::string> lines = Lines(canvas, inner.Width(), accel);
  const int lineHeight = canvas.Metrics().height;
  int y = inner.top;
  int consumed = 0;  // characters of the drawn text before this line
  for (const std::string& l : lines) {
    const int w = canvas.TextWidth(l);
    int x = inner.left;
    if (alignment_ == TLabelAlignment::Right) x = inner.right - w;
    if (alignment_ == TLabelAlignment::Center) x = inner.left + (inner.Width() - w) / 2;
    canvas.TextOut(x, y, l);
    // The underlined character is in this line when accel falls within its range; accel - consumed
    // is then its index in the line. With accel -1 this is never true.
    if (accel >= consumed && accel < consumed + static_cast<int>(l.size())) {
      const int ux = x + canvas.TextWidth(std::string_view(l).substr(0, static_cast<std::size_t>(accel - consumed)));
      const int uw = canvas.TextWidth(std::string_view(l).substr(static_cast<std::size_t>(accel - consumed), 1));
      const int uy = y + canvas.Metrics().ascent + 1;
      // The brush can change here because the background is already painted.
      canvas.brush.color = canvas.font.color;
      canvas.FillRect({ux, uy, ux + uw, uy + 1});
    }
    // The extra 1 stands for the character at which the text was broken.
    consumed += static_cast<int>(l.size()) + 1;
    y += lineHeight;
  }
}

void TXLabel::MouseDown(MouseButton button, int shift, int x, int y) {
  if (button == MouseButton::Left) Reset();
}

}  // namespace kiv
