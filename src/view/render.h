// The full render of a page: background, boxes, pictures and text are painted once into
// the page buffer (document coordinates), together with the material hover and right
// clicks need later (link images, word rectangles). Painting the control afterwards only
// copies the visible band of the buffer.
#pragma once

#include "view/xpage.h"

namespace kiv {

class Bitmap;
class TDeviceBuffer;
class TXPicture;

// The buffer never grows beyond this height; a page that reaches further is cut there.
constexpr int kMaxBufferHeight = 16384;

// Full rebuild of the buffer and of the derived material, then painting.
void RenderFullPage(TXPage& page);

// The steps of the render, also used by tests and by later parts.
void PaintPictures(TXPage& page, Bitmap& target);
// With `device`, the text is drawn on the device pixels at their scale as well.
void PaintText(TXPage& page, Bitmap& buffer, TDeviceBuffer* device = nullptr);
void PrepareHoverBoxes(TXPage& page);

// Shows a picture whose graphic changed after the render on the control (not the buffer).
void RedrawChangedPicture(TXPage& page, TXPicture& picture);

// The colour a run is painted in: the page text and link placeholders resolved.
TColor ResolveRunColor(const TXPage& page, TColor color);

}  // namespace kiv
