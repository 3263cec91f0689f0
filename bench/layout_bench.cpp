// Layout time of realistic pages of growing size: a scanned page of mixed markup (fonts,
// bold, X positions, centred and justified paragraphs) laid out with the real fonts, and
// with fixed metrics to show the line breaking alone. Time per KB stays flat: linear.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "page/layout.h"
#include "page/named_rects.h"
#include "view/xpage.h"

namespace {

constexpr const char* kWords[] = {
    "der",     "Apfel",    "liegt",  "auf",        "dem",      "Tisch",    "neben",
    "einer",   "Tasse",    "Kaffee", "und",        "Kinder",   "spielen",  "im",
    "Garten",  "hinter",   "Haus",   "Strassenbahn", "Fahrrad", "K\xFC" "che",   "Wohnzimmer",
    "schnell", "langsam",  "gr\xFC" "n",   "rot",        "Schreibtisch", "\xDC" "bung", "W\xF6" "rter",
    "lernen",  "sprechen", "h\xF6" "ren",  "sehen",      "gro\xDF",     "klein",    "Fenster"};

// About `kb` kilobytes of page markup (Windows-1252, like the page files).
std::string MakePage(int kb) {
  std::mt19937 rng(static_cast<unsigned>(kb));
  std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(kWords)) - 1);
  std::uniform_int_distribution<int> pick(0, 99);
  std::string page = "<TITLE>Benchmark</TITLE>";
  const std::size_t target = static_cast<std::size_t>(kb) * 1024;
  int sentence = 0;
  while (page.size() < target) {
    const int kind = pick(rng);
    if (kind < 10) page += "<P><CENTER>";
    else if (kind < 20) page += "<P><BLOCK>";
    else if (kind < 25) page += "<BR><X3>";
    else if (kind < 30) page += "<FONT SIZE=4>";
    for (int n = 0; n < 12; ++n) {
      const int p = pick(rng);
      if (p < 8) page += "<B>";
      page += kWords[word(rng)];
      if (p < 8) page += "</B>";
      if (p >= 95) page += "<I>s</I>";  // a word written in two runs
      page += ' ';
    }
    page += ".";
    if (kind >= 25 && kind < 30) page += "</FONT>";
    if (kind < 10) page += "</CENTER>";
    if (++sentence % 7 == 0) page += "<P>";
    page += '\n';
  }
  return page;
}

class FixedMeasurer : public kiv::TextMeasurer {
 public:
  kiv::FontMetrics Metrics(const kiv::tHTML_format&) override { return {15, 5, 0, 20}; }
  kiv::TextSize Extent(const kiv::tHTML_format& f, std::string_view text) override {
    return {static_cast<int>(text.size()) * (8 + f.tracking), 20};
  }
};

void LayoutBench(benchmark::State& state, bool realFonts) {
  const int kb = static_cast<int>(state.range(0));
  kiv::TXPage page;
  page.SetBounds(0, 0, 800, 600);
  page.Buffer().SetSize(800, 600);
  if (!realFonts) page.measurer = std::make_unique<FixedMeasurer>();
  std::string text = MakePage(kb);
  kiv::TXPage::EnsurePageEnding(text);
  page.ClearPage();
  page.ScanText(text, true);
  // The layout takes the scanned runs: every round lays out a copy made outside the timing.
  const kiv::tFormatted_text_list scanned = page.runs;
  for (auto _ : state) {
    state.PauseTiming();
    page.runs = scanned;
    page.layoutRuns.reset();
    page.layoutTop = 16;
    kiv::LinkRectsOf(page).ClearRects(true);
    state.ResumeTiming();
    page.LayoutPage();
    benchmark::DoNotOptimize(page.docHeight);
  }
  state.counters["runs"] = scanned.Count();
  state.counters["lines"] = static_cast<double>(page.lines.size());
  state.counters["per_KB"] = benchmark::Counter(
      static_cast<double>(kb) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(kb);
}

void BM_LayoutRealFonts(benchmark::State& state) { LayoutBench(state, true); }
void BM_LayoutFixedMetrics(benchmark::State& state) { LayoutBench(state, false); }

// 50 KB to 4 MB: the fit says whether the work grows linearly.
BENCHMARK(BM_LayoutRealFonts)
    ->Arg(50)->Arg(200)->Arg(1024)->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LayoutFixedMetrics)
    ->Arg(50)->Arg(200)->Arg(1024)->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
