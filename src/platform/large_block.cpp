#include "platform/large_block.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace kiv {

namespace {

constexpr std::size_t kHugePage = 2u << 20;

// A block's size in memory: rounded up to whole huge pages when the last one would be
// mostly used; otherwise its end lies in ordinary pages (and the rest of that huge page
// serves other allocations).
std::size_t BlockSize(std::size_t bytes) {
  const std::size_t tail = bytes % kHugePage;
  return tail >= kHugePage / 2 ? bytes - tail + kHugePage : bytes;
}

// Blocks below this come from the heap and are reused from page to page; larger ones are
// mapped afresh (and prepared above). Left to itself the C library moves this bound after
// each large block it frees, so what a page cost to draw depended on what the page before
// had freed: the masks and bitmaps of a page were mapped and faulted in anew every time.
[[maybe_unused]] const bool kHeapBoundFixed = [] {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  mallopt(M_MMAP_THRESHOLD, 8 << 20);
  // Freed memory at the top of the heap is kept for the next page rather than handed back.
  mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
  return true;
}();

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

void* AllocateLargeBlock(std::size_t bytes) {
  const std::size_t size = BlockSize(bytes);
  if (size < bytes) throw std::bad_alloc();
  void* data = ::operator new(size, std::align_val_t{kHugePage});
#ifdef MADV_HUGEPAGE
  if (const std::size_t huge = size / kHugePage * kHugePage) madvise(data, huge, MADV_HUGEPAGE);
#endif
  return data;
}

// The unsized form: clang before 19 declares the sized one only with -fsized-deallocation.
void FreeLargeBlock(void* data) noexcept { ::operator delete(data, std::align_val_t{kHugePage}); }

}  // namespace kiv
