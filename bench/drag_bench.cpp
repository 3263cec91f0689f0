// One pointer move while a block is dragged over a page of 20 holes and 20 blocks, from the
// event to the presented frame: snap test, the image moved, the two rectangles shown.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/form.h"
#include "platform/keys.h"
#include "tasks/drag_tags.h"
#include "tasks/drag_tasks.h"
#include "view/xpage.h"

namespace {

void BM_PointerMoveDuringDrag(benchmark::State& state) {
  kiv::RegisterDragTags();
  kiv::Form form(800, 600, true);
  kiv::TXPage page(&form);
  page.SetBounds(0, 0, 800, 600);
  std::string markup;
  for (int i = 0; i < 20; ++i) markup += "<A DRAG>w" + std::to_string(i) + "</A> ";
  markup += "<KLOTZ NR=5 Y=250>";
  page.ShowPageStream(markup);
  page.RenderPage();
  form.Repaint();
  kiv::tDragAufgabenListe* list = kiv::FindPart<kiv::tDragAufgabenListe>(page);
  if (list == nullptr || list->BlockCount() != 20) {
    state.SkipWithError("the page has not got 20 blocks");
    return;
  }
  const kiv::Rect home = list->Block(0).home;
  form.InjectMouseDown(kiv::MouseButton::Left, home.left + 5, home.top + 5);
  const int presentsBefore = form.PresentCount();
  bool flip = false;
  for (auto _ : state) {
    // Between the grid and the text, away from every hole: no snap, a plain move.
    form.InjectMouseMove(flip ? 300 : 340, flip ? 180 : 200, kiv::ssLeft);
    // The invalidated rectangles reach the screen.
    form.Repaint();
    flip = !flip;
  }
  if (form.PresentCount() == presentsBefore) state.SkipWithError("no frame was presented");
  form.InjectMouseUp(kiv::MouseButton::Left, 300, 180);
}
BENCHMARK(BM_PointerMoveDuringDrag)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
