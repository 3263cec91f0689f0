/*
 * Works out a photo wall in numbers: a common cell size from the picture sizes, the cells of a
 * zone, and the pictures that fill one cell. The result of LomoCellSize goes into LomoZoneCells,
 * and a cell from there into PlanLomoCell. Between calls only the caller's random generator
 * changes, so a plan differs from one call to the next.
 */
#include "view/lomo_cells.h"

#include <algorithm>

namespace kiv {

namespace {

bool IsHalvingCount(int n) { return n == 2 || n == 4 || n == 8 || n == 16; }

// The lower half takes the odd pixel, so the pieces cover the height without a gap: 250 with a
// cell height of 67 gives 62, 63, 62, 63.
void HalveColumn(int x, int y, int height, const TLomoSize& cell, std::vector<TLomoRect>& out) {
  if (height <= cell.height) {
    out.push_back(TLomoRect{x, y, cell.width, height});
    return;
  }
  int upper = height / 2;
  HalveColumn(x, y, upper, cell, out);
  HalveColumn(x, y + upper, height - upper, cell, out);
}

// Needs at least one picture. Each level halves the part until a drawn width matches exactly or no
// picture fits: with widths 100 and 40, a part 100 wide that draws the 40 goes to 50, then 25,
// where the 40 is scaled.
void Plan(const TLomoRect& part, std::span<const TLomoSize> pictures, std::mt19937& random,
          std::vector<TLomoPlacement>& out) {
  if (part.width <= 0 || part.height <= 0) return;
  std::vector<int> fitting;
  for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
    if (pictures[i].width <= part.width) fitting.push_back(i);
  }
  if (fitting.empty()) {
    // Halving never reaches the width of any picture: the narrowest one is shrunk to fit.
    auto narrowest = std::min_element(pictures.begin(), pictures.end(),
                                      [](const TLomoSize& a, const TLomoSize& b) {
                                        return a.width < b.width;
                                      });
    out.push_back(TLomoPlacement{static_cast<int>(narrowest - pictures.begin()), part, true});
    return;
  }
  // Drawing among the fitting pictures equals drawing from all until one fits.
  std::uniform_int_distribution<std::size_t> draw(0, fitting.size() - 1);
  int picture = fitting[draw(random)];
  // Only widths are compared; a picture's height plays no role in the choice.
  if (pictures[picture].width == part.width) {
    out.push_back(TLomoPlacement{picture, part, false});
    return;
  }
  int halfW = part.width / 2;
  int halfH = part.height / 2;
  Plan({part.x, part.y, halfW, halfH}, pictures, random, out);
  Plan({part.x + halfW, part.y, part.width - halfW, halfH}, pictures, random, out);
  Plan({part.x, part.y + halfH, halfW, part.height - halfH}, pictures, random, out);
  Plan({part.x + halfW, part.y + halfH, part.width - halfW, part.height - halfH}, pictures,
       random, out);
}

}  // namespace

TLomoSize LomoCellSize(std::span<const TLomoSize> pictures, int previousHeight) {
  TLomoSize cell{kLomoMinCellWidth, previousHeight};
  for (const TLomoSize& picture : pictures) {
    cell.width = std::max(cell.width, picture.width);
    cell.height = std::max(cell.height, picture.height);
  }
  int r = 2 * cell.width / 3;
  // Width 100 gives r = 66 with a remainder, so heights 63 to 69 all become 67.
  if (cell.height >= r - 3 && cell.height <= r + 3) cell.height = r + (2 * cell.width % 3 > 0);
  return cell;
}

std::vector<TLomoRect> LomoZoneCells(const TLomoRect& zone, const TLomoSize& cell) {
  std::vector<TLomoRect> cells;
  if (cell.width <= 0 || cell.height <= 0 || zone.width <= 0 || zone.height <= 0) return cells;
  if (zone.width % cell.width != 0) return cells;
  int rows = zone.height / cell.height;
  bool whole = zone.height % cell.height == 0;
  // Height 250 with cells of 67 has 3 whole rows and a rest; 3 + 1 = 4 can be reached by halving.
  // A zone lower than one cell gives 0 + 1 and gets none.
  if (!whole && !IsHalvingCount(rows + 1)) return cells;
  // Coordinates come from page markup; a wall larger than any screen gets no cells at all.
  long long total = static_cast<long long>(zone.width / cell.width) * (whole ? rows : 16);
  // A halved column is counted as 16 cells, the most it can yield.
  if (total > kLomoMaxCells) return cells;
  for (int column = 0; column < zone.width / cell.width; ++column) {
    int x = zone.x + column * cell.width;
    if (whole) {
      for (int row = 0; row < rows; ++row)
        cells.push_back(TLomoRect{x, zone.y + row * cell.height, cell.width, cell.height});
    } else {
      HalveColumn(x, zone.y, zone.height, cell, cells);
    }
  }
  return cells;
}

std::vector<TLomoPlacement> PlanLomoCell(const TLomoRect& cell,
                                         std::span<const TLomoSize> pictures,
                                         std::mt19937& random) {
  std::vector<TLomoPlacement> placements;
  if (!pictures.empty()) Plan(cell, pictures, random, placements);
  return placements;
}

int LomoRefreshInterval(std::optional<int> speed) {
  if (!speed) return kLomoDefaultInterval;
  // A negative speed becomes 0, not the default.
  return std::clamp(*speed, 0, kLomoMaxInterval);
}

}  // namespace kiv
