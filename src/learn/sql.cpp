/*
 * Wraps an SQLite connection and its prepared statements, handing SQLite's result codes back to
 * the caller. A caller opens a TSql, builds a TSqlStatement on it, binds values from index 1, then
 * reads columns from index 0 while Step gives a row. A failed prepare is remembered and comes out
 * of Step, so a caller may check for errors there alone.
 */
#include "learn/sql.h"

#include <sqlite3.h>

namespace kiv {

int TSql::Open(const std::string& utf8Path, bool create, int busyMs, std::unique_ptr<TSql>& out) {
  out.reset();
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(utf8Path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can hand back a connection even when opening fails, and that one must be closed too;
    // closing null does nothing.
    sqlite3_close_v2(db);
    return rc;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busyMs);
  out.reset(new TSql(db));
  return SQLITE_OK;
}

TSql::~TSql() { sqlite3_close_v2(db_); }

int TSql::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

bool TSql::ReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

std::int64_t TSql::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

TSqlStatement::TSqlStatement(const TSql& sql, const char* text) {
  prepareResult_ = sqlite3_prepare_v3(sql.Handle(), text, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  if (prepareResult_ != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

TSqlStatement::~TSqlStatement() { sqlite3_finalize(stmt_); }

TSqlStatement& TSqlStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

TSqlStatement& TSqlStatement::Bind(int index, double value) {
  sqlite3_bind_double(stmt_, index, value);
  return *this;
}

TSqlStatement& TSqlStatement::BindText(int index, std::string_view bytes) {
  // SQLite never finds a blob equal to a TEXT value, so stored and searched values must both be
  // bound this way. SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's need not outlive
  // the call.
  sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  return *this;
}

TSqlStatement& TSqlStatement::BindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

int TSqlStatement::Step() { return stmt_ ? sqlite3_step(stmt_) : prepareResult_; }

void TSqlStatement::Reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::int64_t TSqlStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

double TSqlStatement::Real(int column) const { return sqlite3_column_double(stmt_, column); }

bool TSqlStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::string TSqlStatement::Text(int column) const {
  // The pointer is fetched before the size, the order SQLite asks for. NULL and an empty blob both
  // give a null pointer, and so an empty string.
  const void* data = sqlite3_column_blob(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

}  // namespace kiv
