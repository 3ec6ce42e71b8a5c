/*
 * Dialog that finds a port by catalogue search, map search or a dropped pin, and ends with a
 * single picked() signal. The list is derived state: query, hits, search flag and status message
 * are changed first, then rebuildRows() makes new rows from them. Clicks and Return in the list
 * lead to activate(), which picks a port, starts a map search or opens the pin page. All three
 * ways to a port end in pick(), which closes the dialog. A generation counter keeps late map
 * answers from overwriting newer state.
 */
#include "Wayvista/screens/cruises/PortPicker.h"

#include "Wayvista/model/AppModel.h"
#include "Wayvista/screens/cruises/CruiseDraft.h"
#include "Wayvista/screens/cruises/PinDropView.h"
#include "Wayvista/screens/cruises/PortPickerDelegate.h"
#include "Wayvista/screens/kit/Colors.h"
#include "Wayvista/screens/kit/Label.h"
#include "Wayvista/screens/kit/SearchField.h"
#include "Wayvista/screens/kit/SheetBar.h"
#include "Wayvista/screens/kit/Symbols.h"
#include "platform/maps/MapView.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace wayvista {

QString PortPicker::nothingFoundText(const QString& trimmedQuery) {
    return tr("Nothing found for \u201C%1\u201D.").arg(trimmedQuery);
}

PortPicker::PortPicker(const QString& title, const QString& initialQuery, const AppModel& model,
                       PortSearchSources sources, QWidget* parent)
    : QDialog(parent), m_model(model), m_sources(std::move(sources)), m_customPorts(model.customPorts()) {
    setObjectName(QStringLiteral("portPicker"));
    setWindowTitle(title);
    setMinimumSize(minimumPickerSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new kit::SheetBar(title, this);
    m_bar->titleLabel()->setObjectName(QStringLiteral("pickerTitle"));
    m_back = m_bar->addLeadingButton(tr(backTitle));
    m_back->setObjectName(QStringLiteral("pickerBack"));
    m_back->setIcon(kit::symbolIcon(kit::Symbol::chevronLeft, palette().color(QPalette::ButtonText)));
    m_back->hide();
    m_cancel = m_bar->addButton(tr("Cancel"));
    m_cancel->setObjectName(QStringLiteral("pickerCancel"));
    layout->addWidget(m_bar);

    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    auto* listPage = new QWidget(m_pages);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    auto* searchBar = new kit::SearchField(tr("Search ports"), tr(searchPlaceholder), listPage);
    m_search = searchBar->lineEdit();
    m_search->setObjectName(QStringLiteral("portSearch"));
    auto* searchHolder = new QWidget(listPage);
    auto* holderLayout = new QVBoxLayout(searchHolder);
    holderLayout->setContentsMargins(14, 14, 14, 8);
    holderLayout->addWidget(searchBar);
    listLayout->addWidget(searchHolder);

    // Given a parent because QListView does not take ownership of its model; the same goes for the
    // delegate set below.
    m_rows = new PortPickerRows(this);
    m_list = new QListView(listPage);
    m_list->setObjectName(QStringLiteral("portList"));
    m_list->setAccessibleName(tr("Ports"));
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new PortPickerDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(false);
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows cut long names with "…": there is nothing to scroll sideways to.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->installEventFilter(this);
    m_search->installEventFilter(this);
    listLayout->addWidget(m_list, 1);
    m_pages->addWidget(listPage);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_back, &QPushButton::clicked, this, &PortPicker::goBack);
    // Connected separately because textEdited reports only the user's own editing, not a change
    // made by code.
    connect(searchBar, &kit::SearchField::cleared, this, &PortPicker::queryEdited);
    connect(m_search, &QLineEdit::textEdited, this, &PortPicker::queryEdited);
    connect(m_search, &QLineEdit::returnPressed, this, &PortPicker::submit);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { activate(index.row()); });

    m_search->setText(initialQuery);
    // setText() does not emit textEdited, so the rows for the initial query have to be built by
    // hand.
    rebuildRows();
    m_search->setFocus(Qt::OtherFocusReason);
}

QString PortPicker::title() const {
    return m_bar->title();
}

void PortPicker::queryEdited() {
    // The hits and the message belong to the query they were found for, and
    // so does a search still running: its answer will be dropped.
    m_hits.clear();
    m_status.clear();
    // The counter moves only when an answer is still awaited. Lowering the flag here also takes
    // the list out of its searching state at once instead of when the old answer arrives.
    if (m_searching) {
        m_searching = false;
        ++m_searchGeneration;
    }
    rebuildRows();
}

// Hit rows refer to m_hits by index, so this has to follow every change to m_hits; otherwise a row
// could point at another hit or past the end.
void PortPicker::rebuildRows() {
    m_rows->setRows(
        PortPickerRows::build({m_search->text(), &m_model.ports(), m_customPorts, m_hits, m_searching, m_status}));
}

void PortPicker::submit() {
    if (trimmedSpacesAndTabs(m_search->text()).isEmpty())
        return;
    // With a single port or place found, Return takes it.
    int only = -1;
    int found = 0;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        const PickerRow& candidate = m_rows->row(row);
        if (candidate.enabled && (candidate.kind == PickerRow::Kind::port || candidate.kind == PickerRow::Kind::hit)) {
            ++found;
            only = row;
        }
    }
    // Disabled rows were not counted, so one enabled port next to a disabled one is still taken.
    if (found == 1) {
        activate(only);
        return;
    }
    // Reached with no candidate or with several. While the catalogue has matches Return does
    // nothing more, so three matching ports leave the choice to the list; with no catalogue match
    // it starts a map search.
    if (m_model.ports().search(m_search->text(), m_customPorts, PortPickerRows::catalogLimit).empty())
        searchMaps();
}

