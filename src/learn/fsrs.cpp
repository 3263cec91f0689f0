#include "learn/fsrs.h"

#include <algorithm>
#include <cmath>

namespace kiv {

namespace {

constexpr double kMinStability = 0.01;
constexpr double kMaxStability = 36500;

double ClampDifficulty(double d) { return std::clamp(d, 1.0, 10.0); }

// The reference scheduler keeps the curve's factor, the retrievability and the state to eight
// decimal places. Past a few thousand days of stability a recall multiplies a difference in
// the eighth decimal of the retrievability by up to 10^5, so we keep the same precision to
// give the same schedules.
double Round8(double x) { return std::round(x * 1e8) / 1e8; }

}  // namespace

TFsrs::TFsrs(const TFsrsParameters& parameters)
    : w_(parameters.w),
      retention_(std::clamp(parameters.retention, kMinRetention, kMaxRetention)),
      maximumInterval_(std::max(1, parameters.maximumInterval)) {
  // The forgetting curve is a power law whose decay is a parameter; the factor makes a
  // stability of S days mean exactly 90 % recall after S days.
  decay_ = -w_[20];
  factor_ = Round8(std::pow(0.9, 1.0 / decay_) - 1.0);
  intervalFactor_ = (std::pow(retention_, 1.0 / decay_) - 1.0) / factor_;
}

double TFsrs::Retrievability(double elapsedDays, double stability) const {
  return Round8(std::pow(1.0 + factor_ * std::max(0.0, elapsedDays) / stability, decay_));
}

int TFsrs::Interval(double stability) const {
  double days = std::round(stability * intervalFactor_);
  return static_cast<int>(std::clamp(days, 1.0, static_cast<double>(maximumInterval_)));
}

double TFsrs::InitialDifficulty(TGrade grade) const {
  return w_[4] - std::exp(w_[5] * (static_cast<int>(grade) - 1)) + 1.0;
}

double TFsrs::NextDifficulty(double difficulty, TGrade grade) const {
  // The change shrinks as the difficulty nears 10 (linear damping), then the difficulty is
  // pulled slightly towards that of a first Easy, so that no card stays hard forever. The
  // target is the formula's own value, not clamped.
  double delta = -w_[6] * (static_cast<int>(grade) - 3);
  double damped = difficulty + delta * (10.0 - difficulty) / 9.0;
  return ClampDifficulty(w_[7] * InitialDifficulty(TGrade::Easy) + (1.0 - w_[7]) * damped);
}

double TFsrs::RecallStability(const TFsrsState& s, double r, TGrade grade) const {
  double hardPenalty = grade == TGrade::Hard ? w_[15] : 1.0;
  double easyBonus = grade == TGrade::Easy ? w_[16] : 1.0;
  return s.stability * (1.0 + std::exp(w_[8]) * (11.0 - s.difficulty) * std::pow(s.stability, -w_[9]) *
                                  (std::exp(w_[10] * (1.0 - r)) - 1.0) * hardPenalty * easyBonus);
}

double TFsrs::ForgetStability(const TFsrsState& s, double r) const {
  double forgotten = w_[11] * std::pow(s.difficulty, -w_[12]) * (std::pow(s.stability + 1.0, w_[13]) - 1.0) *
                     std::exp(w_[14] * (1.0 - r));
  // Forgetting never makes a card more stable than it was.
  return std::min(forgotten, s.stability);
}

TFsrsState TFsrs::Next(const std::optional<TFsrsState>& before, double elapsedDays, TGrade grade) const {
  TFsrsState next;
  if (!before) {
    next.stability = w_[static_cast<int>(grade) - 1];
    next.difficulty = ClampDifficulty(InitialDifficulty(grade));
  } else {
    double r = Retrievability(elapsedDays, before->stability);
    next.difficulty = NextDifficulty(before->difficulty, grade);
    next.stability = grade == TGrade::Again ? ForgetStability(*before, r) : RecallStability(*before, r, grade);
  }
  next.stability = Round8(std::clamp(next.stability, kMinStability, kMaxStability));
  next.difficulty = Round8(next.difficulty);
  return next;
}

TFsrsReview TFsrs::Review(const std::optional<TFsrsState>& before, double elapsedDays, TGrade grade) const {
  std::array<int, 4> interval{};
  std::array<TFsrsState, 4> state{};
  for (int g = 1; g <= 4; ++g) {
    state[g - 1] = Next(before, elapsedDays, static_cast<TGrade>(g));
    interval[g - 1] = Interval(state[g - 1].stability);
  }
  interval[0] = std::min(interval[0], interval[1]);
  interval[1] = std::max(interval[1], interval[0] + 1);
  interval[2] = std::max(interval[2], interval[1] + 1);
  interval[3] = std::max(interval[3], interval[2] + 1);
  int i = static_cast<int>(grade) - 1;
  return {state[i], std::min(interval[i], maximumInterval_)};
}

}  // namespace kiv
