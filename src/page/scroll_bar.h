// The page's vertical scroll bar: a child control at the right edge of the page.
#pragma once

#include <functional>

#include "platform/control.h"

namespace kiv {

class TXScrollBar : public Control {
 public:
  static constexpr int kWidth = 16;

  explicit TXScrollBar(Control* parent);

  int Position() const { return position_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int SmallChange() const { return smallChange_; }
  int LargeChange() const { return largeChange_; }
  // Sets range and position together; the position is kept inside the range.
  void SetParams(int position, int min, int max);
  void SetPosition(int position);  // raises OnChange when the position changes
  void SetSteps(int smallChange, int largeChange);

  std::function<void()> OnChange;

 private:
  int position_ = 0;
  int min_ = 0;
  int max_ = 100;
  int smallChange_ = 1;
  int largeChange_ = 1;
};

}  // namespace kiv
