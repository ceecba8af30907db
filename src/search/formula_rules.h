// The corrections that keep the sign and exam formulas well formed, one per run.
#pragma once

#include <QStringList>

namespace symptora {

// Corrects the first ill-formed pair of adjacent elements of scList (repeated or dangling
// connectives, misplaced parentheses). Returns true when the correction removed a "(" after
// "not" or "or": the window then shows "Formulation non autorisée car risque d'erreur.".
bool NormalizeSC(QStringList& scList);

// Removes the earlier of the first two adjacent operators of ecList.
void NormalizeEC(QStringList& ecList);

} // namespace symptora
