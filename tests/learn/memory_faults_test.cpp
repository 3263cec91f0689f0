/*
 * Puts the learner's file through damage, locking, a clash of names, sudden death of the program
 * and two programs writing at once. Most tests make a real file, disturb it from outside and open
 * it again, then count its rows over a separate connection. The last two fork child processes that
 * record answers and report each stored one through a pipe, so the parent can compare the reports
 * with the file. The parent holds no memory open while it forks, because an SQLite connection must
 * not be carried into a child.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "learn/learner_memory.h"
#include "learn_test_support.h"

namespace kiv {
namespace {

using test::LearnFixture;
using test::QueryNumber;

// Makes the learner's file with one answer, then closes it.
std::string MakeMemory(LearnFixture& f) {
  auto opening = f.Open();
  auto& m = *opening.memory;
  // 200 items with one answer each, so the file has 200 review rows; the test with another
  // learner's file counts on that number.
  for (int i = 0; i < 200; ++i) m.Record(m.Item(TItemKind::Word, std::to_string(i), "w", "c"), TOutcome::ReviewTypedRight);
  return opening.file;
}

// A failed ASSERT leaves this function but not the calling test.
void Execute(const std::string& file, const char* sql) {
  std::unique_ptr<TSql> db;
  ASSERT_EQ(TSql::Open(file, true, 1000, db), kSqlOk);
  ASSERT_EQ(db->Exec(sql), kSqlOk) << sql;
}

// The damage is a plain function pointer, so its lambdas can capture nothing and work from the
// path alone.
struct DamageCase {
  const char* name;
  void (*damage)(const std::string& file);
  TMemoryOpenResult result;
};

TEST(MemoryFaultsTest, PutsADamagedFileAsideAndStartsAfresh) {
  const DamageCase cases[] = {
      {"truncated", [](const std::string& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 3); },
       TMemoryOpenResult::Damaged},
      {"random bytes",
       [](const std::string& file) {
         // A fixed seed writes the same bytes on every run.
         std::mt19937 random(5);
         std::string bytes(20000, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
       },
       TMemoryOpenResult::Damaged},
      {"another program's database",
       [](const std::string& file) {
         // The old file has to go first, so that the new database holds none of the memory's own
         // tables.
         std::filesystem::remove(file);
         Execute(file, "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('x')");
       },
       TMemoryOpenResult::Foreign},
      {"newer schema", [](const std::string& file) { Execute(file, "INSERT INTO schema_version VALUES(2)"); },
       TMemoryOpenResult::Newer},
      {"read-only", [](const std::string& file) { chmod(file.c_str(), 0444); }, TMemoryOpenResult::ReadOnly},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The super-user writes to any file: there a read-only file cannot be made.
    if (c.result == TMemoryOpenResult::ReadOnly && geteuid() == 0) continue;
    LearnFixture f;
    // The memory is closed when MakeMemory returns, so the damage meets a file nobody has open.
    std::string file = MakeMemory(f);
    c.damage(file);
    auto opening = f.Open();
    EXPECT_EQ(opening.result, c.result);
    ASSERT_TRUE(opening.memory);
    EXPECT_EQ(opening.badFile, file + ".bad");
    EXPECT_TRUE(std::filesystem::exists(file + ".bad"));
    // The fresh memory works and is the one found next time.
    auto item = opening.memory->Item(TItemKind::Word, "new", "new", "c");
    EXPECT_TRUE(opening.memory->Record(item, TOutcome::ReviewTypedRight));
    opening.memory.reset();
    auto next = f.Open();
    EXPECT_EQ(next.result, TMemoryOpenResult::Opened);
    // One review and not 201: the fresh file took over nothing from the one put aside.
    EXPECT_EQ(QueryNumber(file, "SELECT count(*) FROM review"), 1);
  }
}

TEST(MemoryFaultsTest, WorksWithoutTheMemoryWhenAnotherCopyHoldsTheFile) {
  LearnFixture f;
  std::string file = MakeMemory(f);
  std::unique_ptr<TSql> holder;
  ASSERT_EQ(TSql::Open(file, false, 0, holder), kSqlOk);
  // The open transaction keeps the whole file locked for as long as holder lives.
  ASSERT_EQ(holder->Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO learner VALUES('x')"), kSqlOk);
  auto start = std::chrono::steady_clock::now();
  auto opening = f.Open();
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(opening.result, TMemoryOpenResult::Locked);
  EXPECT_FALSE(opening.memory);
  EXPECT_LT(waited, std::chrono::seconds(5));  // waits briefly, never for good
  // A locked file is in use, not damaged, and must stay where it is.
  EXPECT_FALSE(std::filesystem::exists(file + ".bad"));
  // Closing the connection rolls back its unfinished insert and frees the lock.
  holder.reset();
  EXPECT_EQ(f.Open().result, TMemoryOpenResult::Opened);
}

TEST(MemoryFaultsTest, AnotherLearnersFileUnderTheSameNameIsLeftAlone) {
  LearnFixture f;
  std::string file = MakeMemory(f);
  // The file keeps its name but now says inside that it belongs to Berta.
  Execute(file, "UPDATE learner SET name = 'Berta'");
  auto opening = f.Open();
  EXPECT_EQ(opening.result, TMemoryOpenResult::Created);
  // Anna gets a file under a different name, and Berta's keeps its 200 reviews.
  EXPECT_NE(opening.file, file);
  EXPECT_EQ(QueryNumber(file, "SELECT count(*) FROM review"), 200);
}

// Counts what a child process wrote to the pipe: the answers it saw committed.
int ReadCounts(int fd) {
  int last = 0, value;
  while (read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
  // The child numbers its answers upwards, so the last number is the count. The loop ends when the
  // write end of the pipe is closed, and 0 means nothing more came.
  return last;
}

// Runs in a forked child and ends in _exit, which skips the exit handlers and buffered output
// copied from the parent.
[[noreturn]] void RecordForever(const LearnFixture& f, int fd, int limit) {
  auto m = f.Memory();
  if (!m) _exit(2);
  std::vector<TLearnerMemory::THandle> items;
  for (int i = 0; i < 20; ++i) items.push_back(m->Item(TItemKind::Word, std::to_string(i), "w", "c"));
  for (int n = 1; n <= limit; ++n) {
    // A failed record is not reported. Every third answer is a wrong one.
    if (!m->Record(items[n % items.size()], n % 3 ? TOutcome::ReviewTypedRight : TOutcome::ReviewTypedWrong)) continue;
    // Written after Record has returned, so the pipe never reports an answer that is not yet
    // stored. So short a write to a pipe is not split, even with two writers.
    write(fd, &n, sizeof n);
  }
  _exit(0);
}

TEST(MemoryFaultsTest, AKilledProgramLosesAtMostTheAnswerItWasWriting) {
  LearnFixture f;
  f.Memory();  // the file exists before the first child
  std::string file = f.File();
  std::mt19937 random(626);
  std::int64_t total = 0;
  for (int round = 0; round < 40; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      // Far more answers than the child can reach before it is killed.
      RecordForever(f, fds[1], 1 << 30);
    }
    // With its own write end open, the parent would never see the end of the pipe in ReadCounts.
    close(fds[1]);
    // Once the child answers (its first count arrives), kill it at a random moment.
    int first = 0;
    // Waits until the child has stored an answer; the kill then comes up to 20 milliseconds later.
    ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    usleep(std::uniform_int_distribution<int>(0, 20000)(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The first number has already been taken from the pipe, so it counts if no other follows.
    int committed = std::max(first, ReadCounts(fds[0]));
    close(fds[0]);
    SCOPED_TRACE(round);
    auto opening = f.Open();
    ASSERT_EQ(opening.result, TMemoryOpenResult::Opened);
    std::int64_t rows = QueryNumber(file, "SELECT count(*) FROM review");
    EXPECT_GE(rows, total + committed);
    // One more row is allowed: the child may die after storing an answer and before reporting it.
    EXPECT_LE(rows, total + committed + 1);
    // An answer's row and its item's count must be stored together, or a kill between them would
    // make the sums differ.
    EXPECT_EQ(QueryNumber(file, "SELECT sum(seen) FROM item"), rows);
    total = rows;
  }
  EXPECT_GT(total, 0);
}

TEST(MemoryFaultsTest, TwoProgramsRecordingForOneLearnerKeepEveryAnswer) {
  LearnFixture f;
  f.Memory();
  std::string file = f.File();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    if (child == 0) {
      close(fds[0]);
      RecordForever(f, fds[1], 300);
    }
  }
  close(fds[1]);
  int value, written = 0;
  while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) ++written;
  close(fds[0]);
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // One child reports at most 300, so more than that proves that both recorded.
  EXPECT_GT(written, 300);
  EXPECT_EQ(QueryNumber(file, "SELECT count(*) FROM review"), written);
  EXPECT_EQ(QueryNumber(file, "SELECT sum(seen) FROM item"), written);
  // Both children used the same 20 keys and must share the items, not double them.
  EXPECT_EQ(QueryNumber(file, "SELECT count(*) FROM item"), 20);
  std::unique_ptr<TSql> db;
  ASSERT_EQ(TSql::Open(file, false, 1000, db), kSqlOk);
  // Lets SQLite check the structure of the file after the concurrent writes.
  TSqlStatement check(*db, "PRAGMA integrity_check");
  ASSERT_EQ(check.Step(), kSqlRow);
  EXPECT_EQ(check.Text(0), "ok");
}

}  // namespace
}  // namespace kiv
