// An answer field at work: one keystroke from the key to the repainted field, and the
// judging of a 40-character answer. Goal: under 200 microseconds each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/form.h"
#include "tasks/answer_rules.h"
#include "tasks/rich_edit.h"

namespace {

void BM_KeystrokeToRepaintedField(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  kiv::Form form(800, 600, true);
  kiv::TXRichEdit field(&form);
  field.SetBounds(100, 100, 300, 24);
  field.font.height = -16;
  field.SetCentered(true);
  field.SetFocus();
  field.SetText("Die Stra\xDF\x65nbahn f\xE4hrt um acht");
  form.Repaint();
  int i = 0;
  for (auto _ : state) {
    // Type and take back a letter, so the text stays the same length.
    if (i++ & 1) form.InjectKeyDown(kiv::VK_BACK);
    else form.InjectText("e");
    form.Repaint();
  }
}
BENCHMARK(BM_KeystrokeToRepaintedField)->Unit(benchmark::kMicrosecond);

void BM_JudgeFortyCharacterAnswer(benchmark::State& state) {
  const std::vector<std::string> solutions = {"Die Stra\xDF\x65nbahn f\xE4hrt heute um acht Uhr",
                                              "Die Tram f\xE4hrt heute um acht Uhr ab",
                                              "Um acht Uhr f\xE4hrt die Stra\xDF\x65nbahn ab"};
  const std::string answer = "Die Strassenbahn faehrt heute um acht Uh";  // 40 characters
  for (auto _ : state) {
    kiv::TVerdict v = kiv::JudgeAnswer(solutions, answer, 1);
    benchmark::DoNotOptimize(v);
    if (v.kind == kiv::TVerdictKind::AlmostRight)
      benchmark::DoNotOptimize(kiv::MarkAlmostRight(answer, solutions[static_cast<std::size_t>(v.solution)], v.common));
  }
}
BENCHMARK(BM_JudgeFortyCharacterAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
