// Why a catalog file could not be read.
#pragma once

#include <QString>
#include <QtGlobal>

namespace sitemere {

// A catalog file that decoded but is of a format this program cannot read.
// The place file and the port file both report it.
struct CatalogError {
    enum class Case { unsupportedFormat };

    Case kind = Case::unsupportedFormat;
    qint64 format = 0; // the format number found in the file

    static CatalogError unsupportedFormat(qint64 format) { return {Case::unsupportedFormat, format}; }

    QString describe() const { return QStringLiteral("unsupported format %1").arg(format); }

    bool operator==(const CatalogError&) const = default;
};

} // namespace sitemere
