// The editor's start and end rows: "Start" on the left, the chosen port with its ship tile (or "Choose…") on the right, and a chevron; the whole row is one button.
//
//   auto* start = new PortSlotButton(QStringLiteral("Start"), QStringLiteral("Start port"), this);
//   start->setPort(draft.cruise.start);
//   connect(start, &QAbstractButton::clicked, this, [this] { openPicker(PortSlot::start); });
//
// Its accessible name is the slot ("Start port"); its description the
// port's name, or "Not chosen".
#pragma once

#include "domain/cruises/CruisePort.h"

#include <QAbstractButton>

#include <optional>

namespace wayvista {

class PortSlotButton : public QAbstractButton {
    Q_OBJECT
  public:
    static constexpr const char* chooseText = QT_TR_NOOP("Choose\u2026");
    static constexpr const char* notChosen = QT_TR_NOOP("Not chosen");

    PortSlotButton(const QString& label, const QString& accessibleLabel, QWidget* parent = nullptr);

    void setPort(const std::optional<sitemere::CruisePort>& port);
    const std::optional<sitemere::CruisePort>& port() const { return m_port; }
    // What the right-hand side reads: the port's name or "Choose…".
    QString valueText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_label;
    std::optional<sitemere::CruisePort> m_port;
};

} // namespace wayvista
