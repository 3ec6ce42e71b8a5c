// A visit card's photo button: the stored preview, 96 × 72 with rounded corners, decoded off the GUI thread.
//
//   auto* button = new PhotoThumbnail(photo.thumbnail(), strip);
//
// The faint placeholder shows until the decode answers, and stays when the
// bytes are missing or not a picture. An answer reaches only the button that
// asked for it: a button deleted with its card or its place drops it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QToolButton>
#include <optional>

namespace wayvista {

class PhotoThumbnail : public QToolButton {
    Q_OBJECT
  public:
    enum class State { empty, decoding, image, undecodable };

    static constexpr QSize frameSize{96, 72};
    // Previews are decoded no larger than this, enough to fill the frame
    // cropped on a screen at three times scale.
    static constexpr int decodedSide = 640;

    explicit PhotoThumbnail(const std::optional<QByteArray>& thumbnail, QWidget* parent = nullptr);

    State state() const { return m_state; }
    const QImage& image() const { return m_image; }

  signals:
    // After the decode answered (picture or placeholder).
    void decoded();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    State m_state = State::empty;
    QImage m_image;
};

} // namespace wayvista
