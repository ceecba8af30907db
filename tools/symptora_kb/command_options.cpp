#include "command_options.h"

namespace symptora::kbtool {

bool takePatientOption(const QStringList& args, qsizetype& i, PatientContext& patient) {
    const QString& arg = args.at(i);
    const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
    if (arg == u"--sex" && (value == u"h" || value == u"f")) {
        patient.sex = value;
    } else if (arg == u"--age" && (value == u"1" || value == u"2" || value == u"3")) {
        patient.band = value;
    } else {
        return false;
    }
    ++i;
    return true;
}

} // namespace symptora::kbtool
