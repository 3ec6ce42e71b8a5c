#include "Wayvista/screens/kit/LinkButton.h"

namespace wayvista::kit {

QPushButton* linkButton(const QString& text, const QUrl& url, QWidget* parent) {
    auto* link = new QPushButton(text, parent);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    QPalette palette = link->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
    link->setPalette(palette);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    const QString address = url.toString(QUrl::FullyEncoded);
    link->setToolTip(address);
    link->setAccessibleDescription(QStringLiteral("Opens ") + address);
    return link;
}

} // namespace wayvista::kit
