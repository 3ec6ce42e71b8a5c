// Writes an NMEA recording (RMC and GGA sentences, stamped with the current time) for Qt's NMEA position source to replay.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <cmath>

namespace testsupport {

inline QByteArray nmeaSentence(const QByteArray& body) {
    quint8 checksum = 0;
    for (char c : body.mid(1))
        checksum ^= quint8(c);
    return body + '*' + QByteArray::number(checksum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// "ddmm.mmmm,N" or "dddmm.mmmm,E" for a coordinate in degrees.
inline QByteArray nmeaAngle(double degrees, int degreeDigits, char positive, char negative) {
    const double absolute = std::fabs(degrees);
    const int whole = int(absolute);
    const double minutes = (absolute - whole) * 60;
    return QByteArray::number(whole).rightJustified(degreeDigits, '0') +
           QByteArray::number(minutes, 'f', 4).rightJustified(7, '0') + ',' + (degrees < 0 ? negative : positive);
}

// Three seconds at one position with the given HDOP, as of now; false when
// the file cannot be written.
inline bool writeNmeaReplay(const QString& path, double latitude, double longitude, double hdop = 0.9) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QByteArray replay;
    for (int second = 0; second < 3; ++second) {
        const QDateTime at = now.addSecs(second);
        const QByteArray time = at.toString(QStringLiteral("HHmmss.00")).toLatin1();
        const QByteArray date = at.toString(QStringLiteral("ddMMyy")).toLatin1();
        const QByteArray lat = nmeaAngle(latitude, 2, 'N', 'S');
        const QByteArray lon = nmeaAngle(longitude, 3, 'E', 'W');
        replay += nmeaSentence("$GPRMC," + time + ",A," + lat + ',' + lon + ",0.0,0.0," + date + ",,,A");
        replay += nmeaSentence("$GPGGA," + time + ',' + lat + ',' + lon + ",1,08," + QByteArray::number(hdop, 'f', 1) +
                               ",35.0,M,46.9,M,,");
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(replay) == replay.size();
}

} // namespace testsupport
