// The photo wall's arithmetic: the cell size from its pictures, the cells of a zone, and how
// a cell is filled from pictures of differing widths.
#pragma once

#include <optional>
#include <random>
#include <span>
#include <vector>

namespace kiv {

struct TLomoRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const TLomoRect&) const = default;
};

struct TLomoSize {
  int width = 0;
  int height = 0;
  bool operator==(const TLomoSize&) const = default;
};

inline constexpr int kLomoMinCellWidth = 50;
inline constexpr int kLomoDefaultInterval = 500;
inline constexpr int kLomoMaxInterval = 60000;
inline constexpr int kLomoMaxCells = 10000;

// Width: the widest picture, at least 50. Height: the tallest picture or previousHeight,
// snapped to 2/3 of the width (rounded up) when within 3 pixels of it.
TLomoSize LomoCellSize(std::span<const TLomoSize> pictures, int previousHeight = 0);

// The cells of a zone: none unless its width is a multiple of the cell width; columns of
// whole cells, or halved again and again when one more cell would make 2, 4, 8 or 16.
// None for more than kLomoMaxCells cells.
std::vector<TLomoRect> LomoZoneCells(const TLomoRect& zone, const TLomoSize& cell);

// One picture drawn into part of a cell: its top-left area copied, or, when scaled, the
// whole picture stretched into the part.
struct TLomoPlacement {
  int picture = 0;  // index into the pictures
  TLomoRect target;
  bool scaled = false;
  bool operator==(const TLomoPlacement&) const = default;
};

// How one cell is filled: a random picture as wide as the cell, else four quarters filled
// the same way; a part narrower than every picture gets the narrowest one scaled into it.
// Empty without pictures (the caller fills a random colour).
std::vector<TLomoPlacement> PlanLomoCell(const TLomoRect& cell,
                                         std::span<const TLomoSize> pictures,
                                         std::mt19937& random);

// The refresh interval from SPEED: 0..60000 ms, 500 when missing; 0 never refreshes.
int LomoRefreshInterval(std::optional<int> speed);

}  // namespace kiv