void PortPicker::searchMaps() {
    const QString query = trimmedSpacesAndTabs(m_search->text());
    if (query.isEmpty() || m_picked)
        return;
    // Earlier hits are kept while the new search runs; they were found for the same query, since
    // an edit would have cleared them.
    m_searching = true;
    m_status.clear();
    rebuildRows();
    const quint64 generation = ++m_searchGeneration;
    // The query is captured by value, so the hits and the "nothing found" text speak of what was
    // searched for, not of what the field holds when the answer comes.
    const auto answered = [this, generation, query](const platform::geocode::MapSearchAnswer& answer) {
        // Overtaken by a newer search, or the query changed meanwhile.
        if (generation != m_searchGeneration || m_picked) {
            emit mapSearchFinished();
            return;
        }
        m_searching = false;
        // A failure sets only the message and leaves hits from an earlier search of this query in
        // place. A successful answer replaces them, even with an empty list.
        if (answer.error) {
            m_status = tr(searchFailedText);
        } else {
            m_hits.clear();
            for (const platform::geocode::MapItem& item : answer.items) {
                // The limit is also passed to the geocoder; checking it here keeps the list within
                // it if the answer holds more.
                if (int(m_hits.size()) == mapHitLimit)
                    break;
                m_hits.push_back(MapHit::from(item, query));
            }
            if (m_hits.empty())
                m_status = nothingFoundText(query);
        }
        rebuildRows();
        emit mapSearchFinished();
    };
    if (!m_sources.geocoder) {
        // Runs the same handler at once. The flag and generation are already set, so it passes the
        // check, shows the failure text and emits mapSearchFinished() before this function
        // returns.
        answered({{}, QStringLiteral("no geocoder")});
        return;
    }
    // The dialog owns the continuation: once it is gone the answer is dropped.
    m_sources.geocoder->search(query, mapHitLimit).then(this, answered);
}

void PortPicker::activate(int row) {
    // Also catches -1, the row of an invalid index, as when Return is pressed in a list with no
    // current row.
    if (row < 0 || row >= m_rows->rowCount() || m_picked)
        return;
    // searchMaps() replaces the rows, so chosen must not be read after that call.
    const PickerRow& chosen = m_rows->row(row);
    if (!chosen.enabled)
        return;
    switch (chosen.kind) {
    case PickerRow::Kind::port:
        pick(*chosen.port);
        break;
    case PickerRow::Kind::hit:
        if (chosen.hit >= 0 && chosen.hit < int(m_hits.size())) {
            // A hit may not yield a valid port; choosing it then does nothing and the dialog stays
            // open.
            if (const auto port = m_hits[size_t(chosen.hit)].makePort())
                pick(*port);
        }
        break;
    case PickerRow::Kind::mapSearch:
        searchMaps();
        break;
    case PickerRow::Kind::pinDrop:
        showPinDrop();
        break;
    case PickerRow::Kind::header:
    case PickerRow::Kind::status:
    case PickerRow::Kind::footer:
        break;
    }
}

void PortPicker::pick(const sitemere::CruisePort& port) {
    if (m_picked)
        return;
    // Set before the signal, so a slot that leads back here cannot cause a second pick. It also
    // stops activate() and searchMaps() and makes a late map answer go unused.
    m_picked = true;
    emit picked(port);
    accept();
}

void PortPicker::showPinDrop() {
    // A non-null m_pinDrop means the pin page is open, so a second page is never stacked on the
    // first.
    if (m_pinDrop)
        return;
    // A fresh view each time: no pin, no name, the opening camera.
    m_pinDrop = new PinDropView(m_sources, m_nearby, m_pages);
    connect(m_pinDrop, &PinDropView::picked, this, &PortPicker::pick);
    m_pages->addWidget(m_pinDrop);
    m_pages->setCurrentWidget(m_pinDrop);
    // The title is marked for translation inside PinDropView, so it has to be looked up in that
    // class's context; this dialog's own tr() would not find it there.
    m_bar->setTitle(PinDropView::tr(PinDropView::title));
    m_back->show();
    m_pinDrop->map()->setFocus(Qt::OtherFocusReason);
}

void PortPicker::goBack() {
    if (!m_pinDrop)
        return;
    PinDropView* view = m_pinDrop;
    // Cleared first, so showPinDrop() can build a new page next time.
    m_pinDrop = nullptr;
    m_pages->setCurrentIndex(0);
    // removeWidget() takes the page out of the stack but does not delete it, and it stays a child
    // of m_pages. It is therefore hidden and then deleted from the event loop, after any handler
    // still running on it has returned.
    m_pages->removeWidget(view);
    view->hide();
    view->deleteLater();
    // The window title was never changed for the pin page, so it still holds the title to put
    // back.
    m_bar->setTitle(windowTitle());
    m_back->hide();
    m_search->setFocus(Qt::OtherFocusReason);
}

bool PortPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_list && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        activate(m_list->currentIndex().row());
        // Swallows the key, so neither the list nor the dialog acts on the same Return again.
        return true;
    }
    // Down from the search field goes on into the list.
    if (watched == m_search && key->key() == Qt::Key_Down) {
        // Goes to the first row that can be activated, passing over headers, messages and disabled
        // rows. If there is none, the key gets its usual handling and focus stays in the search
        // field.
        for (int row = 0; row < m_rows->rowCount(); ++row) {
            if (m_rows->row(row).actionable() && m_rows->row(row).enabled) {
                m_list->setFocus(Qt::TabFocusReason);
                m_list->setCurrentIndex(m_rows->index(row));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace wayvista
