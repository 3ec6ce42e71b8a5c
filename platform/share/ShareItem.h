// One thing to share: its bytes, the file name it goes by and what kind of data it is.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::share {

struct ShareItem {
    enum class Kind { image, text };

    Kind kind = Kind::image;
    QByteArray data;
    // The name offered when saving and used for the file that is opened or
    // attached; made safe with safeFileName.
    QString fileName;
    // What a mail starts with; empty for none.
    QString subject;

    // "image/png" for images, "text/csv" for text.
    QString mimeType() const;
    bool operator==(const ShareItem&) const = default;
};

// A file name made from text that may hold anything: "/" and control
// characters become "-", and a name that would be hidden or mean a folder
// ("", ".", "..", ".x") gets a plain start.
QString safeFileName(const QString& name);

} // namespace platform::share
