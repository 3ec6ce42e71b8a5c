/*
 * Builds the list widget and turns a click or key press on a row into an opened link. The rows
 * model follows the list object and resets itself when the entries change; each reset makes the
 * view choose between the rows and the empty message. Mouse and keyboard both end in open(), which
 * reads the link from the model and passes it to a replaceable function. The view holds the list
 * through a guarded pointer, so the list may be destroyed first.
 */
#include "moreapps/view/MoreAppsListView.h"

#include "moreapps/view/MoreAppsRowDelegate.h"
#include "moreapps/view/MoreAppsRowsModel.h"
#include "moreapps/view/MoreAppsStrings.h"
#include "platform/look/TextStyles.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fellbrook {

namespace {

MoreAppsList* makeList(const MoreAppsConfig& config, QObject* parent) {
    MoreAppsLoader loader;
    loader.cacheDirectory = MoreAppsLoader::defaultCacheDirectory(config.bundleID);
    return new MoreAppsList(config, std::move(loader), true, parent);
}

} // namespace

// The list is made without a parent because this widget does not exist yet while the arguments of
// the delegated constructor are evaluated. Once that constructor returns, the view takes
// ownership. A list passed in by a caller is not reparented and stays the caller's.
MoreAppsListView::MoreAppsListView(const MoreAppsConfig& config, QWidget* parent)
    : MoreAppsListView(makeList(config, nullptr), parent) {
    m_list->setParent(this);
}

MoreAppsListView::MoreAppsListView(MoreAppsList* list, QWidget* parent) : QWidget(parent), m_list(list) {
    m_openURL = [this](const QUrl& url) { openOrShow(url); };
    build();
}

QString MoreAppsListView::title() {
    return MoreAppsStrings::text(MoreAppsStrings::title);
}
QString MoreAppsListView::menuTitle() {
    return MoreAppsStrings::text(MoreAppsStrings::menuTitle);
}
QString MoreAppsListView::madeByLine(const QString& appName) {
    return MoreAppsStrings::text(MoreAppsStrings::madeBy, {appName});
}

void MoreAppsListView::build() {
    m_model = new MoreAppsRowsModel(m_list, this);
    m_rows = new QListView(this);
    m_rows->setObjectName(QStringLiteral("moreAppsRows"));
    m_rows->setModel(m_model);
    m_rows->setItemDelegate(new MoreAppsRowDelegate(m_rows));
    m_rows->setMouseTracking(true);
    // Names and details wrap, so rows differ in height. Adjust lays them out again on a resize,
    // when the wrapping changes.
    m_rows->setUniformItemSizes(false);
    m_rows->setResizeMode(QListView::Adjust);
    m_rows->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->setFrameShape(QFrame::NoFrame);
    m_rows->setAccessibleName(title());
    m_rows->installEventFilter(this);
    connect(m_rows, &QListView::clicked, this, &MoreAppsListView::open);

    m_empty = new QLabel(MoreAppsStrings::text(MoreAppsStrings::noApps), this);
    m_empty->setObjectName(QStringLiteral("moreAppsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setTextFormat(Qt::PlainText);
    // A step above body text, so the one line reads as the window's message.
    m_empty->setFont(platform::look::sizedFont(platform::look::font(platform::look::TextStyle::body), 15));
    m_empty->setForegroundRole(QPalette::PlaceholderText);

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_rows);
    m_stack->addWidget(m_empty);

    m_footer = new QLabel(MoreAppsStrings::text(MoreAppsStrings::footer), this);
    m_footer->setObjectName(QStringLiteral("moreAppsFooter"));
    m_footer->setTextFormat(Qt::PlainText);
    m_footer->setWordWrap(true);
    m_footer->setFont(platform::look::font(platform::look::TextStyle::caption2));
    m_footer->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_footer);

    // The model filled itself in its constructor, before this connection existed, so the first
    // state has to be set by hand.
    connect(m_model, &QAbstractItemModel::modelReset, this, &MoreAppsListView::updateEmptyState);
    updateEmptyState();
}

// The see-all row counts as a row too: with a maker host configured, a list without entries still
// shows the rows page and the footer.
void MoreAppsListView::updateEmptyState() {
    const bool hasRows = m_model->rowCount() > 0;
    m_stack->setCurrentWidget(hasRows ? static_cast<QWidget*>(m_rows) : m_empty);
    // Without a row there is no link to speak of.
    m_footer->setVisible(hasRows);
}

// Runs on every show, including when the window system restores a minimized window, so refresh()
// must tolerate repeated calls.
void MoreAppsListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_list)
        m_list->refresh();
}

// Return, Enter and Space open the current row. The key is consumed even when there is no current
// row, so the list view never handles it.
bool MoreAppsListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_rows && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            open(m_rows->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MoreAppsListView::open(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const QUrl url = index.data(MoreAppsRowsModel::LinkRole).toUrl();
    // An empty function passed to setOpenURL turns opening off.
    if (url.isValid() && m_openURL)
        m_openURL(url);
}

// The message box is the fallback for a desktop that cannot open the link. It is shown with
// open(), which returns at once, so the box deletes itself on closing.
void MoreAppsListView::openOrShow(const QUrl& url) {
    if (QDesktopServices::openUrl(url))
        return;
    auto* box = new QMessageBox(QMessageBox::NoIcon, title(), url.toString(), QMessageBox::Close, window());
    box->setObjectName(QStringLiteral("moreAppsLink"));
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QPushButton* copy = box->addButton(MoreAppsStrings::text(MoreAppsStrings::copy), QMessageBox::ActionRole);
    // The address is captured by value: the url reference may be gone by the time the button is
    // clicked.
    connect(copy, &QPushButton::clicked, box, [url] { QApplication::clipboard()->setText(url.toString()); });
    box->open();
}

} // namespace fellbrook
