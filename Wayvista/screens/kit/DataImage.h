// An image decoded from stored bytes (photos, thumbnails, share images), with a faint placeholder when there is none.
//
//   auto* photo = new kit::DataImage(kit::DataImage::ContentMode::fill, this);
//   photo->setData(visitPhoto.thumbnail);       // std::optional<QByteArray>
//
// The bytes are decoded once per value, off the GUI thread, within the
// pixel, memory and time limits of decodePicture and with EXIF orientation;
// very large pictures are decoded scaled down. Only the newest value's answer is
// applied. Missing or undecodable bytes show the placeholder (the faintest
// fill) in the same frame. The view only fills the rectangle it is given;
// callers clip (rounded corners) themselves.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <optional>

namespace wayvista::kit {

class DataImage : public QWidget {
    Q_OBJECT
  public:
    enum class ContentMode { fit, fill };
    enum class State { empty, decoding, image, undecodable };

    // Larger pictures are decoded scaled to this longest side.
    static constexpr int maximumSide = 4096;

    explicit DataImage(ContentMode mode = ContentMode::fit, QWidget* parent = nullptr);

    // The same bytes again change nothing; new bytes start a new decode.
    void setData(const std::optional<QByteArray>& bytes);
    // Whether the last image stays on show while new bytes decode (a
    // preview that is replaced, never blanked); off by default, so a view
    // reused for another photo never shows the previous one.
    void setKeepsImageWhileDecoding(bool keeps) { m_keepsImage = keeps; }
    void setContentMode(ContentMode mode);

    State state() const { return m_state; }
    const QImage& image() const { return m_image; }

    // Decodes on the calling thread; a null image when the bytes are not a
    // picture Qt can read within the limits.
    static QImage decode(const QByteArray& data);

  signals:
    // After a decode finished (image or placeholder).
    void decoded();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ContentMode m_mode;
    std::optional<QByteArray> m_data;
    QImage m_image;
    QPixmap m_scaled; // m_image fitted to the current frame, made on paint
    State m_state = State::empty;
    quint64 m_generation = 0;
    bool m_keepsImage = false;
};

} // namespace wayvista::kit
