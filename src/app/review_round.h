// A review round: the words due today, then new ones up to the day's limit, one at a time;
// each answer is graded into the learner's memory and counted for the summary.
#pragma once

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "learn/learner_memory.h"

namespace kiv {

class TXObjectbase;

inline constexpr int kReviewNewPerDay = 10;
// A round ends after this many answers even when more words are due: a break helps.
inline constexpr int kReviewRoundLength = 20;

// The summary page of a round that found nothing to ask.
std::string NothingToReviewMarkup();

// How a word is asked: its picture and the word typed, its sound and its picture picked
// among four, its picture and the word picked among four.
enum class TReviewMode { Type, HearPickPicture, SeePickWord };

class TReviewRound {
 public:
  // Makes every object with a picture and a word known to the memory.
  TReviewRound(TLearnerMemory& memory, TXObjectbase& base, std::mt19937& random,
               int newPerDay = kReviewNewPerDay);

  // The object to ask next; -1 when the round is over.
  int Next();
  int Current() const { return current_; }
  TReviewMode Mode() const { return mode_; }
  // The objects offered in a choice mode, the current one among them.
  const std::vector<int>& Choices() const { return choices_; }
  // Grades the current word; the round moves on with Next.
  void Answer(TOutcome outcome);

  int Asked() const { return right_ + almost_ + wrong_; }
  int Right() const { return right_; }
  int Almost() const { return almost_; }
  int Wrong() const { return wrong_; }
  // The earliest day one of the round's words is due again; -1 before any answer.
  int NextDue() const { return nextDue_; }

  // The markup of the page asking for the current word, and of the summary.
  std::string QuestionMarkup() const;
  std::string SummaryMarkup() const;

 private:
  TLearnerMemory& memory_;
  TXObjectbase& base_;
  std::mt19937& random_;
  int newPerDay_;
  TReviewMode mode_ = TReviewMode::Type;
  std::vector<int> choices_;
  std::unordered_map<TLearnerMemory::THandle, int> objectOf_;
  TLearnerMemory::THandle handle_ = -1;
  int current_ = -1;
  int right_ = 0, almost_ = 0, wrong_ = 0;
  int nextDue_ = -1;
};

}  // namespace kiv
