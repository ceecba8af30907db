// What the patient sheet dialog describes: the name, sex and age band of a working sheet.
#pragma once

#include <QString>

namespace symptora {

struct PatientChoice {
    QString name;
    QString sex;  // "h", "f"
    QString band; // "1", "2", "3", empty for unspecified

    bool operator==(const PatientChoice&) const = default;
};

} // namespace symptora
