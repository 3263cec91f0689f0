/*
 * Hashes bytes with XXH3, choosing the AVX2 build at run time; both variants give the same value
 * for the same bytes.
 */
#include "platform/byte_hash.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "platform/cpu_features.h"

namespace kiv {

#ifdef KIV_X86_AVX2_HASH
namespace platform_internal {
std::uint64_t HashBytesAvx2(const void* data, std::size_t bytes);
}
#endif

std::uint64_t HashBytes(const void* data, std::size_t bytes) {
#ifdef KIV_X86_AVX2_HASH
  if (CpuHasAvx2()) return platform_internal::HashBytesAvx2(data, bytes);
#endif
  return XXH3_64bits(data, bytes);
}

}  // namespace kiv
