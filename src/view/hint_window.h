// The hint window: a small pale box with a black frame that shows a link's label part
// next to the pointer. It floats over the page as a child of the form and never takes
// the pointer, so moving under it still reaches the page.
#pragma once

#include <string>
#include <vector>

#include "platform/control.h"

namespace kiv {

class THintWindow : public Control {
 public:
  static constexpr int kMaxTextWidth = 120;

  explicit THintWindow(Control* parent);

  // Lays the text out in lines no wider than maxWidth and sizes the window around them.
  void SetHintText(const std::string& text, int maxWidth = kMaxTextWidth);
  const std::string& HintText() const { return text_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  // Moves the top-left corner to (x, y) of the parent, pulled back inside the parent.
  void PlaceAt(int x, int y);

  void Paint(Canvas& canvas) override;

  static Font HintFont();

 private:
  std::string text_;
  std::vector<std::string> lines_;
  int lineHeight_ = 0;
};

}  // namespace kiv
