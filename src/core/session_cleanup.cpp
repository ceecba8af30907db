/*
 * Overwrites the three patient rows with a null string through writePrm; a key without a row is
 * passed over.
 */
#include "core/session_cleanup.h"

#include "core/kb_query.h"
#include "core/prm_settings.h"

using namespace Qt::StringLiterals;

namespace symptora {

void clearPatientContextKeys(KbQuery& query) {
    for (const char16_t* key : {kPrmPatientName, kPrmPatientSex, kPrmPatientAge}) {
        writePrm(query, QString::fromUtf16(key), QString());
    }
}

} // namespace symptora
