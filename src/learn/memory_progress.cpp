// What the progress page shows and what the export writes, read from the learner's file.
#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "learn/csv_cell.h"
#include "learn/learner_memory.h"
#include "learn/sql.h"
#include "platform/encoding.h"

namespace kiv {

// Reads the file's tables, for the language in language_ only. Days are whole day numbers from
// clock_, so they can be subtracted and compared directly.
TProgress TLearnerMemory::Progress() const {
  TProgress p;
  int today = clock_.Today();

  // Known words over time: replay the log, each graded answer leaving its item's stability.
  TSqlStatement log(*sql_,
                    "SELECT r.time, r.item, r.stability FROM review r JOIN item i ON i.id = r.item "
                    "WHERE i.language = ?1 AND r.grade > 0 ORDER BY r.time, r.id");
  log.BindText(1, language_);
  std::unordered_map<std::int64_t, bool> known;
  int count = 0;
  while (log.Step() == kSqlRow) {
    int day = clock_.DayOf(log.Int(0));
    // An item not met before starts as not known, and each answer adds only the change: reaching
    // kKnownStability gives +1, staying there 0, falling below it -1.
    bool isKnown = log.Real(2) >= kKnownStability;
    bool& was = known[log.Int(1)];
    count += int(isKnown) - int(was);
    was = isKnown;
    // back() below needs a first entry. Days without answers then repeat the count before them:
    // with 2 known on day 10 and the next answer on day 13, days 11 and 12 get 2.
    if (p.knownOverTime.empty()) p.knownOverTime.push_back({day, 0});
    while (p.knownOverTime.back().day < day) p.knownOverTime.push_back({p.knownOverTime.back().day + 1, p.knownOverTime.back().count});
    p.knownOverTime.back().count = count;
  }
  while (!p.knownOverTime.empty() && p.knownOverTime.back().day < today)
    p.knownOverTime.push_back({p.knownOverTime.back().day + 1, count});

  // A comparison in SQLite gives 0 or 1, so each sum counts items: the known ones, then those with
  // some stability below the limit.
  TSqlStatement classes(*sql_,
                        "SELECT class, sum(stability >= ?2), sum(stability > 0 AND stability < ?2) FROM item "
                        "WHERE language = ?1 AND stability IS NOT NULL GROUP BY class ORDER BY class");
  classes.BindText(1, language_).Bind(2, kKnownStability);
  while (classes.Step() == kSqlRow)
    p.perClass.push_back({classes.Text(0), static_cast<int>(classes.Int(1)), static_cast<int>(classes.Int(2))});

  // The last 30 days: today and the 29 before it.
  TSqlStatement recent(*sql_,
                       "SELECT r.time, r.outcome FROM review r JOIN item i ON i.id = r.item "
                       "WHERE i.language = ?1 AND r.time >= ?2");
  // A wide first cut in seconds; the test by day number below is the exact one. If today is 100,
  // day 70 is dropped and days 71 to 100 stay, which makes 30.
  recent.BindText(1, language_).Bind(2, clock_.Now() - 31 * std::int64_t{86400});
  while (recent.Step() == kSqlRow) {
    if (clock_.DayOf(recent.Int(0)) <= today - 30) continue;
    int outcome = static_cast<int>(recent.Int(1));
    // Checked before the cast, so that EvidenceOf is not asked about a stored number outside the
    // grade table.
    if (outcome < 1 || outcome > static_cast<int>(GradeTable().size())) continue;
    TTally tally = EvidenceOf(static_cast<TOutcome>(outcome)).tally;
    if (tally == TTally::Right || tally == TTally::Almost || tally == TTally::Wrong) ++p.answers30;
    if (tally == TTally::Right) ++p.right30;
  }

  // Overdue items fall into slot 0, and the bound keeps the slot below kDueDays: if today is 100,
  // due 97 goes to slot 0 and due 103 to slot 3.
  TSqlStatement due(*sql_, "SELECT due FROM item WHERE language = ?1 AND stability IS NOT NULL AND due < ?2");
  due.BindText(1, language_).Bind(2, std::int64_t{today + kDueDays});
  while (due.Step() == kSqlRow) ++p.duePerDay[std::max<std::int64_t>(0, due.Int(0) - today)];
  return p;
}

// Writes the items of every language in the file, unlike Progress.
std::string TLearnerMemory::ExportCsv() const {
  std::string csv = "\xEF\xBB\xBF" "word,language,class,seen,right,wrong,stability,due\r\n";
  TSqlStatement items(*sql_,
                      "SELECT word, language, class, seen, right, wrong, stability, due FROM item "
                      "ORDER BY language, kind, word");
  while (items.Step() == kSqlRow) {
    char number[64];
    auto cell = [&](std::string_view cp1252) { csv += CsvCell(Cp1252ToUtf8(cp1252)); };
    cell(items.Text(0));
    csv += ',';
    cell(items.Text(1));
    csv += ',';
    cell(items.Text(2));
    std::snprintf(number, sizeof number, ",%lld,%lld,%lld,", static_cast<long long>(items.Int(3)),
                  static_cast<long long>(items.Int(4)), static_cast<long long>(items.Int(5)));
    csv += number;
    // Without a stability the last two cells stay empty: the numbers above end in a comma and one
    // more follows, so the row keeps its eight columns.
    if (!items.IsNull(6)) {
      std::snprintf(number, sizeof number, "%.2f,", items.Real(6));
      csv += number;
      char day[16];
      csv += DayText(static_cast<int>(items.Int(7)), day);
    } else {
      csv += ',';
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace kiv
