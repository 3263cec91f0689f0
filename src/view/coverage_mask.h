// A 1-bit coverage mask, supersampled four times in each direction: every destination
// pixel owns a 4 x 4 block of mask bits, which is one half of a mask byte (even block
// columns the high four bits, odd ones the low four) in four consecutive mask rows.
//
// The shape is drawn with the aliased canvas shapes, white on black. Only a window of
// blocks is kept (the part that lands on the destination), and it is drawn in bands, so a
// shape larger than the screen costs no more than the visible part.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/canvas.h"
#include "platform/types.h"

namespace kiv {

class CoverageMask {
 public:
  // The mask is maskWidth x maskHeight mask pixels; `window` is the part to keep, in block
  // units (one block = one destination pixel). `draw` draws the shape in mask pixel
  // coordinates on a canvas whose brush and pen it sets itself.
  CoverageMask(int maskWidth, int maskHeight, Rect window,
               const std::function<void(Canvas&)>& draw);

  // Blocks are addressed in whole-mask block coordinates; they must lie inside the window.
  // Number of set bits in the block (0..16).
  int Count(int bx, int by) const;
  // The mask bytes holding the block's first and fourth row are both 255.
  bool Full(int bx, int by) const;
  // At least one of those two bytes is not 0.
  bool Touched(int bx, int by) const;
  // Coverage as the blending uses it: 16 when Full, otherwise the count.
  int Coverage(int bx, int by) const { return Full(bx, by) ? 16 : Count(bx, by); }

  const Rect& Window() const { return window_; }

  // The four mask rows of one row of blocks, for loops that walk a row.
  class BlockRow {
   public:
    int Count(int bx) const {
      const int shift = (bx & 1) ? 0 : 4;
      int count = 0;
      for (const std::uint8_t* row : rows_) count += kNibbleBits[(Byte(row, bx) >> shift) & 15];
      return count;
    }
    bool Full(int bx) const { return Byte(rows_[0], bx) == 255 && Byte(rows_[3], bx) == 255; }
    bool Touched(int bx) const { return Byte(rows_[0], bx) != 0 || Byte(rows_[3], bx) != 0; }
    int Coverage(int bx) const { return Full(bx) ? 16 : Count(bx); }

   private:
    friend class CoverageMask;
    static constexpr std::uint8_t kNibbleBits[16] = {0, 1, 1, 2, 1, 2, 2, 3,
                                                     1, 2, 2, 3, 2, 3, 3, 4};
    std::uint8_t Byte(const std::uint8_t* row, int bx) const { return row[(bx >> 1) - byteLeft_]; }
    const std::uint8_t* rows_[4] = {};
    int byteLeft_ = 0;
  };
  BlockRow Row(int by) const;

 private:
  Rect window_;        // kept blocks, whole-mask block coordinates
  int byteLeft_ = 0;   // index of the first stored byte column in a whole-mask row
  int rowBytes_ = 0;   // stored bytes per mask row
  std::vector<std::uint8_t> bits_;
};

}  // namespace kiv
