#include "tasks/check_boxes.h"

#include <algorithm>

#include "page/layout.h"
#include "page/named_rects.h"
#include "tasks/tag_attributes.h"

namespace kiv {

int TCheckBoxList::Add(const std::string& name, int size, bool checked) {
  const int s = std::clamp(size, 0, kMaxSize);
  boxes_.push_back({0, 0, s, s, checked, name});
  return Count() - 1;
}

int TCheckBoxList::Find(const std::string& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Box(i).name == name) return i;
  return -1;
}

void TCheckBoxList::Draw(Bitmap& target, const TCheckBox& box) {
  const Rect outer = MakeRect(box.x, box.y, box.width, box.height);
  const Rect inner{outer.left + 2, outer.top + 2, outer.right - 2, outer.bottom - 2};
  target.FillRect(outer, kBlack);
  target.FillRect(inner, box.checked ? kBlack : kWhite);
}

bool TCheckBoxList::PaintRun(TXPage& page, Canvas& buffer, int runIndex, const TXText& run) {
  if (run.kind != rkCheckBox) return false;
  const int index = run.format.checkBoxIndex;
  if (index < 0 || index >= Count()) return true;
  TCheckBox& box = boxes_[static_cast<std::size_t>(index)];
  box.x = run.x;
  box.y = run.baseline - run.ascent;
  Draw(page.Buffer(), box);
  return true;
}

bool TCheckBoxList::Link(TXPage& page, const std::string& link) {
  // "+" alone is the continue link of an exercise series.
  if (link.size() < 2 || link.front() != '+') return false;
  const std::string name = link.substr(1);
  bool on = false;
  if (const int i = Find(name); i >= 0) {
    TCheckBox& box = boxes_[static_cast<std::size_t>(i)];
    box.checked = !box.checked;
    on = box.checked;
    // Drawn into the buffer too, so that scrolling does not bring the old state back.
    Draw(page.Buffer(), box);
    page.Invalidate(MakeRect(box.x, box.y - page.scrollOffset, box.width, box.height));
  }
  page.SetCondition(name, on);
  // Last: the command may show another page, which ends this list.
  if (page.OnCommand) page.OnCommand((on ? "+" : "-") + name);
  return true;
}

void ReadCheckBoxTag(TTagContext& ctx, TCheckBoxList& list) {
  TXPage& page = ctx.page;
  TParser& p = ctx.parser;
  int size = 0;
  int space = 0;
  std::string name;
  bool checked = false;
  bool checkedGiven = false;
  const std::vector<TAttributeRow> rows = {
      {"COORDS", [&] {
         const TXPage::Coords c = page.CoordinateList(ReadValueOf(p));
         size = c.x == kNotGiven ? 0 : std::clamp(c.x, 0, TCheckBoxList::kMaxSize);
         space = c.y == kNotGiven ? 0 : std::clamp(c.y, 0, TCheckBoxList::kMaxSize);
       }},
      {"FLASH", [&] { ctx.format.hoverColor = page.ColorValue(ReadValueOf(p)); }},
      {"NAME", [&] { name = ReadQuotedOf(p); }},
      {"CHECKED", [&] { checked = checkedGiven = true; }},
  };
  ReadAttributes(p, rows);
  if (!checkedGiven) checked = page.HasCondition(name);
  tHTML_format f = ctx.format;
  f.checkBoxIndex = list.Add(name, size, checked);
  f.elementSize = size;
  f.elementExtra = space;
  f.linkIndex = LinkRectsOf(page).AddName("+" + name);
  page.runs.AddEmpty(rkCheckBox, f);
}

}  // namespace kiv
