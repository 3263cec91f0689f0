// Blending speed over a full 800 x 600 page, beside pixman doing the same 24-bit work:
// OVER with a constant alpha onto r8g8b8. Prints the speed ratios after the table.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "view/xbitmap.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// 800 * 600 / 1e6 = 0.48 million pixels for each full-page pass.
constexpr double kMegapixels = kWidth * kHeight / 1e6;

// Noise that depends only on the seed, so two benchmarks given the same seed start from equal
// pixels. The low byte of each random number is kept.
kiv::Bitmap RandomBitmap(unsigned seed) {
  kiv::Bitmap bmp(kWidth, kHeight);
  std::mt19937 rng(seed);
  for (int y = 0; y < kHeight; ++y) {
    for (int i = 0; i < bmp.Stride(); ++i) bmp.Row(y)[i] = static_cast<std::uint8_t>(rng());
  }
  return bmp;
}

// To be called after the timed loop, when the pass count is final: 1000 passes in 0.5 s give 480 /
// 0.5 = 960. RateReporter looks the counter up by this name, so both must change together.
void SetRate(benchmark::State& state) {
  state.counters["Mpx/s"] = benchmark::Counter(
      kMegapixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The image only borrows the bitmap's pixels, so the bitmap has to outlive it. pixman takes the
// stride in bytes and needs a multiple of four.
pixman_image_t* Wrap(kiv::Bitmap& bmp) {
  // Our rows are blue, green, red bytes: pixman's r8g8b8 on a little-endian machine.
  return pixman_image_create_bits(PIXMAN_r8g8b8, bmp.Width(), bmp.Height(),
                                  reinterpret_cast<std::uint32_t*>(bmp.Data()), bmp.Stride());
}

void BM_BlendBitmap_Alpha128(benchmark::State& state) {
  const kiv::Bitmap src = RandomBitmap(1);
  kiv::TXBitmap dst(kWidth, kHeight);
  // RandomBitmap returns a plain Bitmap, so the assignment goes to the base part of dst.
  static_cast<kiv::Bitmap&>(dst) = RandomBitmap(2);
  dst.SetXAlpha(128);
  for (auto _ : state) {
    dst.BlendBitmap(0, 0, kiv::tmNormal, src);
    benchmark::DoNotOptimize(dst.Data());
  }
  SetRate(state);
}

// The counterpart of BM_BlendBitmap_Alpha128, with the same seeds for source and target. The
// target is not restored between passes, so it moves towards the source while the number of pixels
// handled stays the same.
void BM_Pixman_OverConstMask(benchmark::State& state) {
  kiv::Bitmap src = RandomBitmap(1);
  kiv::Bitmap dst = RandomBitmap(2);
  pixman_image_t* s = Wrap(src);
  pixman_image_t* d = Wrap(dst);
  const pixman_color_t maskColor{0, 0, 0, 128 * 257};
  // pixman colours have 16 bits a channel. 128 * 257 = 32896 is 8-bit 128 widened exactly, as 255
  // * 257 = 65535. Only the alpha of this mask matters here.
  pixman_image_t* m = pixman_image_create_solid_fill(&maskColor);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(dst.Data());
  }
  // Releases the wrappers; the pixels still belong to the two bitmaps.
  pixman_image_unref(m);
  pixman_image_unref(d);
  pixman_image_unref(s);
  SetRate(state);
}

void BM_BlendRect_Alpha128(benchmark::State& state) {
  kiv::TXBitmap dst(kWidth, kHeight);
  static_cast<kiv::Bitmap&>(dst) = RandomBitmap(3);
  dst.Canvas().brush = {false, kiv::RGBColor(40, 160, 220)};
  dst.SetXAlpha(128);
  for (auto _ : state) {
    dst.BlendRect(0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(dst.Data());
  }
  SetRate(state);
}

void BM_Pixman_OverSolid(benchmark::State& state) {
  kiv::Bitmap dst = RandomBitmap(3);
  pixman_image_t* d = Wrap(dst);
  // Premultiplied colour at alpha 128, the same work as a translucent box.
  const pixman_color_t color{40 * 128, 160 * 128, 220 * 128, 128 * 257};
  pixman_image_t* s = pixman_image_create_solid_fill(&color);
  for (auto _ : state) {
    // No mask is needed, as the alpha is already in the solid colour. Its red, 40 * 128 = 5120 of
    // 65535, is about 20 of 255, half of 40.
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(dst.Data());
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  SetRate(state);
}

// Has no pixman partner in main, so its rate appears only in the table.
void BM_BlendBitmap_ColorMode(benchmark::State& state) {
  const kiv::Bitmap src = RandomBitmap(1);
  kiv::TXBitmap dst(kWidth, kHeight);
  static_cast<kiv::Bitmap&>(dst) = RandomBitmap(2);
  dst.SetXAlpha(200);
  dst.SetXColor(kiv::RGBColor(0, 0, 255));
  for (auto _ : state) {
    dst.BlendBitmap(0, 0, kiv::tmColor, src);
    benchmark::DoNotOptimize(dst.Data());
  }
  SetRate(state);
}

void BM_BlendRoundRect(benchmark::State& state) {
  kiv::TXBitmap dst(kWidth, kHeight);
  static_cast<kiv::Bitmap&>(dst) = RandomBitmap(4);
  dst.Canvas().brush = {false, kiv::RGBColor(40, 160, 220)};
  dst.SetXAlpha(128);
  for (auto _ : state) {
    dst.BlendRoundRect(0, 0, kWidth, kHeight, kiv::tmNormal, 40, 40);
    benchmark::DoNotOptimize(dst.Data());
  }
  SetRate(state);
}

BENCHMARK(BM_BlendBitmap_Alpha128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_OverConstMask)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendRect_Alpha128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman_OverSolid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendBitmap_ColorMode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendRoundRect)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's rate so the ratios can be printed after the run.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  // Calls the base class first so that the usual table is still printed, then picks out the rates.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find("Mpx/s");
      // Runs without the counter, such as one that stopped with an error, are passed over.
      if (it == run.counters.end()) continue;
      // With repetitions the median stands for the benchmark.
      if (run.run_type == Run::RT_Iteration) {
        // emplace leaves an existing entry alone while the assignment for the median replaces it,
        // so the median wins whichever comes first.
        rates.emplace(run.run_name.function_name, it->second.value);
      } else if (run.aggregate_name == "median") {
        rates[run.run_name.function_name] = it->second.value;
      }
    }
  }
  // Rate in Mpx/s under the bare function name, the form in which main asks for it.
  std::map<std::string, double> rates;
};

void PrintRatio(const RateReporter& r, const char* ours, const char* theirs) {
  auto a = r.rates.find(ours);
  auto b = r.rates.find(theirs);
  // Prints nothing if either rate is absent, for example when a filter left that benchmark out,
  // and avoids dividing by zero.
  if (a == r.rates.end() || b == r.rates.end() || b->second <= 0) return;
  // Above 1 the first one is faster: 960 against 640 prints 1.50x.
  std::printf("%-26s %8.1f Mpx/s  vs %-26s %8.1f Mpx/s  ratio %.2fx\n", ours, a->second,
              theirs, b->second, a->second / b->second);
}

}  // namespace

// Written out in place of BENCHMARK_MAIN so that the run can use RateReporter and the ratios can
// follow once its map is filled.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  PrintRatio(reporter, "BM_BlendBitmap_Alpha128", "BM_Pixman_OverConstMask");
  PrintRatio(reporter, "BM_BlendRect_Alpha128", "BM_Pixman_OverSolid");
  benchmark::Shutdown();
  return 0;
}
