// Where the games, series and lab report what an answer tells about a word or a sentence.
// They name the item as they know it; what is kept, and where, is the recorder's business.
#pragma once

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
};

}  // namespace kiv
