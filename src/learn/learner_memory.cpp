/*
 * Keeps an item's schedule twice: in a record, which the picks read without touching the file, and
 * in a row of the item table, which also holds the counts. Load fills the records from the rows of
 * one language; Item adds or completes them with word and class and gives out the handle. An
 * answer goes through Record to Write, which reads the row afresh, lets fsrs_ work out the
 * schedule, and updates the row, the review log and the record. Pick and NextReview choose from
 * the records alone.
 */
#include "learn/learner_memory.h"

#include <algorithm>

#include "learn/sql.h"

namespace kiv {

namespace {

// The letter keeps a word and a sentence with the same ID apart (W12, S12). Write takes the kind
// and the ID back out of this key, so the two must change together.
std::string IndexKey(TItemKind kind, std::string_view id) {
  std::string key(1, kind == TItemKind::Word ? 'W' : 'S');
  key += id;
  return key;
}

struct TTallies {
  std::int64_t seen = 0, heard = 0, right = 0, almost = 0, wrong = 0;
};

// What one answer adds to each counter, 0 or 1: Almost gives one seen and one almost, Heard only
// one heard.
TTallies TalliesOf(TTally tally) {
  TTallies t;
  if (tally == TTally::Heard) t.heard = 1;
  else t.seen = 1;
  if (tally == TTally::Right) t.right = 1;
  if (tally == TTally::Almost) t.almost = 1;
  if (tally == TTally::Wrong) t.wrong = 1;
  return t;
}

// A pick's weight: a due item counts kDueWeight times an item not yet due, and among them
// the one further into or past its interval and the more difficult one weigh more; a due item
// always outweighs one not yet due about four times.
constexpr double kDueWeight = 6.0;

}  // namespace

TLearnerMemory::TLearnerMemory(std::unique_ptr<TSql> sql, const TLearnerPlace& place, const TLearnClock& clock,
                               const TFsrsParameters& parameters)
    : sql_(std::move(sql)), language_(place.language), clock_(clock), parameters_(parameters), fsrs_(parameters) {
  // Class 0 is the empty name: sentences find it there, and ClassIndex falls back to it when the
  // list is full.
  classes_.emplace_back();
}

TLearnerMemory::~TLearnerMemory() = default;

// Must succeed before the first Record, as Write uses these statements without checking that they
// exist. They are prepared once and bound anew for each answer.
bool TLearnerMemory::Prepare() {
  insertItem_ = std::make_unique<TSqlStatement>(
      *sql_, "INSERT INTO item(kind, key, language, word, class) VALUES(?1, ?2, ?3, ?4, ?5) "
             "ON CONFLICT(language, kind, key) DO NOTHING");
  findItem_ = std::make_unique<TSqlStatement>(*sql_, "SELECT id FROM item WHERE language = ?1 AND kind = ?2 AND key = ?3");
  readItem_ = std::make_unique<TSqlStatement>(
      *sql_, "SELECT stability, difficulty, due, last_review, introduced FROM item WHERE id = ?1");
  updateItem_ = std::make_unique<TSqlStatement>(
      *sql_, "UPDATE item SET stability = ?1, difficulty = ?2, due = ?3, last_review = ?4, introduced = ?5, "
             "seen = seen + ?6, heard = heard + ?7, right = right + ?8, almost = almost + ?9, wrong = wrong + ?10, "
             "last_answer = ?11 WHERE id = ?12");
  insertReview_ = std::make_unique<TSqlStatement>(
      *sql_, "INSERT INTO review(time, item, activity, outcome, grade, stability) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  return insertItem_->Prepared() && findItem_->Prepared() && readItem_->Prepared() && updateItem_->Prepared() &&
         insertReview_->Prepared();
}

bool TLearnerMemory::Load() {
  TSqlStatement items(*sql_,
                      "SELECT id, kind, key, stability, difficulty, due, last_review, introduced FROM item "
                      "WHERE language = ?1");
  items.BindText(1, language_);
  int rc;
  while ((rc = items.Step()) == kSqlRow) {
    THandle h = Add(IndexKey(static_cast<TItemKind>(items.Int(1)), items.Text(2)));
    TRecord& r = records_[h];
    r.rowId = items.Int(0);
    // No stability in the row means never graded; the record then keeps its stability of 0, which
    // stands for the same.
    if (!items.IsNull(3)) {
      r.stability = items.Real(3);
      r.difficulty = items.Real(4);
      r.due = static_cast<std::int32_t>(items.Int(5));
      r.lastReview = static_cast<std::int32_t>(items.Int(6));
    }
    r.introduced = items.IsNull(7) ? -1 : static_cast<std::int32_t>(items.Int(7));
  }
  if (rc != kSqlDone) return false;
  // Reading the whole log once finds a damaged page now rather than in the middle of a game.
  TSqlStatement log(*sql_, "SELECT count(*) FROM review");
  return log.Step() == kSqlRow;
}

// The handle is the record's position. The record can point at the map's own key because an
// unordered_map leaves its elements in place when it grows; a pointer into records_ would not
// survive growth.
TLearnerMemory::THandle TLearnerMemory::Add(std::string key) {
  auto [it, fresh] = index_.try_emplace(std::move(key), static_cast<THandle>(records_.size()));
  if (fresh) {
    records_.emplace_back();
    records_.back().key = &it->first;
  }
  return it->second;
}

std::uint16_t TLearnerMemory::ClassIndex(std::string_view className) {
  auto it = std::find(classes_.begin(), classes_.end(), className);
  if (it != classes_.end()) return static_cast<std::uint16_t>(it - classes_.begin());
  // The index has 16 bits, so further classes share the empty one instead of wrapping round to a
  // wrong name.
  if (classes_.size() == 0xffff) return 0;
  classes_.emplace_back(className);
  return static_cast<std::uint16_t>(classes_.size() - 1);
}

TLearnerMemory::THandle TLearnerMemory::Item(TItemKind kind, std::string_view id, std::string_view word,
                                             std::string_view className) {
  THandle h = Add(IndexKey(kind, id));
  TRecord& r = records_[h];
  // A record that came from Load has no word or class yet, and gets them here. Only the first call
  // sets them; later ones just return the handle. The word is kept as an offset, since words_ may
  // move when it grows.
  if (!r.known) {
    r.known = true;
    r.wordOffset = static_cast<std::uint32_t>(words_.size());
    r.wordLength = static_cast<std::uint16_t>(std::min<std::size_t>(word.size(), 0xffff));
    words_.append(word.substr(0, r.wordLength));
    r.classIndex = ClassIndex(className);
  }
  return h;
}

std::optional<TLearnerMemory::THandle> TLearnerMemory::Find(TItemKind kind, std::string_view id) const {
  auto it = index_.find(IndexKey(kind, id));
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

void TLearnerMemory::Reserve(std::size_t items) {
  records_.reserve(items);
  index_.reserve(items);
  words_.reserve(items * 8);
}

bool TLearnerMemory::Record(THandle item, TOutcome outcome) {
  if (item < 0 || item >= static_cast<THandle>(records_.size())) return false;
  // IMMEDIATE takes the write lock at the start, so no other copy can change the row between
  // Write's reading and its update.
  if (sql_->Exec("BEGIN IMMEDIATE") != kSqlOk) return false;
  if (Write(records_[item], EvidenceOf(outcome), clock_.Now()) && sql_->Exec("COMMIT") == kSqlOk) return true;
  sql_->Exec("ROLLBACK");
  return false;
}

// Runs inside Record's transaction; any step that fails returns false, and Record rolls the file
// back. An outcome without a grade writes the schedule back as it was read and changes only the
// counts, the time of the last answer and the log.
bool TLearnerMemory::Write(TRecord& r, const TEvidence& evidence, std::int64_t now) {
  const std::string& key = *r.key;
  std::int64_t kind = key[0] == 'W' ? 1 : 2;
  std::string_view id = std::string_view(key).substr(1);
  if (r.rowId == 0) {
    insertItem_->Reset();
    insertItem_->Bind(1, kind).BindText(2, id).BindText(3, language_);
    insertItem_->BindText(4, std::string_view(words_).substr(r.wordOffset, r.wordLength));
    insertItem_->BindText(5, classes_[r.classIndex]);
    if (insertItem_->Step() != kSqlDone) return false;
    // The insert does nothing when another copy has already added the item, so the row's ID is
    // looked up rather than taken from the insert.
    findItem_->Reset();
    findItem_->BindText(1, language_).Bind(2, kind).BindText(3, id);
    if (findItem_->Step() != kSqlRow) return false;
    r.rowId = findItem_->Int(0);
  }
  // The state as the file has it: another copy of the program may have answered since.
  TRecord next = r;
  readItem_->Reset();
  readItem_->Bind(1, r.rowId);
  if (readItem_->Step() != kSqlRow) return false;
  std::optional<TFsrsState> before;
  if (!readItem_->IsNull(0)) {
    before = TFsrsState{readItem_->Real(0), readItem_->Real(1)};
    next.stability = before->stability;
    next.difficulty = before->difficulty;
    next.due = static_cast<std::int32_t>(readItem_->Int(2));
    next.lastReview = static_cast<std::int32_t>(readItem_->Int(3));
  }
  next.introduced = readItem_->IsNull(4) ? -1 : static_cast<std::int32_t>(readItem_->Int(4));
  readItem_->Reset();

  int today = clock_.DayOf(now);
  if (evidence.grade) {
    // A clock set back counts as no time passed. On the day of the last review the recall
    // probability is 1, so a Good then leaves the stability as it was.
    int elapsed = before ? std::max(0, today - next.lastReview) : 0;
    TFsrsReview review = fsrs_.Review(before, elapsed, *evidence.grade);
    next.stability = review.state.stability;
    next.difficulty = review.state.difficulty;
    next.lastReview = today;
    // With the default parameters, a first Good on day 100 has stability 2.3065, or 2 days;
    // ordering it after Again (1) and Hard (2) makes it 3, so the item is due on day 103.
    next.due = today + review.intervalDays;
    if (next.introduced < 0) next.introduced = today;
  }
  TTallies t = TalliesOf(evidence.tally);
  TSqlStatement& u = *updateItem_;
  u.Reset();
  // The model keeps stability at 0.01 or more, so 0 can only mean never graded, and the four
  // columns stay empty together.
  if (next.stability > 0) {
    u.Bind(1, next.stability).Bind(2, next.difficulty).Bind(3, std::int64_t{next.due});
    u.Bind(4, std::int64_t{next.lastReview});
  } else {
    u.BindNull(1).BindNull(2).BindNull(3).BindNull(4);
  }
  if (next.introduced >= 0) u.Bind(5, std::int64_t{next.introduced});
  else u.BindNull(5);
  u.Bind(6, t.seen).Bind(7, t.heard).Bind(8, t.right).Bind(9, t.almost).Bind(10, t.wrong).Bind(11, now).Bind(12, r.rowId);
  if (u.Step() != kSqlDone) return false;

  TSqlStatement& log = *insertReview_;
  log.Reset();
  log.Bind(1, now).Bind(2, r.rowId).Bind(3, std::int64_t{static_cast<int>(evidence.activity)});
  log.Bind(4, std::int64_t{static_cast<int>(evidence.outcome)});
  log.Bind(5, std::int64_t{evidence.grade ? static_cast<int>(*evidence.grade) : 0});
  if (next.stability > 0) log.Bind(6, next.stability);
  else log.BindNull(6);
  if (log.Step() != kSqlDone) return false;
  r = next;
  return true;
}

// Reviewed on day 100, due on 110, difficulty 5: on day 105 the weight is 1 * 1.5 * 1 = 1.5, on
// day 110 it is 6 * 2 * 1 = 12. Progress stops at 4, so a long overdue item cannot crowd out all
// the others.
double TLearnerMemory::Weight(const TRecord& r, int today) const {
  // How far into its interval the item is: 1 on its due day, more when overdue.
  double progress = std::min(4.0, double(std::max(0, today - r.lastReview)) / std::max(1, r.due - r.lastReview));
  return (r.due <= today ? kDueWeight : 1.0) * (1.0 + progress) * (0.75 + r.difficulty / 20.0);
}

// First decides between new and graded, then draws within that group: new ones evenly, graded ones
// by weight. Handles must be valid, as they are not checked here.
std::optional<std::size_t> TLearnerMemory::Pick(std::span<const THandle> candidates, std::mt19937& random) const {
  int today = clock_.Today();
  std::size_t fresh = 0;
  double total = 0;
  for (THandle h : candidates) {
    const TRecord& r = records_[h];
    if (r.stability > 0) total += Weight(r, today);
    else ++fresh;
  }
  if (candidates.empty()) return std::nullopt;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // New words come in at a steady rate, however many there are to choose from.
  bool takeNew = fresh > 0 && (total <= 0 || unit(random) * kNewEvery < 1.0);
  if (takeNew) {
    std::size_t k = std::uniform_int_distribution<std::size_t>(0, fresh - 1)(random);
    // k counts down over the new candidates only, as the test before it stops at graded ones.
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (records_[candidates[i]].stability <= 0 && k-- == 0) return i;
  }
  // With weights 1.5 and 12 and a draw of 0.5, the target is 6.75; the first leaves 5.25, the
  // second goes below zero and is picked.
  double target = unit(random) * total;
  std::size_t last = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const TRecord& r = records_[candidates[i]];
    if (r.stability <= 0) continue;
    last = i;
    target -= Weight(r, today);
    if (target < 0) return i;
  }
  // Rounding can leave the target at zero or just above after the last subtraction; the last
  // graded candidate is then taken.
  return last;
}

std::optional<TLearnerMemory::THandle> TLearnerMemory::NextReview(int newPerDay) const {
  int today = clock_.Today();
  std::optional<THandle> due, fresh;
  double worst = -1;
  int begunToday = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const TRecord& r = records_[i];
    // Counted before the check for known, so that items begun today use up the daily allowance
    // even if this run has not named them.
    if (r.introduced == today) ++begunToday;
    if (!r.known) continue;
    if (r.stability <= 0) {
      if (!fresh) fresh = static_cast<THandle>(i);
    } else if (r.due <= today) {
      // Past its stability by the largest share: the least likely to be recalled.
      double risk = std::max(0, today - r.lastReview) / r.stability;
      if (risk > worst) {
        worst = risk;
        due = static_cast<THandle>(i);
      }
    }
  }
  if (due) return due;
  if (fresh && begunToday < newPerDay) return fresh;
  return std::nullopt;
}

// The schedule comes from the record, the counts from the file, since records do not hold them. An
// unknown handle throws, through at().
TItemState TLearnerMemory::State(THandle item) const {
  TItemState s;
  const TRecord& r = records_.at(item);
  if (r.stability > 0) s.fsrs = TFsrsState{r.stability, r.difficulty};
  s.due = r.due;
  s.lastReview = r.lastReview;
  if (r.rowId == 0) return s;
  TSqlStatement counts(*sql_, "SELECT seen, heard, right, almost, wrong FROM item WHERE id = ?1");
  counts.Bind(1, r.rowId);
  if (counts.Step() == kSqlRow) {
    s.seen = static_cast<int>(counts.Int(0));
    s.heard = static_cast<int>(counts.Int(1));
    s.right = static_cast<int>(counts.Int(2));
    s.almost = static_cast<int>(counts.Int(3));
    s.wrong = static_cast<int>(counts.Int(4));
  }
  return s;
}

// Applies to intervals worked out from now on; due days already set stay until the item is graded
// again.
void TLearnerMemory::SetRetention(double retention) {
  parameters_.retention = retention;
  fsrs_ = TFsrs(parameters_);
}

}  // namespace kiv
