#include "domain/share/CardText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>

#include <mutex>

namespace sitemere::sharecard {

namespace {

constexpr const char* fontFolder = "/usr/share/fonts/truetype/dejavu/";

QString loadFamily(const char* file) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(fontFolder) + QString::fromLatin1(file));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    return families.isEmpty() ? QString() : families.first();
}

// Both weights share one family; the fallback is what the system finds
// under that name, then Helvetica.
QString family() {
    static QString name;
    static std::once_flag once;
    std::call_once(once, [] {
        const QString regular = loadFamily("DejaVuSans.ttf");
        const QString bold = loadFamily("DejaVuSans-Bold.ttf");
        name = !regular.isEmpty() ? regular : !bold.isEmpty() ? bold : QStringLiteral("DejaVu Sans");
    });
    return name;
}

} // namespace

void prepareCardFont() {
    family();
}

bool canDrawText() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QFont cardFont(Weight weight, int size) {
    QFont font(family());
    font.setFamilies({family(), QStringLiteral("Helvetica")});
    font.setPixelSize(size);
    font.setWeight(weight == Weight::bold ? QFont::Bold : QFont::Normal);
    // Unhinted outlines keep advances the same at every scale, so a poster
    // lays out exactly like the card it enlarges.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

double textWidth(const QString& text, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

void drawLine(QPainter& painter, const QString& text, const QFont& font, const QColor& color, QPointF origin,
              std::optional<double> maxWidth) {
    QString line = text;
    if (maxWidth && *maxWidth > 0) {
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) > *maxWidth &&
            metrics.horizontalAdvance(QStringLiteral("…")) <= *maxWidth) {
            line = metrics.elidedText(text, Qt::ElideRight, *maxWidth);
        }
    }
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(origin, line);
}

} // namespace sitemere::sharecard
