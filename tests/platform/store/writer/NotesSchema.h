// The small schema of the store's own tests: notes, their lines, and the blobs of a line.
//
//   Note  (title)                 -> lines, to many, cascade
//   Line  (body)                  -> note, to one; blobs, to many, cascade
//   Blob  (data external, thumb)  -> line, to one
#pragma once

#include "platform/store/Model.h"
#include "platform/store/Schema.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace notesschema {

namespace store = platform::store;
using store::AttributeType;
using store::Model;

inline const store::Schema& schema() {
    static const store::Schema made = [] {
        const auto toMany = [](const char* name, const char* destination, const char* inverse) {
            return store::Relationship{QString::fromLatin1(name), QString::fromLatin1(destination),
                                       QString::fromLatin1(inverse), true, store::DeleteRule::cascade};
        };
        const auto toOne = [](const char* name, const char* destination, const char* inverse) {
            return store::Relationship{QString::fromLatin1(name), QString::fromLatin1(destination),
                                       QString::fromLatin1(inverse), false, store::DeleteRule::nullify};
        };
        store::Entity note{QStringLiteral("Note"),
                           {{QStringLiteral("title"), AttributeType::text, false, false, {}}},
                           {toMany("lines", "Line", "note")}};
        store::Entity line{QStringLiteral("Line"),
                           {{QStringLiteral("body"), AttributeType::text, false, false, {}}},
                           {toOne("note", "Note", "lines"), toMany("blobs", "Blob", "line")}};
        store::Entity blob{QStringLiteral("Blob"),
                           {{QStringLiteral("data"), AttributeType::bytes, true, true, {}},
                            {QStringLiteral("thumb"), AttributeType::bytes, true, false, {}}},
                           {toOne("line", "Line", "blobs")}};
        auto result = store::Schema::make({1, 0, 0}, {note, line, blob});
        if (!result)
            qFatal("The notes schema is inconsistent: %s", qPrintable(result.error().message));
        return std::move(result).value();
    }();
    return made;
}

inline Model note(const QString& title) {
    Model made(schema().entity(QStringLiteral("Note")));
    made.setValue(0, title);
    return made;
}

// A line of `owner`, which joins its context when `owner` has one.
inline Model line(const QString& body, const Model& owner) {
    Model made(schema().entity(QStringLiteral("Line")));
    made.setValue(0, body);
    made.setToOne(0, owner);
    return made;
}

inline Model blob(const QByteArray& data, const QByteArray& thumb, const Model& owner) {
    Model made(schema().entity(QStringLiteral("Blob")));
    made.setValue(0, data);
    made.setValue(1, thumb);
    made.setToOne(0, owner);
    return made;
}

} // namespace notesschema
