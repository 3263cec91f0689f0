// The AVX2 variant of HashBytes: this file alone is built for AVX2 (see CMakeLists.txt), and
// is called only where the processor has it.
#ifdef KIV_X86_AVX2_HASH
#include <cstddef>
#include <cstdint>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace kiv::platform_internal {

std::uint64_t HashBytesAvx2(const void* data, std::size_t bytes) { return XXH3_64bits(data, bytes); }

}  // namespace kiv::platform_internal
#endif
