// The more-apps list: a row per program of the maker's, the see-all row and a footer line.
#pragma once

#include "moreapps/list/MoreAppsList.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QListView;
class QStackedWidget;

namespace fellbrook {

class MoreAppsRowsModel;

class MoreAppsListView : public QWidget {
    Q_OBJECT
  public:
    // With a new list over the default loader and the run's memory cache.
    explicit MoreAppsListView(const MoreAppsConfig& config, QWidget* parent = nullptr);
    // With a list the caller made; the view follows it while both live.
    explicit MoreAppsListView(MoreAppsList* list, QWidget* parent = nullptr);

    // The window title and the command that opens it.
    static QString title();
    static QString menuTitle();
    static QString madeByLine(const QString& appName);

    MoreAppsList* list() const { return m_list; }
    QListView* rowsView() const { return m_rows; }
    MoreAppsRowsModel* rowsModel() const { return m_model; }

    // Opens a row's link. The default hands it to the desktop and, when
    // nothing can open it, shows the address so it can be copied.
    void setOpenURL(std::function<void(const QUrl&)> open) { m_openURL = std::move(open); }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void updateEmptyState();
    void open(const QModelIndex& index);
    void openOrShow(const QUrl& url);

    QPointer<MoreAppsList> m_list;
    MoreAppsRowsModel* m_model = nullptr;
    QListView* m_rows = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_footer = nullptr;
    QStackedWidget* m_stack = nullptr;
    std::function<void(const QUrl&)> m_openURL;
};

} // namespace fellbrook
