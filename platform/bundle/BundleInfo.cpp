#include "platform/bundle/BundleInfo.h"

#include "base/GuardedOptional.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace platform::bundle {

namespace {

base::GuardedOptional<BundleInfo> mainInfo;

} // namespace

BundleInfo BundleInfo::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return BundleInfo(document.object());
}

const BundleInfo& BundleInfo::main() {
    return mainInfo.valueOrSet([] {
        const QString folder =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        return fromFile(QDir(folder).filePath(QStringLiteral("Info.json")));
    });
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
