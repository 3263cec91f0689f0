/*
 * Keeps the memory of one learner place at a time and passes answers and picks on to it. Answer
 * and Choose first turn each item into a handle of the open memory; with no memory they do
 * nothing, so callers need not ask first.
 */
#include "learn/learner_session.h"

namespace kiv {

TLearnerSession::TLearnerSession(const TLearnClock& clock, TFsrsParameters parameters)
    : clock_(clock), parameters_(parameters) {}

TLearnerSession::~TLearnerSession() = default;

std::optional<TMemoryOpenResult> TLearnerSession::Open(const TLearnerPlace& place) {
  if (opened_ && place.folder == place_.folder && place.learner == place_.learner &&
      place.language == place_.language)
    return std::nullopt;
  // The old file is closed first: a learner switching back and forth never holds two.
  memory_.reset();
  // Set before the result is known: a failed opening is not tried again for the same place until
  // Close or a different place comes between.
  place_ = place;
  opened_ = true;
  TLearnerMemory::TOpening opening = TLearnerMemory::Open(place, clock_, parameters_);
  memory_ = std::move(opening.memory);
  badFile_ = opening.badFile;
  return opening.result;
}

void TLearnerSession::Close() {
  memory_.reset();
  opened_ = false;
  place_ = {};
  badFile_.clear();
}

void TLearnerSession::Answer(const TItemRef& item, TOutcome outcome) {
  if (!memory_ || item.id.empty()) return;
  memory_->Record(memory_->Item(item.kind, item.id, item.word, item.className), outcome);
}

std::optional<std::size_t> TLearnerSession::Choose(std::span<const TItemRef> candidates, std::mt19937& random) {
  if (!adaptive_ || !memory_ || candidates.empty()) return std::nullopt;
  // One handle per candidate, in the same order, so a position in handles_ is also one in
  // candidates.
  handles_.clear();
  for (const TItemRef& item : candidates) handles_.push_back(memory_->Item(item.kind, item.id, item.word, item.className));
  return memory_->Pick(handles_, random);
}

void TLearnerSession::SetRetention(double retention) {
  // Kept here too, so that the next Open starts with it.
  parameters_.retention = retention;
  if (memory_) memory_->SetRetention(retention);
}

}  // namespace kiv
