/*
 * Checks the rules for choosing an entry and for restricting it to a patient. The first group
 * works on plain lists: completing typed text, placing a suggested sign, listing an exam's results
 * and naming the first analysis. The second compares a sex and age bands with a patient, and reads
 * those restrictions from a temporary knowledge base. Signs and exams follow different rules in
 * several places, so a change made for one should not be carried over to the other unchecked.
 */
#include "core/kb_query.h"
#include "reasoning/entry_choice.h"
#include "reasoning/entry_restrictions.h"
#include "testlib/temp_kb.h"

#include <QVariant>
#include <gtest/gtest.h>

using namespace symptora;

namespace {

// Order and capitals both matter here: the completion cases expect positions in this list, and the
// suggestion cases depend on how the items are capitalised.
const QStringList kSigns = {QStringLiteral("Fièvre"), QStringLiteral("fièvre aiguë"),
                            QStringLiteral("Toux sèche nocturne")};

TEST(EntryChoice, completionTakesTheFirstItemBeginningWithTheTypedTextIgnoringCase) {
    struct Case {
        const char* typed;
        qsizetype index;
    };
    // The trailing space in "FIÈVRE " rules out item 0, which ends there, and leaves item 1.
    // Accents count, so "fie" finds nothing. Empty text gives -1 although every item begins with
    // it, and so does text longer than the item it starts like.
    const Case cases[] = {
        {"f", 0}, {"FIÈVRE ", 1}, {"toux", 2}, {"fie", -1}, {"", -1}, {"Toux sèche nocturne!", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(completionIndex(kSigns, QString::fromUtf8(c.typed)), c.index) << c.typed;
    }
}

TEST(EntryChoice, aSuggestedSignIsPlacedByTheFormulaThenByTheItems) {
    const QStringList formula = {QStringLiteral("Céphalée"), QStringLiteral("and"),
                                 QStringLiteral("Vomissements")};
    struct Case {
        const char* sign;
        SuggestionPlace place;
    };
    // Whole names are compared ignoring case, both with the formula and with the items. The test
    // for a part of an item is case-sensitive, which is why "Toux sèche" and "toux sèche" end in
    // different places.
    const Case cases[] = {
        {"vomissements", SuggestionPlace::AlreadySelected},
        {"FIÈVRE", SuggestionPlace::OfferedItem},
        // Part of an item's text, with the same capitals: made an item of its own.
        {"Toux sèche", SuggestionPlace::HiddenItem},
        {"toux sèche", SuggestionPlace::OutsideContext},
        {"Dysurie", SuggestionPlace::OutsideContext},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placeOfSuggestion(formula, kSigns, QString::fromUtf8(c.sign)), c.place) << c.sign;
    }
}

TEST(EntryChoice, resultsOfAnExamAreItsOwnOnceEachWithoutTheSeparator) {
    // Two spellings of the same result differ only in case, one entry belongs to an exam whose
    // name merely begins with NFS, and the last has no separator.
    const QStringList entries = {
        QStringLiteral("NFS : normale"),
        QStringLiteral("NFS : Hyperleucocytose"),
        QStringLiteral("CRP : élevée"),
        QStringLiteral("NFS : Normale"),
        QStringLiteral("NFS plaquettes : basses"),
        QStringLiteral("0"),
    };
    // The repeated result is kept once, in its first spelling. Hyperleucocytose comes before
    // normale although it was entered after it, so callers can't count on entry order. The exam's
    // name is matched with its case, as the next check shows.
    EXPECT_EQ(resultsOfExam(entries, QStringLiteral("NFS")),
              (QStringList{QStringLiteral("Hyperleucocytose"), QStringLiteral("normale")}));
    EXPECT_TRUE(resultsOfExam(entries, QStringLiteral("nfs")).isEmpty());
    EXPECT_TRUE(resultsOfExam(entries, QString()).isEmpty());
    EXPECT_EQ(examEntry(QStringLiteral("CRP"), QStringLiteral("élevée")),
              QStringLiteral("CRP : élevée"));
}

TEST(EntryChoice, theFirstAnalysisIsNamedForTheFirstSignElseTheFirstExam) {
    struct Case {
        QStringList signs;
        QStringList exams;
        std::optional<QString> label;
    };
    // An opening parenthesis is passed over among the signs, but "not" is taken as the label
    // there, whereas among the exams it is skipped. Exams are considered only when the sign list
    // is empty: a lone "(" gives no label even though an exam follows.
    const Case cases[] = {
        {{QStringLiteral("("), QStringLiteral("Fièvre"), QStringLiteral("and")},
         {QStringLiteral("and"), QStringLiteral("NFS : normale")},
         QStringLiteral("[Fièvre]")},
        {{QStringLiteral("not"), QStringLiteral("Toux")}, {}, QStringLiteral("[not]")},
        {{},
         {QStringLiteral("not"), QStringLiteral("CRP : élevée")},
         QStringLiteral("[CRP : élevée]")},
        {{QStringLiteral("(")},
         {QStringLiteral("and"), QStringLiteral("NFS : normale")},
         std::nullopt},
        {{}, {QStringLiteral("and")}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstAnalysisLabel(c.signs, c.exams), c.label)
            << c.signs.join(u',').toStdString();
    }
    EXPECT_EQ(analysisLabel(QStringLiteral("Toux")), QStringLiteral("[Toux]"));
}

TEST(EntryRestrictions, signsAdmitAnyOfTheirBandsWhileExamsAdmitTheirBandExactly) {
    struct Case {
        const char* sex;
        const char* bands;
        const char* patientSex;
        const char* patientBand;
        PatientFit sign;
        PatientFit exam;
    };
    // Each digit of the bands is one band. With "12" and a patient in band 1, a sign fits because
    // 1 is among them, while an exam does not because "12" is not "1". When sex and age both
    // disagree, the sex is reported.
    const Case cases[] = {
        {"", "", "f", "", PatientFit::Fits, PatientFit::Fits},
        {"h", "", "f", "2", PatientFit::OtherSex, PatientFit::OtherSex},
        {"f", "3", "f", "2", PatientFit::OtherAge, PatientFit::OtherAge},
        {"", "12", "f", "1", PatientFit::Fits, PatientFit::OtherAge},
        {"", "2", "h", "2", PatientFit::Fits, PatientFit::Fits},
        // Band unspecified: every sign fits, an exam restricted to a band does not.
        {"", "1", "h", "", PatientFit::Fits, PatientFit::OtherAge},
        {"h", "1", "f", "3", PatientFit::OtherSex, PatientFit::OtherSex},
    };
    for (const Case& c : cases) {
        const EntryRestrictions restrictions{QString::fromUtf8(c.sex), QString::fromUtf8(c.bands)};
        const PatientContext patient{QString::fromUtf8(c.patientSex),
                                     QString::fromUtf8(c.patientBand)};
        EXPECT_EQ(signFit(restrictions, patient), c.sign) << c.sex << "/" << c.bands;
        EXPECT_EQ(examFit(restrictions, patient), c.exam) << c.sex << "/" << c.bands;
    }
}

TEST(EntryRestrictions, areReadFromTheFirstMatchingRowAndEmptyWithoutOne) {
    test::TempKb kb;
    // The longer name is inserted first on purpose: a search for "toux" must stop at it and not
    // prefer the exact name in the second row.
    execStatement(kb.connection(),
                  QStringLiteral("INSERT INTO SC (S, X, A) VALUES ('Toux grasse', 'h', '12'), "
                                 "('Toux', 'f', '3'), ('Dysurie', NULL, NULL)"));
    execStatement(kb.connection(),
                  QStringLiteral("INSERT INTO EC (S, X, A) VALUES ('ECBU : Positif', 'h', '23'), "
                                 "('ECBU : Positif franc', 'f', '')"));
    KbQuery query(kb.connection());

    // "Contains", as the knowledge base compares: the first row holding the text.
    const EntryRestrictions toux = signRestrictions(query, QStringLiteral("toux"));
    EXPECT_EQ(toux.sex, QStringLiteral("h"));
    EXPECT_EQ(toux.bands, QStringLiteral("12"));
    // NULL columns read as empty strings, the same result as for a sign with no row at all, so a
    // caller can't tell the two apart.
    const EntryRestrictions dysurie = signRestrictions(query, QStringLiteral("Dysurie"));
    EXPECT_TRUE(dysurie.sex.isEmpty() && dysurie.bands.isEmpty());
    EXPECT_TRUE(signRestrictions(query, QStringLiteral("Ictère")).sex.isEmpty());

    // Exams are matched on the whole entry, unlike signs: the row "ECBU : Positif franc" does not
    // interfere, and "ECBU" alone finds nothing.
    const EntryRestrictions ecbu = examRestrictions(query, QStringLiteral("ECBU : Positif"));
    EXPECT_EQ(ecbu.sex, QStringLiteral("h"));
    EXPECT_EQ(ecbu.bands, QStringLiteral("23"));
    EXPECT_TRUE(examRestrictions(query, QStringLiteral("ECBU")).sex.isEmpty());
    // A value with wildcards is a value, never a pattern.
    EXPECT_TRUE(examRestrictions(query, QStringLiteral("ECBU%")).sex.isEmpty());
}

} // namespace
