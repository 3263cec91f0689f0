// Large blocks that are about to be filled (the runs of a long page, the bitmap of a whole
// document). Filling fresh memory costs a page fault per 4 KiB page, which on a long page
// is most of the time spent; backed by huge pages it costs one per 2 MiB.
#pragma once

#include <cstddef>

namespace kiv {

// Asks the system to back the block with huge pages. Blocks below a few MiB, and systems
// that do not offer it, are left as they are; the contents are never changed.
void PrepareLargeBlock(void* data, std::size_t bytes);

// Blocks from this size on (a page's bitmaps: the page buffer, the window's surface) are
// worth a huge page of their own.
constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 20;

// Memory for a block of at least kLargeBlockBytes that is about to be filled: starting on a
// huge page, so filling it costs one page fault per 2 MiB where the system offers huge
// pages (the end of the block, when it would leave most of a huge page unused, one per
// 4 KiB). Unset; given back with FreeLargeBlock.
void* AllocateLargeBlock(std::size_t bytes);
void FreeLargeBlock(void* data) noexcept;

}  // namespace kiv
