#include "platform/share/DesktopShareService.h"

#include "platform/share/DesktopOpening.h"
#include "platform/share/FileWriting.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace platform::share {

namespace {

QString startFolder(const ShareItem& item) {
    const auto location =
        item.kind == ShareItem::Kind::image ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation;
    QString folder = QStandardPaths::writableLocation(location);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return folder;
}

QString askWithDialog(QWidget* parent, const ShareItem& item) {
    const bool image = item.kind == ShareItem::Kind::image;
    QFileDialog dialog(parent, QStringLiteral("Save"));
    dialog.setObjectName(QStringLiteral("shareSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(image ? QStringLiteral("PNG images (*.png)") : QStringLiteral("CSV files (*.csv)"));
    dialog.setDefaultSuffix(image ? QStringLiteral("png") : QStringLiteral("csv"));
    dialog.setDirectory(startFolder(item));
    dialog.selectFile(safeFileName(item.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

DesktopShareService::DesktopShareService(QString handOffFolder)
    : askWhereToSave(askWithDialog), openUrl([](const QUrl& url, std::function<void()> failedLater) {
          return openWithDesktop(url, QCoreApplication::instance(), std::move(failedLater));
      }),
      startProgram([](const QString& program, const QStringList& arguments) {
          return QProcess::startDetached(program, arguments);
      }),
      m_handOffFolder(std::move(handOffFolder)) {}

void DesktopShareService::removeLeftovers(const QString& handOffFolder) {
    QDir folder(handOffFolder);
    if (!folder.exists())
        return;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

void DesktopShareService::copy(const ShareItem& item) {
    auto* mime = new QMimeData;
    if (item.kind == ShareItem::Kind::image) {
        mime->setData(item.mimeType(), item.data);
        const QImage image = QImage::fromData(item.data, "PNG");
        if (!image.isNull())
            mime->setImageData(image);
    } else {
        mime->setText(QString::fromUtf8(item.data));
        mime->setData(item.mimeType(), item.data);
    }
    QApplication::clipboard()->setMimeData(mime);
}

SaveOutcome DesktopShareService::save(const ShareItem& item, QWidget* parent) {
    const QString path = askWhereToSave(parent, item);
    if (path.isEmpty())
        return {SaveOutcome::Status::cancelled, {}, {}};
    if (const auto error = writeWholeFile(path, item.data))
        return {SaveOutcome::Status::failed, path, *error};
    return {SaveOutcome::Status::saved, path, {}};
}

std::optional<QString> DesktopShareService::handOffFile(const ShareItem& item, QString* error) const {
    if (!QDir().mkpath(m_handOffFolder)) {
        *error = QStringLiteral("Couldn't make a folder for the file in %1.").arg(m_handOffFolder);
        return std::nullopt;
    }
    // A folder of its own per hand-off, so two files of one name never meet.
    QTemporaryDir folder(QDir(m_handOffFolder).filePath(QStringLiteral("XXXXXX")));
    if (!folder.isValid()) {
        *error = QStringLiteral("Couldn't make a folder for the file in %1.").arg(m_handOffFolder);
        return std::nullopt;
    }
    folder.setAutoRemove(false);
    const QString path = QDir(folder.path()).filePath(safeFileName(item.fileName));
    if (const auto failure = writeWholeFile(path, item.data)) {
        *error = *failure;
        return std::nullopt;
    }
    return path;
}

std::optional<QString> DesktopShareService::open(const ShareItem& item,
                                                 std::function<void(const QString& reason)> failedLater) {
    QString error;
    const auto path = handOffFile(item, &error);
    if (!path)
        return error;
    const QString noProgram =
        QStringLiteral("No program to open \u201c%1\u201d was found.").arg(safeFileName(item.fileName));
    const auto later = [failedLater = std::move(failedLater), noProgram] {
        if (failedLater)
            failedLater(noProgram);
    };
    if (!openUrl(QUrl::fromLocalFile(*path), later))
        return noProgram;
    return std::nullopt;
}

std::optional<QString> DesktopShareService::email(const ShareItem& item) {
    const QString mailer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (mailer.isEmpty())
        return QStringLiteral("No mail program could be started on this computer.");
    QString error;
    const auto path = handOffFile(item, &error);
    if (!path)
        return error;
    QStringList arguments;
    if (!item.subject.isEmpty())
        arguments << QStringLiteral("--subject") << item.subject;
    arguments << QStringLiteral("--attach") << *path;
    if (!startProgram(mailer, arguments))
        return QStringLiteral("No mail program could be started on this computer.");
    return std::nullopt;
}

} // namespace platform::share
