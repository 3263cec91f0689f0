/*
 * Runs a reaction game in which a picture and a word fade in together and the learner clicks when
 * they belong together. Run shows the round titles, calls PlayRound until energy runs out or the
 * game is stopped, then enters the score. PlayRound takes each pair from NewPair and leads it
 * through fade-in, pause and fade-out. Everything happens inside Run: Click only sets a flag while
 * messages are processed, the waiting loops end on it, and Evaluate then scores it. Energy carries
 * over from round to round.
 */
#include "games/vegas.h"

#include <algorithm>
#include <set>
#include <utility>

#include "games/game_clock.h"
#include "games/game_drawing.h"
#include "games/game_host.h"
#include "games/objectbase.h"
#include "view/xpage.h"
#include "platform/form.h"

namespace kiv {

namespace {

constexpr const char* kFontNames[] = {"Arial",       "times new roman", "Courier new",    "Verdana",
                                      "Impact",      "Georgia",         "Arial Black",    "Andale Mono",
                                      "Lucida Console", "Garamond"};
constexpr int kBigFontSize = 36;
constexpr int kTextMargin = 4;      // free pixels left and right of a text in its area
constexpr int kSmallestPoints = 2;
constexpr Rect kTopArea{50, 30, 750, 245};
constexpr Rect kBottomArea{50, 305, 750, 520};
constexpr Point kPictureCorner{280, 58};
constexpr Rect kSpeedLabel{401, 551, 550, 570};
constexpr TColor kWrongColour = RGBColor(0xCC, 0x00, 0x00);
constexpr int kFrameMs = 20;
constexpr int kMaxEnergy = 100;
constexpr int kRightClickEnergy = 6;
constexpr int kWrongClickEnergy = 12;
constexpr int kClicksPerRound = 15;  // the counter starts at 1: 14 evaluated clicks
constexpr std::size_t kRecentPictures = 19;
// Pairs whose picture does not load are passed over; this many in a row end the game.
constexpr int kPictureAttempts = 50;

// Each colour byte moved toward white by p / 256.
TColor TowardWhite(TColor c, int p) {
  // Black at p = 128 becomes 127, and at p = 255 it becomes 254, one short of full white.
  auto channel = [p](int v) { return v + (255 - v) * p / 256; };
  return RGBColor(channel(RedOf(c)), channel(GreenOf(c)), channel(BlueOf(c)));
}

}  // namespace

// Half of the pairs are true. After three false ones in a row a second draw raises that to three
// quarters, and after four the next is certainly true, so a run of false pairs never exceeds four.
bool DecideVegasPair(std::mt19937& random, int falsePairsInARow) {
  std::uniform_int_distribution<int> draw(0, 9);
  if (draw(random) > 4) return true;
  if (falsePairsInARow == 3) return draw(random) > 4;
  return falsePairsInARow >= 4;
}

TVegas::TVegas(TXObjectbase& base, int& speed, std::string userName)
    : base_(base), speed_(speed), userName_(std::move(userName)) {
  labelFont_.name = GameTextFont();
  labelFont_.height = 12;
  labelFont_.color = kBlack;
}

TVegas::~TVegas() = default;

// The speed is a percentage: 500 ms at 200 take 250 ms. The lower bound of 1 keeps a speed of 0
// out of the division.
int TVegas::Scaled(int ms) const { return ms * 100 / std::max(speed_, 1); }

void TVegas::Click() {
  if (clickAllowed_) clicked_ = true;
}

void TVegas::ChangeSpeed(int step) {
  if (step > 0 && speed_ < kVegasFastest) speed_ += kVegasSpeedStep;
  if (step < 0 && speed_ > kVegasSlowest) speed_ -= kVegasSpeedStep;
  if (page_) DrawSpeedLabel();
}

// Sets the full size again as well, because DrawArea may have shrunk the font for an earlier text.
// The names compared here must be spelled as in kFontNames.
void TVegas::RandomBigFont() {
  bigFont_.name = fonts_.empty() ? "Arial" : fonts_[std::uniform_int_distribution<std::size_t>(
                                                  0, fonts_.size() - 1)(base_.Random())];
  bigFont_.height = FontHeightOfSize(kBigFontSize);
  bigFont_.style = bigFont_.name == "Arial" || bigFont_.name == "Courier new" ? fsBold : 0;
}

// An empty topText_ means that the top half shows the picture; the bottom half always shows text.
void TVegas::DrawArea(bool top) {
  const Rect area = top ? kTopArea : kBottomArea;
  Bitmap& buffer = page_->Buffer();
  buffer.FillRect(area, kWhite);
  if (!top || !topText_.empty()) {
    const std::string& text = top ? topText_ : bottomText_;
    Canvas canvas(buffer);
    canvas.SetClip(area);
    canvas.brush.clear = true;
    canvas.font = bigFont_;
    canvas.font.color = textColour_;
    TextSize size = canvas.TextExtent(text);
    // The area is 700 wide, which leaves 692 for the text. The floor of 2 points ends the loop
    // even for a text that never fits.
    int points = kBigFontSize;
    // Smaller until the text fits its area, which clips it (the font keeps the size for
    // this text).
    while (size.cx > area.Width() - 2 * kTextMargin && points > kSmallestPoints) {
      points -= 2;
      bigFont_.height = canvas.font.height = FontHeightOfSize(points);
      size = canvas.TextExtent(text);
    }
    canvas.TextOut(area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2, text);
  } else {
    TXBitmap& work = base_.WorkBitmap();
    work.Fill(kWhite);
    work.SetXAlpha(pictureOpacity_);
    work.BlendPicture(0, 0, pictureBitmap_, tmNormal, 50, 50, work.Height(), work.Width());
    buffer.CopyFrom(work, work.Bounds(), kPictureCorner.x, kPictureCorner.y);
  }
  ShowArea(*page_, area);
}

void TVegas::DrawAreas() {
  DrawArea(true);
  base_.Clock().ProcessMessages();
  DrawArea(false);
}

void TVegas::DrawSpeedLabel() {
  DrawLabel(*page_, kSpeedLabel, kWhite, labelFont_,
            base_.Host().InterfaceText("#SPEED") + ": " + std::to_string(speed_) + "%");
  ShowArea(*page_, kSpeedLabel);
}

void TVegas::DrawScoreAndEnergy() {
  Rect score = MovedIn(page_->specialRect), energy = MovedIn(page_->destRect);
  DrawLabel(*page_, score, kWhite, labelFont_, base_.Host().InterfaceText("#SCORE") + ": " + std::to_string(score_));
  DrawLabel(*page_, energy, kWhite, labelFont_,
            base_.Host().InterfaceText("#ENERGY") + ": " + std::to_string(energy_) + "%");
  // At energy 75 the bar is 75 pixels long with red 63 and green 191. The colour bytes stay in
  // range because energy is held within 0 to 100 wherever it changes.
  TColor bar = RGBColor((100 - energy_) * 255 / 100, energy_ * 255 / 100, 0);
  page_->Buffer().FillRect(Rect{energy.left, energy.top + 20, energy.left + energy_, energy.bottom}.Intersect(energy), bar);
  ShowArea(*page_, score);
  ShowArea(*page_, energy);
}

// Does not set the colour, so the caller must do so first. The texts stay in place, and the next
// FadeOut therefore fades this message and not the pair.
void TVegas::ShowAtOnce(const std::string& top, const std::string& bottom) {
  RandomBigFont();
  topText_ = top;
  bottomText_ = bottom;
  DrawArea(true);
  base_.Clock().ProcessMessages();
  DrawArea(false);
  base_.Clock().ProcessMessages();
}

// Here p measures whiteness: 0 is the full colour and 255 almost white, with the picture's opacity
// running the other way. A click ends the fade where it stands. Only aborted_ breaks it off
// otherwise; a plain stop lets it finish.
void TVegas::Fade(int ms, int from, int to, bool allowClicks) {
  TGameClock& clock = base_.Clock();
  const int d = std::max(Scaled(ms), 1);
  const std::uint32_t start = clock.Now();
  while (!aborted_) {
    const std::uint32_t frame = clock.Now();
    const int t = static_cast<int>(frame - start);
    const bool last = t >= d;
    const int p = last ? to : from + (to - from) * t / d;
    // Clicks open once the pair is more than half visible: 250 ms into a 500 ms fade-in p is still
    // 128, just too early. Evaluate closes them again.
    if (allowClicks && p < 128) clickAllowed_ = true;
    const TColor colour = TowardWhite(baseColour_, p);
    // A frame that would look like the last one is not drawn.
    if (colour != textColour_ || 255 - p != pictureOpacity_) {
      textColour_ = colour;
      pictureOpacity_ = 255 - p;
      DrawAreas();
    }
    if (last || clicked_) return;
    while (!clicked_ && !aborted_ && clock.Now() - frame < static_cast<std::uint32_t>(kFrameMs)) {
      clock.ProcessMessages();
      if (!clicked_ && !aborted_) clock.Sleep(1);
    }
    if (clicked_) return;
  }
}

void TVegas::FadeIn(int ms) {
  clicked_ = false;
  RandomBigFont();
  Fade(ms, 255, 0, true);
}

void TVegas::FadeOut(int ms) {
  clicked_ = false;
  Fade(ms, 0, 255, false);
}

// A click or stop ends the pause early. After Evaluate clicks are closed, so its message stays for
// the full time unless the game stops. The unsigned difference remains right when the clock wraps.
void TVegas::Pause(int ms) {
  TGameClock& clock = base_.Clock();
  const std::uint32_t start = clock.Now(), d = static_cast<std::uint32_t>(std::max(Scaled(ms), 0));
  while (!clicked_ && !stop && clock.Now() - start < d) {
    clock.ProcessMessages();
    if (!clicked_ && !stop) clock.Sleep(1);
  }
}

void TVegas::EnergyTick() {
  if (energy_ <= 0) return;
  --energy_;
  DrawScoreAndEnergy();
}

bool TVegas::NewPair() {
  std::mt19937& random = base_.Random();
  for (int attempt = 0; attempt < kPictureAttempts; ++attempt) {
    int word;
    // Run keeps the recent list shorter than the number of different pictures, so there is one
    // left to find.
    do {
      word = base_.PickRandomObject();
      if (word < 0) return false;
    } while (std::find(recentPictures_.begin(), recentPictures_.end(), base_.Object(word).Picture) !=
             recentPictures_.end());
    const std::string& wordPicture = base_.Object(word).Picture;
    const bool fits = DecideVegasPair(random, falsePairsInARow_);
    int shown = word;
    if (!fits) {
      std::uniform_int_distribution<int> any(0, base_.Count() - 1);
      // Compares pictures and not indexes, as two objects may share one picture and would then
      // make a pair that is right after all.
      do shown = any(random);
      while (base_.Object(shown).Picture.empty() || base_.Object(shown).Picture == wordPicture);
      base_.SetCurrentObject(shown);
    }
    // A failed load tries again before the streak of false pairs or the recent list has changed.
    if (!base_.LoadObjectPicture(shown, pictureBitmap_)) continue;
    truePair_ = fits;
    wordObject_ = word;
    falsePairsInARow_ = fits ? 0 : falsePairsInARow_ + 1;
    picture_ = wordPicture;
    bottomText_ = base_.Object(word).CurrentWord();
    topText_.clear();
    recentPictures_.push_back(picture_);
    if (recentPictures_.size() > recentLimit_) recentPictures_.pop_front();
    return true;
  }
  base_.Host().ShowMessage(kFewObjectsKey);
  return false;
}

// Only clicks are judged; a pair left alone records no answer and costs just its two ticks. Energy
// is clamped: 97 + 6 gives 100, and 8 - 12 gives 0.
void TVegas::Evaluate() {
  clicked_ = false;
  clickAllowed_ = false;
  // A click accepts the pair: the learner took the word for the picture.
  base_.RecordAnswer(wordObject_, truePair_ ? TOutcome::VegasJudgedRight : TOutcome::VegasJudgedWrong);
  if (truePair_) {
    energy_ = std::min(energy_ + kRightClickEnergy, kMaxEnergy);
    ++score_;
    DrawScoreAndEnergy();
    baseColour_ = textColour_ = kBlack;
    ShowAtOnce(base_.Host().InterfaceText("#welldone"), ":-)");
  } else {
    baseColour_ = textColour_ = kWrongColour;
    ShowAtOnce(base_.Host().InterfaceText("#noway"), ":-(");
    energy_ = std::max(energy_ - kWrongClickEnergy, 0);
    DrawScoreAndEnergy();
  }
  ++clicksInRound_;
  Pause(1000);
}

// Returns false only when no pair could be made. Each pair costs up to two energy, so a full 100
// lasts 50 pairs without a click.
bool TVegas::PlayRound() {
  clicked_ = false;
  clicksInRound_ = 1;
  do {
    baseColour_ = kBlack;
    RandomBigFont();
    if (!NewPair()) return false;
    if (!stop) FadeIn(500);
    EnergyTick();
    if (!stop) Pause(1000);
    EnergyTick();
    // Must come before FadeOut, which clears clicked_ and would lose the click.
    if (!stop && clicked_) Evaluate();
    if (!stop) FadeOut(500);
    // Catches a click made while the pair fades out. If the pair was judged above, clicks are
    // closed and this cannot judge it twice.
    if (!stop && clicked_) Evaluate();
    base_.Clock().ProcessMessages();
  } while (!stop && energy_ > 0 && clicksInRound_ < kClicksPerRound);
  return true;
}

void TVegas::Run() {
  if (!page_) return;
  // A false pair needs a second picture; the recent list must leave a picture to choose.
  std::set<std::string> pictures;
  for (int i = 0; i < base_.Count(); ++i)
    if (base_.HasPictureAndSound(i)) pictures.insert(base_.Object(i).Picture);
  if (pictures.size() < 2) {
    base_.Host().ShowMessage(base_.Count() == 0 || base_.Language().empty() ? kNoVocabularyKey : kFewObjectsKey);
    return;
  }
  // With 5 different pictures the list holds 4, so NewPair can always find one; from 20 on it
  // holds 19.
  recentLimit_ = std::min(kRecentPictures, pictures.size() - 1);

  ShowGamePage(*page_, "vegas.htx");
  if (Form* form = page_->GetForm()) form->SetCursor(CursorKind::Default);
  page_->EnableInput();
  DrawSpeedLabel();
  base_.OpenHighScores("vegas");
  fonts_.clear();
  for (const char* name : kFontNames)
    if (IsFontInstalled(name)) fonts_.push_back(name);

  // Drops a stop left from an earlier game but keeps the one that comes from a closing window.
  stop = aborted_;
  baseColour_ = kBlack;
  base_.WorkBitmap().Fill(kWhite);
  DrawScoreAndEnergy();

  int round = 1;
  bool played = true;
  do {
    topText_ = base_.Host().InterfaceText("#ROUND") + " " + std::to_string(round);
    bottomText_ = base_.Host().InterfaceText("#READY");
    FadeIn(500);
    Pause(3000);
    FadeOut(500);
    played = PlayRound();
    if (stop || !played) break;
    ++round;
  } while (energy_ > 0);

  base_.EnterScore(score_, userName_);
  // The score page shows the learner's own result too, which the list drops outside the ten best.
  page_->SetVariable("vegasscore", std::to_string(score_));
  if (aborted_) return;  // the window is closing
  baseColour_ = kBlack;
  // Energy left over means that the learner stopped or no pair could be made. After a stop, Pause
  // returns at once and the goodbye only fades in and out.
  if (energy_ > 0) {
    topText_ = base_.Host().InterfaceText("#BYEBYE");
    bottomText_ = base_.Host().InterfaceText("#SCORE") + " " + std::to_string(score_);
  } else {
    topText_ = base_.Host().InterfaceText("#TIMEUP");
    bottomText_ = base_.Host().InterfaceText("#GAMEOVER");
  }
  FadeIn(500);
  Pause(3000);
  FadeOut(500);
  ShowGamePage(*page_, "vegasscore.htx");
  base_.Clock().ProcessMessages();
  fonts_.clear();
}

}  // namespace kiv
