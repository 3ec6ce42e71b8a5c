// Ed25519 signature checks over libsodium.
#pragma once

#include <QByteArray>

namespace platform::updater::ed25519 {

inline constexpr qsizetype publicKeyBytes = 32;
inline constexpr qsizetype signatureBytes = 64;

// True only for a 64-byte signature of exactly these bytes by the holder of
// this 32-byte public key.
bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

} // namespace platform::updater::ed25519
