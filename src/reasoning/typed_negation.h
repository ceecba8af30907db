// A finding typed as absent ("pas de fièvre", "ne tousse pas"): the recognition must never
// read it as present, which the stop words alone would do by dropping "pas" and "sans".
#pragma once

#include <QString>

namespace symptora {

struct TypedFinding {
    // The words left to recognise once the negation is taken out.
    QString phrase;
    // The phrase opened with a negation: the sign is absent.
    bool absent = false;
};

// Reads a negation only where it governs the whole phrase: at its start ("pas de", "sans",
// "aucun", "absence de", "jamais", "ni", "non"), or around its verb ("n'a pas de diarrhée",
// "ne tousse pas"). A negation inside a qualifier ("toux non productive") is not one.
TypedFinding readTypedNegation(const QString& typed);

} // namespace symptora
