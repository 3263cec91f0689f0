#include "platform/large_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace kiv {

namespace {
constexpr std::size_t kHugePage = 2u << 20;
}  // namespace

void PrepareLargeBlock(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (!data || bytes < 2 * kHugePage) return;
  // Only whole pages inside the block; the kernel uses huge pages where 2 MiB fit aligned.
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
  if (end <= begin) return;
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace kiv
