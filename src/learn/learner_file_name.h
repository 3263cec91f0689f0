// The file of a learner's memory, named after the learner without trusting the name: a
// readable part made of safe characters, then a hash of the exact name. Nothing a learner
// types can leave the learners' folder, and names differing in case or in characters outside
// the safe set still get files of their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kiv {

inline constexpr std::size_t kLearnerNamePrefix = 32;

// "anna_maria-0123456789abcdef.db". A later attempt gives another hash, for the rare file
// that turns out to hold another learner (the file stores its learner's exact name).
std::string LearnerFileName(std::string_view learner, int attempt = 0);

// FNV-1a: fixed for all time, since file names depend on it.
std::uint64_t StableNameHash(std::string_view bytes, std::uint64_t seed);

}  // namespace kiv
