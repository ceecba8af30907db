/*
 * Creates Ed25519 keys, signs packages and verifies them through libsodium. Keys arrive as hex
 * text and signatures travel as base64, while the cryptographic calls work on raw bytes of fixed
 * length, so sizes are checked before a pointer is handed over. A package in memory goes to
 * libsodium's own verification; a package on disk is checked by computing the same equation over a
 * hash fed in pieces. Signing throws on a key of the wrong size, whereas verification answers
 * false.
 */
#include "updater/package_signature.h"

#include <QFile>
#include <cctype>
#include <cstring>
#include <sodium.h>
#include <stdexcept>

namespace symptora::updater {

namespace {

// sodium_init returns 1 when the library is already initialised, so only a negative result is a
// failure.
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
    // fromHex silently skips characters that are not hex digits, which would yield a shorter key;
    // hence the check on each one first.
    for (const char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    return QByteArray::fromHex(digits);
}

// The pointer is borrowed: it holds only while data lives and is not modified.
const unsigned char* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

} // namespace

KeyPair generateKeyPair() {
    initSodium();
    // Both buffers get their full size first, since libsodium writes through the raw pointers
    // without knowing their length.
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
    // The length output is not requested because an Ed25519 signature always takes 64 bytes.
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
    // Strict decoding: a stray character inside the text fails instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(signatureBase64.trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kSignatureBytes) {
        return false;
    }
    return crypto_sign_verify_detached(bytesOf(decoded.decoded), bytesOf(package),
                                       static_cast<unsigned long long>(package.size()),
                                       bytesOf(publicKey)) == 0;
}

// libsodium's multi-part signing interface uses Ed25519ph, a different scheme that would not
// accept signatures from signPackage, so the plain check is built here from its primitives.
bool verifyPackageFile(const QString& packagePath, const QByteArray& signatureBase64,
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
    // A signature is R followed by S, 32 bytes each. r and s point into decoded, which must
    // therefore stay alive until the end.
    const unsigned char* r = bytesOf(decoded.decoded);
    const unsigned char* s = r + 32;
    const unsigned char* a = bytesOf(publicKey);
    // The Ed25519 check [S]B = R + [k]A with k = SHA-512(R || A || package) mod L, the package
    // hashed as it is read: a package near the size bound is never held in memory. S must be
    // reduced, and A and R points of the prime-order group, as an honest signer makes them.
    unsigned char wide[64] = {};
    // The reduction takes 64 little-endian bytes, so S is padded with zeros. An S of L + 5 comes
    // back as 5, differs and is refused; otherwise one signature would have several accepted
    // encodings.
    std::memcpy(wide, s, 32);
    unsigned char reduced[32];
    crypto_core_ed25519_scalar_reduce(reduced, wide);
    if (sodium_memcmp(reduced, s, 32) != 0 || crypto_core_ed25519_is_valid_point(a) != 1 ||
        crypto_core_ed25519_is_valid_point(r) != 1) {
        return false;
    }
    QFile file(packagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    crypto_hash_sha512_state hash;
    crypto_hash_sha512_init(&hash);
    crypto_hash_sha512_update(&hash, r, 32);
    crypto_hash_sha512_update(&hash, a, 32);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    qint64 read = 0;
    while ((read = file.read(chunk.data(), chunk.size())) > 0) {
        // Only the bytes just read are hashed: a 100000-byte file may come as 65536 and then
        // 34464, leaving old data at the end of chunk.
        crypto_hash_sha512_update(&hash, bytesOf(chunk), static_cast<unsigned long long>(read));
    }
    if (read < 0) {
        return false;
    }
    unsigned char digest[64];
    crypto_hash_sha512_final(&hash, digest);
    unsigned char k[32];
    crypto_core_ed25519_scalar_reduce(k, digest);
    unsigned char sB[32];
    unsigned char kA[32];
    unsigned char sum[32];
    // In small numbers, a signer with secret 5, nonce 3 and k = 2 makes S = 3 + 2 * 5 = 13, and
    // 13B equals 3B + 2(5B). The noclamp variants are needed because clamping would alter the bits
    // of S and k. A failed point operation ends the chain with false.
    return crypto_scalarmult_ed25519_base_noclamp(sB, s) == 0 &&
           crypto_scalarmult_ed25519_noclamp(kA, k, a) == 0 &&
           crypto_core_ed25519_add(sum, r, kA) == 0 && sodium_memcmp(sum, sB, 32) == 0;
}

} // namespace symptora::updater
