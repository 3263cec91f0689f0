// What each answer in the program tells about a word: an FSRS grade, or only that the word
// was seen or heard. The one table the games, series, lab and review report through.
#pragma once

#include <optional>
#include <span>

#include "learn/fsrs.h"

namespace kiv {

enum class TActivity { Hangman = 1, Vegas, Gaps, Memory, Trip, Dictation, Series, Review };

enum class TOutcome {
  HangmanSolvedNoMiss = 1,
  HangmanSolvedFewMisses,
  HangmanSolvedManyMisses,
  HangmanLost,
  VegasJudgedRight,
  VegasJudgedWrong,
  GapDropRight,
  GapDropWrong,
  MemoryPairFound,
  TripWordHeard,
  DictationRight,
  DictationAlmost,
  DictationWrong,
  SeriesRightFirstTry,
  SeriesAlmost,
  SeriesWrong,
  SeriesGivenUp,
  ReviewTypedRight,
  ReviewTypedAlmost,
  ReviewTypedWrong,
  ReviewAccentForgiven,
  ReviewPickedRight,
  ReviewPickedWrong,
};

// The counter of the item an outcome adds one to. Every outcome but Heard also counts as seen.
enum class TTally { Seen, Heard, Right, Almost, Wrong };

struct TEvidence {
  TOutcome outcome;
  TActivity activity;
  std::optional<TGrade> grade;  // none: the word was only met, its schedule stays
  TTally tally;
};

std::span<const TEvidence> GradeTable();
const TEvidence& EvidenceOf(TOutcome outcome);

// Hangman's outcome from the game's end: up to kFewHangmanMisses wrong letters are "few".
inline constexpr int kFewHangmanMisses = 2;
TOutcome HangmanOutcome(bool solved, int misses);

}  // namespace kiv
