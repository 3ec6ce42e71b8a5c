// The "Find Places in My Photos" sheet: what the scan reads and from which folders, its progress, and its results to tick and mark.
#pragma once

#include "Wayvista/photos/PhotoScan.h"
#include "Wayvista/screens/ScreenEnvironment.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QProgressBar;
class QStackedWidget;
class QVBoxLayout;

namespace wayvista {

class PhotoScanResults;

namespace kit {
class EmptyState;
class Label;
} // namespace kit

class PhotoScanView : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* startTitle = QT_TR_NOOP("Find Places in My Photos");
    static constexpr const char* startingTitle = QT_TR_NOOP("Starting\u2026");
    static constexpr const char* deniedTitle = QT_TR_NOOP("Can't read your pictures");

    // `dismiss` closes the sheet after the ticked places were marked.
    PhotoScanView(ScreenEnvironment environment, std::function<void()> dismiss, QWidget* parent = nullptr);
    PhotoScanView(ScreenEnvironment environment, std::function<void()> dismiss, PhotoScan::Options options,
                  QWidget* parent = nullptr);
    // The scan does not outlive its sheet.
    ~PhotoScanView() override;

    PhotoScan& scan() { return *m_scan; }
    PhotoScanResults* results() const { return m_results; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* addFolderButton() const { return m_addFolder; }
    // "Add Folder…" where the Pictures folder could not be opened.
    QPushButton* deniedAddFolderButton() const { return m_deniedAddFolder; }
    QWidget* currentPage() const;

    // The folders a scan reads now: Pictures, then the added ones.
    platform::photos::LibraryFolders folders() const;
    // Adds a folder to the settings (once); a relative path is refused.
    void addFolder(const QString& folder);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* makeIntro();
    QWidget* makeDenied();
    QWidget* makeProgress();
    void showPhase();
    void rebuildFolders();
    void chooseFolder();
    void updateStoppedNote();
    // The page's main button takes Return.
    void claimPageDefault();

    ScreenEnvironment m_environment;
    std::function<void()> m_dismiss;
    PhotoScan* m_scan;

    QStackedWidget* m_pages;
    QWidget* m_intro;
    QWidget* m_denied;
    QWidget* m_progress;
    PhotoScanResults* m_results;

    QPushButton* m_start = nullptr;
    QPushButton* m_addFolder = nullptr;
    QPushButton* m_deniedAddFolder = nullptr;
    QVBoxLayout* m_folderRows = nullptr;
    kit::Label* m_stoppedNote = nullptr;
    QProgressBar* m_bar = nullptr;
    kit::Label* m_percent = nullptr;
};

} // namespace wayvista
