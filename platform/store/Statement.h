// One prepared SQLite statement with bound values.
#pragma once

#include "platform/store/Value.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::store {

// One prepared statement. Binding and reading take our Value; step() answers
// the engine's result code (SQLITE_ROW, SQLITE_DONE or an error).
class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    bool isValid() const { return m_statement != nullptr; }
    int prepareCode() const { return m_prepareCode; }

    void bind(int position, const Value& value); // positions start at 1
    void bindNull(int position);
    void bindInteger(int position, qint64 value);
    void bindText(int position, const QString& value);

    int step();
    void reset();

    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // A UUID stored as text, parsed from the engine's bytes; null when the
    // text is not one.
    QUuid uuid(int column) const;
    QByteArray bytes(int column) const;

  private:
    sqlite3_stmt* m_statement = nullptr;
    int m_prepareCode = 0;
};

// Quotes a table or column name for SQL.
QString quoted(const QString& identifier);

} // namespace platform::store
