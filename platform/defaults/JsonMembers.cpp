/*
 * Saves what it can from a JSON object that Qt refuses as a whole. A small scanner checks the
 * entire text and finds where each top-level member starts and ends, and each such slice is then
 * parsed by QJsonDocument on its own. The scanner builds no values: its methods share one position
 * that only moves forward, and the first false ends the read with nothing. UTF-8 is checked
 * beforehand, because inside strings the scanner accepts every byte from 0x80 up.
 */
#include "platform/defaults/JsonMembers.h"

#include <QJsonDocument>
#include <QStringDecoder>

namespace platform::defaults {

namespace {

// Deeper than Qt's own parser goes, so no value that Qt could hold is lost,
// and shallow enough that the recursion below is safe.
constexpr int maximumDepth = 1100;

// A strict RFC 8259 scanner that only finds where values start and end.
class Scanner {
  public:
    // Keeps a pointer into the bytes, not a copy, so they must outlive the scanner and stay
    // unchanged.
    explicit Scanner(const QByteArray& bytes) : m_text(bytes.constData()), m_size(bytes.size()) {}

    qsizetype position() const { return m_position; }
    bool atEnd() const { return m_position == m_size; }

    void skipSpace() {
        while (m_position < m_size) {
            const char c = m_text[m_position];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_position;
        }
    }
    bool take(char c) {
        if (m_position < m_size && m_text[m_position] == c) {
            ++m_position;
            return true;
        }
        return false;
    }
    // Expects leading space to be skipped already. Depth grows by one for each array or object
    // around the value: in {"a": [[1]]} the outer array is at 1, the inner one at 2 and the number
    // at 3.
    bool value(int depth) {
        if (depth > maximumDepth || m_position >= m_size)
            return false;
        switch (m_text[m_position]) {
        case '{':
            return object(depth);
        case '[':
            return array(depth);
        case '"':
            return string();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        // Whatever else starts here is tried as a number, which refuses anything but a minus sign
        // or a digit. That also catches the ']' after a trailing comma, as in [1,].
        default:
            return number();
        }
    }
    bool string() {
        if (!take('"'))
            return false;
        while (m_position < m_size) {
            // Unsigned, because where char is signed a byte of 0x80 or more would be negative and
            // fail the control character test below, refusing all text beyond ASCII.
            const unsigned char c = static_cast<unsigned char>(m_text[m_position++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c != '\\')
                continue;
            if (m_position >= m_size)
                return false;
            // The character after a backslash is consumed together with it, so the escaped quote
            // in "a\"b" does not end the string.
            const char escaped = m_text[m_position++];
            if (escaped == 'u') {
                for (int i = 0; i < 4; ++i) {
                    if (m_position >= m_size || !isHexDigit(m_text[m_position++]))
                        return false;
                }
            } else if (!QByteArrayView("\"\\/bfnrt").contains(escaped)) {
                return false;
            }
        }
        return false;
    }

  private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    qsizetype digits() {
        const qsizetype start = m_position;
        while (m_position < m_size && isDigit(m_text[m_position]))
            ++m_position;
        return m_position - start;
    }
    bool number() {
        take('-');
        // Takes a lone zero or a run of digits. For 012 only the 0 is taken, and the caller
        // refuses the 1 because it expects a comma or a closing bracket. Size is not judged: 1e400
        // passes here and is left to Qt.
        if (!take('0') && digits() == 0)
            return false;
        if (take('.') && digits() == 0)
            return false;
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (digits() == 0)
                return false;
        }
        return true;
    }
    bool word(QByteArrayView expected) {
        // The view is cut at the end of the text, so a final "tru" compares as unequal instead of
        // being read past the end.
        if (QByteArrayView(m_text + m_position, std::min(m_size - m_position, expected.size())) != expected)
            return false;
        m_position += expected.size();
        return true;
    }
    bool array(int depth) {
        take('[');
        skipSpace();
        if (take(']'))
            return true;
        for (;;) {
            skipSpace();
            if (!value(depth + 1))
                return false;
            skipSpace();
            if (take(']'))
                return true;
            if (!take(','))
                return false;
        }
    }
    bool object(int depth) {
        take('{');
        skipSpace();
        if (take('}'))
            return true;
        for (;;) {
            skipSpace();
            if (!string())
                return false;
            skipSpace();
            if (!take(':'))
                return false;
            skipSpace();
            if (!value(depth + 1))
                return false;
            skipSpace();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }

    const char* m_text;
    qsizetype m_size;
    qsizetype m_position = 0;
};

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works lazily: turning its result into a QString is what runs it, and hasError()
    // means nothing before that. Stateless makes a sequence cut off at the end count as an error.
    const QString decoded = decoder(bytes);
    return !decoder.hasError();
}

} // namespace

std::optional<QJsonObject> readableMembers(const QByteArray& bytes) {
    if (!isUtf8(bytes))
        return std::nullopt;
    Scanner scanner(bytes);
    scanner.skipSpace();
    if (!scanner.take('{'))
        return std::nullopt;
    // Each member is handed to Qt alone, as {"key": value}; one that Qt
    // refuses is left out. A repeated key keeps its last value, as in Qt.
    QJsonObject members;
    // An empty object is valid and gives an empty result, which is not the same as none.
    scanner.skipSpace();
    if (!scanner.take('}')) {
        for (;;) {
            scanner.skipSpace();
            const qsizetype start = scanner.position();
            if (!scanner.string())
                return std::nullopt;
            scanner.skipSpace();
            if (!scanner.take(':'))
                return std::nullopt;
            scanner.skipSpace();
            if (!scanner.value(1))
                return std::nullopt;
            // The slice runs from the key's opening quote to the end of the value. For {"a":
            // 1e400, "b": 2} Qt gets {"a": 1e400}, which it refuses, and then {"b": 2}, which is
            // kept.
            const QByteArray member = '{' + bytes.mid(start, scanner.position() - start) + '}';
            const QJsonDocument one = QJsonDocument::fromJson(member);
            if (one.isObject() && !one.object().isEmpty()) {
                const QJsonObject read = one.object();
                members.insert(read.begin().key(), read.begin().value());
            }
            scanner.skipSpace();
            if (scanner.take('}'))
                break;
            if (!scanner.take(','))
                return std::nullopt;
        }
    }
    // Anything but space after the closing brace makes the whole text invalid, so the members
    // gathered so far are dropped too.
    scanner.skipSpace();
    if (!scanner.atEnd())
        return std::nullopt;
    return members;
}

} // namespace platform::defaults
