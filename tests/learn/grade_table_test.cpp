/*
 * Pins down what each learning outcome means: the grade that goes to the scheduler, if there is
 * one, and the tally it is counted under. The expected rows are written out again here, so a
 * change to the real table has to be made in both places.
 */
#include <gtest/gtest.h>

#include <optional>

#include "learn/grade_table.h"

namespace kiv {
namespace {

// An empty grade: the outcome is counted but does not move the schedule.
constexpr auto kSeenOnly = std::optional<TGrade>{};

// Grade and tally are separate facts. ReviewAccentForgiven counts as Right but is graded Hard, and
// VegasJudgedRight counts as Right without a grade.
struct GradeCase {
  TOutcome outcome;
  std::optional<TGrade> grade;
  TTally tally;
};

// What each outcome tells, as the README's table for learners says it.
TEST(GradeTableTest, GradesEachOutcomeAsTheLearnersTableSays) {
  const GradeCase cases[] = {
      {TOutcome::HangmanSolvedNoMiss, TGrade::Good, TTally::Right},
      {TOutcome::HangmanSolvedFewMisses, TGrade::Hard, TTally::Right},
      {TOutcome::HangmanSolvedManyMisses, TGrade::Again, TTally::Almost},
      {TOutcome::HangmanLost, TGrade::Again, TTally::Wrong},
      {TOutcome::VegasJudgedRight, kSeenOnly, TTally::Right},
      {TOutcome::VegasJudgedWrong, TGrade::Again, TTally::Wrong},
      {TOutcome::GapDropRight, TGrade::Good, TTally::Right},
      {TOutcome::GapDropWrong, TGrade::Again, TTally::Wrong},
      {TOutcome::MemoryPairFound, kSeenOnly, TTally::Seen},
      {TOutcome::TripWordHeard, kSeenOnly, TTally::Heard},
      {TOutcome::DictationRight, TGrade::Good, TTally::Right},
      {TOutcome::DictationAlmost, TGrade::Hard, TTally::Almost},
      {TOutcome::DictationWrong, TGrade::Again, TTally::Wrong},
      {TOutcome::SeriesRightFirstTry, TGrade::Good, TTally::Right},
      {TOutcome::SeriesAlmost, TGrade::Hard, TTally::Almost},
      {TOutcome::SeriesWrong, TGrade::Again, TTally::Wrong},
      {TOutcome::SeriesGivenUp, TGrade::Again, TTally::Wrong},
      {TOutcome::ReviewTypedRight, TGrade::Good, TTally::Right},
      {TOutcome::ReviewTypedAlmost, TGrade::Hard, TTally::Almost},
      {TOutcome::ReviewTypedWrong, TGrade::Again, TTally::Wrong},
      {TOutcome::ReviewAccentForgiven, TGrade::Hard, TTally::Right},
      {TOutcome::ReviewPickedRight, TGrade::Good, TTally::Right},
      {TOutcome::ReviewPickedWrong, TGrade::Again, TTally::Wrong},
  };
  // Equal sizes make a new outcome fail here until it gets a row above.
  ASSERT_EQ(std::size(cases), GradeTable().size());
  for (const GradeCase& c : cases) {
    const TEvidence& e = EvidenceOf(c.outcome);
    // Names the outcome by its number in a failure message.
    SCOPED_TRACE(static_cast<int>(c.outcome));
    EXPECT_EQ(e.outcome, c.outcome);  // the table's rows stay in the order of the outcomes
    EXPECT_EQ(e.grade, c.grade);
    EXPECT_EQ(e.tally, c.tally);
  }
}

// Solved with 0 misses is none, 1 or 2 is few, 3 or more is many. An unsolved word is lost
// whatever the count, even with 0 misses.
TEST(GradeTableTest, CountsHangmanMissesAsNoneFewOrMany) {
  struct {
    bool solved;
    int misses;
    TOutcome outcome;
  } const cases[] = {
      {true, 0, TOutcome::HangmanSolvedNoMiss},     {true, 1, TOutcome::HangmanSolvedFewMisses},
      {true, 2, TOutcome::HangmanSolvedFewMisses},  {true, 3, TOutcome::HangmanSolvedManyMisses},
      {true, 9, TOutcome::HangmanSolvedManyMisses}, {false, 0, TOutcome::HangmanLost},
      {false, 9, TOutcome::HangmanLost},
  };
  for (const auto& c : cases) EXPECT_EQ(HangmanOutcome(c.solved, c.misses), c.outcome) << c.solved << c.misses;
}

}  // namespace
}  // namespace kiv
