// Five star buttons bound to a rating from 0 (none) to 5.
//
//   auto* stars = new kit::StarRating(visit.rating, 18, this);
//   connect(stars, &kit::StarRating::ratingChanged, this, [](int rating) { ... save ... });
//
// A click on star n sets n; a click on the star of the current rating clears
// it to 0. From the keyboard the stars are one Tab stop, the chosen star (the
// first while there is none), whose arrow keys choose the next or the
// previous rating (Left from one star clears it), Home and End the least and
// the most; Space and Return choose the star they are on. Stars up to the
// rating are filled yellow, the rest outlined in the secondary colour. To a
// screen reader the stars are a group named "Rating" of radio buttons named
// "1 of 5 stars" ... "5 of 5 stars"; only the star equal to the rating is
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

    // What clicking star `value` does to `rating`.
    static int ratingAfterPressing(int rating, int value);

  signals:
    void ratingChanged(int rating);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();
    // Sets the rating from the keyboard: the keyboard goes with it to its star.
    void choose(int rating);

    int m_rating = 0;
    int m_size;
    std::array<QToolButton*, 5> m_buttons{};
};

} // namespace wayvista::kit
