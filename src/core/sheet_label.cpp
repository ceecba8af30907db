/*
 * Formats the start to the second, so equal names started within one second share a label.
 */
#include "core/sheet_label.h"

using namespace Qt::StringLiterals;

namespace symptora {

QString sheetLabel(const QString& name, const QDateTime& started) {
    return name + QString::fromUtf16(kSheetLabelOpening) + started.toString(u"dd/MM/yyyy"_s) +
           u"  "_s + started.toString(u"hh:mm:ss"_s) + u"]"_s;
}

} // namespace symptora
