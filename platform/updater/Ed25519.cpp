/*
 * Checks a detached Ed25519 signature with libsodium, answering false alike for a library that did
 * not start, a wrong size and a signature that does not match.
 */
#include "platform/updater/Ed25519.h"

#include <sodium.h>

namespace platform::updater::ed25519 {

bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey) {
    // Safe to call more than once and from any thread.
    static const bool ready = sodium_init() >= 0;
    // libsodium takes the signature and key as bare pointers and reads 64 and 32 bytes from them,
    // so shorter arrays must be turned away before the call.
    if (!ready || signature.size() != signatureBytes || publicKey.size() != publicKeyBytes)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

} // namespace platform::updater::ed25519
