/*
 * Tests the order in which names are shown to a reader: accented letters stand with their base
 * letters and case does not count. One test sorts a list in place, the other also drops repeats
 * that differ only in case.
 */
#include "search/context_list.h"
#include "search/reader_order.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

TEST(ReaderOrder, accentedInitialsSortAmongTheirLettersAndCaseIsIgnored) {
    QStringList names = {u"Zona"_s,          u"Érysipèle"_s, u"Purpura"_s,    u"fièvre Q"_s,
                         u"Pneumonie"_s,     u"Eczéma"_s,    u"Pédiculose"_s, u"Fracture"_s,
                         u"Échinococcose"_s, u"emphysème"_s, u"Œdème"_s};
    sortForReader(names);
    EXPECT_EQ(names, (QStringList{u"Échinococcose"_s, u"Eczéma"_s, u"emphysème"_s, u"Érysipèle"_s,
                                  u"fièvre Q"_s, u"Fracture"_s, u"Œdème"_s, u"Pédiculose"_s,
                                  u"Pneumonie"_s, u"Purpura"_s, u"Zona"_s}));

    // Texts equal but for case keep the order they came in; an accent still tells apart.
    QStringList ties = {u"toux"_s, u"Toux"_s, u"Côte"_s, u"cote"_s};
    // cote moves ahead of Côte by its missing accent, while toux and Toux stay as given.
    sortForReader(ties);
    EXPECT_EQ(ties, (QStringList{u"cote"_s, u"Côte"_s, u"toux"_s, u"Toux"_s}));
}

TEST(ReaderOrder, theEntryBoxesOfferTheirItemsInReadingOrderOnce) {
    // Of two spellings the first given is kept: Toux and fièvre.
    EXPECT_EQ(sortedUniqueIgnoringCase({u"Toux"_s, u"Écoulement"_s, u"fièvre"_s, u"toux"_s,
                                        u"Érythème"_s, u"Fièvre"_s, u"Dyspnée"_s}),
              (QStringList{u"Dyspnée"_s, u"Écoulement"_s, u"Érythème"_s, u"fièvre"_s, u"Toux"_s}));
}

} // namespace
