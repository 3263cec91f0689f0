#include "learn/grade_table.h"

#include <array>

namespace kiv {

namespace {

using enum TOutcome;
using enum TTally;
constexpr auto kNone = std::optional<TGrade>{};

// A grade only where the answer shows the learner recalled or failed to recall the word.
// Recalling it unaided (typed, dictated, guessed letter by letter) is Good; recalling it
// with slips is Hard; not recalling it is Again, so that it comes back soon. Picking a word
// among a few shown ones is Good too, but judging a pair right or wrong (one chance in two)
// and finding memory pairs by place prove little, and hearing a word proves nothing: they
// are counted without touching the schedule. No answer is Easy: a right answer cannot tell
// "easy" from "known", and Easy would send a word away for weeks at once.
constexpr std::array<TEvidence, 23> kTable{{
    {HangmanSolvedNoMiss, TActivity::Hangman, TGrade::Good, Right},
    {HangmanSolvedFewMisses, TActivity::Hangman, TGrade::Hard, Right},
    {HangmanSolvedManyMisses, TActivity::Hangman, TGrade::Again, Almost},
    {HangmanLost, TActivity::Hangman, TGrade::Again, Wrong},
    {VegasJudgedRight, TActivity::Vegas, kNone, Right},
    {VegasJudgedWrong, TActivity::Vegas, TGrade::Again, Wrong},
    {GapDropRight, TActivity::Gaps, TGrade::Good, Right},
    {GapDropWrong, TActivity::Gaps, TGrade::Again, Wrong},
    {MemoryPairFound, TActivity::Memory, kNone, Seen},
    {TripWordHeard, TActivity::Trip, kNone, Heard},
    {DictationRight, TActivity::Dictation, TGrade::Good, Right},
    {DictationAlmost, TActivity::Dictation, TGrade::Hard, Almost},
    {DictationWrong, TActivity::Dictation, TGrade::Again, Wrong},
    {SeriesRightFirstTry, TActivity::Series, TGrade::Good, Right},
    {SeriesAlmost, TActivity::Series, TGrade::Hard, Almost},
    {SeriesWrong, TActivity::Series, TGrade::Again, Wrong},
    {SeriesGivenUp, TActivity::Series, TGrade::Again, Wrong},
    {ReviewTypedRight, TActivity::Review, TGrade::Good, Right},
    {ReviewTypedAlmost, TActivity::Review, TGrade::Hard, Almost},
    {ReviewTypedWrong, TActivity::Review, TGrade::Again, Wrong},
    {ReviewAccentForgiven, TActivity::Review, TGrade::Hard, Right},
    {ReviewPickedRight, TActivity::Review, TGrade::Good, Right},
    {ReviewPickedWrong, TActivity::Review, TGrade::Again, Wrong},
}};

}  // namespace

std::span<const TEvidence> GradeTable() { return kTable; }

const TEvidence& EvidenceOf(TOutcome outcome) { return kTable[static_cast<int>(outcome) - 1]; }

TOutcome HangmanOutcome(bool solved, int misses) {
  if (!solved) return HangmanLost;
  if (misses <= 0) return HangmanSolvedNoMiss;
  return misses <= kFewHangmanMisses ? HangmanSolvedFewMisses : HangmanSolvedManyMisses;
}

}  // namespace kiv
