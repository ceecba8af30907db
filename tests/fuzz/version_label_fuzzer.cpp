// Random first pages of the knowledge-base file: the version label is read without a fault,
// and the start-up check either accepts the file or says in French why it cannot.
#include "core/kb_file_check.h"
#include "core/version_label.h"
#include "fuzz_support.h"

#include <cstdint>

using namespace symptora;

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    fuzz::startApplication<QCoreApplication>((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 3 * 4096) {
        return -1;
    }
    const QString path = fuzz::writeScratch(
        QStringLiteral("Data.kbx"),
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QString error;
    if (const auto label = readVersionLabel(path, &error)) {
        if (label->marker.size() > kLabelMaxLength ||
            label->versionText.size() != label->marker.size()) {
            fuzz::fail("label longer than its room", label->versionText);
        }
    } else if (error.isEmpty()) {
        fuzz::fail("unreadable label without a reason");
    }
    const KbFileCheck check = checkKbFile(path);
    if ((check.failure || check.readOnly) == check.message.isEmpty()) {
        fuzz::fail("check result and message disagree", check.message);
    }
    QFile::remove(path + QStringLiteral("-journal"));
    return 0;
}
