// Random typed phrases through the normalisation and the recognition of signs and exams on a
// small base: only words come out of the normalisation, only vocabulary rows out of the search,
// and the rows kept for the run answer as the statements do.
#include "fuzz_kb.h"
#include "fuzz_support.h"
#include "reasoning/recognition_vocabulary.h"
#include "reasoning/sign_recognition.h"

#include <cstdint>

using namespace symptora;

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    fuzz::startApplication<QCoreApplication>((*argv)[0]);
    fuzz::memoryKb();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) {
        return -1;
    }
    const QString phrase = QString::fromUtf8(reinterpret_cast<const char*>(data + 1),
                                             static_cast<qsizetype>(size - 1));
    for (const QString& word : normalizePhrase(phrase)) {
        if (word.isEmpty() || word.contains(u' ')) {
            fuzz::fail("an empty or split word", word);
        }
    }
    PatientContext patient;
    patient.sex = data[0] & 1 ? QStringLiteral("h") : QStringLiteral("f");
    patient.band = QString::number((data[0] >> 1) % 4).remove(u'0');
    const QString table = data[0] & 8 ? QStringLiteral("EC") : QStringLiteral("SC");
    const auto reach = data[0] & 16 ? RecognitionReach::EveryWord : RecognitionReach::ClosestRows;
    KbQuery query(fuzz::memoryKb());
    const QStringList found = RechercheSC(query, table, phrase, patient, reach);
    // The rows kept for the run answer as the statements do.
    static RecognitionVocabulary kept;
    if (RechercheSC(query, table, phrase, patient, kept, reach) != found) {
        fuzz::fail("kept rows answering otherwise than the statements", phrase);
    }
    static const QStringList vocabulary = {QStringLiteral("Fièvre"), QStringLiteral("Toux"),
                                           QStringLiteral("Brûlures mictionnelles"),
                                           QStringLiteral("Odynophagie")};
    for (const QString& row : found) {
        if (table == QStringLiteral("EC") || !vocabulary.contains(row)) {
            fuzz::fail("a candidate that is no vocabulary row", row);
        }
    }
    if (found.size() > kClosestRowsShown) {
        fuzz::fail("more candidates than shown");
    }
    return 0;
}
