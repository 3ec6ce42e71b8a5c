// A publisher made in the test: an Ed25519 key pair (libsodium), signed feeds, and archives packed with libarchive.
#pragma once

#include "platform/updater/SignedFeed.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <vector>

namespace updatertest {

// Makes what a publisher would put online: packed() turns entries into tar.gz bytes in memory, and
// Publisher signs with a key pair created in its constructor. There are two layers of signature:
// item() signs the SHA-256 digest of one archive, and feed() puts such items and a serial into
// JSON that signedFile() signs as a whole. A test can therefore break one layer and leave the
// other valid. Each Publisher makes its own keys, so a second one serves as a stranger.
struct PackedEntry {
    QByteArray path;
    // The type decides which fields count: content is written for AE_IFREG alone, linkTarget for
    // AE_IFLNK alone.
    unsigned int type = AE_IFREG;
    QByteArray content;
    QByteArray linkTarget;
    mode_t permissions = 0755;
};

// A gzip-compressed tar of these entries, as bytes.
inline QByteArray packed(const std::vector<PackedEntry>& entries) {
    // libarchive writes straight into this buffer, so it must not be resized before the close, and
    // the compressed archive has to fit into 1 MiB.
    QByteArray bytes(1024 * 1024, 0);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_add_filter_gzip(writer);
    archive_write_set_format_pax_restricted(writer);
    // A last block of 1 byte means no padding, so the size is that of the compressed data.
    archive_write_set_bytes_in_last_block(writer, 1);
    EXPECT_EQ(archive_write_open_memory(writer, bytes.data(), size_t(bytes.size()), &used), ARCHIVE_OK);
    for (const PackedEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.constData());
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, e.permissions);
        if (e.type == AE_IFLNK)
            archive_entry_set_symlink(entry, e.linkTarget.constData());
        if (e.type == AE_IFCHR)
            archive_entry_set_rdev(entry, makedev(1, 3));
        // The size goes into the tar header, so it must be set before the header is written and
        // match the data that follows.
        archive_entry_set_size(entry, e.type == AE_IFREG ? e.content.size() : 0);
        archive_write_header(writer, entry);
        if (e.type == AE_IFREG)
            archive_write_data(writer, e.content.constData(), size_t(e.content.size()));
        archive_entry_free(entry);
    }
    // Closing flushes the gzip stream, so the used size is final only from here on.
    archive_write_close(writer);
    archive_write_free(writer);
    bytes.truncate(qsizetype(used));
    return bytes;
}

struct Publisher {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, 0);
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, 0);

    Publisher() {
        // sodium_init returns 1 when it has run before, so a second Publisher passes as well; only
        // a negative value is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }
    // The length pointer may be null because a detached Ed25519 signature has a fixed size,
    // crypto_sign_BYTES.
    QByteArray sign(const QByteArray& message) const {
        QByteArray signature(crypto_sign_BYTES, 0);
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature;
    }
    // The feed entry for these archive bytes at this address.
    QJsonObject item(const QString& version, const QString& url, const QByteArray& archive) const {
        // The signature covers the raw 32 bytes of the digest, not the hex text that goes into
        // "sha256".
        const QByteArray digest = QCryptographicHash::hash(archive, QCryptographicHash::Sha256);
        return QJsonObject{{"version", version},
                           {"url", url},
                           {"length", archive.size()},
                           {"sha256", QString::fromLatin1(digest.toHex())},
                           {"signature", QString::fromLatin1(sign(digest).toBase64())},
                           {"notes", "<ul><li>Faster globe</li></ul>"},
                           {"notesFormat", "html"}};
    }
    // A feed file: the payload's signature in base64 on the first line, then the payload.
    QByteArray signedFile(const QByteArray& payload) const { return sign(payload).toBase64() + "\n" + payload; }
    QByteArray feed(qint64 serial, const QJsonArray& items) const {
        return signedFile(
            QJsonDocument(QJsonObject{{"serial", serial}, {"items", items}}).toJson(QJsonDocument::Compact));
    }
};

} // namespace updatertest
