/*
 * Exercises a learner's memory on a real file and a clock the test moves by whole days. Items are
 * created or found by kind and key, and answers are recorded under an outcome, which updates the
 * counts and, for graded outcomes, the schedule. The tests then read states, picks, reviews,
 * progress and the CSV export. Some look into the file over a second connection to see what was
 * really stored.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "learn/learner_memory.h"
#include "learn_test_support.h"

namespace kiv {
namespace {

using test::LearnFixture;
using test::QueryNumber;

TEST(LearnerMemoryTest, RemembersAnswersAcrossOpenings) {
  LearnFixture f;
  auto opening = f.Open();
  ASSERT_EQ(opening.result, TMemoryOpenResult::Created);
  {
    auto& m = *opening.memory;
    auto dog = m.Item(TItemKind::Word, "dog", "dog", "animals");
    EXPECT_TRUE(m.Record(dog, TOutcome::ReviewTypedRight));
    EXPECT_TRUE(m.Record(dog, TOutcome::TripWordHeard));
    auto s = m.State(dog);
    ASSERT_TRUE(s.fsrs);
    // The stability after a first Good, which gives an interval of 3 days. The heard word recorded
    // after it changed neither.
    EXPECT_NEAR(s.fsrs->stability, 2.3065, 1e-9);
    EXPECT_EQ(s.due, f.clock.Today() + 3);
    // Hearing a word raises heard but not seen.
    EXPECT_EQ(s.seen, 1);
    EXPECT_EQ(s.heard, 1);
    EXPECT_EQ(s.right, 1);
  }
  // Closes the memory, so the next opening has to get everything from the file.
  opening.memory.reset();
  auto again = f.Open();
  ASSERT_EQ(again.result, TMemoryOpenResult::Opened);
  auto dog = again.memory->Find(TItemKind::Word, "dog");
  ASSERT_TRUE(dog);
  EXPECT_EQ(again.memory->State(*dog).due, f.clock.Today() + 3);
  // Another learning language of the same learner is a memory of its own in the same file.
  f.place.language = "Spanisch";
  auto spanish = f.Open();
  EXPECT_EQ(spanish.file, again.file);
  EXPECT_FALSE(spanish.memory->Find(TItemKind::Word, "dog"));
}

TEST(LearnerMemoryTest, SchedulesByTheDaysThatPassed) {
  LearnFixture f;
  auto m = f.Memory();
  auto cat = m->Item(TItemKind::Word, "cat", "cat", "animals");
  m->Record(cat, TOutcome::SeriesRightFirstTry);  // Good: 3 days
  f.clock.AdvanceDays(3);
  m->Record(cat, TOutcome::SeriesRightFirstTry);
  TFsrs fsrs;
  // Next gives the state after the first Good; the review then applies a second Good 3 days later,
  // just as the two records did.
  auto expected = fsrs.Review(fsrs.Next(std::nullopt, 0, TGrade::Good), 3, TGrade::Good);
  EXPECT_NEAR(m->State(cat).fsrs->stability, expected.state.stability, 1e-9);
  EXPECT_EQ(m->State(cat).due, f.clock.Today() + expected.intervalDays);
  // Seen-only evidence leaves the schedule alone.
  m->Record(cat, TOutcome::MemoryPairFound);
  EXPECT_NEAR(m->State(cat).fsrs->stability, expected.state.stability, 1e-9);
  // The pair found is stored as a review row too, though it left the schedule alone: two answers
  // and one pair make 3.
  EXPECT_EQ(QueryNumber(f.File(), "SELECT count(*) FROM review"), 3);
}

TEST(LearnerMemoryTest, TwoOpenCopiesBuildOnEachOthersAnswers) {
  LearnFixture f;
  auto a = f.Memory();
  auto b = f.Memory();
  auto ha = a->Item(TItemKind::Word, "sun", "sun", "nature");
  // Both copies get their handles before any answer exists, so b has seen nothing of a's review
  // when it records its own.
  auto hb = b->Item(TItemKind::Word, "sun", "sun", "nature");
  ASSERT_TRUE(a->Record(ha, TOutcome::ReviewTypedRight));
  f.clock.AdvanceDays(3);
  ASSERT_TRUE(b->Record(hb, TOutcome::ReviewTypedRight));  // a second review, not a first
  TFsrs fsrs;
  auto expected = fsrs.Review(fsrs.Next(std::nullopt, 0, TGrade::Good), 3, TGrade::Good);
  // Had b worked from what it knew at opening, this would be the stability of a first review.
  EXPECT_NEAR(b->State(hb).fsrs->stability, expected.state.stability, 1e-9);
  EXPECT_EQ(b->State(hb).seen, 2);
  EXPECT_EQ(QueryNumber(f.File(), "SELECT count(*) FROM item"), 1);
}

// Over a seeded source, a due item comes up far more often than one just learned, and more
// often than a new one, while new ones still come in.
TEST(LearnerMemoryTest, PicksDueItemsMoreOftenThanFreshOnes) {
  LearnFixture f;
  auto m = f.Memory();
  auto due = m->Item(TItemKind::Word, "due", "due", "c");
  auto learned = m->Item(TItemKind::Word, "learned", "learned", "c");
  auto fresh = m->Item(TItemKind::Word, "fresh", "fresh", "c");
  m->Record(due, TOutcome::ReviewTypedRight);
  f.clock.AdvanceDays(3);  // due today
  // Answered today and due in 3 days, while the first item, answered 3 days ago, is due now.
  m->Record(learned, TOutcome::ReviewTypedRight);
  std::vector<TLearnerMemory::THandle> candidates{due, learned, fresh};
  std::mt19937 random(626);
  int counts[3] = {};
  for (int i = 0; i < 6000; ++i) ++counts[*m->Pick(candidates, random)];
  // The counts follow the candidates: 0 is due, 1 learned, 2 fresh.
  EXPECT_GE(counts[0], 3 * counts[1]);
  EXPECT_GE(counts[0], 3 * counts[2]);
  // New items must get at least half of a one-in-kNewEvery share of the picks.
  EXPECT_GT(counts[2], 6000 / TLearnerMemory::kNewEvery / 2);
  // The same seed gives the same picks.
  std::mt19937 r1(7), r2(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(m->Pick(candidates, r1), m->Pick(candidates, r2));
  // With no candidates there is nothing to pick, and the result is empty.
  EXPECT_FALSE(m->Pick({}, random));
}

TEST(LearnerMemoryTest, ReviewsDueItemsThenNewOnesUpToTheDailyLimit) {
  LearnFixture f;
  auto m = f.Memory();
  std::vector<TLearnerMemory::THandle> items;
  for (const char* w : {"a", "b", "c", "d"}) items.push_back(m->Item(TItemKind::Word, w, w, "c"));
  auto first = m->NextReview(2);
  ASSERT_TRUE(first);
  // New items come in the order they were created.
  EXPECT_EQ(*first, items[0]);
  m->Record(*first, TOutcome::ReviewTypedRight);
  m->Record(*m->NextReview(2), TOutcome::ReviewTypedWrong);
  EXPECT_FALSE(m->NextReview(2));  // two new ones today are enough
  f.clock.AdvanceDays(1);          // the wrong one is due again
  // The overdue item goes before the new ones "c" and "d", although a new day allows new items
  // again. The first item, answered right, is not due for 3 days.
  EXPECT_EQ(m->NextReview(2), items[1]);
}

TEST(LearnerMemoryTest, ShowsProgressOverDays) {
  LearnFixture f;
  auto m = f.Memory();
  auto a = m->Item(TItemKind::Word, "a", "a", "animals");
  auto b = m->Item(TItemKind::Word, "b", "b", "food");
  m->Record(a, TOutcome::ReviewTypedRight);
  m->Record(b, TOutcome::ReviewTypedWrong);
  m->Record(b, TOutcome::TripWordHeard);  // heard only: no answer
  EXPECT_EQ(m->Progress().answers30, 2);
  EXPECT_EQ(m->Progress().right30, 1);
  for (int i = 0; i < 3; ++i) {
    // Jumps to the day the item is due, so each right answer lengthens the next interval until the
    // stability reaches the known limit.
    f.clock.AdvanceDays(m->State(a).due - f.clock.Today());
    m->Record(a, TOutcome::ReviewTypedRight);
  }
  ASSERT_GE(m->State(a).fsrs->stability, kKnownStability);
  TProgress p = m->Progress();
  ASSERT_FALSE(p.knownOverTime.empty());
  // The curve starts at 0, since nothing was known at the first answers.
  EXPECT_EQ(p.knownOverTime.front().count, 0);
  EXPECT_EQ(p.knownOverTime.back().day, f.clock.Today());
  EXPECT_EQ(p.knownOverTime.back().count, 1);
  ASSERT_EQ(p.perClass.size(), 2u);
  EXPECT_EQ(p.perClass[0].className, "animals");
  EXPECT_EQ(p.perClass[0].known, 1);
  EXPECT_EQ(p.perClass[1].learning, 1);
  // Overdue items are counted under today.
  EXPECT_EQ(p.duePerDay[0], 1);  // b, overdue since long
  // 40 days later the last answer lies outside the 30-day window.
  f.clock.AdvanceDays(40);
  EXPECT_EQ(m->Progress().answers30, 0);
}

TEST(LearnerMemoryTest, ExportsCsvThatSpreadsheetsDoNotRun) {
  LearnFixture f;
  auto m = f.Memory();
  // Texts that begin with "=", "+", "-" or "@" get a leading apostrophe in the export, so a
  // spreadsheet takes them as text and not as a formula.
  m->Record(m->Item(TItemKind::Word, "1", "=cmd|' /C calc'!A0", "+x"), TOutcome::ReviewTypedRight);
  m->Record(m->Item(TItemKind::Word, "2", "-2, \"quoted\"", "@sum"), TOutcome::TripWordHeard);
  m->Record(m->Item(TItemKind::Word, "3", "caf\xE9", "food"), TOutcome::ReviewTypedWrong);
  std::string csv = m->ExportCsv();
  EXPECT_NE(csv.find("word,language,class,seen,right,wrong,stability,due\r\n"), std::string::npos);
  // Stability 2.3065 is written as 2.31, and 3 days after 2026-01-01 is 2026-01-04.
  EXPECT_NE(csv.find("'=cmd|' /C calc'!A0,Englisch,'+x,1,1,0,2.31,2026-01-04\r\n"), std::string::npos) << csv;
  // Commas and quotes put the field in quotes, with inner quotes doubled. A word only heard has no
  // schedule, so stability and due stay empty.
  EXPECT_NE(csv.find("\"'-2, \"\"quoted\"\"\",Englisch,'@sum,0,0,0,,\r\n"), std::string::npos) << csv;
  // The single byte E9 leaves as the two UTF-8 bytes C3 A9.
  EXPECT_NE(csv.find("caf\xC3\xA9,Englisch,food,1,0,1,0.21,2026-01-02\r\n"), std::string::npos) << csv;
}

}  // namespace
}  // namespace kiv
