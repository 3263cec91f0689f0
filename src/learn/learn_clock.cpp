/*
 * Turns seconds into day numbers and day numbers into text. The system clock counts local calendar
 * days and the manual one UTC days; FloorDay does the latter, and also steps in when the local
 * time cannot be had. The shifted clock changes only Now, and since Today goes through Now, its
 * day moves along.
 */
#include "learn/learn_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace kiv {

namespace {

// Division rounds towards zero, so a time before 1970 with a remainder needs one day less: -1
// gives 0, then -1, while -86400 is exactly -1.
int FloorDay(std::int64_t seconds) {
  std::int64_t day = seconds / 86400;
  if (seconds % 86400 < 0) --day;
  return static_cast<int>(day);
}

}  // namespace

std::int64_t TSystemLearnClock::Now() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int TSystemLearnClock::DayOf(std::int64_t unixSeconds) const {
  // The local calendar date, read back as if it were UTC, gives the day number of local time.
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (const std::tm* p = std::localtime(&t)) local = *p;
  else return FloorDay(unixSeconds);
  std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                   std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                   std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  return std::chrono::sys_days(date).time_since_epoch().count();
}

TShiftedLearnClock::TShiftedLearnClock(int today) {
  TSystemLearnClock system;
  shift_ = std::int64_t{today - system.Today()} * 86400;
}

int TManualLearnClock::DayOf(std::int64_t unixSeconds) const { return FloorDay(unixSeconds); }

// The view points into the caller's buffer and is good only as long as that is.
std::string_view DayText(int day, char (&buffer)[16]) {
  std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
  int n = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return std::string_view(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace kiv
