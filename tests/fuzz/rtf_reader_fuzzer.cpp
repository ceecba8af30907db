// Feeds arbitrary bytes to the RTF reader; what it read must write and read back unchanged.
#include "records/rich_text_codec.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets its own arguments: the fuzzer's flags are not for it.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QGuiApplication application(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument first;
    symptora::Open_RichEdit(first, input);
    const QByteArray written = symptora::Save_RichEdit(first);

    QTextDocument second;
    symptora::Open_RichEdit(second, written);
    const QByteArray rewritten = symptora::Save_RichEdit(second);
    if (rewritten != written) {
        std::fprintf(stderr, "not stable:\n%s\n---\n%s\n", written.constData(),
                     rewritten.constData());
        std::abort();
    }
    return 0;
}
