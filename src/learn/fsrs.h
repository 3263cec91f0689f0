// The FSRS-6 model of memory: how stable a word is in the learner's memory, how difficult it
// is, how likely it is recalled after some days, and after how many days to ask again so that
// it is recalled with the desired retention. Whole days only: no short-term learning steps.
#pragma once

#include <array>
#include <optional>

namespace kiv {

enum class TGrade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct TFsrsState {
  double stability = 0;   // days until the recall probability falls to 90 %
  double difficulty = 0;  // 1 (easy) .. 10 (hard)
};

inline constexpr double kMinRetention = 0.70;
inline constexpr double kMaxRetention = 0.97;

struct TFsrsParameters {
  std::array<double, 21> w{0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                           0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                           1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
  double retention = 0.9;  // kept within kMinRetention..kMaxRetention
  int maximumInterval = 36500;
};

struct TFsrsReview {
  TFsrsState state;
  int intervalDays = 1;
};

class TFsrs {
 public:
  explicit TFsrs(const TFsrsParameters& parameters = {});

  // The probability of recall elapsedDays after a review that left this stability.
  double Retrievability(double elapsedDays, double stability) const;
  // The whole days until the recall probability falls to the desired retention; not yet
  // ordered against the other grades.
  int Interval(double stability) const;
  // The state after grading a card reviewed elapsedDays after its last review; a card never
  // graded has no state.
  TFsrsState Next(const std::optional<TFsrsState>& before, double elapsedDays, TGrade grade) const;
  // Next with the interval, ordered so that a better grade never waits less: Hard is at
  // least a day after Again, Good a day after Hard, Easy a day after Good.
  TFsrsReview Review(const std::optional<TFsrsState>& before, double elapsedDays, TGrade grade) const;

  double DesiredRetention() const { return retention_; }

 private:
  double InitialDifficulty(TGrade grade) const;
  double NextDifficulty(double difficulty, TGrade grade) const;
  double RecallStability(const TFsrsState& s, double r, TGrade grade) const;
  double ForgetStability(const TFsrsState& s, double r) const;

  std::array<double, 21> w_;
  double retention_;
  int maximumInterval_;
  double decay_;
  double factor_;
  double intervalFactor_;
};

}  // namespace kiv
