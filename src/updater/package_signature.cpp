#include "updater/package_signature.h"

#include <QFile>
#include <cctype>
#include <sodium.h>
#include <stdexcept>

namespace symptora::updater {

namespace {

void initSodium() {
    // Safe to call from any thread and more than once.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

std::optional<QByteArray> parseHexKey(const QByteArray& hex, int bytes) {
    const QByteArray digits = hex.trimmed();
    if (digits.size() != 2 * bytes) {
        return std::nullopt;
    }
    for (const char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    return QByteArray::fromHex(digits);
}

const unsigned char* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

} // namespace

KeyPair generateKeyPair() {
    initSodium();
    KeyPair pair{QByteArray(kSecretKeyBytes, '\0'), QByteArray(kPublicKeyBytes, '\0')};
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

std::optional<QByteArray> parsePublicKey(const QByteArray& hex) {
    return parseHexKey(hex, kPublicKeyBytes);
}

std::optional<QByteArray> parseSecretKey(const QByteArray& hex) {
    return parseHexKey(hex, kSecretKeyBytes);
}

QByteArray signPackage(const QByteArray& package, const QByteArray& secretKey) {
    initSodium();
    if (secretKey.size() != kSecretKeyBytes) {
        throw std::invalid_argument("secret key of the wrong size");
    }
    QByteArray signature(kSignatureBytes, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         bytesOf(package), static_cast<unsigned long long>(package.size()),
                         bytesOf(secretKey));
    return signature.toBase64();
}

bool verifyPackage(const QByteArray& package, const QByteArray& signatureBase64,
                   const QByteArray& publicKey) {
    initSodium();
    if (publicKey.size() != kPublicKeyBytes) {
        return false;
    }
    const auto decoded = QByteArray::fromBase64Encoding(signatureBase64.trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kSignatureBytes) {
        return false;
    }
    return crypto_sign_verify_detached(bytesOf(decoded.decoded), bytesOf(package),
                                       static_cast<unsigned long long>(package.size()),
                                       bytesOf(publicKey)) == 0;
}

bool verifyPackageFile(const QString& packagePath, const QByteArray& signatureBase64,
                       const QByteArray& publicKey) {
    QFile file(packagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const qint64 size = file.size();
    if (size == 0) {
        return verifyPackage({}, signatureBase64, publicKey);
    }
    // Mapped, the pages are the file's own: a package near the size bound costs no heap.
    const uchar* mapped = file.map(0, size);
    if (mapped == nullptr) {
        return false;
    }
    const bool verified =
        verifyPackage(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped),
                                              static_cast<qsizetype>(size)),
                      signatureBase64, publicKey);
    file.unmap(const_cast<uchar*>(mapped));
    return verified;
}

} // namespace symptora::updater
