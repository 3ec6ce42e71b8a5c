// The interface's translation: a catalogue in the user's language changes what
// the screens say, and the build's catalogue holds the screens' texts.
#include "AppFixture.h"

#include "Wayvista/app/AppCommands.h"
#include "platform/i18n/Translations.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

using namespace apptest;

namespace {

// Checks the interface's translation from two sides: the texts the widgets show with a translator
// installed, and the texts a .ts catalogue holds. A translator belongs to the whole application,
// so the fixture's install() comes before openWindow() and TearDown() takes it out again before
// the next test. The catalogue tests open no window: they read XML into pairs of context and
// source text, once from the source tree and once from a file lupdate has just written.
class TranslationTest : public AppTest {
  protected:
    // Runs for tests without a translator too, so the pointer is checked. Removing comes before
    // deleting, since the application looks texts up in what is installed.
    void TearDown() override {
        if (m_translator) {
            QCoreApplication::removeTranslator(m_translator);
            delete m_translator;
        }
        AppTest::TearDown();
    }

    // Leaves m_translator null when there is no catalogue for the locale, which the French test
    // relies on.
    void install(const QLocale& locale) {
        m_translator =
            platform::i18n::installTranslation(QStringLiteral("wayvista"), {QStringLiteral(TEST_TRANSLATIONS)}, locale);
    }

    QTranslator* m_translator = nullptr;
};

// Every (context, source text) pair of a catalogue.
QSet<QPair<QString, QString>> catalogueTexts(const QString& path) {
    // A set, so a text repeated within one context counts once. A file that cannot be opened gives
    // an empty set, which makes the callers' checks fail.
    QSet<QPair<QString, QString>> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    QString context;
    // readNextStartElement() also returns false at an end tag, so only atEnd() ends the loop; it
    // is true after a parse error as well. TS, context and message are entered and the rest
    // skipped. A name of wayvista::AppCommands followed by the source "&Bucket List" gives the
    // pair of both, and the name holds for later sources until the next one.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            texts.insert({context, xml.readElementText()});
        else if (xml.name() != QLatin1String("TS") && xml.name() != QLatin1String("context") &&
                 xml.name() != QLatin1String("message"))
            xml.skipCurrentElement();
    }
    return texts;
}

} // namespace

TEST_F(TranslationTest, ScreensSpeakAnInstalledLanguageAndKeepEnglishForWhatItLacks) {
    // Comes before the window is built, because tr() looks a text up at the moment it is called.
    install(QLocale(QLocale::Spanish, QLocale::Mexico));
    ASSERT_TRUE(m_translator);
    auto window = openWindow(storeReport);
    EXPECT_EQ(window->commands()->action(QStringLiteral("bucketList"))->text(), "&Lista de deseos");
    EXPECT_EQ(window->commands()->action(QStringLiteral("toggleList"))->text(), "Ver &lista");
    // A text the catalogue does not translate shows as written.
    EXPECT_EQ(window->commands()->action(QStringLiteral("badges"))->text(), "Ba&dges");

    window->commands()->action(QStringLiteral("about"))->trigger();
    settle();
    auto* box = window->findChild<QDialog*>(QStringLiteral("aboutBox"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), "Acerca de Wayvista");
    box->close();

    // A sheet's texts come from the same catalogue.
    window->commands()->action(QStringLiteral("settings"))->trigger();
    settle();
    auto* sheet = window->findChild<QDialog*>(QStringLiteral("sheet"));
    // findChild() finds hidden dialogs too, hence the check for visibility.
    ASSERT_TRUE(sheet && sheet->isVisible());
    QStringList boxes;
    for (const QCheckBox* check : sheet->findChildren<QCheckBox*>())
        boxes << check->text();
    EXPECT_TRUE(boxes.contains("Distancias en millas")) << boxes.join(" | ").toStdString();
    // English beside Spanish in one sheet: the fallback works text by text, not window by window.
    EXPECT_TRUE(boxes.contains("Seasonal scenes")) << boxes.join(" | ").toStdString();
}

TEST_F(TranslationTest, LanguagesWithoutACatalogueShowTheEnglishTexts) {
    install(QLocale(QLocale::French, QLocale::France));
    EXPECT_FALSE(m_translator);
    auto window = openWindow(storeReport);
    EXPECT_EQ(window->commands()->action(QStringLiteral("bucketList"))->text(), "&Bucket List");
}

TEST_F(TranslationTest, TheBuildsCatalogueHoldsTheScreensTexts) {
    const auto texts = catalogueTexts(QStringLiteral(WAYVISTA_SOURCE_DIR "/Wayvista/translations/wayvista.ts"));
    // Source texts as tr() receives them: the & of the shortcut is kept and %1 and %2 are not
    // filled in yet.
    const QList<QPair<QString, QString>> expected{
        {"wayvista::AppCommands", "&Bucket List"},
        {"wayvista::AboutBox", "Licence: proprietary. All rights reserved."},
        {"wayvista::Updater", "Check for Updates"},
        {"wayvista::SettingsView", "Distances in miles"},
        {"wayvista::CheckInView", "Find places near me"},
        {"wayvista::PlaceDetailView", "Want to go"},
        {"wayvista::globetexts", "%1 of %2 visited"},
    };
    for (const auto& text : expected)
        EXPECT_TRUE(texts.contains(text)) << text.first.toStdString() << ": " << text.second.toStdString();
}

TEST_F(TranslationTest, EveryTextHasItsScreenAsContext) {
    // lupdate warns of a tr() it cannot give a context: a class without
    // Q_OBJECT (whose texts would take its base class's context) or a call
    // outside any class.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess lupdate;
    // readAll() returns standard output alone by default; merging brings in the warnings written
    // to standard error.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(LUPDATE_PROGRAM),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-extensions"), QStringLiteral("cpp,h"), QStringLiteral("-I"),
                   QStringLiteral(WAYVISTA_SOURCE_DIR), QStringLiteral(WAYVISTA_SOURCE_DIR "/Wayvista"),
                   QStringLiteral("-ts"), dir.filePath(QStringLiteral("wayvista.ts"))});
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    EXPECT_EQ(lupdate.exitCode(), 0);
    const QString output = QString::fromUtf8(lupdate.readAll());
    const QRegularExpression contextWarning(
        QStringLiteral("lacks Q_OBJECT|Cannot invoke tr\\(\\)|unknown namespace/class|without context"));
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        EXPECT_FALSE(line.contains(contextWarning)) << line.toStdString();
    }
    // Without this the test would also pass if lupdate had found no texts, and so had nothing to
    // warn of.
    EXPECT_FALSE(catalogueTexts(dir.filePath(QStringLiteral("wayvista.ts"))).isEmpty());
}
