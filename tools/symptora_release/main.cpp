// symptora-release: the publisher's tool for update packages.
//   keygen SECRET_FILE PUBLIC_FILE         make a key pair (the secret file readable by its owner
//   only) pack RELEASE_DIR OUT.syx SECRET_FILE   pack a release folder and sign it (OUT.syx.sig)
//   verify OUT.syx PUBLIC_FILE             check a package against its signature
#include "updater/package_signature.h"
#include "updater/package_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

using namespace symptora::updater;
using namespace Qt::StringLiterals;

namespace {

// Exit code 2 marks a wrong command line, so a calling script can tell it from the 1 that
// failure() returns.
int usage() {
    std::fputs("usage: symptora-release keygen SECRET_FILE PUBLIC_FILE\n"
               "       symptora-release pack RELEASE_DIR OUT.syx SECRET_FILE\n"
               "       symptora-release verify OUT.syx PUBLIC_FILE\n",
               stderr);
    return 2;
}

// Returns the exit code, so a command can report and stop in a single return statement.
int failure(const QString& message) {
    std::fprintf(stderr, "symptora-release: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// Empty optional means the file could not be opened; an empty file still gives a value, and its
// content is left to the caller to judge.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// QSaveFile writes to a temporary file and replaces the target only on commit(). A failed open or
// short write stops the chain before that, so a previous file at this path stays as it was.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Created readable by its owner only, before a byte of the key is written.
bool writeSecretFile(const QString& path, const QByteArray& bytes) {
    // NewOnly makes open() fail when the file exists, so a key that appears after keygen's own
    // check is still not overwritten. The flush brings a late write error into the result instead
    // of losing it when the file closes.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           file.write(bytes) == bytes.size() && file.flush();
}

int keygen(const QString& secretPath, const QString& publicPath) {
    if (QFile::exists(secretPath)) {
        return failure(u"refusing to overwrite the existing secret key "_s + secretPath);
    }
    const KeyPair pair = generateKeyPair();
    // The secret key goes first: if it cannot be saved, an existing public file is not replaced by
    // one whose secret half is lost.
    if (!writeSecretFile(secretPath, pair.secretKey.toHex() + '\n')) {
        return failure(u"cannot write "_s + secretPath);
    }
    if (!writeFile(publicPath, pair.publicKey.toHex() + '\n')) {
        return failure(u"cannot write "_s + publicPath);
    }
    std::printf("public key (SYMPTORA_UPDATE_PUBLIC_KEY): %s\n",
                pair.publicKey.toHex().constData());
    return 0;
}

int pack(const QString& releaseDir, const QString& outPath, const QString& secretPath) {
    const auto secretText = readFile(secretPath);
    // An unreadable file and a malformed key both end as an empty optional and share one message.
    // Checking the key here avoids packing a whole folder that could not be signed.
    const auto secret = secretText ? parseSecretKey(*secretText) : std::nullopt;
    if (!secret) {
        return failure(u"no valid secret key in "_s + secretPath);
    }
    QString error;
    const auto files = releaseFiles(releaseDir, &error);
    if (!files) {
        return failure(error);
    }
    const auto package = writePackage(*files, &error);
    if (!package) {
        return failure(error);
    }
    // The signature is computed over the same bytes that are written as the package, and is not
    // written if the package itself fails.
    if (!writeFile(outPath, *package) ||
        !writeFile(outPath + u".sig"_s, signPackage(*package, *secret) + '\n')) {
        return failure(u"cannot write "_s + outPath);
    }
    // The casts match %lld, since the width of Qt's size type depends on the platform.
    std::printf("%lld files, %lld bytes: %s and %s.sig\n", static_cast<long long>(files->size()),
                static_cast<long long>(package->size()), outPath.toLocal8Bit().constData(),
                outPath.toLocal8Bit().constData());
    return 0;
}

int verify(const QString& packagePath, const QString& publicPath) {
    const auto publicText = readFile(publicPath);
    const auto publicKey = publicText ? parsePublicKey(*publicText) : std::nullopt;
    if (!publicKey) {
        return failure(u"no valid public key in "_s + publicPath);
    }
    const auto package = readFile(packagePath);
    // The signature path is the package path plus ".sig", the name pack gives it: OUT.syx goes
    // with OUT.syx.sig. Its text is passed on as read, including the newline pack adds.
    const auto signature = readFile(packagePath + u".sig"_s);
    if (!package || !signature) {
        return failure(u"cannot read "_s + packagePath + u" and its .sig"_s);
    }
    if (!verifyPackage(*package, *signature, *publicKey)) {
        return failure(u"signature does not verify: "_s + packagePath);
    }
    std::printf("signature verifies: %s\n", packagePath.toLocal8Bit().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // arguments() needs the application object to exist first.
    QCoreApplication app(argc, argv);
    // The program name is dropped, so the sizes below count the command and its paths: 3 is a
    // command with two paths.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 3 && args[0] == u"keygen"_s) {
        return keygen(args[1], args[2]);
    }
    if (args.size() == 4 && args[0] == u"pack"_s) {
        return pack(args[1], args[2], args[3]);
    }
    if (args.size() == 3 && args[0] == u"verify"_s) {
        return verify(args[1], args[2]);
    }
    // Reached by an unknown command as well as by a known one with the wrong number of paths.
    return usage();
}
