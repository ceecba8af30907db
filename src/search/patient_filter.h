// Which signs of the vocabulary fit the patient's sex and age band.
#pragma once

#include "search/patient_context.h"

#include <QString>
#include <QStringList>

namespace symptora {

class KbQuery;

// True when the band is unspecified or one of the characters of restriction is the band.
bool AgeBandAllowed(const QString& band, const QString& restriction);

// Removes from signs (first occurrence, ignoring case) each sign that table SC restricts to
// the other sex, or to bands other than the patient's. With the band unspecified only the sex
// counts; with a band set, an empty restriction removes the sign while a missing one keeps it.
// Throws DbError when SC cannot be read.
void FilterSignsForPatient(KbQuery& query, QStringList& signs, const PatientContext& patient);

// The signs of table SC that FilterSignsForPatient removes for this patient.
QStringList signsExcludedForPatient(KbQuery& query, const PatientContext& patient);

} // namespace symptora
