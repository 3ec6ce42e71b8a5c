/*
 * Walks text by whole grapheme clusters or whole Unicode scalars, so that a count or a cut does
 * not fall inside an emoji or an accented letter. Counting and cutting share one walker, which
 * hands each cluster's end to a callback and stops when that returns false.
 */
#include "moreapps/feed/FeedText.h"

#include <QTextBoundaryFinder>

namespace fellbrook::feedtext {

namespace {

// Calls `visit` with the end of each grapheme cluster until it returns false.
template <typename Visit>
void eachCharacterEnd(const QString& text, Visit visit) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toStart();
    while (true) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0 || !visit(next))
            return;
    }
}

} // namespace

int characterCount(const QString& text) {
    int count = 0;
    eachCharacterEnd(text, [&](qsizetype) {
        ++count;
        return true;
    });
    return count;
}

QString leftCharacters(const QString& text, int count) {
    qsizetype end = 0;
    int taken = 0;
    eachCharacterEnd(text, [&](qsizetype boundary) {
        // Tested before the boundary is taken, so a count of 0 gives an empty text. A count beyond
        // the end runs out of boundaries and gives the whole text.
        if (taken == count)
            return false;
        end = boundary;
        ++taken;
        return true;
    });
    return text.left(end);
}

bool allScalars(const QString& text, const std::function<bool(char32_t)>& test) {
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar unit = text.at(index);
        char32_t scalar = unit.unicode();
        // The pair D83D DE00 is tested once, as 1F600, and its second half is skipped.
        if (unit.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(unit, text.at(index + 1));
            ++index;
        }
        if (!test(scalar))
            return false;
    }
    return true;
}

bool isWhiteSpace(char32_t scalar) {
    return (scalar >= 0x09 && scalar <= 0x0D) || scalar == 0x20 || scalar == 0x85 || scalar == 0xA0 ||
           scalar == 0x1680 || (scalar >= 0x2000 && scalar <= 0x200A) || scalar == 0x2028 || scalar == 0x2029 ||
           scalar == 0x202F || scalar == 0x205F || scalar == 0x3000;
}

} // namespace fellbrook::feedtext
