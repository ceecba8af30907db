// Random "Apparence.app" files: the look named on the first line is read, and saving it then
// reading it again gives the same look.
#include "fuzz_support.h"
#include "ui/appearance_file.h"

#include <cstdint>

using namespace symptora;

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    fuzz::startApplication<QCoreApplication>((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::writeScratch(
        QStringLiteral("Apparence.app"),
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    AppearanceFile file(path);
    file.loadOrCreate();
    const QString look = file.lookName();
    if (look.contains(u'\n')) {
        fuzz::fail("a look name spans lines", look);
    }
    if (!file.Save_Appearance(look)) {
        fuzz::fail("cannot save the look read");
    }
    AppearanceFile again(path);
    again.loadOrCreate();
    // An empty first line reads back as no line at all: the default look is written then.
    if (!look.isEmpty() && again.lookName() != look) {
        fuzz::fail("look changed by a save", look + QStringLiteral(" -> ") + again.lookName());
    }
    return 0;
}
