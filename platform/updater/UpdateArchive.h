// A downloaded update: checked by length, SHA-256 and signature, unpacked only inside its folder, installed beside the old version.
#pragma once

#include "platform/updater/SignedFeed.h"

#include <QString>

#include <optional>

namespace platform::updater {

enum class ArchiveError {
    unreadable,
    wrongLength,
    wrongHash,
    badSignature,
    // A path or link that leads, or could lead, out of the destination.
    unsafeEntry,
    // A device, pipe or socket, which an update never needs.
    specialFile,
    tooLarge,
    extractionFailed,
    installFailed
};

// What an update may take on disk once unpacked; an installed version is a
// small fraction of it.
inline constexpr qint64 unpackedLimit = qint64(1) << 30;

// The archive file against its feed item: exact length, then SHA-256, then
// the Ed25519 signature of that SHA-256 digest by the feed's key.
std::optional<ArchiveError> verifyArchive(const QString& archivePath, const UpdateItem& item,
                                          const QByteArray& publicKey);

// Unpacks into `destination` (made if missing). Every entry must stay
// inside it: no absolute path, no "..", no link that leads out and no hard
// link (unsafeEntry); no device, pipe or socket (specialFile). One bad entry
// refuses the whole archive and leaves nothing behind. Unpacking more than
// `maxUnpackedBytes` is refused as too large.
std::optional<ArchiveError> extractSafely(const QString& archivePath, const QString& destination,
                                          qint64 maxUnpackedBytes = unpackedLimit);

// Versions side by side under `root` ("<root>/versions/<version>") with
// "<root>/current" a link to the one in use. Unpacks the verified archive as
// a new version and swaps "current" with one rename(2); the old version
// stays, and any failure leaves "current" as it was.
std::optional<ArchiveError> installVersion(const QString& root, const QString& version, const QString& archivePath);

// The two halves of installVersion, so the slow one can run away from the
// GUI thread: unpacking into "<root>/versions/.incoming-<version>" changes
// nothing in use; activating moves it into place and swaps "current".
std::optional<ArchiveError> stageVersion(const QString& root, const QString& version, const QString& archivePath);
std::optional<ArchiveError> activateVersion(const QString& root, const QString& version);
// Removes a staged version that will not be activated.
void discardStagedVersion(const QString& root, const QString& version);

} // namespace platform::updater
