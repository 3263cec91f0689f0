// One frame of the window loop (pending messages, the recorder's poll, the page painted into
// the window) on the recorder page, with SDL capturing on its audio thread and without.
// Recording must not make a frame noticeably longer: the capture work is not on this thread.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/event_loop.h"
#include "platform/form.h"
#include "view/recorder_part.h"
#include "view/xpage.h"

namespace {

struct RecorderWindow {
  kiv::Form form{800, 600, true};
  kiv::TXPage page{&form};
  kiv::TRecorderPart* part = nullptr;

  RecorderWindow() {
    page.SetBounds(0, 0, 800, 600);
    std::string text =
        "<body bgcolor=#eaf1f8><box coords=100,96,600,448 color=#ffffff radius=24>"
        "<recorder c-rec=150,196,56,56 c-play=150,300,56,56 color=#ffffff max=19 "
        "wave=236,184,432,200>Press the red button and say a word.";
    kiv::TXPage::EnsurePageEnding(text);
    page.ShowPageText(text);
    form.Repaint();
    part = kiv::FindPart<kiv::TRecorderPart>(page);
  }

  void Frame() {
    part->Tick();
    page.Invalidate();
    kiv::EventLoop::Instance().ProcessMessages();
  }
};

void BM_WindowFrame(benchmark::State& state) {
  const bool recording = state.range(0) != 0;
  RecorderWindow window;
  if (!window.part) {
    state.SkipWithError("no recorder on the page");
    return;
  }
  kiv::TXRecorder& recorder = window.part->Recorder();
  auto startTake = [&] {
    if (recording && recorder.State() != kiv::TRecorderState::Recording)
      window.part->Link(window.page, "rec");
  };
  startTake();
  if (recording && recorder.State() != kiv::TRecorderState::Recording) {
    state.SkipWithError("no capture device");
    return;
  }
  for (auto _ : state) {
    window.Frame();
    // A take ends at its maximum; the next one starts at once, as a learner would.
    state.PauseTiming();
    startTake();
    state.ResumeTiming();
  }
  state.counters["samples"] = static_cast<double>(recorder.Samples().size());
  if (recorder.State() == kiv::TRecorderState::Recording) window.part->Link(window.page, "rec");
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->ArgName("recording")->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // No display and no sound card needed: SDL's offscreen video and dummy audio (whose
  // capture device delivers silence in real time on SDL's audio thread).
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
