// A learner's memory in a temporary folder on a clock the test moves, and direct looks into
// its file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "learn/learner_memory.h"
#include "learn/sql.h"
#include "support/temp_folder.h"

namespace kiv::test {

inline constexpr std::int64_t kStart = 1767268800;  // 2026-01-01 12:00 UTC

struct LearnFixture {
  TempFolder temp;
  TManualLearnClock clock{kStart};
  TLearnerPlace place{temp.Program() + "learners/", "Anna", "Englisch"};

  TLearnerMemory::TOpening Open() const { return TLearnerMemory::Open(place, clock); }
  std::unique_ptr<TLearnerMemory> Memory() const { return Open().memory; }
  std::string File() const { return Open().file; }
};

// One number from the file, read by a connection of the test's own.
inline std::int64_t QueryNumber(const std::string& file, const char* sql) {
  std::unique_ptr<TSql> db;
  if (TSql::Open(file, false, 1000, db) != kSqlOk) return -1;
  TSqlStatement q(*db, sql);
  return q.Step() == kSqlRow ? q.Int(0) : -1;
}

}  // namespace kiv::test
