// Where the render and the page-look tags call into the parts that come after them
// (links, check boxes, typing and drag tasks, sentence tiles, lomo box, recorder, buttons).
// Each seam is optional: a step whose seam is not set is skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/types.h"

namespace kiv {

class TXPage;
class TXPicture;
struct TBox;

struct TLomoSetup {
  int boxIndex = -1;
  std::string dir;        // folder prefix of the pictures
  std::string list;       // picture names separated by "|"
  Rect zone2{};           // second zone (x, y, w, h as given), empty when none
  bool hasZone2 = false;
  int speed = 500;        // refresh interval, ms
};

struct TRenderSeams {
  // Executes a link name with a rectangle in document coordinates. Without it, the timed
  // jump and the page-show action fall back to loading a page or raising OnCommand.
  std::function<void(const std::string& name, const Rect& rect)> executeLink;
  // Paints check box `index` at (x, y) on the buffer canvas.
  std::function<void(Canvas& canvas, int index, int x, int y)> paintCheckBox;
  // The bitmap of typing task `taskIndex` that receives the picture of its word.
  std::function<Bitmap*(int taskIndex)> typingGapBitmap;
  // A drag hole was painted: the drag-block image takes this font and height.
  std::function<void(const Font& font, int height)> dragHoleFont;
  // Lomo box: set up by BOX LOMO, started by every render on the given target.
  std::function<void(const TLomoSetup& setup)> setupLomo;
  std::function<void(Bitmap& target)> startLomo;
  // Later steps of the render.
  std::function<void()> placeDragBlocks;
  std::function<void()> paintSentenceTiles;
  std::function<void()> showRecorder;
  std::function<void()> showFieldsAndButtons;
  // Scrolling moved the band by dy: page buttons move with it.
  std::function<void(int dy)> moveButtons;
  // What the page shows over the band without it being in the buffer (a lit link, a
  // dragged image); drawn by every paint after the band.
  std::function<void(Canvas& canvas)> paintOverlay;

  // Pictures that changed after the render, shown over the band by the next paint.
  std::vector<TXPicture*> changedPictures;
};

// The seams of a page, created on first use.
TRenderSeams& RenderSeams(TXPage& page);

}  // namespace kiv
