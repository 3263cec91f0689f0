/*
 * Converts between packed 32-bit local date-times and Unix seconds, relying on the C library for
 * time zone and daylight saving rules. Both directions use the same bit layout and report
 * unrepresentable values as nullopt.
 */
#include "platform/file_times.h"

#include <algorithm>
#include <ctime>

namespace kiv {

std::optional<std::int64_t> DosDateTimeToUnix(std::int32_t dosDateTime) {
  auto bits = static_cast<std::uint32_t>(dosDateTime);
  std::uint32_t date = bits >> 16, time = bits & 0xFFFF;
  std::tm tm{};
  tm.tm_year = static_cast<int>(date >> 9) + 80;
  tm.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
  tm.tm_mday = static_cast<int>(date & 0x1F);
  tm.tm_hour = static_cast<int>(time >> 11);
  tm.tm_min = static_cast<int>((time >> 5) & 0x3F);
  tm.tm_sec = static_cast<int>(time & 0x1F) * 2;
  // The bit fields can hold more than a calendar allows: month 0 becomes -1, and a seconds field
  // of 30 becomes 60.
  if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 ||
      tm.tm_sec > 59)
    return std::nullopt;
  // Kept because mktime normalizes its argument in place.
  std::tm asked = tm;
  tm.tm_isdst = -1;  // the local rules of that day decide, as Windows converts local file times
  std::time_t t = std::mktime(&tm);
  // mktime moves a 31st of a short month into the next one: such a date does not exist.
  if (t == static_cast<std::time_t>(-1) || tm.tm_mday != asked.tm_mday || tm.tm_mon != asked.tm_mon)
    return std::nullopt;
  return static_cast<std::int64_t>(t);
}

std::optional<std::int32_t> UnixToDosDateTime(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return std::nullopt;
  int year = tm.tm_year - 80;
  if (year < 0 || year > 127) return std::nullopt;
  std::uint32_t date = (static_cast<std::uint32_t>(year) << 9) |
                       (static_cast<std::uint32_t>(tm.tm_mon + 1) << 5) |
                       static_cast<std::uint32_t>(tm.tm_mday);
  // A leap second of 60 is capped at 59 and stored as 29, read back as 58.
  std::uint32_t time = (static_cast<std::uint32_t>(tm.tm_hour) << 11) |
                       (static_cast<std::uint32_t>(tm.tm_min) << 5) |
                       static_cast<std::uint32_t>(std::min(tm.tm_sec, 59) / 2);
  // Years from 2044 set the top bit, so valid results can be negative.
  return static_cast<std::int32_t>((date << 16) | time);
}

}  // namespace kiv
