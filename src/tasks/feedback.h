// The full-page feedback: a text on black with drifting specks, after a solved page
// (positive) or a multiple-choice answer (positive or negative).
#pragma once

#include <string>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "tasks/answer_rules.h"

namespace kiv {

class TXPage;

// Effect sounds of a right and a wrong answer (in the program's sound folder).
constexpr const char* kRightSound = "right.mp3";
constexpr const char* kWrongSound = "wrong.mp3";

// The text: the page variable "kPositiv" or "kNegativ", else the built-in one.
std::string FeedbackText(const TXPage& page, bool positive);

// The frames of one animation on a bitmap of the page's client size.
class TFeedbackAnimation {
 public:
  static constexpr int kStartPoints = 48;
  static constexpr int kFrameMs = 20;

  TFeedbackAnimation(int width, int height, std::string text, TRandomSource random);

  // The font after shrinking the text to 40 pixels less than the width.
  const Font& TextFont() const { return font_; }
  int PointSize() const { return points_; }
  Point TextPosition() const { return position_; }
  // Draws the next frame and lets the text drift by up to 2 pixels each way.
  void DrawFrame();
  const Bitmap& Frame() const { return frame_; }

 private:
  Bitmap frame_;
  Canvas canvas_;
  std::string text_;
  TRandomSource random_;
  Font font_;
  int points_ = kStartPoints;
  Point position_{};
};

// Plays the animation over the page for durationMs with its effect sound; pointer input
// to the page is ignored meanwhile. Returns early when the program is ending.
void PlayFeedback(TXPage& page, bool positive, int durationMs);

}  // namespace kiv
