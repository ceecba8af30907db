/*
 * Draws a random patient, lists the pathologies open to that patient and builds the case to show
 * from one Data row. The patient context drawn first steers both later steps: it selects the
 * candidate names, then decides which signs of the named pathology stay. The caller's KbQuery is
 * reused for each statement, so a row's fields must be read before the next statement is set.
 */
#include "training/clinical_case.h"

#include "core/kb_query.h"
#include "reasoning/entry_restrictions.h"
#include "search/kb_lines.h"
#include "search/text_lines.h"
#include "training/random_source.h"

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// Lines for which GetSC gives an empty text are dropped, so the result can be shorter than the
// column.
QStringList displayTexts(const QString& column) {
    QStringList texts;
    for (const QString& line : splitLines(column)) {
        if (QString text = GetSC(line); !text.isEmpty()) {
            texts.append(text);
        }
    }
    return texts;
}

// The first SC row named exactly sign; no restriction when there is none.
EntryRestrictions exactSignRestrictions(KbQuery& query, const QString& sign) {
    query.setSql(u"select X, A from SC where S = :sign limit 1"_s);
    query.bindValue(u":sign"_s, sign);
    query.open();
    if (query.eof()) {
        return {};
    }
    return {query.fieldText(u"X"_s), query.fieldText(u"A"_s)};
}

} // namespace

CasePatient drawCasePatient(RandomSource& random) {
    CasePatient patient;
    const bool feminine = random.bounded(2) == 1;
    patient.context.sex = feminine ? u"f"_s : u"h"_s;
    const QString start =
        feminine ? u"Patiente de sexe Féminin "_s : u"Patient de sexe Masculin "_s;
    static const QString bands[] = {u"inférieur à 15 ans"_s, u"entre 15 et 45 ans"_s,
                                    u"supérieur à 45 ans"_s};
    const int band = random.bounded(3);
    // The draw counts from 0 for the sentence but the stored band counts from 1: a draw of 1 gives
    // "entre 15 et 45 ans" and band "2".
    patient.context.band = QString::number(band + 1);
    patient.sentence = start + u"avec l'âge "_s + bands[band];
    return patient;
}

QStringList caseCandidates(KbQuery& query, const PatientContext& patient) {
    query.setSql(u"select P from Data where I LIKE :sex and I LIKE :band order by rowid"_s);
    // The wildcards travel inside the bound value, because a placeholder within a quoted pattern
    // would not be replaced.
    query.bindValue(u":sex"_s, QString(u'%' + patient.sex + u'%'));
    query.bindValue(u":band"_s, QString(u'%' + patient.band + u'%'));
    query.open();
    QStringList names;
    for (query.first(); !query.eof(); query.next()) {
        names.append(query.fieldText(u"P"_s));
    }
    return names;
}

ClinicalCase readClinicalCase(KbQuery& query, const QString& name, const PatientContext& patient) {
    query.setSql(u"select S, E from Data where P = :name limit 1"_s);
    query.bindValue(u":name"_s, name);
    query.open();
    ClinicalCase shown;
    if (query.eof()) {
        return shown;
    }
    shown.found = true;
    shown.signs = displayTexts(query.fieldText(u"S"_s));
    // Read before the sign lookups below, which set other SQL on the same query and so lose this
    // row.
    const QString exams = query.fieldText(u"E"_s);

    static const QString association = u"Pathologie : "_s;
    // Going backwards keeps the indices still to visit valid after removeAt; it also puts the
    // associated pathologies last first.
    for (qsizetype i = shown.signs.size() - 1; i >= 0; --i) {
        const QString line = shown.signs.at(i);
        if (line.contains(association)) {
            shown.signs.removeAt(i);
            // Skips the colon and the blank after it: in "Pathologie : Asthme" the colon is at 11,
            // so the name starts at 13.
            shown.associated.append(line.mid(line.lastIndexOf(u':') + 2));
        }
    }

    const QStringList examLines = splitLines(exams);
    // The "0" test looks at the raw first line, and the emptiness test must precede first(), which
    // needs an element.
    if (!examLines.isEmpty() && examLines.first() != u"0"_s) {
        shown.exams = displayTexts(exams);
    }

    // Runs after the association lines are taken out, so only real signs cost a lookup in SC, one
    // query for each.
    for (qsizetype i = shown.signs.size() - 1; i >= 0; --i) {
        if (signFit(exactSignRestrictions(query, shown.signs.at(i)), patient) != PatientFit::Fits) {
            shown.signs.removeAt(i);
        }
    }
    return shown;
}

QString associatedCaption(const QStringList& associated) {
    return associated.size() == 1 ? u"Pathologie associée"_s : u"Pathologies associées"_s;
}

} // namespace symptora
