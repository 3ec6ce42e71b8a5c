/*
 * Checks how the interface language is chosen from the languages a program declares and those the
 * user prefers. The choice is first tested on plain lists, then on the desktop's real settings.
 * For the latter, languageUnder starts this same test program again with chosen environment
 * variables, and the Probe test in that child prints the answer for the parent to read.
 */
#include "platform/i18n/UiLanguage.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using platform::i18n::preferredUILanguage;

const QStringList enEs{QStringLiteral("en"), QStringLiteral("es")};

TEST(UiLanguage, ReducesIdentifiersToTheirLanguage) {
    EXPECT_EQ(platform::i18n::languageCode("es-MX"), "es");
    EXPECT_EQ(platform::i18n::languageCode("es_MX"), "es");
    EXPECT_EQ(platform::i18n::languageCode("en-GB"), "en");
    EXPECT_EQ(platform::i18n::languageCode("zh-Hans-CN"), "zh");
    EXPECT_EQ(platform::i18n::languageCode("C"), "C");
}

TEST(UiLanguage, PicksTheFirstPreferredLanguageTheProgramDeclares) {
    struct Case {
        QStringList declared;
        QStringList preferred;
        const char* expected;
    };
    // Two steps show in these cases: the first preference that is declared wins, then it must also
    // be a supported language. With pt declared, pt-BR wins the first step and ends as English,
    // while without it the search goes on to es.
    const Case cases[] = {
        {enEs, {"es-MX", "es"}, "es"},
        // Only English declared: Spanish is never shown.
        {{"en"}, {"es-MX", "es"}, "en"},
        // Portuguese is not declared, so the first declared preference decides.
        {enEs, {"pt-BR", "pt", "es"}, "es"},
        // Declared but not translated: English, even with Spanish further down.
        {{"en", "es", "pt"}, {"pt-BR", "es"}, "en"},
        {enEs, {"C"}, "en"},
        {enEs, {}, "en"},
        // A bare program without declared languages takes the first supported one.
        {{}, {"fr-FR", "es-ES", "en"}, "es"},
        {{"Base"}, {"fr-FR", "es-ES", "en"}, "es"},
        {{}, {}, "en"},
        {{}, {"de"}, "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preferredUILanguage(c.declared, c.preferred), c.expected)
            << c.declared.join(',').toStdString() << " / " << c.preferred.join(',').toStdString();
}

// Run in a child process with a chosen environment: prints the language the
// desktop's settings give with English and Spanish declared.
TEST(UiLanguage, Probe) {
    // In an ordinary run of the tests the variable is unset and the probe skips itself;
    // languageUnder sets it for the child.
    if (qEnvironmentVariableIsEmpty("WAYVISTA_UI_LANGUAGE_PROBE"))
        GTEST_SKIP() << "only run as a child process";
    // The prefix lets the parent find this line among the test framework's own output.
    std::printf("language=%s\n", qPrintable(preferredUILanguage(enEs, QLocale::system().uiLanguages())));
}

// Returns the language the child reports, or a text in brackets that matches no language code, so
// that a failed run shows its cause in the comparison.
QString languageUnder(const QStringList& variables) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variables of the session running the tests are taken out first, or they would mix with
    // the chosen ones.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    // Splits at the first equals sign: "LANGUAGE=es_MX:es" gives the name LANGUAGE and the value
    // es_MX:es.
    for (const QString& variable : variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    environment.insert(QStringLiteral("WAYVISTA_UI_LANGUAGE_PROBE"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=UiLanguage.Probe")});
    if (!child.waitForFinished(30000))
        return QStringLiteral("(timed out)");
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    for (const QString& line : output.split('\n')) {
        // "language=" is nine characters long, so what follows is the bare code.
        if (line.startsWith(QLatin1String("language=")))
            return line.mid(9);
    }
    return QStringLiteral("(no answer) ") + output;
}

TEST(UiLanguage, FollowsTheDesktopLanguageVariables) {
    // LANGUAGE comes before LANG, and its entries are tried in order: es_MX is reduced to es and
    // wins over en_US. Further down, pt_BR is not declared, so the es after it decides.
    EXPECT_EQ(languageUnder({"LANG=en_US.UTF-8", "LANGUAGE=es_MX:es"}), "es");
    EXPECT_EQ(languageUnder({"LANG=es_ES.UTF-8"}), "es");
    EXPECT_EQ(languageUnder({"LANG=C"}), "en");
    EXPECT_EQ(languageUnder({"LANG=en_US.UTF-8", "LANGUAGE=pt_BR:es"}), "es");
    EXPECT_EQ(languageUnder({"LANG=de_DE.UTF-8"}), "en");
}

} // namespace
