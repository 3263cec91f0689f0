// Vegas: pictures and words fade in and out; the learner clicks when the picture fits the
// word. Right clicks raise score and energy, wrong ones and time cost energy. The whole game
// runs inside the command that starts it, drawn straight over the page "vegas.htx".
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/types.h"

namespace kiv {

class TXObjectbase;
class TXPage;

inline constexpr int kVegasSpeedStep = 10;
inline constexpr int kVegasFastest = 120;  // "+" stops here
inline constexpr int kVegasSlowest = 50;   // "-" stops here

// Whether the next pair fits: half the time, but never five wrong ones in a row.
bool DecideVegasPair(std::mt19937& random, int falsePairsInARow);

class TVegas {
 public:
  // speed is the stored setting "vegas", changed by ChangeSpeed.
  TVegas(TXObjectbase& base, int& speed, std::string userName);
  ~TVegas();
  TVegas(const TVegas&) = delete;
  TVegas& operator=(const TVegas&) = delete;

  void SetPage(TXPage* page) { page_ = page; }
  TXPage* Page() const { return page_; }

  // The whole game; returns at its end or when stopped.
  void Run();
  void Click();                 // the player accepts the pair shown
  void Stop() { stop = true; }
  // The window closes: every loop, fade and pause ends now; the score is still kept.
  void Abort() { stop = aborted_ = true; }
  void ChangeSpeed(int step);   // +10 or -10 within 50..120, then the speed label is drawn
  // One frame of a fade: both areas from the current texts, text colour and picture opacity.
  void DrawAreas();

  bool stop = false;

  int Energy() const { return energy_; }
  int Score() const { return score_; }
  int Speed() const { return speed_; }
  bool TruePair() const { return truePair_; }
  bool Clicked() const { return clicked_; }
  bool ClickAllowed() const { return clickAllowed_; }
  const std::string& TopText() const { return topText_; }
  const std::string& BottomText() const { return bottomText_; }
  TColor TextColour() const { return textColour_; }
  const std::vector<std::string>& Fonts() const { return fonts_; }

 private:
  int Scaled(int ms) const;
  void RandomBigFont();
  void DrawArea(bool top);
  void DrawSpeedLabel();
  void DrawScoreAndEnergy();
  void ShowAtOnce(const std::string& top, const std::string& bottom);
  void FadeIn(int ms);
  void FadeOut(int ms);
  // One fade: p runs from `from` to `to` (0..255) every 20 ms until ms have passed or a click.
  void Fade(int ms, int from, int to, bool allowClicks);
  void Pause(int ms);
  void EnergyTick();
  bool NewPair();
  void Evaluate();
  bool PlayRound();

  TXObjectbase& base_;
  int wordObject_ = -1;  // whose word the pair shows
  int& speed_;
  std::string userName_;
  TXPage* page_ = nullptr;

  Font bigFont_;
  Font labelFont_;
  std::vector<std::string> fonts_;
  TColor baseColour_ = kBlack;
  TColor textColour_ = kBlack;
  int pictureOpacity_ = 0;
  int energy_ = 100;
  int score_ = 0;
  bool truePair_ = false;
  bool clicked_ = false;
  bool clickAllowed_ = true;
  bool aborted_ = false;
  int falsePairsInARow_ = 0;
  int clicksInRound_ = 1;
  std::string picture_;
  Bitmap pictureBitmap_;
  std::string topText_;
  std::string bottomText_;
  std::deque<std::string> recentPictures_;
  std::size_t recentLimit_ = 19;
};

}  // namespace kiv
