// The two ways StretchFiltered works, for tests that hold one against the other.
#pragma once

#include "platform/bitmap.h"
#include "platform/types.h"

namespace kiv::stretch_internal {

// Any footprint, tap by tap.
void StretchAnyTaps(const Bitmap& src, Rect srcRect, Bitmap& dst, Rect dstRect, Rect clip);
// The same pixels when every destination pixel covers at most two source pixels on each
// axis (enlarging), vectorised. False, with nothing written, for other stretches or where
// the processor lacks the instructions.
bool StretchTwoTaps(const Bitmap& src, Rect srcRect, Bitmap& dst, Rect dstRect, Rect clip);

}  // namespace kiv::stretch_internal
