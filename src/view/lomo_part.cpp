/*
 * Keeps a page's photo wall: SetUpLomoBox loads the listed pictures and adds them and the box's
 * zones to the page's single wall part. PaintBackground then fills every cell and starts the
 * timer, whose ticks refill one random cell through the same FillCell. Pictures have to be added
 * before a zone, since the zone is cut with the cell size of that moment.
 */
#include "view/lomo_part.h"

#include <algorithm>

#include "platform/canvas.h"
#include "view/body_tags.h"
#include "view/xpage.h"

namespace kiv {

TLomoPart::TLomoPart(TXPage& page) : page_(page), random_(std::random_device{}()) {
  timer_.SetEnabled(false);
  timer_.OnTimer = [this] { Refresh(); };
}

// pictures_ and sizes_ grow together, so a placement's index into the sizes also finds the page
// picture. Cells cut earlier keep their size.
void TLomoPart::AddPictures(const std::vector<int>& pictures) {
  for (int index : pictures) {
    const Bitmap* bmp = page_.PictureOf(index);
    if (!bmp || bmp->Empty()) continue;
    pictures_.push_back(index);
    sizes_.push_back({bmp->Width(), bmp->Height()});
  }
  cell_ = LomoCellSize(sizes_, cell_.height);
}

void TLomoPart::AddZone(const TLomoRect& zone) {
  std::vector<TLomoRect> cells = LomoZoneCells(zone, cell_);
  cells_.insert(cells_.end(), cells.begin(), cells.end());
}

void TLomoPart::FillCell(Bitmap& target, const TLomoRect& cell) {
  std::vector<TLomoPlacement> plan = PlanLomoCell(cell, sizes_, random_);
  if (plan.empty()) {
    // The upper bound leaves out 0xFFFFFF.
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFE);
    target.FillRect(MakeRect(cell.x, cell.y, cell.width, cell.height), colour(random_));
    return;
  }
  Canvas canvas(target);
  for (const TLomoPlacement& p : plan) {
    const Bitmap* picture = page_.PictureOf(pictures_[static_cast<std::size_t>(p.picture)]);
    if (!picture) continue;
    const Rect dst = MakeRect(p.target.x, p.target.y, p.target.width, p.target.height);
    const Rect src = p.scaled ? MakeRect(0, 0, picture->Width(), picture->Height())
                              : MakeRect(0, 0, p.target.width, p.target.height);
    canvas.CopyRect(dst, *picture, src);
  }
}

void TLomoPart::PaintBackground(TXPage&, Bitmap& target) {
  for (const TLomoRect& cell : cells_) FillCell(target, cell);
  // The timer stays off when the interval is 0 or no zone gave cells.
  timer_.SetEnabled(false);
  if (interval_ > 0 && !cells_.empty()) {
    timer_.SetInterval(interval_);
    timer_.SetEnabled(true);
  }
}

void TLomoPart::Refresh() {
  // Without this check, size() - 1 would wrap around for an empty list.
  if (cells_.empty()) {
    timer_.SetEnabled(false);
    return;
  }
  std::uniform_int_distribution<std::size_t> pick(0, cells_.size() - 1);
  const TLomoRect& cell = cells_[pick(random_)];
  FillCell(page_.Buffer(), cell);
  // Cells are in document coordinates, which fit the buffer directly because a page with parts is
  // held whole from row 0; the shown area has to be shifted by the scroll offset.
  page_.Invalidate(MakeRect(cell.x, cell.y - page_.scrollOffset, cell.width, cell.height));
}

void SetUpLomoBox(TXPage& page, const TLomoRect& box, const TLomoSetup& setup) {
  std::vector<int> loaded;
  std::size_t start = 0;
  const std::string& list = setup.list;
  // With "a||b" the empty name is skipped, and the last name ends at the list's end.
  while (start <= list.size()) {
    std::size_t bar = list.find('|', start);
    if (bar == std::string::npos) bar = list.size();
    const std::string name = list.substr(start, bar - start);
    if (!name.empty()) {
      const int index = page.FindOrAddPicture(page.ResolvePath(setup.dir + name));
      if (index >= 0) loaded.push_back(index);
    }
    start = bar + 1;
  }
  // Looked up first because PartOf would make the part even when nothing was loaded.
  TLomoPart* wall = FindPart<TLomoPart>(page);
  if (loaded.empty() && !wall) return;  // a wall without pictures is not kept
  TLomoPart& part = wall ? *wall : PartOf<TLomoPart>(page);
  part.AddPictures(loaded);
  part.AddZone(box);
  if (setup.hasZone2)
    part.AddZone({setup.zone2.left, setup.zone2.top, setup.zone2.right, setup.zone2.bottom});
  // The interval belongs to the whole wall, so the last box set up decides it.
  part.SetInterval(LomoRefreshInterval(setup.speed));
}

}  // namespace kiv
