// How the patient context is shown: the captions of the sex and of the age band.
#pragma once

#include <QString>

namespace symptora {

// "Masculin" for "h", "Féminin" for any other code.
QString sexCaption(const QString& sex);
// "Inférieur a 15 ans", "Entre 15 et 45 ans", "Supérieur a 45 ans", or "Sans précision" for
// an empty (or unknown) band.
QString ageBandCaption(const QString& band);

} // namespace symptora
