// Random "Apprentissage.syx" files: read in whatever encoding they announce, summed for every
// pair of adjacent lines, written back and read again unchanged.
#include "fuzz_support.h"
#include "search/learning_list.h"

#include <algorithm>
#include <cstdint>

using namespace symptora;

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    fuzz::startApplication<QCoreApplication>((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::writeScratch(
        QStringLiteral("Apprentissage.syx"),
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    LearningList list;
    if (!list.load(path)) {
        fuzz::fail("an existing file could not be read");
    }
    const QStringList read = list.lines();
    for (qsizetype i = 0; i + 1 < read.size() && i < 64; ++i) {
        (void)list.adjustment(read.at(i), read.at(i + 1));
    }
    recordJudgement(list, QStringLiteral("Grippe"), {QStringLiteral("Fièvre")}, true, 3);
    const QString copy = fuzz::scratch().filePath(QStringLiteral("copie.syx"));
    if (!list.save(copy)) {
        fuzz::fail("cannot save the list read");
    }
    LearningList again;
    if (!again.load(copy)) {
        fuzz::fail("cannot read the list saved");
    }
    // Bytes that no encoding could decode are replaced when read: only the rest round-trips.
    const bool decodable = std::none_of(read.begin(), read.end(), [](const QString& line) {
        return line.contains(QChar::ReplacementCharacter);
    });
    if (decodable && again.lines() != list.lines()) {
        fuzz::fail("lines changed by a save", list.lines().join(u'|'));
    }
    return 0;
}
