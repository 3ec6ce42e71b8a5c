// The share, save and poster controls under a share image; used by the share sheet and the year in review.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QFuture>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QToolButton;

namespace platform::share {
class ShareService;
}

namespace wayvista {

class ShareButtons : public QWidget {
    Q_OBJECT
  public:
    // Makes the print-size poster off the GUI thread; none when it could not.
    using PosterMaker = std::function<QFuture<std::optional<QByteArray>>()>;
    // Tells the person how a save went (and what failed).
    using Report = std::function<void(const QString& message, bool failed)>;

    ShareButtons(platform::share::ShareService& service, QString name, PosterMaker poster, Report report,
                 QWidget* parent = nullptr);

    // The image offered by the first row; while there is none, its Share and
    // Save… are disabled.
    void setPNG(const std::optional<QByteArray>& png);
    // False while the image no longer matches what the screen shows (a new
    // one is being made for it): Share and Save… wait for the new one.
    void setImageCurrent(bool current);
    // The base of every file name. A new name drops a finished poster and
    // any poster still being made: it belongs to the old name.
    void setName(const QString& name);
    const QString& name() const { return m_name; }
    // The base of the first row's file name, when it differs from name()
    // (an image of one shape among several); empty: name().
    void setImageName(const QString& name);
    QString imageName() const;
    // The base of the poster's file name: "<name> (Poster, 2026-05-04)".
    QString posterName() const;
    const std::optional<QByteArray>& posterPNG() const { return m_poster; }
    bool makingPoster() const { return m_makingPoster; }

  private:
    void makePoster();
    void save(const QByteArray& png, const QString& fileName);
    void refresh();

    platform::share::ShareService& m_service;
    QString m_name;
    QString m_imageName;
    PosterMaker m_makePoster;
    Report m_report;
    std::optional<QByteArray> m_png;
    std::optional<QByteArray> m_poster;
    QDate m_posterDay;
    bool m_imageCurrent = true;
    bool m_makingPoster = false;
    // Bumped by a new name, so a poster made for the old one is dropped.
    quint64 m_posterGeneration = 0;

    QWidget* m_imageRow;
    QToolButton* m_share;
    QPushButton* m_save;
    QPushButton* m_makePosterButton;
    QWidget* m_posterRow;
};

} // namespace wayvista
