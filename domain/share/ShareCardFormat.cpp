#include "domain/share/CardLayout.h"
#include "domain/share/ShareCard.h"

namespace sitemere {

namespace {

struct FormatInfo {
    ShareCard::Format format;
    const char* rawValue;
    const char* title;
    QSize size;
    sharecard::CardLayout layout;
};

// One line per format, in the order of the enumeration.
const FormatInfo formats[] = {
    {ShareCard::Format::portrait,
     "portrait",
     "Post (4:5)",
     {1080, 1350},
     {{540, 440}, 262, {64, 830}, 952, 52, 124, 82, 5}},
    {ShareCard::Format::square, "square", "Square", {1080, 1080}, {{300, 600}, 238, {588, 330}, 440, 44, 124, 76, 4}},
    {ShareCard::Format::story,
     "story",
     "Story (9:16)",
     {1080, 1920},
     {{540, 690}, 420, {72, 1300}, 936, 52, 150, 82, 7}},
};

const FormatInfo& info(ShareCard::Format format) {
    for (const FormatInfo& f : formats) {
        if (f.format == format)
            return f;
    }
    return formats[0];
}

} // namespace

QString ShareCard::rawValue(Format format) {
    return QString::fromLatin1(info(format).rawValue);
}

std::optional<ShareCard::Format> ShareCard::formatFromRawValue(const QString& raw) {
    for (const FormatInfo& f : formats) {
        if (raw == QLatin1String(f.rawValue))
            return f.format;
    }
    return std::nullopt;
}

QString ShareCard::title(Format format) {
    return QString::fromUtf8(info(format).title);
}

QSize ShareCard::size(Format format) {
    return info(format).size;
}

sharecard::CardLayout sharecard::layout(ShareCard::Format format) {
    return info(format).layout;
}

} // namespace sitemere
