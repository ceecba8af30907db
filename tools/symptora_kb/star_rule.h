// Signs whose absence never rules a disease out: a "*" on them would let a negated entry
// remove the pathology ("not Fièvre" dropping an afebrile pneumonia in the elderly).
#pragma once

#include <QString>

namespace symptora::kbtool {

// Why sign may not carry "*" ("a fever sign", "a risk factor", ...), or an empty text when it
// may. sign is a sign name as in the vocabulary.
QString starBan(const QString& sign);

} // namespace symptora::kbtool
