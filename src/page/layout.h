// Line layout of a page: measuring the runs, breaking them into lines, aligning them and
// recording the link rectangles. TPageDocument::LayoutPage runs it on the page's scanned
// runs; FinishPageLayout completes boxes and picture links afterwards (ShowPageText runs
// both).
//
// The layout only knows the page document. Pictures and boxes it reaches through the
// document's virtual functions, which the page control implements; answer fields and drag
// holes are placed over the laid-out runs by their parts afterwards.
#pragma once

#include <memory>
#include <string>

#include "page/format.h"
#include "page/layout_measure.h"
#include "platform/bitmap.h"
#include "platform/types.h"

namespace kiv {

class TPageDocument;
class tNamed_rectangle_list;

// The page's link rectangles, made on first use.
tNamed_rectangle_list& LinkRectsOf(TPageDocument& page);

// Width of the text area of runs that name none: client width - scroll bar - 16.
int PageTextWidth(const TPageDocument& page);

// Pixel offset of an X position v in an area of width w (0 for none).
int XPositionOffset(int v, int areaWidth);

// n / d rounded to the nearest integer, halves to even (d > 0).
int RoundHalfEven(long long n, int d);

// Box heights from their runs and the final place of centred and right-aligned picture
// links. Runs after LayoutPage, once per page.
void FinishPageLayout(TPageDocument& page);

}  // namespace kiv
