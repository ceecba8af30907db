/*
 * Runs the list, show and lookup commands and compares their output and exit codes. The list and
 * show tests share a fixture that writes rows straight into a temporary base by SQL, and the
 * commands then open that file by its path. Lookup needs no base and only prints an address. Wrong
 * arguments give 64, while a missing base or an unknown name gives 1.
 */
#include "core/kb_query.h"
#include "kb_commands.h"
#include "testlib/temp_kb.h"
#include "tool_run.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::kbtool;
using namespace symptora::kbtool::test;
using namespace Qt::StringLiterals;

namespace {

// Names the engine orders by bytes, and two that hold one another.
class KbDocumentationCommands : public testing::Test {
protected:
    void SetUp() override {
        // char(13, 10) puts a line break inside a cell, which holds one sign or exam per line. The
        // marks "*" and "+", the "| 3" endings and the "0" exam lines are there to check that show
        // prints none of them.
        execStatement(kb_.connection(),
                      u"INSERT INTO Data (P, S, E) VALUES "
                      "('Zona', 'Éruption', '0'),"
                      "('Érysipèle', 'Placard', '0'),"
                      "('Purpura', 'Pétéchies', '0'),"
                      "('Pédiculose', 'Prurit', '0'),"
                      "('Pneumonie', 'Toux', '0'),"
                      "('Fracture', 'Douleur', '0'),"
                      "('Eczéma', 'Prurit', '0'),"
                      "('Cholécystite aiguë', 'Douleur', '0'),"
                      "('Cystite aiguë', '*Brûlures mictionnelles | 3' || char(13, 10) ||"
                      " '+Pollakiurie | 2' || char(13, 10) || 'Fièvre', "
                      " 'NFS : normale' || char(13, 10) || '0' || char(13, 10) || "
                      "'*ECBU : Positif | 2')"_s);
    }

    symptora::test::TempKb kb_;
};

TEST_F(KbDocumentationCommands, listPrintsThePathologiesInFrenchReadingOrder) {
    const ToolRun list = run(runList, {kb_.path()});
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    // Byte order would put Érysipèle after Zona and Pédiculose after Purpura, since an accented
    // letter's UTF-8 bytes are above those of plain letters.
    EXPECT_EQ(list.out, u"Cholécystite aiguë\nCystite aiguë\nEczéma\nÉrysipèle\nFracture\n"
                        "Pédiculose\nPneumonie\nPurpura\nZona\n"_s);
    EXPECT_EQ(run(runList, {}).exitCode, 64);
    EXPECT_EQ(run(runList, {kb_.path() + u".absent"_s}).exitCode, 1);
}

TEST_F(KbDocumentationCommands, showPrintsThePathologyOfThatExactName) {
    struct Case {
        QString name;
        int exitCode;
        QString out;
    };
    // Case is ignored but the whole name must match: "cystite aiguë" finds its row and not
    // Cholécystite aiguë, which contains it, and "Cystite" finds nothing. Signs and exams come out
    // sorted, not in stored order: Fièvre is stored last but printed second.
    const Case cases[] = {
        {u"cystite aiguë"_s, 0,
         u"P\tCystite aiguë\nS\tBrûlures mictionnelles\nS\tFièvre\nS\tPollakiurie\n"
         "E\tECBU : Positif\nE\tNFS : normale\n"_s},
        {u"Cholécystite aiguë"_s, 0, u"P\tCholécystite aiguë\nS\tDouleur\n"_s},
        {u"Cystite"_s, 1, u"N\tCystite\n"_s},
    };
    for (const Case& c : cases) {
        const ToolRun show = run(runShow, {kb_.path(), c.name});
        EXPECT_EQ(show.exitCode, c.exitCode) << c.name.toStdString();
        EXPECT_EQ(show.out, c.out) << c.name.toStdString();
    }
    EXPECT_EQ(run(runShow, {kb_.path()}).exitCode, 64);
}

TEST(KbLookupCommand, printsTheAddressThatTheLookupOpens) {
    const ToolRun wikipedia = run(runLookup, {u"1"_s, u"Choc"_s});
    EXPECT_EQ(wikipedia.exitCode, 0);
    EXPECT_EQ(wikipedia.out, u"https://fr.wikipedia.org/w/index.php?cirrusUserTesting=glent_m0&"
                             "search=Etat%20de%20choc%20h%C3%A9modynamique\n"_s);
    const ToolRun msd = run(runLookup, {u"0"_s, u"A & B #1"_s});
    // "&" and "#" must be encoded as %26 and %23, or they would end the query value early.
    EXPECT_EQ(msd.out, u"https://www.msdmanuals.com/fr/professional/SearchResults?query="
                       "A%20%26%20B%20%231&force=true\n"_s);
    for (const QStringList& wrong :
         {QStringList{u"5"_s, u"Choc"_s}, QStringList{u"x"_s, u"Choc"_s}, QStringList{u"1"_s}}) {
        EXPECT_EQ(run(runLookup, wrong).exitCode, 64) << wrong.join(u' ').toStdString();
    }
}

} // namespace
