// The update bar: one line naming the offered update, with its buttons and a release-notes popover.
#pragma once

#include "updates/logic/UpdateBannerTypes.h"
#include "updates/view/UpdateNotesPopover.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace updates {

class UpdateBanner;

class UpdateBannerView : public QWidget {
    Q_OBJECT
  public:
    explicit UpdateBannerView(UpdateBanner& banner, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The button for an action, when the current offer shows it.
    QPushButton* button(UpdateBannerAction action) const;
    QLabel* headlineLabel() const { return m_headline; }
    QLabel* installedVersionLabel() const { return m_installed; }
    UpdateNotesPopover* notesPopover() const { return m_popover; }

    static QString installTitle(UpdateBannerStage stage);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rebuild();
    void fitHeadline();
    void showWhatsNew();
    QPushButton* makeButton(UpdateBannerAction action);

    UpdateBanner& m_banner;
    QHBoxLayout* m_row = nullptr;
    QLabel* m_icon = nullptr;
    QWidget* m_headlineBox = nullptr;
    QLabel* m_headline = nullptr;
    QLabel* m_installed = nullptr;
    QList<QPushButton*> m_buttons;
    QPointer<UpdateNotesPopover> m_popover;
};

} // namespace updates
