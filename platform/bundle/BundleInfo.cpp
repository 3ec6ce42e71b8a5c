/*
 * Finds, loads and reads the program's JSON dictionary. main() takes the path from mainInfoPath(),
 * loads it through fromFile() and keeps the result in a shared holder, which setMainForTesting()
 * fills directly. Lookups check the JSON type and give no value on a mismatch, so callers choose
 * their own fallback.
 */
#include "platform/bundle/BundleInfo.h"

#include "base/GuardedOptional.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace platform::bundle {

namespace {

base::GuardedOptional<BundleInfo> mainInfo;

// Info.json beside the program (the build tree, earlier installs), else in
// the data folder of the prefix the program was installed into.
QString mainInfoPath() {
    // The program's folder is known only once an application object exists; before that the
    // current directory stands in.
    if (!QCoreApplication::instance())
        return QDir(QDir::currentPath()).filePath(QStringLiteral("Info.json"));
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString besideProgram = programFolder.filePath(QStringLiteral("Info.json"));
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
    // Returned without checking that it exists, since fromFile() turns a missing file into an
    // empty dictionary. A program in "/usr/bin" gets "/usr/share/wayvista/Info.json".
    return QDir::cleanPath(programFolder.filePath(QStringLiteral("../share/wayvista/Info.json")));
}

} // namespace

BundleInfo BundleInfo::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Malformed JSON, or a top level that is not an object, also ends as an empty dictionary.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return BundleInfo(document.object());
}

const BundleInfo& BundleInfo::main() {
    return mainInfo.valueOrSet([] { return fromFile(mainInfoPath()); });
}

void BundleInfo::setMainForTesting(const BundleInfo& info) {
    mainInfo.set(info);
}

std::optional<QString> BundleInfo::string(const QString& key) const {
    const QJsonValue value = m_values.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QStringList> BundleInfo::strings(const QString& key) const {
    const QJsonValue value = m_values.value(key);
    if (!value.isArray())
        return std::nullopt;
    QStringList result;
    for (const QJsonValue& item : value.toArray()) {
        // One wrong item rejects the whole list: ["en", 5] gives no value, while [] gives an empty
        // list.
        if (!item.isString())
            return std::nullopt;
        result.append(item.toString());
    }
    return result;
}

QStringList BundleInfo::localizations() const {
    return strings(QStringLiteral("CFBundleLocalizations")).value_or(QStringList{});
}

} // namespace platform::bundle
