#include <map>
#include <vector>

#include "page/layout.h"
#include "page/named_rects.h"
#include "page/xpage.h"

namespace kiv {

void FinishPageLayout(TXPage& page) {
  if (!page.layoutRuns) return;
  tFormatted_text_list& runs = *page.layoutRuns;
  TLayoutHooks& hooks = LayoutHooksOf(page);

  // Boxes without a given height end at the baseline of their last run.
  if (hooks.boxHeightFromRuns) {
    std::vector<int> order;
    std::map<int, int> lastBaseline;
    for (const TXText& run : runs) {
      if (run.format.box == -1) continue;
      if (lastBaseline.find(run.format.box) == lastBaseline.end()) order.push_back(run.format.box);
      lastBaseline[run.format.box] = run.baseline;
    }
    for (int box : order) hooks.boxHeightFromRuns(box, lastBaseline[box]);
  }

  // Centred and right-aligned pictures float in their area: move their link rectangles.
  if (!page.linkRects) return;
  tNamed_rectangle_list& rects = *page.linkRects;
  for (int k = 0; k < rects.Count(); ++k) {
    const int j = rects[k].runIndex;
    if (j < 0 || j >= runs.Count() || runs[j].kind != rkPicture) continue;
    tHTML_format& f = runs[j].format;
    if (f.areaWidth == -1) f.areaWidth = PageTextWidth(page);
    if (f.pictureAlign != paCenter && f.pictureAlign != paRight) continue;
    const Bitmap* pic = hooks.picture && f.picture >= 0 ? hooks.picture(f.picture) : nullptr;
    const long long pw = static_cast<long long>(pic ? pic->Width() : 0) * f.scale;
    const int width = RoundHalfEven(pw, 100);
    rects.ShiftRect(k, f.pictureAlign == paCenter ? (f.areaWidth - width) / 2
                                                  : f.areaWidth - width);
  }
}

}  // namespace kiv
