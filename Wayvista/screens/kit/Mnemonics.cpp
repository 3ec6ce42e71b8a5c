/*
 * Picks Alt+letter keys by putting "&" before one letter of a title. The lower-case letters in use
 * travel in one string from title to title, so earlier buttons choose first and "S" and "s" count
 * as the same key.
 */
#include "Wayvista/screens/kit/Mnemonics.h"

#include <QAbstractButton>

namespace wayvista::kit {

namespace {

// The letter a title marks with "&"; none where it marks none ("&&" is a plain "&").
QChar markedLetter(const QString& title) {
    for (qsizetype at = 0; at + 1 < title.size(); ++at) {
        if (title.at(at) != QLatin1Char('&'))
            continue;
        if (title.at(at + 1) != QLatin1Char('&'))
            return title.at(at + 1).toLower();
        // Steps over the second "&" of a pair, which would otherwise seem to mark the next letter:
        // "Save && &Exit" gives "e".
        ++at;
    }
    return {};
}

} // namespace

QString withMnemonic(const QString& title, QString& taken) {
    if (const QChar marked = markedLetter(title); !marked.isNull()) {
        taken.append(marked);
        return title;
    }
    const auto free = [&](qsizetype at) {
        const QChar letter = title.at(at);
        return letter.isLetterOrNumber() && !taken.contains(letter.toLower());
    };
    qsizetype chosen = -1;
    // Word starts come first: after "Save" has taken "s", "Save as" becomes "Save &as".
    for (qsizetype at = 0; at < title.size() && chosen < 0; ++at) {
        const bool wordStart = at == 0 || !title.at(at - 1).isLetterOrNumber();
        if (wordStart && free(at))
            chosen = at;
    }
    // Reached with nothing chosen when the start of every word is taken: after "Cancel" has "c",
    // "Copy" becomes "C&opy".
    for (qsizetype at = 0; at < title.size() && chosen < 0; ++at) {
        if (free(at))
            chosen = at;
    }
    if (chosen < 0)
        return title;
    taken.append(title.at(chosen).toLower());
    return title.left(chosen) + QLatin1Char('&') + title.mid(chosen);
}

void addMnemonics(const QList<QAbstractButton*>& buttons) {
    QString taken;
    // Letters already marked are kept before any is handed out.
    for (const QAbstractButton* button : buttons) {
        // Without this pass, an earlier unmarked "Options" could take the "o" of a later "&Open".
        if (const QChar marked = markedLetter(button->text()); !marked.isNull())
            taken.append(marked);
    }
    for (QAbstractButton* button : buttons)
        button->setText(withMnemonic(button->text(), taken));
}

} // namespace wayvista::kit
