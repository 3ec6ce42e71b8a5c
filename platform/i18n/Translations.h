// Installs a program's interface translation for the user's language, when one is present.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QTranslator;

namespace platform::i18n {

// Looks in each of `folders` for "<catalogue>_<language>.qm", trying the
// languages of `locale` most wanted first ("es_MX" before "es"), and installs
// the first one found on the running application, which owns it. Returns
// it, or null when there is none: the texts then show as the source writes
// them.
QTranslator* installTranslation(const QString& catalogue, const QStringList& folders,
                                const QLocale& locale = QLocale::system());

} // namespace platform::i18n
