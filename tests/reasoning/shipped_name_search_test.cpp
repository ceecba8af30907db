// The pathology name search on the shipped knowledge base: what the quiz's answer list shows
// for answers typed as a physician types them.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "reasoning/pathology_name_search.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// The engine's "contains": the letters A to Z match either case, nothing else is folded.
QString foldAsciiCase(const QString& text) {
    QString folded = text;
    for (QChar& c : folded) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z') {
            c = QChar(c.unicode() + 32);
        }
    }
    return folded;
}

class ShippedNameSearch : public testing::Test {
protected:
    ShippedNameSearch() : connection(shippedKbPath()), query(connection) {
        query.setSql(u"select P, RP from Data order by rowid"_s);
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            if (!query.field(u"RP"_s).isNull()) {
                rows.append({query.fieldText(u"P"_s), foldAsciiCase(query.fieldText(u"RP"_s))});
            }
        }
    }

    // The names, in table order, of the rows whose RP holds one form of every word.
    QStringList namesHolding(const QList<QStringList>& words) const {
        QStringList names;
        for (const auto& [name, rp] : rows) {
            const bool all =
                std::all_of(words.cbegin(), words.cend(), [&](const QStringList& forms) {
                    return std::any_of(forms.cbegin(), forms.cend(), [&](const QString& form) {
                        return rp.contains(foldAsciiCase(form));
                    });
                });
            if (all) {
                names.append(name);
            }
        }
        return names;
    }

    KbConnection connection;
    KbQuery query;
    QList<std::pair<QString, QString>> rows;
};

TEST_F(ShippedNameSearch, theAnswerListHoldsThePathologiesOfEveryMeaningfulWord) {
    struct Case {
        QString typed;
        // Each word left by the rules, with its correction when it has one.
        QList<QStringList> words;
        QString among; // a pathology the answer offers; none: it offers nothing
    };
    const Case cases[] = {
        // "l'" elided, "du" a stop word, the accent folded: each word is in some expression,
        // no expression holds both, typed with or without the accent.
        {u"L'abcès du foie"_s, {{u"abces"_s}, {u"foie"_s}}, {}},
        {u"ABCES, du foie !"_s, {{u"abces"_s}, {u"foie"_s}}, {}},
        {u"abcès"_s, {{u"abces"_s}}, u"Abcès dentaire"_s},
        // Misspelt: searched under the correction and as typed.
        {u"cirrose"_s, {{u"cirrhose"_s, u"cirrose"_s}}, u"Cirrhose"_s},
        {u"pneumopatie"_s,
         {{u"pneumopathie"_s, u"pneumopatie"_s}},
         u"Pneumopathie interstitielle diffuse"_s},
        // Accents typed are folded as the expressions are written.
        {u"Stéatose hépatique"_s, {{u"steatose"_s}, {u"hepatique"_s}}, u"Stéatose hépatique"_s},
        // A lone elided article is an empty word that every expression holds.
        {u"l' cirrhose"_s, {{QString()}, {u"cirrhose"_s}}, u"Cirrhose"_s},
    };
    for (const Case& c : cases) {
        const QStringList expected = namesHolding(c.words);
        EXPECT_EQ(RechercheP(query, c.typed), expected) << c.typed.toStdString();
        if (c.among.isEmpty()) {
            EXPECT_TRUE(expected.isEmpty()) << c.typed.toStdString();
        } else {
            EXPECT_TRUE(expected.contains(c.among)) << c.typed.toStdString();
        }
    }
}

TEST_F(ShippedNameSearch, aLoneArticleOffersEveryPathologyAndStopWordsNone) {
    EXPECT_EQ(RechercheP(query, u"l'"_s).size(), rows.size());
    EXPECT_TRUE(RechercheP(query, u"de la du"_s).isEmpty());
    EXPECT_TRUE(RechercheP(query, u"Le, LES ; des"_s).isEmpty());
}

} // namespace
