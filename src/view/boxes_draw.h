// Drawing boxes of every shape and tiling the page background.
#pragma once

#include <functional>

#include "platform/bitmap.h"
#include "view/boxes.h"

namespace kiv {

class TXBitmap;

// Random(n): an integer in [0, n).
using RandomFn = std::function<int(int)>;

// Draws one box onto `target`. Anti-aliased and translucent shapes need the target to be
// the compose bitmap (`compose` == &target); on any other target they are drawn aliased
// and opaque. Shapes far outside the target are clipped before any work is done.
void DrawBox(const TBox& box, Bitmap& target, TXBitmap* compose, const RandomFn& random);

// Draws the boxes of one layer in list order; the target's first row is row `top` of the
// page.
void DrawBoxLayer(const TBoxList& boxes, int layer, Bitmap& target, TXBitmap* compose,
                  const RandomFn& random, int top = 0);

// Fills `target` with `color`, then tiles `picture` over it from the page's (0, 0); an
// empty picture is skipped. The target's first row is row `top` of the page.
void PaintBackground(Bitmap& target, TColor color, const Bitmap* picture, int top = 0);

}  // namespace kiv
