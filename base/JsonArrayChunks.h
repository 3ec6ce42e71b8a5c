// Cuts the long array of a JSON file into short documents, so that a reader never holds the whole file parsed.
//
//   auto chunks = base::json::chunkTopLevelArray(bytes, "rows", 256 * 1024);
//   // parse chunks->outer, then chunks->documentOf(bytes, k) one after the other
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace base::json {

// Where the elements of one array, under a key of the top-level object, lie
// in the text, in runs of about a chosen size.
struct ArrayChunks {
    struct Chunk {
        qsizetype begin = 0; // the text of the run: elements and the commas between
        qsizetype end = 0;
        qsizetype firstIndex = 0; // the index in the array of its first element
        qsizetype count = 0;      // elements in it, by its commas
    };

    // The whole text with that array emptied ("key": []).
    QByteArray outer;
    QByteArray key;
    std::vector<Chunk> chunks;

    // {"key": [the run's elements]}: the elements at the depth they had.
    QByteArray documentOf(const QByteArray& text, std::size_t chunk) const {
        const Chunk& run = chunks[chunk];
        QByteArray document;
        document.reserve(run.end - run.begin + key.size() + 8);
        document.append("{\"").append(key).append("\":[");
        document.append(QByteArrayView(text).sliced(run.begin, run.end - run.begin));
        document.append("]}");
        return document;
    }
};

namespace detail {

inline bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// From an opening quote to just past its closing one; -1 when it never closes.
inline qsizetype skipString(QByteArrayView text, qsizetype at) {
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return -1;
}

// Just past one value (its brackets matched by depth only); -1 at the end of the text.
inline qsizetype skipValue(QByteArrayView text, qsizetype at) {
    if (at >= text.size())
        return -1;
    if (text[at] == '"')
        return skipString(text, at);
    if (text[at] != '{' && text[at] != '[') {
        qsizetype i = at;
        while (i < text.size() && !isSpace(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']')
            ++i;
        return i;
    }
    int depth = 0;
    for (qsizetype i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = skipString(text, i);
            if (i < 0)
                return -1;
            --i;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

inline qsizetype skipSpace(QByteArrayView text, qsizetype at) {
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

} // namespace detail

// The runs of the array under `key` in the top-level object of `text`, each
// ending at the first element boundary after `chunkBytes` bytes. Only the
// layout is looked at, not whether the text is valid JSON: the caller parses
// `outer` and each run, and checks each run's element count. Null when the
// layout is not the plain one (no such key or more than one, a key written
// with escapes, no array there, text cut short): the caller then reads the
// file whole.
inline std::optional<ArrayChunks> chunkTopLevelArray(const QByteArray& text, QByteArrayView key, qsizetype chunkBytes) {
    using namespace detail;
    const QByteArrayView view(text);
    qsizetype at = skipSpace(view, 0);
    if (at >= view.size() || view[at] != '{')
        return std::nullopt;
    at = skipSpace(view, at + 1);
    ArrayChunks found;
    found.key = key.toByteArray();
    qsizetype open = -1, close = -1;
    if (at < view.size() && view[at] == '}')
        return std::nullopt;
    for (;;) {
        if (at >= view.size() || view[at] != '"')
            return std::nullopt;
        const qsizetype keyEnd = skipString(view, at);
        if (keyEnd < 0)
            return std::nullopt;
        const QByteArrayView name = view.sliced(at + 1, keyEnd - at - 2);
        if (name.contains('\\'))
            return std::nullopt;
        at = skipSpace(view, keyEnd);
        if (at >= view.size() || view[at] != ':')
            return std::nullopt;
        at = skipSpace(view, at + 1);
        if (name == key) {
            if (open >= 0 || at >= view.size() || view[at] != '[')
                return std::nullopt;
            open = at;
            // Runs end at commas outside any nested value.
            int depth = 0;
            qsizetype begin = open + 1, index = 0, count = 1;
            for (qsizetype i = open + 1; close < 0; ++i) {
                if (i >= view.size())
                    return std::nullopt;
                const char c = view[i];
                if (c == '"') {
                    i = skipString(view, i);
                    if (i < 0)
                        return std::nullopt;
                    --i;
                } else if (c == '{' || c == '[') {
                    ++depth;
                } else if (c == '}' || c == ']') {
                    if (depth-- == 0)
                        close = i;
                } else if (c == ',' && depth == 0) {
                    if (i - begin >= chunkBytes) {
                        found.chunks.push_back({begin, i, index, count});
                        index += count;
                        count = 0;
                        begin = i + 1;
                    }
                    ++count;
                }
            }
            if (skipSpace(view, begin) < close || !found.chunks.empty())
                found.chunks.push_back({begin, close, index, count});
            at = close + 1;
        } else {
            at = skipValue(view, at);
            if (at < 0)
                return std::nullopt;
        }
        at = skipSpace(view, at);
        if (at < view.size() && view[at] == ',') {
            at = skipSpace(view, at + 1);
            continue;
        }
        if (at < view.size() && view[at] == '}')
            break;
        return std::nullopt;
    }
    if (open < 0)
        return std::nullopt;
    found.outer.reserve(view.size() - (close - open - 1));
    found.outer.append(view.first(open + 1)).append(view.sliced(close));
    return found;
}

} // namespace base::json
