#include "search/patient_filter.h"

#include "core/descrambler.h"
#include "core/kb_query.h"
#include "search/context_list.h"

namespace symptora {

bool AgeBandAllowed(const QString& band, const QString& restriction) {
    return band.isEmpty() || (band.size() == 1 && restriction.contains(band.at(0)));
}

QStringList signsExcludedForPatient(KbQuery& query, const PatientContext& patient) {
    const QString opposite = patient.sex == u"f" ? QStringLiteral("h") : QStringLiteral("f");
    // SQL's missing value satisfies neither test: a sign without X or A stays. An empty A
    // means "any band" too, as the vocabulary stores it: tested literally, it would drop
    // every unrestricted sign as soon as the patient's band is known.
    query.setSql(QStringLiteral("select S from SC where X = :x OR (A <> '' AND A NOT LIKE :band)"));
    query.bindValue(QStringLiteral(":x"), opposite);
    query.bindValue(QStringLiteral(":band"), QString(u'%' + patient.band + u'%'));
    query.open();
    QStringList excluded;
    for (query.first(); !query.eof(); query.next()) {
        excluded.append(
            Descramble(query.fieldText(QStringLiteral("S")), knowledgeBaseKey(), true, false));
    }
    return excluded;
}

void FilterSignsForPatient(KbQuery& query, QStringList& signs, const PatientContext& patient) {
    removeFirstOccurrences(signs, signsExcludedForPatient(query, patient));
}

} // namespace symptora
