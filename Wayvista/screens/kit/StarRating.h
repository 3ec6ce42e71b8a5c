// Five star buttons bound to a rating from 0 (none) to 5.
//
//   auto* stars = new kit::StarRating(visit.rating, 18, this);
//   connect(stars, &kit::StarRating::ratingChanged, this, [](int rating) { ... save ... });
//
// Pressing star n sets n; pressing the star of the current rating clears it
// to 0. Stars up to the rating are filled yellow, the rest outlined in the
// secondary colour. Each star is a button named "1 star", "2 stars", ...,
// a radio button to screen readers; only the star equal to the rating is
// checked.
#pragma once

#include <QWidget>
#include <array>

class QToolButton;

namespace wayvista::kit {

class StarRating : public QWidget {
    Q_OBJECT
  public:
    StarRating(int rating, int size, QWidget* parent = nullptr);

    int rating() const { return m_rating; }
    // Values outside 0...5 are held to it. Emits ratingChanged on a real change.
    void setRating(int rating);
    QToolButton* starButton(int value) const { return m_buttons.at(std::size_t(value - 1)); }

    // What pressing star `value` does to `rating`.
    static int ratingAfterPressing(int rating, int value);

  signals:
    void ratingChanged(int rating);

  private:
    void refresh();

    int m_rating = 0;
    int m_size;
    std::array<QToolButton*, 5> m_buttons{};
};

} // namespace wayvista::kit
