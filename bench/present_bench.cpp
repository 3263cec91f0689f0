// Presenting the 800 x 600 page on other screens: the client area is painted at the screen's
// scale, so presenting places its pixels into the window with bars around them, a whole
// frame per screen size and the small rectangle a hover changes. Logical bitmaps (games,
// pictures) are stretched with filtering: a whole page of them per screen size.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <random>
#include <vector>

#include "platform/stretch.h"
#include "platform/viewport.h"
#include "platform/window_pixels.h"

namespace {

kiv::Bitmap Page(int w = 800, int h = 600) {
  kiv::Bitmap page(w, h);
  std::mt19937 rng(5);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < page.Stride(); ++i) page.Row(y)[i] = static_cast<std::uint8_t>(rng());
  return page;
}

void WholeFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const kiv::Viewport view(800, 600, w, h);
  const kiv::Bitmap device = Page(view.Dest().Width(), view.Dest().Height());
  kiv::Bitmap frame(w, h);
  for (auto _ : state) {
    kiv::PresentFrame(view, device, frame, frame.Bounds(), kiv::kBlack);
    benchmark::DoNotOptimize(frame.Data());
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(WholeFrame)->Args({1920, 1080})->Args({1366, 768})->Args({1280, 1024})->Args({2880, 1800})
    ->Unit(benchmark::kMillisecond);

void StretchedPage(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const kiv::Bitmap page = Page();
  const kiv::Viewport view(800, 600, w, h);
  kiv::Bitmap device(view.Dest().Width(), view.Dest().Height());
  for (auto _ : state) {
    kiv::StretchFiltered(page, page.Bounds(), device, device.Bounds(), device.Bounds());
    benchmark::DoNotOptimize(device.Data());
  }
}
BENCHMARK(StretchedPage)->Args({1920, 1080})->Args({1366, 768})->Args({1280, 1024})
    ->Unit(benchmark::kMillisecond);

void HoverRect(benchmark::State& state) {
  const kiv::Viewport view(800, 600, 1920, 1080);
  const kiv::Bitmap device = Page(view.Dest().Width(), view.Dest().Height());
  kiv::Bitmap frame(1920, 1080);
  const kiv::Rect dirty = view.ClientRectToWindow(kiv::MakeRect(100, 200, 160, 24));
  for (auto _ : state) {
    kiv::PresentFrame(view, device, frame, dirty, kiv::kBlack);
    benchmark::DoNotOptimize(frame.Data());
  }
}
BENCHMARK(HoverRect)->Unit(benchmark::kMicrosecond);

// The page's pixels into a window surface of four bytes a pixel (X11's usual XRGB8888):
// ours, and SDL's conversion as the yardstick.
void WindowPixels(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const kiv::Bitmap page = Page(w, h);
  std::vector<std::uint8_t> window(static_cast<std::size_t>(w) * h * 4);
  for (auto _ : state) {
    kiv::CopyToFourBytePixels(page.Data(), page.Stride(), window.data(), w * 4, w, h, kiv::FourBytePixel{});
    benchmark::DoNotOptimize(window.data());
  }
}
BENCHMARK(WindowPixels)->Args({800, 600})->Args({1280, 960})->Unit(benchmark::kMicrosecond);

void WindowPixelsSdl(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const kiv::Bitmap page = Page(w, h);
  std::vector<std::uint8_t> window(static_cast<std::size_t>(w) * h * 4);
  for (auto _ : state) {
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_BGR24, page.Data(), page.Stride(), SDL_PIXELFORMAT_XRGB8888,
                      window.data(), w * 4);
    benchmark::DoNotOptimize(window.data());
  }
}
BENCHMARK(WindowPixelsSdl)->Args({800, 600})->Args({1280, 960})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
