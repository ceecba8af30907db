/*
 * Prepares a typed name for a sheet and recovers the name from a finished label.
 */
#include "records/patient_name.h"

#include "core/sheet_label.h"

namespace symptora {

QString patientNameForSheet(const QString& typed) {
    if (typed.isEmpty()) {
        return QString::fromUtf16(kUnnamedPatient);
    }
    QString name = typed;
    const char16_t first = name.at(0).unicode();
    if (first >= u'a' && first <= u'z') {
        // The distance from 'a' carries over to 'A': for "dupont", 'd' is 3 past 'a' and becomes
        // 'D'.
        name[0] = QChar(char16_t(first - u'a' + u'A'));
    }
    return name;
}

QString sheetNameOf(const QString& label) {
    const qsizetype end = label.indexOf(QString::fromUtf16(kSheetLabelOpening));
    return end < 0 ? label : label.left(end);
}

} // namespace symptora
