/*
 * Joins a lowercased prefix, cut after 32 bytes, to a hash that runs over the whole name, so that
 * long names with the same beginning are told apart by the hash.
 */
#include "learn/learner_file_name.h"

#include <cstdio>

namespace kiv {

std::uint64_t StableNameHash(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = 0xcbf29ce484222325ull ^ seed;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string LearnerFileName(std::string_view learner, int attempt) {
  std::string name;
  // Goes by bytes, not characters: a two-byte UTF-8 letter becomes two underscores.
  for (unsigned char c : learner) {
    if (name.size() == kLearnerNamePrefix) break;
    if (c >= 'A' && c <= 'Z') name += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += static_cast<char>(c);
    else name += '_';
  }
  if (name.empty()) name = "learner";
  char hash[24];
  std::snprintf(hash, sizeof hash, "-%016llx",
                static_cast<unsigned long long>(StableNameHash(learner, static_cast<std::uint64_t>(attempt))));
  return name + hash + ".db";
}

}  // namespace kiv
