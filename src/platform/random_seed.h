// A fixed seed for the random source, so that a scripted run can be repeated card for card.
#pragma once

#include <cstdint>
#include <optional>

namespace kiv {

// The decimal number in KIV626_SEED, or nothing when it is unset or not a number.
std::optional<std::uint32_t> FixedRandomSeed();

}  // namespace kiv
