// Random knowledge-base sources for symptora-kb: the input is cut at zero bytes into a
// pathology file, a sign vocabulary, an exam vocabulary, the stop words and a case file.
// Every problem is reported with its file, nothing faults.
#include "fuzz_support.h"
#include "kb_source.h"

#include <cstdint>

using namespace symptora;
using namespace symptora::kbtool;

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    fuzz::startApplication<QCoreApplication>((*argv)[0]);
    for (const char* folder : {"pathologies", "signs", "exams", "cases"}) {
        QDir(fuzz::scratch()).mkpath(QString::fromLatin1(folder));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\0');
    const char* files[] = {"pathologies/p.txt", "signs/s.txt", "exams/e.txt", "stopwords.txt",
                           "cases/c.txt"};
    for (qsizetype i = 0; i < 5; ++i) {
        fuzz::writeScratch(QString::fromLatin1(files[i]),
                           i < parts.size() ? parts.at(i) : QByteArray());
    }
    QList<SourceError> errors;
    const KbSources sources = readKbSources(fuzz::scratch().path(), errors);
    for (const SourceError& error : errors) {
        if (error.file.isEmpty() || error.line < 0 || error.message.isEmpty()) {
            fuzz::fail("an error without its place", error.toString());
        }
    }
    if (sources.pathologies.size() > 1) {
        fuzz::fail("one file gave several pathologies");
    }
    return 0;
}
