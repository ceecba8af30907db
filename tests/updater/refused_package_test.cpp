// Every package the updater must refuse leaves the installed program byte for byte as it was.
#include "update_fixture.h"
#include "updater/package_archive.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace symptora::updater;

namespace {

const std::atomic_bool kGoOn{false};

// One way to spoil an otherwise good release, with what the updater must say and record about it.
// The texts are UTF-8, and the reason is searched for inside the message, so it may be just a part
// of it.
struct RefusedCase {
    const char* name;
    const char* reason; // part of the description shown
    const char* kind;   // what Update.failed records: "refused" blocks the version for good
    // Changes what the server publishes (or the updater's settings) before the run.
    std::function<void(PublishedRelease&, UpdateSettings&)> spoil;
};

QList<PackageFile> withEntry(PackageFile entry) {
    QList<PackageFile> files = PublishedRelease::defaultFiles();
    // Last, so that every sound entry before it was already extracted when it is met.
    files.append(std::move(entry));
    return files;
}

const RefusedCase kRefused[] = {
    {"no signature",
     "la signature du paquet de mise à jour a échoué : le fichier est introuvable sur le serveur "
     "(HTTP 404)",
     "network",
     [](PublishedRelease& r, UpdateSettings&) {
         // Replaces the answer for the signature alone; the package itself is still served.
         r.server.answer("/Files/Other/Update.syx.sig", {404, "not found"});
     }},
    {"signature by another key", "n'est pas authentique", "refused",
     [](PublishedRelease& r, UpdateSettings&) {
         // The signature is well formed and matches these bytes, but comes from the secret key of
         // a freshly made pair, which the updater's public key does not match.
         r.serve(r.package, signPackage(r.package, generateKeyPair().secretKey));
     }},
    {"signature that is not base64", "n'est pas authentique", "refused",
     [](PublishedRelease& r, UpdateSettings&) { r.serve(r.package, "%%%not a signature%%%"); }},
    {"one flipped byte in the archive", "n'est pas authentique", "refused",
     [](PublishedRelease& r, UpdateSettings&) {
         QByteArray spoiled = r.package;
         spoiled[spoiled.size() / 2] = char(spoiled[spoiled.size() / 2] ^ 0x01);
         // Signs the original bytes while serving the changed ones, so a single flipped bit in the
         // middle has to be enough for refusal.
         r.serve(spoiled, signPackage(r.package, r.keys.secretKey));
     }},
    {"truncated archive, signed as it is", "pas une archive zip valide", "refused",
     [](PublishedRelease& r, UpdateSettings&) {
         // Signed after the cut, so the signature holds and the zip reader has to find the damage.
         // A zip ends with the record that locates its directory, and the missing 30 bytes take
         // that away.
         const QByteArray cut = r.package.left(r.package.size() - 30);
         r.serve(cut, signPackage(cut, r.keys.secretKey));
     }},
    {"body that is no zip, signed", "pas une archive zip valide", "refused",
     [](PublishedRelease& r, UpdateSettings&) {
         const QByteArray page = "<html>Maintenance</html>";
         r.serve(page, signPackage(page, r.keys.secretKey));
     }},
    {"entry ../evil", "chemin interdit : ../evil", "refused",
     [](PublishedRelease& r, UpdateSettings&) {
         r.publish(withEntry({QStringLiteral("../evil"), "x"}));
     }},
    {"backslash entry that escapes", "chemin interdit", "refused",
     [](PublishedRelease& r, UpdateSettings&) {
         // With backslashes read as separators this is docs/../../evil: one step down, two up,
         // ending beside the program folder.
         r.publish(withEntry({QStringLiteral("docs\\..\\..\\evil"), "x"}));
     }},
    {"absolute entry", "chemin interdit : /tmp", "refused",
     [](PublishedRelease& r, UpdateSettings&) {
         // A real path outside the test's folder; the test looks there afterwards to see that
         // nothing was written.
         r.publish(withEntry({QStringLiteral("/tmp/symptora-evil"), "x"}));
     }},
    {"drive letter entry", "chemin interdit : C:", "refused",
     [](PublishedRelease& r, UpdateSettings&) {
         r.publish(withEntry({QStringLiteral("C:/Windows/evil.dll"), "x"}));
     }},
    {"symbolic link entry", "lien ou un fichier spécial : lien", "refused",
     [](PublishedRelease& r, UpdateSettings&) {
         // The octal mode joins the Unix type for a symbolic link, 0120000, with permissions 0777.
         // The bytes of such an entry are the link's target.
         r.publish(withEntry({QStringLiteral("lien"), "/etc/passwd", 0120777}));
     }},
    {"declared size far above the bound", "dépasse la taille autorisée", "refused",
     [](PublishedRelease& r, UpdateSettings& s) {
         // Lowers the bound to 1 MiB for this run, so the 16 MiB entry is sixteen times too large
         // without the test needing a huge file.
         s.archive.maxTotalBytes = 1024 * 1024;
         r.publish(withEntry({QStringLiteral("bombe.bin"), QByteArray(16 * 1024 * 1024, '\0')}));
     }},
    {"entry colliding with an installed folder", "un dossier porte déjà le nom du fichier Dossier",
     "other",
     [](PublishedRelease& r, UpdateSettings&) {
         // Relies on the test having written Dossier/garde.txt, which makes Dossier a folder. The
         // package itself is sound, so the failure is recorded as "other" and not as "refused".
         r.publish(withEntry({QStringLiteral("Dossier"), "a file where a folder is"}));
     }},
    {"package not found (404)",
     "du paquet de mise à jour a échoué : le fichier est introuvable sur le serveur (HTTP 404)",
     "network",
     [](PublishedRelease& r, UpdateSettings&) {
         r.server.answer("/Files/Other/Update.syx", {404, "not found"});
     }},
    {"connection refused", "le serveur a refusé la connexion", "network",
     [](PublishedRelease&, UpdateSettings& s) {
         s.host = QStringLiteral("http://127.0.0.1:%1").arg(refusedPort());
     }},
    {"no public key built in", "aucune clé de vérification", "refused",
     [](PublishedRelease&, UpdateSettings& s) { s.publicKeyHex = {}; }},
};

// Takes the rows one by one, with a new program folder and a new server for each, so that no
// failure leaves traces for the next. After the run the folder must hold what it held before, less
// the hand-off file and plus the failure record.
TEST(RefusedPackage, leavesEveryInstalledFileAsItWasAndNoStagingBehind) {
    for (const RefusedCase& refused : kRefused) {
        SCOPED_TRACE(refused.name);
        InstalledProgram program;
        program.write(QStringLiteral("Dossier/garde.txt"), "kept");
        // Without this hand-off runUpdate would end with NoHandOff before reaching the spoiled
        // release.
        program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
        PublishedRelease release;
        UpdateSettings settings = release.settingsFor(program.path());
        // Runs once the settings exist, since some rows change those and others change what the
        // server publishes.
        refused.spoil(release, settings);
        auto expected = program.contents();
        // The run consumes the hand-off even when it fails, so it is not among the files expected
        // afterwards.
        expected.remove(QStringLiteral("Update.tmp"));

        const UpdateOutcome outcome = runUpdate(settings, kGoOn);

        EXPECT_EQ(outcome.status, UpdateOutcome::Status::Failed);
        EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Erreur lors de la mise à jour : ")));
        EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(refused.reason)))
            << outcome.message.toStdString();
        // The version is handed back exactly as the hand-off held it, line ending included.
        EXPECT_EQ(outcome.version, QStringLiteral("3.6\r\n"));
        auto after = program.contents();
        // take() also removes the record from the map, leaving the rest to be compared with the
        // expected files. The record has three lines: the kind, the current day in ISO form, then
        // the version with its own line ending.
        EXPECT_EQ(after.take(QStringLiteral("Update.failed")),
                  QByteArray(refused.kind) + '\n' +
                      QDate::currentDate().toString(Qt::ISODate).toLatin1() + "\n3.6\r\n");
        // Names are compared before contents, so a stray staging file or a lost one shows up by
        // name in the failure.
        EXPECT_EQ(after.keys(), expected.keys());
        EXPECT_TRUE(after == expected);
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/symptora-evil")));
    }
}

