/*
 * Shows a text in a small box near a link and sizes the box to the text. ShowAt resets the label,
 * widens it to the wrap width, measures the new text and only then places it, because measuring
 * wraps at the current width and afterwards shrinks the box to its longest line. Paint draws the
 * lines and line height stored by that measuring, so a change of text has to go through
 * SizeToText.
 */
#include "view/popup_label.h"
#include "view/text_box.h"

#include <algorithm>

#include "platform/bitmap.h"

namespace kiv {

namespace {

constexpr int kMargin = 8;

Font LabelFont() {
  Font f;
  f.name = "Arial";
  f.height = -13;
  f.color = kBlack;
  return f;
}

// Fills each line greedily. A single word wider than `width` is not split but gets a line that
// overhangs. A text ending in a line break yields a last empty line, and an empty text yields one
// empty line.
std::vector<std::string> Wrap(Canvas& canvas, const std::string& text, int width, bool wrap) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  auto push = [&] {
    lines.push_back(line);
    line.clear();
  };
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    std::string para = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!wrap) {
      lines.push_back(para);
    } else {
      std::size_t p = 0;
      while (p < para.size()) {
        std::size_t e = para.find(' ', p);
        if (e == std::string::npos) e = para.size();
        std::string word = para.substr(p, e - p);
        p = e + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && canvas.TextWidth(candidate) > width) {
          push();
          line = word;
        } else {
          line = std::move(candidate);
        }
      }
      push();
    }
    if (end == std::string::npos) break;
    // CR LF counts as one break.
    pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

}  // namespace

TPopupLabel::TPopupLabel(Control* page) : Control(page) {
  name = "popup label";
  SetBounds(0, 0, 65, 17);
  SetVisible(false);
}

void TPopupLabel::SetCaption(const std::string& text) {
  caption_ = text;
  SizeToText();
  Invalidate();
}

void TPopupLabel::SizeToText() {
  Bitmap scratch(1, 1);
  Canvas canvas(scratch);
  canvas.font = LabelFont();
  // An empty text is measured as a blank.
  const std::string& text = caption_.empty() || caption_ == "&" ? std::string(" ") : caption_;
  // The margins come off the box width: a box 200 wide leaves 184 for text. Without word wrap the
  // width plays no part.
  lines_ = Wrap(canvas, text, std::max(Width() - 2 * kMargin, 1), wordWrap_);
  lineHeight_ = std::max(canvas.Metrics().height, 1);
  int w = 0;
  for (const std::string& l : lines_) w = std::max(w, canvas.TextWidth(l));
  SetBounds(Left(), Top(), w + 2 * kMargin, lineHeight_ * static_cast<int>(lines_.size()) + 2 * kMargin);
}

void TPopupLabel::Reset() {
  SetVisible(false);
  wordWrap_ = false;
  SetCaption("x");
}

void TPopupLabel::ShowAt(const Rect& linkRect, const std::string& text, int pageWidth) {
  SetBounds(linkRect.left + 8, linkRect.bottom + 8, Width(), Height());
  Reset();
  // Reset has just shrunk the box to fit "x"; without this width the new text would wrap after
  // nearly every word.
  SetBounds(Left(), Top(), kWrapWidth, Height());
  wordWrap_ = true;
  caption_ = text;
  SizeToText();
  // To the front among the page's children.
  Control* parent = Parent();
  if (parent) {
    SetParent(nullptr);
    SetParent(parent);
  }
  int left = Left(), top = Top();
  // With a page 600 wide, a label 116 wide at 500 would end at 616, past 592, so it moves to 460
  // and ends at 576.
  if (left + Width() > pageWidth - 8) left = pageWidth - Width() - 24;
  const int pageHeight = parent ? parent->Height() : top + Height() + 24;
  // Too low for the page, the label goes above the link instead. Without a parent the height
  // chosen above makes this test false.
  if (top + Height() > pageHeight - 24) top = linkRect.top - Height() - 8;
  SetBounds(std::max(left, 0), std::max(top, 0), Width(), Height());
  SetVisible(true);
  Invalidate();
}

void TPopupLabel::Paint(Canvas& canvas) {
  PaintTextBox(canvas, ClientRect(), kColor, LabelFont(), lines_, lineHeight_, kMargin, kMargin);
}

void TPopupLabel::MouseDown(MouseButton button, int shift, int x, int y) {
  if (button == MouseButton::Left) Reset();
}

}  // namespace kiv
