// Whether a sign or an exam entry picked outside the offered ones fits the patient.
#pragma once

#include "search/patient_context.h"

#include <QString>

namespace symptora {

class KbQuery;

// The sex restriction (X) and the age-band restriction (A) of a vocabulary row; both empty
// for a row without restrictions or when there is no row.
struct EntryRestrictions {
    QString sex;
    QString bands;
};

// Those of the first row of SC whose S contains sign. Throws DbError.
EntryRestrictions signRestrictions(KbQuery& query, const QString& sign);

// Those of the first row of EC whose S is entry. Throws DbError.
EntryRestrictions examRestrictions(KbQuery& query, const QString& entry);

enum class PatientFit { Fits, OtherSex, OtherAge };

// A sign fits when its sex is none or the patient's, and its bands admit the patient's band
// (AgeBandAllowed: any one of its codes, or the band unspecified).
PatientFit signFit(const EntryRestrictions& restrictions, const PatientContext& patient);

// An exam entry fits when its sex is none or the patient's, and its bands are none or exactly
// the patient's band: a restriction naming two bands admits neither of them here.
PatientFit examFit(const EntryRestrictions& restrictions, const PatientContext& patient);

} // namespace symptora
