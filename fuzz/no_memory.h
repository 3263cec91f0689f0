// A learner's memory that was never opened: answers reported to it go nowhere.
#pragma once

#include "learn/learn_clock.h"
#include "learn/learner_session.h"

inline kiv::TAnswerRecorder& NoMemory() {
  static kiv::TSystemLearnClock clock;
  static kiv::TLearnerSession session(clock);
  return session;
}
