// Translation of a formula and the patient context into the selection condition over Data.
#pragma once

#include "search/patient_context.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace symptora {

class KbQuery;

// A condition over Data: SQL text whose every pattern is a named parameter, and the values.
struct Condition {
    QString sql;
    QList<std::pair<QString, QString>> values; // parameter name (":c0", ...) and pattern
};

// Builds the condition of a sign formula and an exam formula for the patient: eligibility
// for sex and band, then the signs matched against Data.S and the exams against Data.E by
// LIKE patterns, a negated entry excluding only the pathologies that mark it with "*".
// A first element "and" of scList is removed from the list itself. The condition is built
// as typed: an incomplete formula gives a statement that the database rejects.
Condition FormuleReq(QStringList& scList, const QStringList& ecList, const PatientContext& patient);

// The selection of the pathologies that satisfy the condition, by prevalence descending
// (rows of equal prevalence in the order of the knowledge base).
QString diagnosisStatement(const Condition& condition);

// Sets the diagnosis statement of condition on query and binds its values.
void prepareDiagnosisQuery(KbQuery& query, const Condition& condition);
// The same selection giving only the rowid of each row, in the same order.
void prepareDiagnosisRowids(KbQuery& query, const Condition& condition);

} // namespace symptora
