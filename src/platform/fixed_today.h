// A fixed date for the learner's memory, so that a scripted run can play out several days.
#pragma once

#include <optional>

namespace kiv {

// The day (since 1970-01-01) named by KIV626_TODAY as "YYYY-MM-DD"; nothing when it is
// unset or not such a date.
std::optional<int> FixedToday();

// The same reading of a text, for tests.
std::optional<int> ParseDayText(const char* text);

}  // namespace kiv
