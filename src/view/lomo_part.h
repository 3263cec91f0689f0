// The photo wall on a page: zones divided into cells, each showing a random picture, and a
// timer that keeps refilling a random cell.
#pragma once

#include <random>
#include <vector>

#include "platform/bitmap.h"
#include "platform/event_loop.h"
#include "view/lomo_cells.h"
#include "view/page_part.h"

namespace kiv {

class TXPage;
struct TLomoSetup;

class TLomoPart : public TPagePart {
 public:
  explicit TLomoPart(TXPage& page);
  TPartKind Kind() const override { return TPartKind::LomoBox; }

  // Fills every cell on the render target and (re)starts the refresh timer.
  void PaintBackground(TXPage& page, Bitmap& target) override;

  // Adds the pictures (page picture indices) and a zone; the cell size is computed again
  // over all pictures.
  void AddPictures(const std::vector<int>& pictures);
  void AddZone(const TLomoRect& zone);
  void SetInterval(int ms) { interval_ = ms; }

  const std::vector<TLomoRect>& Cells() const { return cells_; }
  TLomoSize CellSize() const { return cell_; }
  const Timer& RefreshTimer() const { return timer_; }
  // One random cell filled again, into the buffer, and shown.
  void Refresh();

 private:
  void FillCell(Bitmap& target, const TLomoRect& cell);

  TXPage& page_;
  std::vector<int> pictures_;
  std::vector<TLomoSize> sizes_;
  std::vector<TLomoRect> cells_;
  TLomoSize cell_{};
  int interval_ = kLomoDefaultInterval;
  std::mt19937 random_;
  Timer timer_;
};

// The setup of a BOX with LOMO at the box's rectangle: loads the pictures; a wall without
// any picture is not kept.
void SetUpLomoBox(TXPage& page, const TLomoRect& box, const TLomoSetup& setup);

}  // namespace kiv
