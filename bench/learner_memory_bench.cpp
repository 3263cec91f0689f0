// The learner's memory: choosing the next item among 10,000, committing one answer, opening a
// learner with 100,000 answers in the log, and the memory that 10,000 items take.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "learn/learner_memory.h"

namespace {

using namespace kiv;

// Each benchmark opens a memory in its own temporary folder under a hand-driven clock, registers
// the same 10,000 items and then times one operation. The folder is declared first and the memory
// after the clock, so on leaving, the memory goes first and its files are deleted last.
constexpr int kItems = 10000;
constexpr std::int64_t kStart = 1767268800;

// The process id keeps two runs at the same time apart. Benchmarks of one run share the path, but
// the destructor empties it between them.
struct BenchFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("kiv626-bench-" + std::to_string(getpid()));
  BenchFolder() { std::filesystem::create_directories(path); }
  ~BenchFolder() { std::filesystem::remove_all(path); }
  TLearnerPlace Place() const { return {path.string() + "/learners/", "Anna", "Englisch"}; }
};

// 10,000 words of ten classes; every other one answered on some day of the last 90.
std::vector<TLearnerMemory::THandle> Fill(TLearnerMemory& m, TManualLearnClock& clock, int answered) {
  std::vector<TLearnerMemory::THandle> items;
  m.Reserve(kItems);
  for (int i = 0; i < kItems; ++i)
    items.push_back(m.Item(TItemKind::Word, "obj" + std::to_string(i), "word" + std::to_string(i),
                           "class" + std::to_string(i % 10)));
  // Steps through the even items: 5,000 answers reach each of them once, while 10,000 wrap round
  // and reach each twice, leaving the odd ones unanswered. Every fourth answer is wrong.
  for (int i = 0; i < answered; ++i) m.Record(items[(i * 2) % kItems], i % 4 ? TOutcome::ReviewTypedRight : TOutcome::ReviewTypedWrong);
  return items;
}

void BM_NextReviewAmong10000(benchmark::State& state) {
  BenchFolder folder;
  TManualLearnClock clock(kStart);
  auto m = TLearnerMemory::Open(folder.Place(), clock).memory;
  Fill(*m, clock, kItems / 2);
  clock.AdvanceDays(5);
  for (auto _ : state) benchmark::DoNotOptimize(m->NextReview(10));
}
BENCHMARK(BM_NextReviewAmong10000)->Unit(benchmark::kMicrosecond);

void BM_PickAmong10000(benchmark::State& state) {
  BenchFolder folder;
  TManualLearnClock clock(kStart);
  auto m = TLearnerMemory::Open(folder.Place(), clock).memory;
  auto items = Fill(*m, clock, kItems / 2);
  clock.AdvanceDays(5);
  // A fixed seed repeats the same random sequence in each run.
  std::mt19937 random(626);
  for (auto _ : state) benchmark::DoNotOptimize(m->Pick(items, random));
}
BENCHMARK(BM_PickAmong10000)->Unit(benchmark::kMicrosecond);

// One answer, one committed transaction in WAL mode.
void BM_RecordOneAnswer(benchmark::State& state) {
  BenchFolder folder;
  TManualLearnClock clock(kStart);
  auto m = TLearnerMemory::Open(folder.Place(), clock).memory;
  auto items = Fill(*m, clock, 0);
  int i = 0;
  for (auto _ : state) m->Record(items[i++ % kItems], TOutcome::ReviewTypedRight);
}
BENCHMARK(BM_RecordOneAnswer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenWith100000Answers(benchmark::State& state) {
  BenchFolder folder;
  TManualLearnClock clock(kStart);
  {
    auto m = TLearnerMemory::Open(folder.Place(), clock).memory;
    auto items = Fill(*m, clock, 0);
    for (int i = 0; i < 100000; ++i) {
      // 100,000 answers spread over 100 days, 1,000 a day.
      if (i % 1000 == 0) clock.AdvanceDays(1);
      // 7 and 10,000 share no factor, so each 10,000 answers visit every item once, ten visits in
      // all. Items whose index divides by 5 get only wrong answers, the others only right ones.
      m->Record(items[(i * 7) % kItems], i % 5 ? TOutcome::GapDropRight : TOutcome::GapDropWrong);
    }
  }
  // The block above has closed its memory by now. The opened one is a temporary, so its closing is
  // timed too.
  for (auto _ : state) benchmark::DoNotOptimize(TLearnerMemory::Open(folder.Place(), clock).memory);
}
BENCHMARK(BM_OpenWith100000Answers)->Unit(benchmark::kMillisecond)->Iterations(20);

// The heap that the memory of 10,000 items holds, file connection included.
void BM_MemoryFor10000Items(benchmark::State& state) {
  BenchFolder folder;
  TManualLearnClock clock(kStart);
  for (auto _ : state) {
    std::size_t before = mallinfo2().uordblks;
    auto m = TLearnerMemory::Open(folder.Place(), clock).memory;
    Fill(*m, clock, kItems);
    // Read while the memory is still alive; the handles returned by Fill are already freed and
    // don't count.
    state.counters["bytes"] = static_cast<double>(mallinfo2().uordblks - before);
  }
}
BENCHMARK(BM_MemoryFor10000Items)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
