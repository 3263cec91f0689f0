// The page's popup label: a pale-yellow text box with a black frame that a label link
// ("@" followed by the text) shows below the link, and a click hides again.
#pragma once

#include <string>
#include <vector>

#include "platform/control.h"

namespace kiv {

class TPopupLabel : public Control {
 public:
  static constexpr TColor kColor = RGBColor(255, 255, 224);
  static constexpr int kWrapWidth = 200;

  // pageWidth tells where the page ends (the label stays 24 pixels inside it).
  explicit TPopupLabel(Control* page);

  // Places the label below the link rectangle (client coordinates of the page), with the
  // text word-wrapped at 200 pixels, and shows it.
  void ShowAt(const Rect& linkRect, const std::string& text, int pageWidth);
  // Hidden, with the text "x" and no word wrap.
  void Reset();
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);

  void Paint(Canvas& canvas) override;
  void MouseDown(MouseButton button, int shift, int x, int y) override;

 private:
  void SizeToText();
  std::string caption_ = "x";
  bool wordWrap_ = false;
  std::vector<std::string> lines_;
  int lineHeight_ = 0;
};

}  // namespace kiv
