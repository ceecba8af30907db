// Ed25519 signatures of update packages: the publisher signs the archive's exact bytes, the
// updater verifies them with the public key it was built with.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace symptora::updater {

inline constexpr int kPublicKeyBytes = 32;
inline constexpr int kSecretKeyBytes = 64;
inline constexpr int kSignatureBytes = 64;

struct KeyPair {
    QByteArray secretKey; // raw bytes, never written by the program itself
    QByteArray publicKey; // raw bytes
};

// A fresh key pair from the system's random source.
KeyPair generateKeyPair();

// The raw key from exactly 64 hex digits (surrounding white space allowed); nothing otherwise.
std::optional<QByteArray> parsePublicKey(const QByteArray& hex);
// The raw key from exactly 128 hex digits (surrounding white space allowed); nothing otherwise.
std::optional<QByteArray> parseSecretKey(const QByteArray& hex);

// The detached signature of package, in base64.
QByteArray signPackage(const QByteArray& package, const QByteArray& secretKey);

// True when signatureBase64 (surrounding white space allowed) is publicKey's signature of the
// exact bytes of package. An empty or malformed key or signature verifies nothing.
bool verifyPackage(const QByteArray& package, const QByteArray& signatureBase64,
                   const QByteArray& publicKey);
// The same for the package saved at packagePath, read piece by piece rather than held in memory.
// A file that cannot be read verifies nothing.
bool verifyPackageFile(const QString& packagePath, const QByteArray& signatureBase64,
                       const QByteArray& publicKey);

} // namespace symptora::updater
