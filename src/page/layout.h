// Line layout of a page: measuring the runs, breaking them into lines, aligning them and
// recording the link rectangles. TXPage::LayoutPage runs it on the page's scanned runs;
// FinishPageLayout completes boxes and picture links afterwards (LayoutPage installs it as
// the page's FinishLayoutHook when nothing else is installed there).
//
// The layout only knows the page model. What belongs to other parts of the control
// (pictures, boxes, typing and drag tasks) it reaches through TLayoutHooks, which those
// parts fill in; a hook left empty skips its step.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "page/format.h"
#include "page/layout_measure.h"
#include "platform/bitmap.h"
#include "platform/types.h"

namespace kiv {

class TXPage;
class tNamed_rectangle_list;
class TWordList;

struct TLayoutHooks {
  // Measures text; when none is set, a canvas over the page buffer measures it.
  std::unique_ptr<TextMeasurer> measurer;
  // The picture of a picture index (its size, and the source of hover images); nullptr
  // when there is none.
  std::function<const Bitmap*(int picture)> picture;
  // Width of a drag block; a drag gap takes it instead of its text width.
  std::function<int()> dragBlockWidth;
  // Registers a placed drag gap; the result is added to the run's typing-task index.
  std::function<int(const Rect& rect, const std::string& word)> addDragGap;
  // Places the answer field of a typing gap over its laid-out run.
  std::function<void(TXText& run, int runIndex)> placeAnswerField;
  // A word was placed inside a box on a line with this baseline: a box of automatic
  // height takes baseline - its top + 4.
  std::function<void(int box, int layoutY)> wordInBox;
  // After the layout, once per box that has runs: the baseline of its last run. A box whose
  // height is still not given takes baseline - its top.
  std::function<void(int box, int baseline)> boxHeightFromRuns;
};

// The page's hooks, link rectangles and word list, made on first use.
TLayoutHooks& LayoutHooksOf(TXPage& page);
tNamed_rectangle_list& LinkRectsOf(TXPage& page);
TWordList& WordsOf(TXPage& page);

// Width of the text area of runs that name none: client width - scroll bar - 16.
int PageTextWidth(const TXPage& page);

// Pixel offset of an X position v in an area of width w (0 for none).
int XPositionOffset(int v, int areaWidth);

// n / d rounded to the nearest integer, halves to even (d > 0).
int RoundHalfEven(long long n, int d);

// Box heights from their runs and the final place of centred and right-aligned picture
// links. Runs after LayoutPage, once per page.
void FinishPageLayout(TXPage& page);

}  // namespace kiv
