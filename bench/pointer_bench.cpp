// A pointer move over a page of 200 lit links that changes the lit group: hit test,
// cursor, anchor change and the repaint of the two groups; in an 800 x 600 window and on a
// 1280 x 1024 screen, where the page is shown scaled.
#include <benchmark/benchmark.h>

#include <string>

#include "page/named_rects.h"
#include "view/xpage.h"
#include "platform/form.h"

namespace {

kiv::Point Centre(const kiv::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void BM_PointerMoveChangesLitLink(benchmark::State& state) {
  kiv::Form form(800, 600, true);
  form.WindowResized(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  kiv::TXPage page(&form);
  page.SetBounds(0, 0, 800, 600);
  std::string markup;
  for (int i = 0; i < 200; ++i)
    markup += "<A HREF=\"ziel" + std::to_string(i) + ".htx\" FLASH=#FF0000>Wort" + std::to_string(i) + "</A> ";
  page.ShowPageStream(markup);
  page.RenderPage();
  form.Repaint();
  const kiv::tNamed_rectangle_list& rects = *page.linkRects;
  // The first and the last link: the hit test walks the whole list for the second.
  const kiv::Point a = Centre(rects[0].rect);
  const kiv::Point b = Centre(rects[rects.Count() - 1].rect);
  bool flip = false;
  for (auto _ : state) {
    const kiv::Point p = flip ? a : b;
    form.InjectMouseMove(p.x, p.y);
    flip = !flip;
  }
  if (page.linkRects->LitFirst() < 0) state.SkipWithError("no link is lit");
  state.counters["links"] = static_cast<double>(rects.NameCount());
}
BENCHMARK(BM_PointerMoveChangesLitLink)->Args({800, 600})->Args({1280, 1024})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
