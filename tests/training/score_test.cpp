/*
 * Checks the arithmetic and text forms behind the quiz scores: writing them, counting a series,
 * ordering the history and storing it. A record holds its score and its moment as text, so sorting
 * has to work from strings whose padding and separators the first test fixes. A series alternates
 * between drawing a case and marking it. Only the store test opens a temporary database.
 */
#include "testlib/temp_kb.h"
#include "training/quiz_series.h"
#include "training/score_record.h"
#include "training/score_sort.h"
#include "training/score_store.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

TEST(ScoreRecord, scoresAndMomentsAreWrittenAsTheHistoryShowsThem) {
    // The whole part has at least two digits, so 5 becomes "05,0 %" while 100 keeps its three.
    const std::pair<int, QString> scores[] = {
        {0, u"00,0 %"_s}, {5, u"05,0 %"_s}, {66, u"66,0 %"_s}, {100, u"100,0 %"_s}};
    for (const auto& [percent, text] : scores) {
        EXPECT_EQ(formatScore(percent), text);
    }
    // Day, month, hour, minute and second all have one digit, so missing padding would show; day
    // and month differ, so a swap would show as well.
    const QDateTime at(QDate(2025, 3, 5), QTime(9, 4, 7));
    const QString stamp = scoreTimestamp(at);
    EXPECT_EQ(stamp, u"05/03/2025          09:04:07"_s);
    EXPECT_EQ(parseScoreTimestamp(stamp), at);
    // Text in another form gives an empty optional, not an invalid QDateTime.
    EXPECT_EQ(parseScoreTimestamp(u"5 mars 2025"_s), std::nullopt);
}

TEST(QuizSeries, aSeriesCountsEachCaseOnceAndTruncatesTheScore) {
    QuizSeries series;
    series.restart(3);
    EXPECT_EQ(series.progression(), u"0/3"_s);
    // Before the first case there is nothing to mark.
    EXPECT_EQ(series.mark(true), QuizSeries::Marking::Ignored);

    // Two right answers out of three: 200 / 3 is 66.67, cut to 66, where rounding would give 67.
    const bool answers[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(series.hasNextCase());
        series.caseDrawn();
        // The last mark reports SeriesOver but still counts its answer: correct() reaches 2 only
        // with the third one included.
        EXPECT_EQ(series.mark(answers[i]),
                  i < 2 ? QuizSeries::Marking::Counted : QuizSeries::Marking::SeriesOver);
        // A second press on the same case counts nothing.
        EXPECT_EQ(series.mark(true), QuizSeries::Marking::Ignored);
    }
    EXPECT_FALSE(series.hasNextCase());
    EXPECT_EQ(series.progression(), u"3/3"_s);
    EXPECT_EQ(series.correct(), 2);
    EXPECT_EQ(series.score(), 66);

    // A series of no cases is over at once and scores 0, with no division by its length. The 66 of
    // the series before is gone.
    series.restart(0);
    EXPECT_FALSE(series.hasNextCase());
    EXPECT_EQ(series.score(), 0);
}

// Each entry of order is the source row for that place, not the place a row goes to: keys {10, 9,
// 2} with order {2, 1, 0} give 2, 9, 10.
QStringList reordered(const QStringList& keys, const std::vector<int>& order) {
    QStringList sorted;
    for (const int row : order) {
        sorted.append(keys.at(row));
    }
    return sorted;
}

TEST(ScoreSort, eachColumnSortsByItsOwnKind) {
    struct Case {
        int column;
        QStringList keys;
        QStringList ascending;
    };
    const Case cases[] = {
        // Text order: 100 before 20; the leading zero keeps 5 before 10.
        {ScoreColumn,
         {u"20,0 %"_s, u"100,0 %"_s, u"05,0 %"_s, u"10,0 %"_s},
         {u"05,0 %"_s, u"10,0 %"_s, u"100,0 %"_s, u"20,0 %"_s}},
        {CorrectColumn, {u"10"_s, u"9"_s, u"2"_s}, {u"2"_s, u"9"_s, u"10"_s}},
        // Across a month boundary: the day first in the text does not lead the order.
        {DateColumn,
         {u"01/04/2025          08:00:00"_s, u"31/03/2025          18:30:00"_s,
          u"31/03/2025          09:15:00"_s},
         {u"31/03/2025          09:15:00"_s, u"31/03/2025          18:30:00"_s,
          u"01/04/2025          08:00:00"_s}},
    };
    for (const Case& c : cases) {
        const auto ascending = scoreSortOrder(c.keys, c.column, true);
        // The order is optional, so the test stops here instead of dereferencing an empty one.
        ASSERT_TRUE(ascending);
        EXPECT_EQ(reordered(c.keys, *ascending), c.ascending) << c.column;
        const auto descending = scoreSortOrder(c.keys, c.column, false);
        ASSERT_TRUE(descending);
        // Expecting the exact mirror works only because the keys of each case are distinct; equal
        // keys would not swap places.
        QStringList reversed(c.ascending.crbegin(), c.ascending.crend());
        EXPECT_EQ(reordered(c.keys, *descending), reversed) << c.column;
    }
}

TEST(ScoreSort, emptyTextsEqualAnyOtherAndUnreadableDatesLeaveTheOrder) {
    // An empty text equals both "2" and "10", which differ from each other. Equality therefore
    // does not carry over from one pair to the next, as std::sort would require.
    EXPECT_EQ(compareScoreTexts(CorrectColumn, QString(), u"3"_s), 0);
    EXPECT_EQ(compareScoreTexts(ScoreColumn, u"ABC"_s, u"abc"_s), 0);
    // Equal keys keep their order both ways.
    const auto order = scoreSortOrder({u"3"_s, u""_s, u"3"_s}, TotalColumn, false);
    ASSERT_TRUE(order);
    EXPECT_EQ(*order, (std::vector<int>{0, 1, 2}));
    // One unreadable date gives up the whole sort; that row is not just moved to an end.
    EXPECT_EQ(scoreSortOrder({u"05/03/2025          09:04:07"_s, u"hier"_s}, DateColumn, true),
              std::nullopt);
}

TEST(ScoreStore, recordsAreAppendedReadInTableOrderAndClearedTogether) {
    TempKb kb;
    ScoreStore store(kb.connection());
    EXPECT_TRUE(store.all().isEmpty());
    const ScoreRecord first = scoreRecord(2, 3, 66, QDateTime(QDate(2025, 3, 5), QTime(9, 4, 7)));
    const ScoreRecord second =
        scoreRecord(10, 10, 100, QDateTime(QDate(2025, 3, 6), QTime(17, 0, 0)));
    store.append(first);
    store.append(second);
    // Compares whole records, so both the table order and each field must survive the round trip
    // through the database.
    EXPECT_EQ(store.all(), (QList<ScoreRecord>{first, second}));
    EXPECT_EQ(first.S, u"66,0 %"_s);
    store.clear();
    EXPECT_TRUE(store.all().isEmpty());
}

} // namespace
