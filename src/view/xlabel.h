// The label a page pops up below a link to show a short text: a pale-yellow box with a
// black frame, sized to its text, that a click hides again.
#pragma once

#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/control.h"

namespace kiv {

enum class TLabelAlignment { Left, Right, Center };

class TXLabel : public Control {
 public:
  static constexpr TColor kLightYellow = RGBColor(255, 255, 224);
  static constexpr TColor kGreyText = RGBColor(128, 128, 128);
  static constexpr int kMargin = 8;
  static constexpr int kWrapWidth = 200;

  // pageBuffer gives the page width the label keeps clear of.
  TXLabel(Control* page, const Bitmap& pageBuffer);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);  // re-sizes
  virtual std::string GetLabelText() const { return caption_; }
  TLabelAlignment Alignment() const { return alignment_; }
  void SetAlignment(TLabelAlignment a);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool on);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& f);  // re-sizes

  // Below the link rectangle (client coordinates of the page), word-wrapped at 200 pixels,
  // kept clear of the page's right and bottom edges; then shown.
  void ShowAt(const Rect& linkRect, const std::string& text);
  // Hidden, with the text "x" and no word wrap.
  void Reset();

  void Paint(Canvas& canvas) override;
  void MouseDown(MouseButton button, int shift, int x, int y) override;

 private:
  // The lines as drawn (accelerator marks removed, tabs expanded) and the index of the
  // underlined character in the text as drawn, or -1.
  std::vector<std::string> Lines(Canvas& canvas, int width, int& accel) const;
  void SizeToText();

  const Bitmap& pageBuffer_;
  std::string caption_;
  TLabelAlignment alignment_ = TLabelAlignment::Left;
  bool autoSize_ = true;
  bool showAccelChar_ = true;
  bool wordWrap_ = false;
  TColor color_ = kLightYellow;
  Font font_;
};

}  // namespace kiv
