/*
 * Keeps a scroll position inside its range; SetPosition calls OnChange only on a real change,
 * while SetParams never calls it.
 */
#include "page/scroll_bar.h"

#include <algorithm>

namespace kiv {

TXScrollBar::TXScrollBar(Control* parent) : Control(parent) {
  name = "scrollbar";
  SetVisible(false);
}

void TXScrollBar::SetParams(int position, int min, int max) {
  min_ = min;
  // std::clamp needs a lower bound not above the upper one.
  max_ = std::max(min, max);
  position_ = std::clamp(position, min_, max_);
}

void TXScrollBar::SetPosition(int position) {
  int p = std::clamp(position, min_, max_);
  if (p == position_) return;
  position_ = p;
  if (OnChange) OnChange();
}

void TXScrollBar::SetSteps(int smallChange, int largeChange) {
  smallChange_ = smallChange;
  largeChange_ = largeChange;
}

}  // namespace kiv
