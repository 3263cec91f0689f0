// Presenting the 800 x 600 page on other screens: the area-averaged scaling of a whole frame
// and of the small rectangles a hover or a caret change, per screen size.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/viewport.h"

namespace {

kiv::Bitmap Page() {
  kiv::Bitmap page(800, 600);
  std::mt19937 rng(5);
  for (int y = 0; y < 600; ++y)
    for (int i = 0; i < page.Stride(); ++i) page.Row(y)[i] = static_cast<std::uint8_t>(rng());
  return page;
}

void WholeFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const kiv::Bitmap page = Page();
  const kiv::Viewport view(800, 600, w, h);
  kiv::Bitmap frame(w, h);
  for (auto _ : state) {
    kiv::PresentScaled(view, page, frame, frame.Bounds(), kiv::kBlack);
    benchmark::DoNotOptimize(frame.Data());
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(WholeFrame)->Args({1920, 1080})->Args({1366, 768})->Args({1280, 1024})->Args({2880, 1800})
    ->Unit(benchmark::kMillisecond);

void HoverRect(benchmark::State& state) {
  const kiv::Bitmap page = Page();
  const kiv::Viewport view(800, 600, 1920, 1080);
  kiv::Bitmap frame(1920, 1080);
  const kiv::Rect dirty = view.ClientRectToWindow(kiv::MakeRect(100, 200, 160, 24));
  for (auto _ : state) {
    kiv::PresentScaled(view, page, frame, dirty, kiv::kBlack);
    benchmark::DoNotOptimize(frame.Data());
  }
}
BENCHMARK(HoverRect)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
