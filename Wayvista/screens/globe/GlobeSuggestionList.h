// The search's suggestion list: a screen reader hears which suggestion is current once the keys move into the list, not while typing refills it.
#pragma once

#include <QListView>

namespace wayvista {

class GlobeSuggestionList : public QListView {
    Q_OBJECT
  public:
    explicit GlobeSuggestionList(QWidget* parent = nullptr);

    // While the field refills the list as its text is edited: the row it
    // makes current then is no place the keyboard went, so is not announced.
    void setRefilling(bool refilling) { m_refilling = refilling; }

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    bool m_refilling = false;
};

} // namespace wayvista
