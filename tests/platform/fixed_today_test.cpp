/*
 * Checks which texts parse as a day number counted from 1970-01-01.
 */
#include "platform/fixed_today.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(FixedToday, ReadsOnlyWholeDates) {
  struct Case {
    const char* text;
    std::optional<int> day;
  };
  // 2026-01-01 is 56 years of 365 days plus 14 leap days: 20440 + 14 = 20454.
  const Case cases[] = {
      {"1970-01-01", 0},       {"2026-01-01", 20454}, {"2024-02-29", 19782}, {"2023-02-29", std::nullopt},
      {"2026-1-01", std::nullopt}, {"2026-01-01x", std::nullopt}, {"", std::nullopt},   {nullptr, std::nullopt},
      {"20a6-01-01", std::nullopt}, {"2026-13-01", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDayText(c.text), c.day) << (c.text ? c.text : "null");
}

}  // namespace
}  // namespace kiv
