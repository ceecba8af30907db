/*
 * Reads the sex and age-band limits of one vocabulary row, then compares them with the patient.
 * Both lookups share one row reader; the two fit tests treat sex alike and differ in how they
 * compare bands. Sex is tested first, so a row that fails on both counts is reported as OtherSex.
 */
#include "reasoning/entry_restrictions.h"

#include "core/kb_query.h"
#include "search/patient_filter.h"

namespace symptora {

namespace {

EntryRestrictions firstRow(KbQuery& query) {
    query.open();
    if (query.eof()) {
        return {};
    }
    return {query.fieldText(QStringLiteral("X")), query.fieldText(QStringLiteral("A"))};
}

} // namespace

EntryRestrictions signRestrictions(KbQuery& query, const QString& sign) {
    query.setSql(QStringLiteral("select X, A from SC where S LIKE :sign limit 1"));
    query.bindValue(QStringLiteral(":sign"), QString(u'%' + sign + u'%'));
    return firstRow(query);
}

EntryRestrictions examRestrictions(KbQuery& query, const QString& entry) {
    query.setSql(QStringLiteral("select X, A from EC where S = :entry limit 1"));
    query.bindValue(QStringLiteral(":entry"), entry);
    return firstRow(query);
}

PatientFit signFit(const EntryRestrictions& restrictions, const PatientContext& patient) {
    if (!restrictions.sex.isEmpty() && restrictions.sex != patient.sex) {
        return PatientFit::OtherSex;
    }
    if (!restrictions.bands.isEmpty() && !AgeBandAllowed(patient.band, restrictions.bands)) {
        return PatientFit::OtherAge;
    }
    return PatientFit::Fits;
}

PatientFit examFit(const EntryRestrictions& restrictions, const PatientContext& patient) {
    if (!restrictions.sex.isEmpty() && restrictions.sex != patient.sex) {
        return PatientFit::OtherSex;
    }
    // Whole strings are compared: bands "23" refuse a patient of band "2", and any restriction
    // refuses an unspecified band, which signFit admits.
    if (!restrictions.bands.isEmpty() && restrictions.bands != patient.band) {
        return PatientFit::OtherAge;
    }
    return PatientFit::Fits;
}

} // namespace symptora
