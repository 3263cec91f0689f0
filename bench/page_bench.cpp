// Scanning realistic page texts of growing size; the work must grow linearly.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

#include "everyday_page.h"
#include "view/xpage.h"

namespace {

// A learning page: title, definitions, conditions, formatted paragraphs, entities,
// variable insertions and maps, repeated to the wanted size.
std::string MakePage(std::size_t bytes) {
  std::string head =
      "<HTML><TITLE>Im Haus</TITLE><COLORS hell=#F0F0E0 dunkel=#203040>"
      "<DEFINE $gruss=\"{B}Hallo{/B}\" $ort=\"K&uuml;che\">"
      "<FONT SIZE=6 COLOR=dunkel ID=HEAD><FONT FACE=\"Arial\" SIZE=3 ID=BODY>\r\n";
  std::string block =
      "<+HEAD>Die $[ort] <+BODY><P>\r\n"
      "In der <B>K&uuml;che</B> stehen ein Tisch, vier St&uuml;hle und ein gro&szlig;er "
      "<I>Schrank</I>. <FONT COLOR=#FF0000>Rot</FONT> ist der <U>Topf</U> auf dem Herd.<BR>\r\n"
      "<IF $user>$[gruss], $[user]!<ELSE>Willkommen!</IF> <X5>Seite <X!50>zwei<BR>\r\n"
      "<CENTER><H2>&Uuml;bung</H2></CENTER><TT>code</TT> <EM>wichtig</EM> &lt;&gt; AT&amp;T\r\n"
      "<MAP NAME=\"k\"><AREA SHAPE=rect COORDS=\"0,0,50,50\" HREF=\"tisch.htx\"></MAP>\r\n"
      "<!-- ein Kommentar --> <W>ein ganzer Satz</W> <+BODY>Ende des Absatzes.<P>\r\n";
  std::string page = head;
  while (page.size() < bytes) page += block;
  page += "</HTML>";
  kiv::TXPage::EnsurePageEnding(page);
  return page;
}

// Bytes per second, time per KB, and the size for the complexity fit.
void SetPerKB(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes));
  state.counters["per_KB"] = benchmark::Counter(
      static_cast<double>(bytes) / 1024.0 * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(static_cast<std::int64_t>(bytes));
}

void BM_ScanPage(benchmark::State& state) {
  std::string text = MakePage(static_cast<std::size_t>(state.range(0)));
  kiv::TXPage page;
  page.SetBounds(0, 0, 800, 600);
  page.SetVariable("user", "Anna");
  for (auto _ : state) {
    page.ClearPage();
    page.ScanText(text, true);
    benchmark::DoNotOptimize(page.runs.Count());
  }
  SetPerKB(state, text.size());
  state.counters["runs"] = page.runs.Count();
}
// 50 KB to 4 MB: the fit says whether the work grows linearly.
BENCHMARK(BM_ScanPage)
    ->Arg(50 << 10)->Arg(200 << 10)->Arg(1 << 20)->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Shows `text` as a new page in every iteration; with `render` it is painted too.
void ShowEveryIteration(benchmark::State& state, const std::string& text, bool render) {
  kiv::TXPage page;
  page.SetBounds(0, 0, 800, 600);
  for (auto _ : state) {
    std::string copy = text;
    page.ClearPage();
    page.ShowPageText(copy);
    if (render) page.RenderPage();
    benchmark::DoNotOptimize(page.docHeight);
  }
  SetPerKB(state, text.size());
}

void BM_ShowPageText(benchmark::State& state) {
  ShowEveryIteration(state, MakePage(static_cast<std::size_t>(state.range(0))), false);
}
BENCHMARK(BM_ShowPageText)
    ->Arg(50 << 10)->Arg(200 << 10)->Arg(1 << 20)->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Everyday markup scanned, laid out and painted, as a page file is shown.
void BM_ShowAndRender(benchmark::State& state) {
  std::string text = benchpage::EverydayPage(static_cast<std::size_t>(state.range(0)));
  kiv::TXPage::EnsurePageEnding(text);
  ShowEveryIteration(state, text, true);
}
BENCHMARK(BM_ShowAndRender)
    ->Arg(50 << 10)->Arg(200 << 10)->Arg(1 << 20)->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Heap bytes in use, the mapped blocks of large allocations included.
double HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// What a shown page keeps on the heap: the heap with the page shown minus with a tiny
// page shown, per byte of page text. A fresh page control each time: lists that keep
// their room after a page was cleared would hide in the tiny page's figure.
void BM_ShownPageMemory(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  double grown = 0;
  for (auto _ : state) {
    kiv::TXPage page;
    page.SetBounds(0, 0, 800, 600);
    auto show = [&](std::string text) {
      kiv::TXPage::EnsurePageEnding(text);
      page.ClearPage();
      page.ShowPageText(text);
      page.RenderPage();
    };
    show("<P>Kurz.");
    const double tiny = HeapInUse();
    show(benchpage::EverydayPage(bytes));
    grown = HeapInUse() - tiny;
  }
  state.counters["heap_MB"] = grown / (1 << 20);
  state.counters["heap_per_byte"] = grown / static_cast<double>(bytes);
}
BENCHMARK(BM_ShownPageMemory)->Arg(200 << 10)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
