// Large blocks that are about to be filled (the runs of a long page, the bitmap of a whole
// document). Filling fresh memory costs a page fault per 4 KiB page, which on a long page
// is most of the time spent; backed by huge pages it costs one per 2 MiB.
#pragma once

#include <cstddef>

namespace kiv {

// Asks the system to back the block with huge pages. Blocks below a few MiB, and systems
// that do not offer it, are left as they are; the contents are never changed.
void PrepareLargeBlock(void* data, std::size_t bytes);

}  // namespace kiv
