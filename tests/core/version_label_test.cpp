/*
 * Checks the version label kept inside the knowledge base file itself. Its characters are stored
 * shifted, on every second byte from a fixed offset, and readVersionLabel returns both the
 * readable text and the stored marker, or nothing on failure. Most tests build a small file by
 * hand; the last one puts a label into a real database and checks that neither harms the other.
 */
#include "core/kb_query.h"
#include "core/version_label.h"
#include "testlib/temp_kb.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace symptora;

namespace {

// The file is closed on return, so its bytes are on disk before the path is used. It disappears
// with dir, which must outlive the reading.
QString writeBytes(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("label.kbx"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Builds 4096 filler bytes with the label laid over them. For "GBI" the offsets +0, +2 and +4 from
// the first hold G, B and I, the remaining label positions hold zero, and the bytes in between
// keep the filler.
QByteArray withLabelBytes(const QByteArray& stored, char filler = 'x') {
    QByteArray bytes(4096, filler);
    for (int i = 0; i < kLabelMaxLength; ++i) {
        bytes[static_cast<int>(kLabelFirstOffset) + 2 * i] = i < stored.size() ? stored[i] : '\0';
    }
    return bytes;
}

TEST(VersionLabel, readsTheShiftedTextAndTheStoredMarker) {
    QTemporaryDir dir;
    const auto label = readVersionLabel(writeBytes(dir, withLabelBytes("GBI")));
    ASSERT_TRUE(label);
    // Each stored character is 20 above the readable one: G is 71 and "3" is 51, B is 66 and "."
    // is 46.
    EXPECT_EQ(label->versionText, QStringLiteral("3.5"));
    EXPECT_EQ(label->marker, QByteArray("GBI"));
    EXPECT_TRUE(isCompatibleMarker(label->marker));
}

TEST(VersionLabel, aFirstZeroByteGivesEmptyTextAndARejectedMarker) {
    QTemporaryDir dir;
    const auto label = readVersionLabel(writeBytes(dir, withLabelBytes("")));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->versionText.isEmpty());
    EXPECT_FALSE(isCompatibleMarker(label->marker));
}

TEST(VersionLabel, aFullLabelIsReadWholeAndOddBytesAreIgnored) {
    QTemporaryDir dir;
    const QByteArray full(kLabelMaxLength, 'G');
    // With no zero byte to end it, reading must stop at kLabelMaxLength. The "Z" filler would show
    // up in the marker if the bytes in between were read.
    const auto label = readVersionLabel(writeBytes(dir, withLabelBytes(full, 'Z')));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->marker, full);
    EXPECT_EQ(label->versionText, QString(kLabelMaxLength, u'3'));
}

TEST(VersionLabel, aMissingOrShortFileIsAnErrorNamingIt) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(readVersionLabel(dir.filePath(QStringLiteral("absent.kbx")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("absent.kbx")));
    EXPECT_FALSE(readVersionLabel(writeBytes(dir, QByteArray(100, 'G')), &error));
}

TEST(VersionLabel, survivesTheDatabaseWritingItsFirstPage) {
    test::TempKb kb;
    // The label is written straight into the file, so the database is closed first; the next
    // statement opens it again.
    kb.connection().close();
    ASSERT_TRUE(writeVersionLabel(kb.path(), QStringLiteral("3.5")));
    // Many writes, so that page 1 (schema, header counters) is rewritten again and again.
    for (int i = 0; i < 200; ++i) {
        execStatement(kb.connection(),
                      QStringLiteral("INSERT INTO Fiche (ID, SC) VALUES (:id, :sc)"),
                      {{QStringLiteral(":id"), QString::number(i)},
                       {QStringLiteral(":sc"), QString(500, u'x')}});
    }
    // A new table changes the schema held on page 1, and the deletion changes the page counters in
    // its header.
    execStatement(kb.connection(), QStringLiteral("CREATE TABLE Extra (A TEXT)"));
    execStatement(kb.connection(), QStringLiteral("DELETE from Fiche"));
    kb.connection().close();
    const auto label = readVersionLabel(kb.path());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->marker, QByteArray("GBI"));
    KbQuery query(kb.connection());
    // SQLite answers with the single row "ok" when it finds no damage, so the label has not upset
    // the database's own structure.
    query.setSql(QStringLiteral("PRAGMA integrity_check"));
    query.open();
    EXPECT_EQ(query.fieldText(QStringLiteral("integrity_check")), QStringLiteral("ok"));
}

} // namespace
