// A thin layer over SQLite for the learner's memory: a connection and prepared statements
// that finalize themselves. Result codes are SQLite's own (kSqlBusy...), so that callers
// can tell a lock from a damaged file without SQLite's header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kiv {

inline constexpr int kSqlOk = 0;
inline constexpr int kSqlBusy = 5;
inline constexpr int kSqlLocked = 6;
inline constexpr int kSqlReadOnly = 8;
inline constexpr int kSqlCorrupt = 11;
inline constexpr int kSqlNotADatabase = 26;
inline constexpr int kSqlRow = 100;
inline constexpr int kSqlDone = 101;

// The primary result code of an extended one.
inline int SqlPrimary(int code) { return code & 0xff; }

class TSql {
 public:
  // Opens (and with create, makes) the database at a UTF-8 path; waits busyMs for locks.
  static int Open(const std::string& utf8Path, bool create, int busyMs, std::unique_ptr<TSql>& out);
  ~TSql();
  TSql(const TSql&) = delete;
  TSql& operator=(const TSql&) = delete;

  int Exec(const char* sql);
  bool ReadOnly() const;
  std::int64_t LastInsertId() const;
  sqlite3* Handle() const { return db_; }

 private:
  explicit TSql(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

class TSqlStatement {
 public:
  TSqlStatement(const TSql& sql, const char* text);
  ~TSqlStatement();
  TSqlStatement(const TSqlStatement&) = delete;
  TSqlStatement& operator=(const TSqlStatement&) = delete;

  bool Prepared() const { return stmt_ != nullptr; }
  int PrepareResult() const { return prepareResult_; }
  TSqlStatement& Bind(int index, std::int64_t value);
  TSqlStatement& Bind(int index, double value);
  TSqlStatement& BindText(int index, std::string_view bytes);  // stored as bytes, as they are
  TSqlStatement& BindNull(int index);
  int Step();  // kSqlRow, kSqlDone or an error
  void Reset();  // also clears the bindings

  std::int64_t Int(int column) const;
  double Real(int column) const;
  bool IsNull(int column) const;
  std::string Text(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int prepareResult_ = 0;
};

}  // namespace kiv
