// A clinical case of the quiz: a patient drawn at random, the pathologies that can occur in
// that patient, and what the case shows of the pathology without naming it.
#pragma once

#include "search/patient_context.h"

#include <QString>
#include <QStringList>

namespace symptora {

class KbQuery;
class RandomSource;

struct CasePatient {
    PatientContext context; // sex "h" or "f", band "1", "2" or "3"
    QString sentence;       // "Patient de sexe Masculin avec l'âge inférieur à 15 ans"
};

// Sex (0..1), then age band (0..2), each drawn uniformly.
CasePatient drawCasePatient(RandomSource& random);

// The names of the pathologies whose eligibility marks (Data.I) hold the patient's sex letter
// and band digit, in table order. Throws DbError.
QStringList caseCandidates(KbQuery& query, const PatientContext& patient);

// What the case window shows of one pathology.
struct ClinicalCase {
    bool found = false;
    QStringList signs;      // display texts, stored order, those of another patient left out
    QStringList exams;      // display texts; none when the first line is "0"
    QStringList associated; // "Pathologie : " lines of the signs, last first
};

// The case of the pathology named exactly name (the first such row) for the patient: the
// "Pathologie : " sign lines become associated pathologies; a sign whose first SC row (by
// exact name) is restricted to the other sex, or to bands without the patient's, is left out.
// Nothing is found for an unknown name. Throws DbError.
ClinicalCase readClinicalCase(KbQuery& query, const QString& name, const PatientContext& patient);

// The caption over the associated pathologies: singular for exactly one.
QString associatedCaption(const QStringList& associated);

} // namespace symptora
