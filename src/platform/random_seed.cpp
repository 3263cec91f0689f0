/*
 * Reads an optional seed from the environment and accepts it only as a whole.
 */
#include "platform/random_seed.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace kiv {

std::optional<std::uint32_t> FixedRandomSeed() {
  const char* text = std::getenv("KIV626_SEED");
  if (!text || !*text) return std::nullopt;
  std::uint32_t seed = 0;
  const char* end = text + std::strlen(text);
  auto r = std::from_chars(text, end, seed);
  // Trailing characters or a value beyond 32 bits reject everything: "12x" gives nothing.
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return seed;
}

}  // namespace kiv
