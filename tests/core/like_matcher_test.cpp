/*
 * Checks LIKE matching at two levels. A table of text and pattern pairs goes through likeMatches
 * and through both UTF-8 matchers of LikePattern, which must give the same verdict; then SQL
 * statements on a temporary knowledge base check that the database follows the same rules. Case is
 * ignored for accented letters too, but the accent itself counts: "FIÈVRE" matches "fièvre" and
 * "Fievre" does not.
 */
#include "core/kb_query.h"
#include "core/like_matcher.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;

namespace {

// One text, one pattern and the expected verdict for the whole text. Both strings are raw bytes
// and may be malformed UTF-8, which some cases do on purpose.
struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

class LikeMatching : public testing::TestWithParam<LikeCase> {};

// The matcher of decoded texts, the one the database calls on UTF-8 bytes, whose usual shapes
// take a shortcut on folded bytes, and the one of texts folded beforehand.
TEST_P(LikeMatching, foldsEveryLetterAndHonoursWildcards) {
    const LikeCase& c = GetParam();
    // likeMatches takes the pattern first, then the text.
    EXPECT_EQ(likeMatches(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text)), c.matches)
        << c.text << " LIKE " << c.pattern;
    std::u32string pattern;
    LikePattern::decodeUtf8(c.pattern, pattern, false);
    EXPECT_EQ(LikePattern(pattern).matchesUtf8(c.text), c.matches)
        << c.text << " LIKE " << c.pattern << " on UTF-8";
    std::string folded;
    // matchesFoldedUtf8 expects a text that has already gone through foldUtf8. The pattern is not
    // folded by the caller: the same code points serve both matchers.
    LikePattern::foldUtf8(c.text, folded);
    EXPECT_EQ(LikePattern(pattern).matchesFoldedUtf8(folded), c.matches)
        << c.text << " LIKE " << c.pattern << " on folded UTF-8";
}

// "%" stands for any run, even an empty one, and "_" for exactly one character, so "a_c" takes
// "abc" but not "ac". "mississippi" checks that a failed start is retried: "issip" fails at index
// 1, where the fifth letter is "s", and succeeds at index 4. Patterns with "%" at one end only, or
// none, are tied to the start, the end or both.
INSTANTIATE_TEST_SUITE_P(
    Cases, LikeMatching,
    testing::Values(LikeCase{"FIÈVRE", "%fièvre%", true}, LikeCase{"fièvre", "%FIÈVRE%", true},
                    LikeCase{"Œdème", "%œdème%", true}, LikeCase{"ÉLÉVATION", "élévation", true},
                    LikeCase{"Fievre", "%fièvre%", false}, LikeCase{"Toux sèche", "%toux%", true},
                    LikeCase{"Toux", "%toux sèche%", false}, LikeCase{"abc", "a_c", true},
                    LikeCase{"ac", "a_c", false}, LikeCase{"", "%%", true},
                    LikeCase{"hf123", "%%", true}, LikeCase{"aXbXc", "%b%c", true},
                    LikeCase{"mississippi", "%issip%", true}, LikeCase{"abc", "%abcd%", false},
                    LikeCase{"*Angine", "%*angine%", true}, LikeCase{"Angine", "%*angine%", false},
                    LikeCase{"", "", true}, LikeCase{"a", "", false},
                    LikeCase{"FIÈVRE aiguë", "fièvre%", true},
                    LikeCase{"Une fièvre", "fièvre%", false},
                    LikeCase{"Toux SÈCHE", "%sèche", true}, LikeCase{"Sèches", "%sèche", false},
                    LikeCase{"ŒDÈME", "œdème", true}, LikeCase{"Œdèmes", "œdème", false},
                    // A malformed byte reads as U+FFFD on both sides, the next one as itself.
                    LikeCase{"x\xC3"
                             "a",
                             "%\xEF\xBF\xBD"
                             "A%",
                             true},
                    LikeCase{"\xE9t\xE9", "%t%", true}, LikeCase{"\xE9t\xE9", "%e%", false}));

TEST(LikeInSql, accentedCapitalsAndBoundValuesBehaveAsText) {
    test::TempKb kb;
    execStatement(kb.connection(),
                  QStringLiteral("INSERT INTO SC (S, Exp) VALUES ('FIÈVRE', 'a'), "
                                 "('Toux d''effort', 'b'), ('100% sûr', 'c'), ('Céphalées', 'd')"));
    KbQuery query(kb.connection());
    // Sets the statement afresh before binding, so no count depends on the pattern of the one
    // before.
    auto count = [&](const QString& pattern) {
        query.setSql(QStringLiteral("select * from sc where S LIKE :p"));
        query.bindValue(QStringLiteral(":p"), pattern);
        query.open();
        return query.recordCount();
    };
    EXPECT_EQ(count(QStringLiteral("%fièvre%")), 1);
    EXPECT_EQ(count(QStringLiteral("%CÉPHALÉES%")), 1);
    // A quote inside a bound value is only a character.
    EXPECT_EQ(count(QStringLiteral("%toux d'effort%")), 1);
    // As a bound value this is searched for as plain text, which no entry contains; it cannot end
    // the string and change the condition.
    EXPECT_EQ(count(QStringLiteral("%') OR 1=1 --%")), 0);
    // "%" inside an entry keeps its wildcard meaning, as the search relies on.
    EXPECT_EQ(count(QStringLiteral("%100% sûr%")), 1);

    // LEN has to count characters, not bytes. "Céphalées" has 9 characters in 11 UTF-8 bytes,
    // while "100% sûr" has 8 characters in 9 bytes and would be found instead if bytes were
    // counted.
    query.setSql(QStringLiteral("select * from sc where S NOT LIKE '%fièvre%' and LEN(S) = 9"));
    query.open();
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.fieldText(QStringLiteral("s")), QStringLiteral("Céphalées"));

    query.setSql(QStringLiteral("select * from sc where S LIKE :p ESCAPE '!'"));
    // With "!" as escape, "!%" is a real percent sign and the last "%" a wildcard, so this finds
    // texts that start with "100%".
    query.bindValue(QStringLiteral(":p"), QStringLiteral("100!%%"));
    query.open();
    EXPECT_EQ(query.recordCount(), 1);
}

} // namespace
