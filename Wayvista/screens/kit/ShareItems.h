// The values the share menu carries: a PNG image with its file name, and the visits CSV.
//
//   kit::SharePNG card{pngBytes, QStringLiteral("My globe.png")};
//   kit::ShareCSV csv{sitemere::visitsCSV(...)};
//   csv.fileName();   // "<display name> visits.csv"
//
// Plain values: the share layer decides how to hand them out (clipboard,
// save, open, mail) from the MIME type, the bytes and the file name.
#pragma once

#include <QByteArray>
#include <QString>

namespace wayvista::kit {

struct SharePNG {
    QByteArray data;
    // Suggested file name, extension included; used as it stands.
    QString name;

    static QString mimeType() { return QStringLiteral("image/png"); }
    const QByteArray& bytes() const { return data; }
    const QString& fileName() const { return name; }

    bool operator==(const SharePNG&) const = default;
};

struct ShareCSV {
    QString text;

    static QString mimeType() { return QStringLiteral("text/csv"); }
    // The text as UTF-8.
    QByteArray bytes() const { return text.toUtf8(); }
    // The application's display name, a space and "visits.csv", whatever the text.
    static QString fileName();

    bool operator==(const ShareCSV&) const = default;
};

} // namespace wayvista::kit
