#include "platform/share/ShareItem.h"

namespace platform::share {

QString ShareItem::mimeType() const {
    if (kind == Kind::image)
        return QStringLiteral("image/png");
    return fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? QStringLiteral("text/csv")
                                                                         : QStringLiteral("text/plain");
}

QString safeFileName(const QString& name) {
    QString safe;
    safe.reserve(name.size());
    for (const QChar character : name) {
        const bool unsafe = character == QLatin1Char('/') || character == QLatin1Char('\\') ||
                            character.category() == QChar::Other_Control;
        safe += unsafe ? QLatin1Char('-') : character;
    }
    safe = safe.trimmed();
    if (safe.isEmpty() || safe.startsWith(QLatin1Char('.')))
        safe.prepend(QStringLiteral("shared"));
    return safe;
}

} // namespace platform::share
