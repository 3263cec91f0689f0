// Stretching a bitmap with filtering: every destination pixel takes the average of the
// source area it covers. Enlarged edges stay sharp (most pixels take a single source
// pixel, only the seams blend) and shrinking keeps thin lines.
#pragma once

#include "platform/bitmap.h"
#include "platform/types.h"

namespace kiv {

// Stretches `srcRect` of `src` onto `dstRect` of `dst`, writing only the pixels inside
// `clip`. Source pixels outside `src` count as their nearest edge pixel.
void StretchFiltered(const Bitmap& src, Rect srcRect, Bitmap& dst, Rect dstRect, Rect clip);

}  // namespace kiv
