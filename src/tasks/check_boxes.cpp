/*
 * Places check boxes as runs in the page's text and keeps their state in step with named page
 * conditions. The tag reader adds a box to the list and a run that carries its index and a "+name"
 * link. Painting the run fixes the box's position, and following the link toggles the box, redraws
 * it at that position and updates the condition.
 */
#include "tasks/check_boxes.h"

#include <algorithm>

#include "page/layout.h"
#include "page/named_rects.h"
#include "page/parser.h"

namespace kiv {

int TCheckBoxList::Add(const std::string& name, int size, bool checked) {
  const int s = std::clamp(size, 0, kMaxSize);
  boxes_.push_back({0, 0, s, s, checked, name});
  return Count() - 1;
}

int TCheckBoxList::Find(const std::string& name) const {
  // The first match wins, so of several boxes with one name Link toggles the one added first.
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
  const int index = run.format->checkBoxIndex;
  // A run with an unusable index still counts as handled; nothing is drawn for it.
  if (index < 0 || index >= Count()) return true;
  TCheckBox& box = boxes_[static_cast<std::size_t>(index)];
  // The position is stored because Link later redraws the box without a run at hand. It is in
  // buffer coordinates, with the top edge one ascent above the baseline.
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
    // The buffer holds the page unscrolled, the window does not: a box at y 700 with scroll offset
    // 500 is invalidated at y 200.
    page.Invalidate(MakeRect(box.x, box.y - page.scrollOffset, box.width, box.height));
  }
  // The page's link handling raises "+name" or "-name" from the condition set here.
  page.SetCondition(name, on);
  return true;
}

namespace {

struct TCheckBoxReading {
  TCheckBoxReading(TXPage& p, tHTML_format& f) : page(p), format(f) {}
  TXPage& page;
  tHTML_format& format;
  int size = 0;
  int space = 0;
  std::string name;
  bool checked = false;
  bool checkedGiven = false;
};

constexpr TAttribute<TCheckBoxReading> kCheckBoxAttributes[] = {
    {"COORDS",
     [](TParser& p, TCheckBoxReading& r) {
       // The first two coordinates are used as the side of the square and the extra space, not as
       // a position; either one left out gives 0.
       const TXPage::Coords c = r.page.CoordinateList(p.ReadValue());
       r.size = c.x == kNotGiven ? 0 : std::clamp(c.x, 0, TCheckBoxList::kMaxSize);
       r.space = c.y == kNotGiven ? 0 : std::clamp(c.y, 0, TCheckBoxList::kMaxSize);
     }},
    {"FLASH",
     [](TParser& p, TCheckBoxReading& r) { r.format.hoverColor = r.page.ColorValue(p.ReadValue()); }},
    {"NAME", [](TParser& p, TCheckBoxReading& r) { r.name = p.ReadQuoted(); }},
    {"CHECKED", [](TParser&, TCheckBoxReading& r) { r.checked = r.checkedGiven = true; }},
};

}  // namespace

void ReadCheckBoxTag(TTagContext& ctx, TCheckBoxList& list) {
  TXPage& page = PageOf(ctx);
  TCheckBoxReading r{page, ctx.format};
  ReadAttributes(ctx.parser, kCheckBoxAttributes, r);
  const std::string& name = r.name;
  const int size = r.size;
  const int space = r.space;
  bool checked = r.checked;
  const bool checkedGiven = r.checkedGiven;
  // Without CHECKED the box takes over the page's condition, so a choice made earlier shows again
  // when the tag is read anew.
  if (!checkedGiven) checked = page.HasCondition(name);
  // Copied only after the attributes are read, so that the hover colour FLASH wrote into
  // ctx.format is included. The box's index, sizes and link go into the copy alone and do not
  // spread to later text.
  tHTML_format f = ctx.format;
  f.checkBoxIndex = list.Add(name, size, checked);
  f.elementSize = size;
  f.elementExtra = space;
  f.linkIndex = LinkRectsOf(page).AddName("+" + name);
  page.runs.AddEmpty(rkCheckBox, f);
}

}  // namespace kiv
