#include <algorithm>
#include <map>
#include <vector>

#include "page/layout.h"
#include "page/named_rects.h"
#include "page/page_document.h"

namespace kiv {

void FinishPageLayout(TPageDocument& page) {
  if (!page.layoutRuns) return;
  tFormatted_text_list& runs = *page.layoutRuns;

  // Boxes without a given height end at the baseline of their last run.
  {
    std::vector<int> order;
    std::map<int, int> lastBaseline;
    for (const TXText& run : runs) {
      const int box = run.format->box;
      if (box == -1) continue;
      if (lastBaseline.find(box) == lastBaseline.end()) order.push_back(box);
      lastBaseline[box] = run.baseline;
    }
    for (int box : order) page.BoxHeightFromRuns(box, lastBaseline[box]);
  }

  // Centred and right-aligned pictures float in their area: move their link rectangles.
  if (!page.linkRects) return;
  tNamed_rectangle_list& rects = *page.linkRects;
  for (int k = 0; k < rects.Count(); ++k) {
    const int j = rects[k].runIndex;
    if (j < 0 || j >= runs.Count() || runs[j].kind != rkPicture) continue;
    const tHTML_format& f = *runs[j].format;
    if (f.pictureAlign != paCenter && f.pictureAlign != paRight) continue;
    const int areaWidth = f.areaWidth == -1 ? PageTextWidth(page) : f.areaWidth;
    // The laid-out width is the picture width times the scale, rounded.
    const int width = runs[j].width;
    const long long free = 1LL * areaWidth - width;
    const long long shift = f.pictureAlign == paCenter ? free / 2 : free;
    // Page attributes may hold any width; nothing beyond this is on screen.
    constexpr long long kLimit = 1 << 29;
    rects.ShiftRect(k, static_cast<int>(std::clamp(shift, -kLimit, kLimit)));
  }
}

}  // namespace kiv
