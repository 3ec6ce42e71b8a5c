/*
 * Wraps one SQLite statement: the constructor compiles the SQL, the bind calls fill its
 * parameters, step() advances it and the column getters read the current row. The object is the
 * sole owner of the handle; a move passes it on and leaves the source without one. Parameters
 * count from 1 but columns from 0, as in SQLite. The getters need a row, so call them only after
 * step() answered SQLITE_ROW.
 */
#include "platform/store/Statement.h"

#include <sqlite3.h>

#include <utility>

namespace platform::store {

Statement::Statement(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    m_prepareCode = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_statement, nullptr);
    // A failure is kept as a code rather than thrown. Blank SQL gives SQLITE_OK but no handle, so
    // prepareCode() alone does not prove that isValid() holds.
    if (m_prepareCode != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

Statement::~Statement() {
    // Finalizing null does nothing, so a moved-from or failed statement can be destroyed like any
    // other.
    sqlite3_finalize(m_statement);
}

Statement::Statement(Statement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)), m_prepareCode(other.m_prepareCode) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this test, a self-move would finalize the handle and then store the dead pointer
    // again.
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_prepareCode = other.m_prepareCode;
    }
    return *this;
}

void Statement::bind(int position, const Value& value) {
    // The cases are the positions of the alternatives in Value. Reordering them there means
    // renumbering here, or std::get throws on the mismatch.
    switch (value.index()) {
    case 1:
        sqlite3_bind_int64(m_statement, position, std::get<bool>(value) ? 1 : 0);
        break;
    case 2:
        sqlite3_bind_int64(m_statement, position, std::get<qint64>(value));
        break;
    case 3:
        sqlite3_bind_double(m_statement, position, std::get<double>(value));
        break;
    case 4:
        bindText(position, std::get<QString>(value));
        break;
    case 5:
        bindText(position, std::get<QUuid>(value).toString(QUuid::WithoutBraces));
        break;
    case 6: {
        const QByteArray& bytes = std::get<QByteArray>(value);
        sqlite3_bind_blob64(m_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_bind_null(m_statement, position);
        break;
    }
}

void Statement::bindNull(int position) {
    sqlite3_bind_null(m_statement, position);
}

void Statement::bindInteger(int position, qint64 value) {
    sqlite3_bind_int64(m_statement, position, value);
}

void Statement::bindText(int position, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text at once; `utf8` is gone when this method
    // returns, before the statement is stepped.
    sqlite3_bind_text64(m_statement, position, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

int Statement::step() {
    // Without a handle this answers an error code, so a loop over rows ends without taking it for
    // SQLITE_DONE.
    return m_statement ? sqlite3_step(m_statement) : SQLITE_MISUSE;
}

void Statement::reset() {
    if (!m_statement)
        return;
    sqlite3_reset(m_statement);
    // sqlite3_reset keeps the bound values. Clearing them makes a parameter that is not bound
    // again null, instead of repeating the last run's value.
    sqlite3_clear_bindings(m_statement);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

QString Statement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // Ask for the size after the text: sqlite3_column_text may convert the value to UTF-8, which
    // changes its byte count.
    const int size = sqlite3_column_bytes(m_statement, column);
    return QString::fromUtf8(data, size);
}

QUuid Statement::uuid(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    return uuidFromText(QUtf8StringView(data, size));
}

QByteArray Statement::bytes(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    // SQLite answers a null pointer for an empty blob as well as for SQL null, so both become an
    // empty, non-null array; isNull() tells them apart.
    return data ? QByteArray(data, size) : QByteArray("");
}

QString quoted(const QString& identifier) {
    QString escaped = identifier;
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
    // early.
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace platform::store
