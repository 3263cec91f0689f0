/*
 * Checks the review formulas in three ways: against a table of reference answers, by the order of
 * the first intervals, and at the bounds of retention and interval. The table test feeds each
 * review's state into the next, so an early deviation carries on through its case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "learn/fsrs.h"

namespace kiv {
namespace {

// One line of the table; the reading order below must match its columns.
struct FixtureRow {
  int testCase = 0, step = 0, rating = 0, elapsed = 0, interval = 0;
  double retention = 0, stability = 0, difficulty = 0;
};

// The reference scheduler's answers (tests/data/learn/make_fsrs_fixture.mjs made them):
// every review of every case, replayed through our own formulas.
TEST(FsrsTest, FollowsTheReferenceTableReviewByReview) {
  std::ifstream in(std::string(KIV_TEST_DATA) + "/learn/fsrs_reference.tsv");
  ASSERT_TRUE(in) << "fixture missing";
  std::string line;
  std::optional<TFsrsState> state;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream cells(line);
    FixtureRow r;
    cells >> r.testCase >> r.step >> r.retention >> r.rating >> r.elapsed >> r.stability >> r.difficulty >> r.interval;
    ASSERT_FALSE(cells.fail()) << line;
    // Step 0 starts a new case, and an empty state means a first review.
    if (r.step == 0) state.reset();
    TFsrsParameters p;
    p.retention = r.retention;
    TFsrsReview review = TFsrs(p).Review(state, r.elapsed, static_cast<TGrade>(r.rating));
    SCOPED_TRACE("case " + std::to_string(r.testCase) + " step " + std::to_string(r.step));
    EXPECT_NEAR(review.state.stability, r.stability, 1e-4);
    EXPECT_NEAR(review.state.difficulty, r.difficulty, 1e-4);
    EXPECT_EQ(review.intervalDays, r.interval);
    state = review.state;
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

TEST(FsrsTest, OrdersTheFirstIntervalsSoABetterGradeNeverWaitsLess) {
  TFsrs fsrs;
  int again = fsrs.Review(std::nullopt, 0, TGrade::Again).intervalDays;
  int hard = fsrs.Review(std::nullopt, 0, TGrade::Hard).intervalDays;
  int good = fsrs.Review(std::nullopt, 0, TGrade::Good).intervalDays;
  int easy = fsrs.Review(std::nullopt, 0, TGrade::Easy).intervalDays;
  // Unordered, Hard and Good would both round to their stabilities (1.29 and 2.31 days).
  EXPECT_EQ(again, 1);
  // 1.29 rounds to 1, the same as Again, so Hard moves up to 2. Good's 2.31 rounds to 2 and moves
  // up to 3 in turn.
  EXPECT_EQ(hard, 2);
  EXPECT_EQ(good, 3);
  EXPECT_EQ(easy, 8);
}

TEST(FsrsTest, KeepsRetentionAndIntervalsWithinTheirBounds) {
  TFsrsParameters p;
  p.retention = 0.5;
  EXPECT_DOUBLE_EQ(TFsrs(p).DesiredRetention(), kMinRetention);
  p.retention = 0.999;
  EXPECT_DOUBLE_EQ(TFsrs(p).DesiredRetention(), kMaxRetention);
  TFsrs fsrs;
  // However large or small the stability, the interval stays within 1 to 36500 days.
  EXPECT_EQ(fsrs.Interval(1e9), 36500);
  EXPECT_EQ(fsrs.Interval(0.01), 1);
  // A stability of S days means 90 % recall after S days.
  EXPECT_NEAR(fsrs.Retrievability(10, 10), 0.9, 1e-12);
}

}  // namespace
}  // namespace kiv
