/*
 * Turns a ten-character date text into a count of days since 1970-01-01, taking the text either
 * from a caller or from the environment.
 */
#include "platform/fixed_today.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace kiv {

std::optional<int> ParseDayText(const char* text) {
  if (!text || std::strlen(text) != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < lengths[p]; ++i) {
      char c = text[starts[p] + i];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  std::chrono::year_month_day date{std::chrono::year(parts[0]), std::chrono::month(static_cast<unsigned>(parts[1])),
                                   std::chrono::day(static_cast<unsigned>(parts[2]))};
  // Digits alone would admit 2023-02-30, which ok() turns away.
  if (!date.ok()) return std::nullopt;
  // 1970-01-02 gives 1, and days before 1970 give negative counts.
  return std::chrono::sys_days(date).time_since_epoch().count();
}

std::optional<int> FixedToday() { return ParseDayText(std::getenv("KIV626_TODAY")); }

}  // namespace kiv
