// The page buffer as a band: it holds only the rows of the page around the visible ones
// (document rows [top, bottom)), and is painted again when the page scrolls past them.
// A page on which something draws into the buffer after the render (parts, the hint
// display of a BOX destination) or whose painting cannot be repeated alike (random bars)
// is held whole instead, from row 0.
#pragma once

#include <memory>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/types.h"

namespace kiv {

class TDeviceBuffer;
class TXPage;
class TXBitmap;

// The buffer never grows beyond this height; a page held whole that reaches further is
// cut there.
constexpr int kMaxBufferHeight = 16384;

// Rows the band holds beyond the visible ones, above and below.
constexpr int kBandMargin = 200;

// Which rows the buffer holds, and between which rows the view may move without a repaint.
struct TBandRows {
  int top = 0;
  int bottom = 0;
  // The view's rows [v, v + height) are shown from the band when safeTop <= v and
  // v + height <= safeBottom: every link image there was captured whole.
  int safeTop = 0;
  int safeBottom = 0;
  bool repaints = false;  // false: the page is held whole, or nothing was rendered yet
};

// True when the buffer holds the whole page (see above).
bool HoldsWholePage(TXPage& page);

// The page's height as the view covers it: cut at the buffer's limit when held whole.
int PageRows(TXPage& page);
// The rows the page reaches: what the scroll bar covers and a whole buffer holds.
int PageExtent(TXPage& page);

// The rows a band for the view at `viewTop` holds: the visible rows with the margin, grown
// to hold every link rectangle the view meets.
TBandRows ChooseBandRows(TXPage& page, int viewTop);

// The one place where the buffer (and the compose bitmap of a blending page) is made for
// rows [top, bottom) and where canvases that paint into it come from: they draw in
// document coordinates.
class TPageBand {
 public:
  TPageBand(TXPage& page, int top, int bottom);
  ~TPageBand();
  TPageBand(const TPageBand&) = delete;
  TPageBand& operator=(const TPageBand&) = delete;

  Bitmap& Target() { return target_; }
  // A fresh canvas on the buffer (default font, pen and brush).
  std::unique_ptr<Canvas> MakeCanvas();
  // On a screen of another scale the band is kept at that scale too (the page's device
  // buffer): it starts from what the buffer holds now, before the text.
  void BeginDevice();
  // The device buffer the render's text goes to as well, when it serves the band; nullptr
  // at 1:1.
  TDeviceBuffer* Device();
  // A canvas on the device buffer's pixels, in document coordinates.
  std::unique_ptr<Canvas> MakeDeviceCanvas();
  // Brings the device buffer up to date with what was painted only into the buffer.
  void SyncDevice();
  // The compose bitmap: it holds the buffer's pixels while the background layers are
  // blended; nullptr when the page does not blend, or once the pixels went back.
  TXBitmap* Compose() { return compose_; }
  // The blended pixels become the buffer's again (the band does so at the latest when it
  // goes).
  void ReturnCompose();
  int Top() const { return top_; }
  int Bottom() const { return bottom_; }
  // A document rectangle in band coordinates.
  Rect ToBand(Rect doc) const { return doc.Offset(0, -top_); }
  // Whether the band holds the rows of `doc` that lie on the page, or some of them.
  bool Holds(Rect doc) const {
    return (doc.top >= top_ || top_ == 0) && (doc.bottom <= Bottom() || Bottom() >= extent_);
  }
  bool Meets(Rect doc) const { return doc.bottom > top_ && doc.top < Bottom() && !doc.IsEmpty(); }

 private:
  TXPage& page_;
  Bitmap& target_;
  TXBitmap* compose_ = nullptr;
  int top_;
  int bottom_;
  int extent_;
};

}  // namespace kiv
