/*
 * Checks the lookup of a database row by its name and the functions that turn stored multi-line
 * texts into lines for display. PathologyLookupTest fills its own TempKb before each test and goes
 * through findPathology. The PathologyLines tests work on strings alone and need no database.
 */
#include "core/kb_query.h"
#include "records/pathology_document.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// Names that hold one another, differ by case or carry LIKE wildcards.
class PathologyLookupTest : public ::testing::Test {
protected:
    // char(13, 10) puts a real CR LF inside the last name, and a doubled quote stands for one
    // apostrophe in SQL.
    void SetUp() override {
        execStatement(kb.connection(),
                      u"INSERT INTO Data (P, S, E, D, T) VALUES "
                      "('Cholécystite aiguë', 'Douleur de l''hypochondre droit', '0', 'dc', 'tc'),"
                      "('Cystite aiguë', 'Brûlures mictionnelles | 3', 'ECBU : Positif', 'd',"
                      " 't'),"
                      "('Cystite aiguë récidivante', 'Récidives', '0', '', ''),"
                      "('Fièvre 100%', 'Fièvre', '0', '', ''),"
                      "('Fièvre 1000', 'Fièvre', '0', '', ''),"
                      "('Ligne un' || char(13, 10) || 'ligne deux', 'Deux lignes', '0', '', '')"_s);
    }

    PathologyRow find(const QString& name) {
        // A new query for each lookup, so no bound value or open result carries over to the next
        // name.
        KbQuery query(kb.connection());
        return findPathology(query, name);
    }

    TempKb kb;
};

TEST_F(PathologyLookupTest, findsTheRowOfThatExactNameIgnoringCaseOnly) {
    struct Case {
        QString name;
        QString found; // empty: no row
    };
    // Read as a LIKE pattern, "Fièvre 10_0" would find "Fièvre 1000", and "Fièvre 100%" would
    // match that row too. "CYSTITE AIGUË" needs Ë folded to ë, not just the ASCII letters.
    const Case cases[] = {
        {u"Cystite aiguë"_s, u"Cystite aiguë"_s},
        {u"CYSTITE AIGUË"_s, u"Cystite aiguë"_s},
        {u"Cholécystite aiguë"_s, u"Cholécystite aiguë"_s},
        {u"Cystite aiguë récidivante"_s, u"Cystite aiguë récidivante"_s},
        {u"Cystite"_s, QString()},
        {u"ystite aiguë"_s, QString()},
        // A wildcard of the name matches only itself.
        {u"Fièvre 100%"_s, u"Fièvre 100%"_s},
        {u"Fièvre 10_0"_s, QString()},
        {u"Fièvre 1000"_s, u"Fièvre 1000"_s},
        {u"Ligne un\r\nligne deux"_s, u"Ligne un\r\nligne deux"_s},
        {u"Ligne un\r\nligne"_s, QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        const PathologyRow row = find(c.name);
        EXPECT_EQ(row.found, !c.found.isEmpty()) << c.name.toStdString();
        // P is compared with the stored spelling, so a lookup typed in capitals must still return
        // "Cystite aiguë". With no row it must be empty.
        EXPECT_EQ(row.P, c.found) << c.name.toStdString();
    }
    const PathologyRow cystitis = find(u"Cystite aiguë"_s);
    EXPECT_EQ(cystitis.S, u"Brûlures mictionnelles | 3"_s);
    EXPECT_EQ(cystitis.E, u"ECBU : Positif"_s);
    EXPECT_EQ(cystitis.D, u"d"_s);
    EXPECT_EQ(cystitis.T, u"t"_s);
}

TEST(PathologyLines, signsAndExamsAreListedInDisplayFormInReadingOrder) {
    // The leading "*" or "+", the "| 3" at the end and the stars around a word are all dropped.
    // The order ignores case and accents: sorting by character code would put "asthénie" after
    // "Toux" and "Éruption" last.
    EXPECT_EQ(signDisplayLines(u"*Toux | 3\r\n+Fièvre | 2\r\nÉruption\r\nasthénie\r\n"
                               "Pathologie : Grippe\r\nDyspnée *aiguë* | 1"_s),
              (QStringList{u"asthénie"_s, u"Dyspnée aiguë"_s, u"Éruption"_s, u"Fièvre"_s,
                           u"Pathologie : Grippe"_s, u"Toux"_s}));
    // "0" stands for no exam: alone or among others it is never listed.
    EXPECT_EQ(examDisplayLines(u"0"_s), QStringList());
    EXPECT_EQ(examDisplayLines(u"NFS : normale\r\n0\r\n*CRP : Élevée | 2"_s),
              (QStringList{u"CRP : Élevée"_s, u"NFS : normale"_s}));
    EXPECT_EQ(examDisplayLines(QString()), QStringList());
}

TEST(PathologyLines, onlyALineStoredAfterAStarIsMarked) {
    const QString raw = u"*Odynophagie | 3\r\n+Fièvre | 2\r\nToux"_s;
    // The first argument is the stored text with its marks, the second a line in display form,
    // without star or number. "Fièvre" is stored after a "+", which does not count as a star.
    EXPECT_TRUE(isStarMarked(raw, u"Odynophagie"_s));
    EXPECT_FALSE(isStarMarked(raw, u"Fièvre"_s));
    EXPECT_FALSE(isStarMarked(raw, u"Toux"_s));
    EXPECT_FALSE(isStarMarked(raw, u"odynophagie"_s)); // the search is case-sensitive
}

} // namespace
