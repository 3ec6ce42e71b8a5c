#include "Wayvista/model/SuiteDefaults.h"

#include "Wayvista/Logging.h"

#include <QtDebug>

namespace wayvista {

std::shared_ptr<SuiteDefaults> SuiteDefaults::standard() {
    return std::make_shared<SuiteDefaults>(platform::defaults::Suite::standard());
}

void SuiteDefaults::setValue(const QString& key, const QJsonValue& value) {
    if (const auto written = m_suite.set(key, value); !written)
        qCWarning(modelLog, "the setting %s could not be saved: %s", qPrintable(key), qPrintable(written.error));
}

} // namespace wayvista
