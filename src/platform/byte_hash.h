// A 64-bit hash of a run of bytes (XXH3), for telling whether pixels changed without a copy
// of them. Where the processor has AVX2 the wider variant is taken.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiv {

std::uint64_t HashBytes(const void* data, std::size_t bytes);

}  // namespace kiv
