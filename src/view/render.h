// The render of a page: background, boxes, pictures and text are painted into the page
// buffer, a band of the page's rows around the view (view/page_band.h), together with the
// material hover and right clicks need later (link images, word rectangles). Painting the
// control afterwards copies the visible rows of the band, painting the band again when the
// page scrolled past it.
#pragma once

#include "view/page_band.h"
#include "view/xpage.h"

namespace kiv {

class TXPicture;
class TWordList;

// Full rebuild of the band and of the derived material, then painting.
void RenderFullPage(TXPage& page);

// Paints the band again when the view left the rows it may show.
void KeepViewInBand(TXPage& page);

// Shows a picture whose graphic changed after the render on the control (not the buffer).
void RedrawChangedPicture(TXPage& page, TXPicture& picture);

// The words the page shows, for the right click (pieces in page coordinates). Made from the
// laid-out runs when first asked for after a render; a task may add words to it.
TWordList& WordsOf(TXPage& page);

// The colour a run is painted in: the page text and link placeholders resolved.
TColor ResolveRunColor(const TXPage& page, TColor color);

}  // namespace kiv
