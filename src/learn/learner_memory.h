// The learner's memory for one learning language: every word and lab sentence the learner
// has met, its FSRS schedule and counts, and every answer in a review log. Games, series,
// the lab and the review report answers here (Record) and may let it choose what comes next
// (Pick, NextReview); none of them knows the file or writes SQL.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "learn/fsrs.h"
#include "learn/grade_table.h"
#include "learn/learn_clock.h"

namespace kiv {

class TSql;
class TSqlStatement;

enum class TItemKind { Word = 1, Sentence = 2 };

// What happened when the memory was opened; the program turns it into a message once.
enum class TMemoryOpenResult {
  Opened,       // the learner's file as it was
  Created,      // a new learner: a fresh file
  Damaged,      // not a readable database (truncated, overwritten): kept as .bad, fresh file
  Foreign,      // another program's database: kept as .bad, fresh file
  Newer,        // written by a newer version of the program: kept as .bad, fresh file
  ReadOnly,     // the file may not be written: kept as .bad, fresh file
  Locked,       // another copy holds the file: no memory this time
  Unavailable,  // no file can be made (folder not writable, disk full): no memory
};

struct TLearnerPlace {
  std::string folder;    // $XDG_DATA_HOME/kiv626/learners/, with "/"
  std::string learner;   // the user name, exactly as typed
  std::string language;  // the learning language's name
};

struct TDayCount {
  int day = 0;  // days since 1970-01-01
  int count = 0;
};

struct TClassCount {
  std::string className;
  int known = 0;     // stability of at least kKnownStability days
  int learning = 0;  // graded, not yet known
};

inline constexpr double kKnownStability = 21.0;
inline constexpr int kDueDays = 14;

struct TProgress {
  std::vector<TDayCount> knownOverTime;  // each day from the first answer to today
  std::vector<TClassCount> perClass;     // by class name
  int answers30 = 0;                     // right, almost or wrong answers of the last 30 days
  int right30 = 0;
  std::array<int, kDueDays> duePerDay{};  // [0]: today, with what is overdue
};

// One item's state, as the review summary and tests see it.
struct TItemState {
  std::optional<TFsrsState> fsrs;  // none until the first graded answer
  int due = 0;                     // day
  int lastReview = 0;              // day
  int seen = 0, heard = 0, right = 0, almost = 0, wrong = 0;
};

class TLearnerMemory {
 public:
  using THandle = int;

  struct TOpening {
    TMemoryOpenResult result = TMemoryOpenResult::Unavailable;
    std::unique_ptr<TLearnerMemory> memory;  // none when Locked or Unavailable
    std::string file;                        // the memory's file (program path)
    std::string badFile;                     // where a damaged file was put aside
  };

  // Lock waits are this short: a second copy holding the file must not freeze the program.
  static constexpr int kBusyMs = 200;

  static TOpening Open(const TLearnerPlace& place, const TLearnClock& clock, const TFsrsParameters& parameters = {});
  ~TLearnerMemory();

  // The item of an object's word or a lab sentence, made known to the memory; the same key
  // gives the same handle. Word and class are what the export and statistics show.
  THandle Item(TItemKind kind, std::string_view id, std::string_view word, std::string_view className);
  std::optional<THandle> Find(TItemKind kind, std::string_view id) const;
  // Room for this many items at once: a whole vocabulary made known without the slack of
  // growing step by step.
  void Reserve(std::size_t items);

  // Records one answer as one transaction. False when it could not be stored (the file
  // locked longer than kBusyMs, a full disk); the program goes on without it.
  bool Record(THandle item, TOutcome outcome);

  // An adaptive pick among candidates (indexes into them): due and weak items first, and a
  // new one about every kNewEvery picks. Nothing when there are no candidates.
  static constexpr int kNewEvery = 5;
  std::optional<std::size_t> Pick(std::span<const THandle> candidates, std::mt19937& random) const;

  // The review's next item among the items made known: the due one most at risk of being
  // forgotten, else a new one while fewer than newPerDay were begun today.
  std::optional<THandle> NextReview(int newPerDay) const;

  TItemState State(THandle item) const;
  TProgress Progress() const;
  // Every language's items as CSV (UTF-8): word, language, class, seen, right, wrong,
  // stability, due.
  std::string ExportCsv() const;

  void SetRetention(double retention);
  const std::string& Language() const { return language_; }

 private:
  struct TRecord {
    std::int64_t rowId = 0;  // 0: not in the file yet
    double stability = 0;    // 0: never graded
    double difficulty = 0;
    std::int32_t due = 0, lastReview = 0, introduced = -1;
    const std::string* key = nullptr;  // the index's own key: kind letter + id
    std::uint32_t wordOffset = 0;
    std::uint16_t wordLength = 0;
    std::uint16_t classIndex = 0;
    bool known = false;  // made known through Item in this run
  };

  TLearnerMemory(std::unique_ptr<TSql> sql, const TLearnerPlace& place, const TLearnClock& clock,
                 const TFsrsParameters& parameters);
  bool Prepare();
  bool Load();
  THandle Add(std::string key);
  std::uint16_t ClassIndex(std::string_view className);
  bool Write(TRecord& r, const TEvidence& evidence, std::int64_t now);
  double Weight(const TRecord& r, int today) const;

  std::unique_ptr<TSql> sql_;
  std::string language_;
  const TLearnClock& clock_;
  TFsrsParameters parameters_;
  TFsrs fsrs_;
  std::vector<TRecord> records_;
  std::unordered_map<std::string, THandle> index_;
  std::string words_;
  std::vector<std::string> classes_;
  std::unique_ptr<TSqlStatement> insertItem_, findItem_, readItem_, updateItem_, insertReview_;
};

}  // namespace kiv
