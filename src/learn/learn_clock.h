// The time the learner's memory runs on: seconds for the review log, whole local days for
// the schedule. The program uses the system's clock; tests and scripted runs one that they
// move by hand, whole days at a time.
#pragma once

#include <cstdint>
#include <string_view>

namespace kiv {

class TLearnClock {
 public:
  virtual ~TLearnClock() = default;
  virtual std::int64_t Now() const = 0;                     // Unix seconds
  virtual int DayOf(std::int64_t unixSeconds) const = 0;    // days since 1970-01-01, local
  int Today() const { return DayOf(Now()); }
};

// The system's clock; days begin at local midnight.
class TSystemLearnClock : public TLearnClock {
 public:
  std::int64_t Now() const override;
  int DayOf(std::int64_t unixSeconds) const override;
};

// A clock that stands still until moved; its days are UTC days.
class TManualLearnClock : public TLearnClock {
 public:
  explicit TManualLearnClock(std::int64_t start) : now_(start) {}
  std::int64_t Now() const override { return now_; }
  int DayOf(std::int64_t unixSeconds) const override;
  void Advance(std::int64_t seconds) { now_ += seconds; }
  void AdvanceDays(int days) { now_ += std::int64_t{days} * 86400; }

 private:
  std::int64_t now_;
};

// The system's clock moved to another day, keeping the time of day: a scripted run that plays
// out several days.
class TShiftedLearnClock : public TSystemLearnClock {
 public:
  // A clock whose today is `today`.
  explicit TShiftedLearnClock(int today);
  std::int64_t Now() const override { return TSystemLearnClock::Now() + shift_; }

 private:
  std::int64_t shift_ = 0;
};

// "YYYY-MM-DD" of a day number.
std::string_view DayText(int day, char (&buffer)[16]);

}  // namespace kiv
