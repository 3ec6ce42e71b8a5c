#include "platform/i18n/Translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include <memory>

namespace platform::i18n {

QTranslator* installTranslation(const QString& catalogue, const QStringList& folders, const QLocale& locale) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    for (const QString& folder : folders) {
        if (!QFileInfo(folder).isDir())
            continue;
        auto translator = std::make_unique<QTranslator>(application);
        // QTranslator also tries the bare "<catalogue>.qm"; the untranslated
        // source catalogue is never compiled, so that finds nothing.
        if (translator->load(locale, catalogue, QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator.get())) {
            return translator.release();
        }
    }
    return nullptr;
}

} // namespace platform::i18n