TEST(RefusedPackage, withoutTheHandOffFileNothingIsDoneAtAll) {
    InstalledProgram program;
    PublishedRelease release;
    const auto before = program.contents();

    const UpdateOutcome outcome = runUpdate(release.settingsFor(program.path()), kGoOn);

    EXPECT_EQ(outcome.status, UpdateOutcome::Status::NoHandOff);
    EXPECT_EQ(program.contents(), before);
    // A release is there to be fetched, so an empty request list shows that the missing hand-off
    // is noticed before the network is used.
    EXPECT_TRUE(release.server.requests().isEmpty());
}

// Kept paths come out in one form: backslashes become slashes, while "." parts, doubled slashes
// and a final slash go, so "./docs//notes.txt" gives "docs/notes.txt". A ".." part is refused even
// where the path would end inside, as in "docs/../Data.kbx". So are absolute paths, names with a
// colon and entries that leave nothing, such as "./".
TEST(EntryPath, onlyPathsThatStayInsideTheProgramFolderAreKept) {
    const struct {
        const char* entry;
        const char* kept; // nullptr: refused
    } cases[] = {
        {"Data.kbx", "Data.kbx"},
        {"docs/notes.txt", "docs/notes.txt"},
        {"docs\\notes.txt", "docs/notes.txt"},
        {"./docs//notes.txt", "docs/notes.txt"},
        {"docs/", "docs"},
        {"../evil", nullptr},
        {"docs/../../evil", nullptr},
        {"docs/../Data.kbx", nullptr},
        {"..\\evil", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\server\\share\\x", nullptr},
        {"C:/Windows/x.dll", nullptr},
        {"c:x.dll", nullptr},
        {"Data.kbx:stream", nullptr},
        {"", nullptr},
        {"./", nullptr},
    };
    for (const auto& c : cases) {
        const auto path = safeEntryPath(QString::fromUtf8(c.entry));
        if (c.kept == nullptr) {
            EXPECT_FALSE(path.has_value()) << c.entry;
        } else {
            EXPECT_EQ(path.value_or(QStringLiteral("<refused>")), QString::fromUtf8(c.kept))
                << c.entry;
        }
    }
}

// Adds the group order L to the S half of a raw signature: the same point check, a scalar out of
// its range, which Ed25519 refuses.
QByteArray withUnreducedS(const QByteArray& signatureBase64) {
    // Least significant byte first, the order in which Ed25519 stores S, so the addition below can
    // run upward from index 0.
    static const unsigned char order[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58,
                                            0xd6, 0x9c, 0xf7, 0xa2, 0xde, 0xf9, 0xde, 0x14,
                                            0,    0,    0,    0,    0,    0,    0,    0,
                                            0,    0,    0,    0,    0,    0,    0,    0x10};
    QByteArray raw = QByteArray::fromBase64(signatureBase64);
    unsigned carry = 0;
    for (int i = 0; i < 32; ++i) {
        // Adds byte by byte with a carry: 0xff + 0xed makes 0x1ec, so 0xec is stored and 1
        // carried. The cast matters where char is signed, as 0xff would otherwise count as -1. S
        // starts at byte 32, after R, and since a reduced S is below L the sum still fits its 32
        // bytes.
        const unsigned sum = static_cast<unsigned char>(raw[32 + i]) + order[i] + carry;
        raw[32 + i] = static_cast<char>(sum & 0xff);
        carry = sum >> 8;
    }
    return raw.toBase64();
}

// Puts the same cases to verifyPackage and verifyPackageFile, which must give the same answer
// whether the package is in memory or on disk.
TEST(PackageSignature, checkedFromTheFileItAcceptsAndRefusesExactlyAsInMemory) {
    const KeyPair keys = generateKeyPair();
    const KeyPair other = generateKeyPair();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Update.syx"));
    // 196625 bytes, not a multiple of 65536, so a reader that works in blocks has to handle a
    // partial one at the end.
    QByteArray large(3 * 65536 + 17, '\0');
    for (qsizetype i = 0; i < large.size(); ++i) {
        // Varied but repeatable bytes, so that a skipped or repeated stretch would change what is
        // verified.
        large[i] = static_cast<char>((i * 7919) >> 3);
    }
    for (const QByteArray& package : {QByteArray(), QByteArray("x"), large}) {
        const QByteArray signature = signPackage(package, keys.secretKey);
        QByteArray flippedPackage = package;
        // An empty package has no last byte to change; the index would be -1.
        if (!flippedPackage.isEmpty()) {
            flippedPackage[flippedPackage.size() - 1] ^= 0x01;
        }
        QByteArray raw = QByteArray::fromBase64(signature);
        QByteArray flippedR = raw;
        // Byte 3 lies in R, the first 32 bytes of the signature, and byte 40 below lies in S, so
        // both halves are tested separately.
        flippedR[3] ^= 0x10;
        QByteArray flippedS = raw;
        flippedS[40] ^= 0x10;
        const struct {
            const char* name;
            QByteArray onDisk;
            QByteArray signature;
            QByteArray key;
            bool verifies;
        } cases[] = {
            {"as signed", package, signature, keys.publicKey, true},
            {"signature padded with blanks", package, " " + signature + "\n", keys.publicKey, true},
            {"another key", package, signature, other.publicKey, false},
            {"R changed", package, flippedR.toBase64(), keys.publicKey, false},
            {"S changed", package, flippedS.toBase64(), keys.publicKey, false},
            {"S not reduced", package, withUnreducedS(signature), keys.publicKey, false},
            {"signature cut", package, raw.left(40).toBase64(), keys.publicKey, false},
            {"key cut", package, signature, keys.publicKey.left(31), false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(package.size()) + " bytes");
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.onDisk);
            // Closed first, so that verifyPackageFile reads complete contents and not what has
            // been flushed so far.
            file.close();
            EXPECT_EQ(verifyPackage(c.onDisk, c.signature, c.key), c.verifies);
            EXPECT_EQ(verifyPackageFile(path, c.signature, c.key), c.verifies);
        }
        // The last byte is the changed one, so a check that stopped short of the end of the file
        // would wrongly accept it.
        if (!package.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(flippedPackage);
            file.close();
            EXPECT_FALSE(verifyPackageFile(path, signature, keys.publicKey));
        }
    }
    // The signature given is valid for an empty package, so treating a file that cannot be opened
    // as empty would verify; it has to count as a failure.
    EXPECT_FALSE(verifyPackageFile(dir.filePath(QStringLiteral("absent.syx")),
                                   signPackage({}, keys.secretKey), keys.publicKey));
}

} // namespace
