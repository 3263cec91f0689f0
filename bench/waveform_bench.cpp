// Drawing the model sound and a 3-second take one above the other into a 600 x 200 region
// of a page-sized bitmap (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "sound/waveform.h"

namespace {

std::vector<std::int16_t> Voice(double seconds, double pitch, std::size_t silence) {
  std::vector<std::int16_t> samples(silence, 0);
  std::size_t count = static_cast<std::size_t>(seconds * 44100);
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / 44100.0;
    double envelope = std::sin(3.14159265358979 * t / seconds);
    samples.push_back(static_cast<std::int16_t>(
        20000 * envelope * std::sin(2 * 3.14159265358979 * pitch * t)));
  }
  return samples;
}

void BM_DrawWaveforms3s(benchmark::State& state) {
  kiv::Bitmap page(800, 600);
  std::vector<std::int16_t> model = Voice(2.5, 220, 8000);
  std::vector<std::int16_t> own = Voice(3.0, 180, 20000);
  for (auto _ : state) {
    kiv::DrawWaveforms(page, kiv::Rect{100, 300, 700, 500}, model, own);
    benchmark::DoNotOptimize(page.Data());
  }
}
BENCHMARK(BM_DrawWaveforms3s)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
