// The page's vertical scroll bar, drawn by the program itself: two arrow buttons, a track and a
// thumb. Clicks on the arrows move by the small step, clicks on the track by the large
// step (repeating while the button is held), the thumb can be dragged, and the wheel
// moves by the wheel step per notch.
#pragma once

#include <functional>
#include <memory>

#include "platform/control.h"
#include "platform/event_loop.h"

namespace kiv {

class TXScrollBar : public Control {
 public:
  static constexpr int kWidth = 16;

  explicit TXScrollBar(Control* parent);
  ~TXScrollBar() override;

  int Position() const { return position_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int SmallChange() const { return smallChange_; }
  int LargeChange() const { return largeChange_; }
  // Sets range and position together, the position kept inside the range; no OnChange.
  void SetParams(int position, int min, int max);
  void SetPosition(int position);  // raises OnChange when the position changes
  void SetSteps(int smallChange, int largeChange);
  // The visible extent the thumb stands for (0: a square thumb).
  int pageSize = 0;
  // Pixels per wheel notch (0: three small steps).
  int wheelStep = 0;

  // Raised when the position changed through SetPosition or the user.
  std::function<void()> OnChange;

  // Moves by `delta` as the user would (clamped); raises OnChange when the position changed.
  void ScrollBy(int delta);
  // Geometry of the parts in client coordinates (for painting and tests).
  Rect UpArrowRect() const;
  Rect DownArrowRect() const;
  Rect ThumbRect() const;

  void Paint(Canvas& canvas) override;
  void MouseDown(MouseButton button, int shift, int x, int y) override;
  void MouseUp(MouseButton button, int shift, int x, int y) override;
  void MouseMove(int shift, int x, int y) override;
  void MouseWheel(int delta, int shift, int x, int y) override;

 private:
  enum class Part { None, UpArrow, DownArrow, TrackUp, TrackDown, Thumb };
  Part PartAt(int y) const;
  void StepPressed();
  void MoveTo(int position);
  int TrackTop() const { return kWidth; }
  int TrackBottom() const;
  int ThumbLength() const;

  int position_ = 0;
  int min_ = 0;
  int max_ = 100;
  int smallChange_ = 1;
  int largeChange_ = 1;
  Part pressed_ = Part::None;
  int pointerY_ = 0;
  int grabOffset_ = 0;  // pointer y minus thumb top while dragging
  std::unique_ptr<Timer> repeat_;
};

}  // namespace kiv
