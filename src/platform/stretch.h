// Stretching a bitmap with filtering: every destination pixel takes the average of the
// source area it covers. Enlarged edges stay sharp (most pixels take a single source
// pixel, only the seams blend) and shrinking keeps thin lines.
#pragma once

#include "platform/bitmap.h"
#include "platform/device_scale.h"
#include "platform/types.h"

namespace kiv {

// Stretches `srcRect` of `src` onto `dstRect` of `dst`, writing only the pixels inside
// `clip`. Source pixels outside `src` count as their nearest edge pixel.
void StretchFiltered(const Bitmap& src, Rect srcRect, Bitmap& dst, Rect dstRect, Rect clip);

// The device pixels whose area takes in some of the logical rectangle: what a filtered
// stretch at `scale` changes when the rectangle changes. At the far edges that is one
// pixel more than scale.Map(r) where a device pixel straddles the seam.
inline Rect StretchReach(const DeviceScale& scale, Rect r) {
  return {scale.X(r.left), scale.Y(r.top), -scale.X(-r.right), -scale.Y(-r.bottom)};
}

}  // namespace kiv
