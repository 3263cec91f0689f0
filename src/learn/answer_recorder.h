// Where the games, series and lab report what an answer tells about a word or a sentence,
// and may let the learner's memory choose what comes next. They name the items as they know
// them; what is kept, and where, is the recorder's business.
#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <span>
#include <string_view>

#include "learn/grade_table.h"
#include "learn/learner_memory.h"

namespace kiv {

struct TItemRef {
  TItemKind kind = TItemKind::Word;
  std::string_view id;         // the object's ID or the sentence's key
  std::string_view word;       // what the export shows
  std::string_view className;  // the object's first class; empty for sentences
};

class TAnswerRecorder {
 public:
  virtual ~TAnswerRecorder() = default;
  virtual void Answer(const TItemRef& item, TOutcome outcome) = 0;
  // With adaptive picks on and a memory to ask: the index of the candidate to practise next,
  // due and weak words first and new ones at a steady rate. Otherwise nothing, and without
  // drawing from random: the caller then draws as it always has.
  virtual std::optional<std::size_t> Choose(std::span<const TItemRef> candidates, std::mt19937& random) = 0;
};

}  // namespace kiv
