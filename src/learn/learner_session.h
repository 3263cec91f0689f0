// The memory of the learner working now: opened for a learner and learning language, opened
// again when either changes, and the recorder every activity reports to. Without a memory
// (none opened yet, locked by another copy, no room for a file) answers are let go: the
// program works the same, it only does not remember.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "learn/answer_recorder.h"
#include "learn/learner_memory.h"

namespace kiv {

class TLearnerSession : public TAnswerRecorder {
 public:
  TLearnerSession(const TLearnClock& clock, TFsrsParameters parameters = {});
  ~TLearnerSession() override;

  // Opens the place's memory unless it is the one open already; nothing when it is (the
  // result is then nullopt, so that a result is told once).
  std::optional<TMemoryOpenResult> Open(const TLearnerPlace& place);
  void Close();

  void Answer(const TItemRef& item, TOutcome outcome) override;
  std::optional<std::size_t> Choose(std::span<const TItemRef> candidates, std::mt19937& random) override;
  // Off until the program turns it on from its settings.
  void SetAdaptive(bool on) { adaptive_ = on; }
  bool Adaptive() const { return adaptive_; }

  TLearnerMemory* Memory() const { return memory_.get(); }
  const TLearnerPlace& Place() const { return place_; }
  // Where the last opening put a bad file aside; empty when it found none.
  const std::string& BadFile() const { return badFile_; }
  const TLearnClock& Clock() const { return clock_; }
  const TFsrsParameters& Parameters() const { return parameters_; }
  void SetRetention(double retention);

 private:
  const TLearnClock& clock_;
  TFsrsParameters parameters_;
  TLearnerPlace place_;
  std::string badFile_;
  bool opened_ = false;
  bool adaptive_ = false;
  std::vector<TLearnerMemory::THandle> handles_;  // kept between picks: no allocation each time
  std::unique_ptr<TLearnerMemory> memory_;
};

}  // namespace kiv
