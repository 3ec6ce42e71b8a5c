// Store files in a temporary home for the tests of the store and of the records kept in it.
#pragma once

#include "platform/store/Container.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <sqlite3.h>

namespace storetest {

// Points every XDG folder at a temporary folder for the length of a test.
class StoreHomeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_home.emplace(m_dir);
    }
    void TearDown() override { m_home.reset(); }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString storePath() const { return path(QStringLiteral("XDG_DATA_HOME/group.test/Wayvista.store")); }

    std::unique_ptr<platform::store::Container> open(const platform::store::Schema& schema, const QString& file) {
        auto opened =
            platform::store::Container::open(schema, {platform::store::Configuration::Storage::onDisk, file, false});
        if (!opened) {
            ADD_FAILURE() << opened.error().message.toStdString();
            return nullptr;
        }
        return std::move(opened).value();
    }

  private:
    QTemporaryDir m_dir;
    std::optional<testsupport::ScopedXdgHome> m_home;
};

// A plain connection to a store file, for looking behind the store's back.
class RawFile {
  public:
    explicit RawFile(const QString& path) { sqlite3_open(path.toUtf8().constData(), &m_db); }
    ~RawFile() { sqlite3_close(m_db); }

    void execute(const QString& sql) {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
            ADD_FAILURE() << sql.toStdString() << ": " << (message ? message : "");
        sqlite3_free(message);
    }
    QString text(const QString& sql) {
        sqlite3_stmt* statement = nullptr;
        QString result;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        else
            result = QStringLiteral("<error: %1>").arg(QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(statement);
        return result;
    }
    qint64 count(const QString& table) {
        return text(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong();
    }

  private:
    sqlite3* m_db = nullptr;
};

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace storetest
