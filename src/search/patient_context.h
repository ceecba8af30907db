// The patient as the search sees it: sex letter and age band.
#pragma once

#include <QString>

namespace symptora {

struct PatientContext {
    QString sex = QStringLiteral("f"); // "h" masculine, "f" feminine
    QString band; // "1" under 15, "2" 15 to 45, "3" over 45, empty: unspecified
};

} // namespace symptora
