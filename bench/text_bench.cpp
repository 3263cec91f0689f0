// Text measuring and drawing as page layout and rendering use them: many short words.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace {

const std::vector<std::string> kWords = {
    "Hamburgefonstiv", "der", "Apfel", "\xE4\x62\x65rall", "Stra\xDF\x65", "und", "Fr\xFChst\xFC\x63k",
    "la", "maison", "\xE9t\xE9", "vocabulary", "picture", "sound", "word", "the", "a"};

void BM_TextWidth(benchmark::State& state) {
  kiv::Bitmap bmp(10, 10);
  kiv::Canvas canvas(bmp);
  canvas.font.name = "Arial";
  canvas.font.height = -13;
  canvas.charExtra = 1;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvas.TextWidth(kWords[i++ % kWords.size()]));
  }
}
BENCHMARK(BM_TextWidth);

// Two fonts alternating, as runs of bold and plain text do.
void BM_TextWidthAlternatingFonts(benchmark::State& state) {
  kiv::Bitmap bmp(10, 10);
  kiv::Canvas canvas(bmp);
  std::size_t i = 0;
  for (auto _ : state) {
    canvas.font.style = (i & 1) ? kiv::fsBold : 0;
    benchmark::DoNotOptimize(canvas.TextWidth(kWords[i++ % kWords.size()]));
  }
}
BENCHMARK(BM_TextWidthAlternatingFonts);

void BM_TextOut(benchmark::State& state) {
  kiv::Bitmap bmp(800, 600);
  kiv::Canvas canvas(bmp);
  canvas.font.height = -static_cast<int>(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    canvas.TextOut(static_cast<int>(i * 37 % 700), static_cast<int>(i * 23 % 560), kWords[i % kWords.size()]);
    ++i;
  }
}
BENCHMARK(BM_TextOut)->Arg(13)->Arg(32);

// A new size: fontconfig is not asked again, but the face gets a new size and metrics.
void BM_NewFontSize(benchmark::State& state) {
  kiv::Bitmap bmp(10, 10);
  kiv::Canvas canvas(bmp);
  int height = 8;
  for (auto _ : state) {
    canvas.font.height = height;
    height = height >= 120 ? 8 : height + 1;
    benchmark::DoNotOptimize(canvas.Metrics());
  }
}
BENCHMARK(BM_NewFontSize);

void BM_Ellipse(benchmark::State& state) {
  kiv::Bitmap bmp(800, 600);
  kiv::Canvas canvas(bmp);
  canvas.pen.width = 2;
  for (auto _ : state) canvas.Ellipse({100, 100, 300, 250});
}
BENCHMARK(BM_Ellipse);

}  // namespace

BENCHMARK_MAIN();
