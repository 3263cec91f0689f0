// What the learner sees of a verdict for a moment in an answer field's place: a wrong answer
// struck through on red, a right one on green, the right word after the last attempt. It
// lies over the field as a sibling, so it stays while the judged field is already hidden.
#pragma once

#include <memory>
#include <string>

#include "platform/control.h"
#include "platform/event_loop.h"

namespace kiv {

enum class TFlashKind { Wrong, Right, Solution };

class TAnswerFlash : public Control {
 public:
  static constexpr int kWrongMs = 900;
  static constexpr int kRightMs = 700;
  static constexpr int kSolutionMs = 2000;
  static constexpr TColor kWrongBack = RGBColor(255, 205, 205);
  static constexpr TColor kWrongText = RGBColor(190, 0, 0);
  static constexpr TColor kRightBack = RGBColor(196, 238, 196);
  static constexpr TColor kRightText = RGBColor(0, 100, 0);
  static constexpr TColor kSolutionBack = RGBColor(255, 236, 179);
  static constexpr TColor kSolutionText = RGBColor(0, 0, 0);

  explicit TAnswerFlash(Control* parent);

  // Shows text over bounds (the parent's coordinates) for the kind's time.
  void Show(TFlashKind kind, Rect bounds, const Font& font, const std::string& text);
  // Ends the flash at once (the learner types again).
  void End();
  TFlashKind Kind() const { return kind_; }
  const std::string& ShownText() const { return text_; }
  TColor BackColor() const;
  TColor TextColor() const;
  bool StruckThrough() const { return kind_ == TFlashKind::Wrong; }

  void Paint(Canvas& canvas) override;

 private:
  TFlashKind kind_ = TFlashKind::Wrong;
  std::string text_;
  Font font_;
  std::unique_ptr<Timer> timer_;
};

// The text's top in a box of the given height: a line of lineHeight centred in it.
int CentredLineTop(int boxTop, int boxHeight, int lineHeight);

}  // namespace kiv
