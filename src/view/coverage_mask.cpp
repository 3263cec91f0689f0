/*
 * Turns a shape drawn with aliased canvas calls into packed bits, from which the coverage of a
 * destination pixel is counted. The constructor does all the drawing and packing; the lookups then
 * go through Row, which hands out pointers into the stored bits, so a BlockRow must not outlive
 * its mask.
 */
#include "view/coverage_mask.h"

#include <algorithm>

#include "platform/bitmap.h"

namespace kiv {

namespace {
// Mask rows drawn at a time; bounds the temporary 24-bit drawing surface.
constexpr int kBandRows = 256;
}  // namespace

CoverageMask::CoverageMask(int maskWidth, int maskHeight, Rect window,
                           const std::function<void(Canvas&)>& draw) {
  // Rounds up so that a partly filled last block counts: a mask 18 pixels wide has 5 blocks.
  const Rect blocks{0, 0, (maskWidth + 3) / 4, (maskHeight + 3) / 4};
  window_ = window.Intersect(blocks);
  if (window_.IsEmpty() || maskWidth <= 0 || maskHeight <= 0) {
    window_ = {};
    return;
  }
  // Whole bytes: two blocks per byte.
  byteLeft_ = window_.left / 2;
  // For blocks 3 to 5 (left 3, right 6) the bytes run from 1 up to 3, so a row stores two bytes
  // and also holds block 2.
  const int byteRight = (window_.right + 1) / 2;
  rowBytes_ = byteRight - byteLeft_;
  const int rows = window_.Height() * 4;
  bits_.assign(static_cast<std::size_t>(rowBytes_) * rows, 0);

  // Mask pixels drawn: the stored bytes' columns, cut to the mask's own width.
  const int mx0 = byteLeft_ * 8;
  const int mx1 = std::min(byteRight * 8, maskWidth);
  const int my0 = window_.top * 4;
  const int my1 = std::min(window_.bottom * 4, maskHeight);
  if (mx1 <= mx0 || my1 <= my0) return;

  Bitmap band;
  for (int top = my0; top < my1; top += kBandRows) {
    const int height = std::min(kBandRows, my1 - top);
    band.SetSize(mx1 - mx0, height, kBlack);
    Canvas canvas(band);
    // The shifted origin lets draw use whole-mask coordinates; it runs once per band, so it must
    // draw the same shape each time.
    canvas.SetOrigin(-mx0, -top);
    draw(canvas);
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* src = band.Row(y);
      std::uint8_t* dst = bits_.data() + static_cast<std::size_t>(top - my0 + y) * rowBytes_;
      // The shape is white on black: one channel tells set from clear.
      const int width = band.Width();
      const int whole = width / 8;
      for (int b = 0; b < whole; ++b) {
        const std::uint8_t* p = src + b * 24;
        unsigned v = 0;
        for (int k = 0; k < 8; ++k) v = (v << 1) | (p[k * 3] != 0);
        dst[b] = static_cast<std::uint8_t>(v);
      }
      // Columns are left over when the mask's own width cuts the last byte; its unused low bits
      // stay 0.
      for (int x = whole * 8; x < width; ++x) {
        if (src[x * 3]) dst[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
      }
    }
  }
}

CoverageMask::BlockRow CoverageMask::Row(int by) const {
  BlockRow r;
  const std::size_t first = static_cast<std::size_t>(by - window_.top) * 4;
  for (int k = 0; k < 4; ++k) r.rows_[k] = bits_.data() + (first + k) * rowBytes_;
  r.byteLeft_ = byteLeft_;
  return r;
}

int CoverageMask::Count(int bx, int by) const { return Row(by).Count(bx); }
bool CoverageMask::Full(int bx, int by) const { return Row(by).Full(bx); }
bool CoverageMask::Touched(int bx, int by) const { return Row(by).Touched(bx); }

}  // namespace kiv
