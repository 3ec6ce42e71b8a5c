// Records launcher-entry signals heard on the session bus.
#pragma once

#include <QDBusArgument>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QVariantMap>

namespace testsupport {

class SignalRecorder : public QObject {
    Q_OBJECT
  public:
    struct Heard {
        QString applicationUri;
        QVariantMap properties;
    };
    QList<Heard> heard;

  public slots:
    void update(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        Heard entry;
        entry.applicationUri = arguments.value(0).toString();
        entry.properties = qdbus_cast<QVariantMap>(arguments.value(1));
        heard.append(entry);
    }
};

} // namespace testsupport
