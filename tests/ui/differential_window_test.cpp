// The results area's three tabs bound to the session: the near misses with their count, the
// red mark of urgent rows, "Pourquoi ?" on the row selected in either list, the menu command
// that ignores a missing entry, and the context entries drawn in their own colour.
#include "core/kb_query.h"
#include "core/messages.h"
#include "entry_fixture.h"
#include "presentation/case_differential.h"
#include "presentation/case_session.h"
#include "search/formula_drawing.h"
#include "ui/advanced_list_view.h"
#include "ui/main_window.h"
#include "ui/urgent_mark_delegate.h"

#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// Replaces the entry knowledge base with four pathologies built around one query, Fièvre and Toux
// and Radio : Opacité. Two match it whole and two lack exactly one sign, and each pair has one
// urgent member, so the counts, marks and missing entries expected below all follow from this
// table.
class DifferentialWindowTest : public EntryWindowTest {
protected:
    void fillKnowledgeBase(KbConnection& connection) override {
        struct Pathology {
            QString name;
            int prevalence;
            QString signs;
            QString exams;
            bool urgent;
        };
        // The number after the bar is the weight of the sign. "Toux" of "Urgent miss" has none,
        // and Dyspnée and Frissons each occur in a single pathology, which the double-click test
        // relies on.
        const Pathology pathologies[] = {
            {u"Both"_s, 20, u"Fièvre | 2\r\nToux | 1\r\nFrissons | 4"_s, u"Radio : Opacité"_s,
             false},
            {u"Urgent both"_s, 10, u"Fièvre | 2\r\nToux | 1"_s, u"Radio : Opacité"_s, true},
            {u"No cough"_s, 40, u"Fièvre | 3\r\nDyspnée | 6"_s, u"Radio : Opacité"_s, false},
            {u"Urgent miss"_s, 5, u"Toux\r\nGrossesse | 2"_s, u"Radio : Opacité"_s, true},
        };
        for (const Pathology& p : pathologies) {
            execStatement(
                connection,
                u"INSERT INTO Data (P, F, S, E, I, U) VALUES (:p, :f, :s, :e, 'hf123', :u)"_s,
                {{u":p"_s, p.name},
                 {u":f"_s, p.prevalence},
                 {u":s"_s, p.signs},
                 {u":e"_s, p.exams},
                 {u":u"_s, p.urgent ? 1 : 0}});
        }
        for (const QString& sign : {u"Fièvre"_s, u"Toux"_s, u"Frissons"_s, u"Dyspnée"_s}) {
            execStatement(connection, u"INSERT INTO SC (S) VALUES (:s)"_s, {{u":s"_s, sign}});
        }
        // Grossesse is the one sign with C set, and the one the last test expects in the context
        // colour.
        execStatement(connection, u"INSERT INTO SC (S, C) VALUES ('Grossesse', 'oui')"_s);
    }

    // Sets the formula on the session directly, without the entry boxes, so these tests do not
    // depend on typing or on the candidate lists.
    void search(const QStringList& signs, const QStringList& exams = {}) {
        window().session().setFormula(signs, exams);
        window().session().runSearch(SearchMode::List);
    }

    static QStringList rowTexts(const TAdvancedListView* list) {
        QStringList rows;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            QStringList cells;
            for (int column = 0; column < list->columnCount(); ++column) {
                cells.append(item->text(column));
            }
            rows.append(cells.join(u" | "_s));
        }
        return rows;
    }

    // Looks in column 1, which holds the name in both lists; column 0 is the percentage. Returns
    // -1 when no row has that exact name.
    static int rowNamed(const TAdvancedListView* list, const QString& name) {
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            if (list->topLevelItem(row)->text(1) == name) {
                return row;
            }
        }
        return -1;
    }

    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // old selection.
    void select(TAdvancedListView* list, const QString& name) {
        const int row = rowNamed(list, name);
        ASSERT_GE(row, 0) << name.toStdString();
        // Cleared first so that choosing a row that is already current still counts as a change of
        // selection.
        list->clearSelection();
        list->setCurrentItem(list->topLevelItem(row));
    }

    // Lines are trimmed, so expected texts can ignore indentation. Code that needs the item itself
    // has to match on the end of its text instead.
    QStringList whyTexts() const {
        QStringList texts;
        for (int row = 0; row < window().whyList->count(); ++row) {
            texts.append(window().whyList->item(row)->text().trimmed());
        }
        return texts;
    }

    // Red pixels of the urgent mark in the painted name cell of row.
    int redPixels(TAdvancedListView* list, int row) {
        // A page of a tab widget is hidden until it is current, so the list is brought forward
        // before its rows are measured and painted.
        window().resultTabs->setCurrentWidget(list);
        const QImage image = list->viewport()->grab().toImage();
        // visualRect and the grabbed image both start at the corner of the viewport, so the
        // rectangle can index the pixels directly as long as one logical pixel is one image pixel.
        const QModelIndex index = list->model()->index(row, 1);
        const QRect mark = UrgentMarkDelegate::markRect(list->visualRect(index));
        int red = 0;
        // QRect::bottom and right are the last row and column inside the rectangle, hence the
        // inclusive bounds.
        for (int y = mark.top(); y <= mark.bottom(); ++y) {
            for (int x = mark.left(); x <= mark.right(); ++x) {
                // Only the exact colour counts. Pixels blended at an edge are left out, so the
                // tests ask for more than 20 red pixels rather than for a full area.
                if (image.pixelColor(x, y) == kUrgentMarkColour) {
                    ++red;
                }
            }
        }
        return red;
    }

    // A sign list starts with a sign and an exam list with its connector, because the exams
    // continue the formula the signs began.
    const QStringList kFeverCough = {u"Fièvre"_s, u"and"_s, u"Toux"_s};
    const QStringList kImage = {u"and"_s, u"Radio : Opacité"_s};
};

TEST_F(DifferentialWindowTest, theListAreaShowsTheEvokedTheNearMissesWithTheirCountAndWhy) {
    QTabWidget* tabs = window().resultTabs;
    EXPECT_EQ(tabs->geometry(), QRect(7, 402, 452, 188));
    search(kFeverCough, kImage);

    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(TForm1::EvokedTab), u"Diagnostics évoqués"_s);
    EXPECT_EQ(tabs->tabText(TForm1::NearMissTab), u"Diagnostics proches (2)"_s);
    EXPECT_EQ(tabs->tabText(TForm1::WhyTab), u"Pourquoi ?"_s);
    EXPECT_EQ(window().AListView1->headerItem()->text(1), u"2   Diagnostics évoqués (1 urgence)"_s);
    QTreeWidgetItem* header = window().nearMissList->headerItem();
    EXPECT_EQ((QStringList{header->text(0), header->text(1), header->text(2)}),
              (QStringList{u"%"_s, u"Diagnostic"_s, u"Sans"_s}));
    // The figures fit prevalence plus the weights of the entered signs, on a scale where the 23 of
    // "Both" is 99. "No cough" has 40 + 3 = 43, and 43 * 99 / 23 gives 185; "Urgent miss" has 5,
    // which gives 21.5, shown as 21. A near miss can therefore pass 100.
    EXPECT_EQ(rowTexts(window().nearMissList),
              (QStringList{u"185 | No cough | Toux"_s, u"21 | Urgent miss | Fièvre"_s}));

    // Urgent rows of both lists: the mark's role on the name, the tooltip on every cell, and
    // column 0 holding the percentage alone.
    const std::pair<TAdvancedListView*, QString> urgent[] = {
        {window().AListView1, u"Urgent both"_s}, {window().nearMissList, u"Urgent miss"_s}};
    for (const auto& [list, name] : urgent) {
        const QTreeWidgetItem* item = list->topLevelItem(rowNamed(list, name));
        EXPECT_TRUE(item->data(1, kUrgentRole).toBool());
        EXPECT_EQ(item->toolTip(0), u"Urgence à ne pas manquer"_s);
        EXPECT_EQ(item->toolTip(1), u"Urgence à ne pas manquer"_s);
        // toInt clears number when the cell holds anything but a number, so a mark or a percent
        // sign added to column 0 fails here.
        bool number = false;
        item->text(0).toInt(&number);
        EXPECT_TRUE(number) << item->text(0).toStdString();
    }
    // The counterpart: a row that is not urgent has neither role nor tooltip, so the checks above
    // cannot pass on values given to every row.
    const QTreeWidgetItem* plain =
        window().AListView1->topLevelItem(rowNamed(window().AListView1, u"Both"_s));
    EXPECT_FALSE(plain->data(1, kUrgentRole).toBool());
    EXPECT_TRUE(plain->toolTip(1).isEmpty());
}

TEST_F(DifferentialWindowTest, theRedMarkIsPaintedOnUrgentRowsOnly) {
    search(kFeverCough, kImage);
    window().resultTabs->setCurrentWidget(window().AListView1);
    // The window must really be on screen before pixels are compared.
    ASSERT_TRUE(waitUntil([&] { return window().AListView1->isVisible(); }));
    TAdvancedListView* list = window().AListView1;
    EXPECT_GT(redPixels(list, rowNamed(list, u"Urgent both"_s)), 20);
    // Zero is asked of the plain rows, so nothing else painted in that rectangle may use the exact
    // mark colour.
    EXPECT_EQ(redPixels(list, rowNamed(list, u"Both"_s)), 0);
    TAdvancedListView* near = window().nearMissList;
    EXPECT_GT(redPixels(near, rowNamed(near, u"Urgent miss"_s)), 20);
    EXPECT_EQ(redPixels(near, rowNamed(near, u"No cough"_s)), 0);
}

TEST_F(DifferentialWindowTest, whyExplainsTheRowSelectedInEitherListAndEntersASignToLookFor) {
    search(kFeverCough, kImage);
    // Before a row is selected the tab holds this single prompt.
    EXPECT_EQ(whyTexts(), QStringList{u"Sélectionnez un diagnostic de l'une des deux listes."_s});

    select(window().AListView1, u"Both"_s);
    EXPECT_EQ(whyTexts().first(), u"Both"_s);
    // The score is the prevalence 20 plus 2 for Fièvre and 1 for Toux. Frissons, weight 4, is not
    // in the formula and adds nothing.
    EXPECT_EQ(whyTexts().last(), u"Score : 23, soit 99 %"_s);

    select(window().nearMissList, u"No cough"_s);
    const QStringList why = whyTexts();
    EXPECT_EQ(why.first(), u"No cough — diagnostic proche, sans « Toux »"_s);
    ASSERT_TRUE(why.contains(u"Dyspnée (poids 6)"_s)) << why.join(u'\n').toStdString();

    // A double-click on a sign to look for enters it with "and", as typed.
    QListWidget* lines = window().whyList;
    // Matched by the end of the text because the item may carry the indentation that whyTexts
    // trims.
    ASSERT_FALSE(lines->findItems(u"Dyspnée (poids 6)"_s, Qt::MatchEndsWith).isEmpty());
    QListWidgetItem* dyspnoea = lines->findItems(u"Dyspnée (poids 6)"_s, Qt::MatchEndsWith).first();
    // The answer is queued before the signal, since the question is asked while the signal is
    // being handled. Only "No cough" has Dyspnée and it lacks Toux, so adding the sign would leave
    // nothing evoked. Answering No must leave the formula as it was.
    shell.dialogs.answers = {MessageButton::No}; // outside the evoked: no parallel analysis
    emit lines->itemDoubleClicked(dyspnoea);
    EXPECT_EQ(messages().last(), Messages_Symptora().Msg_Analyse_Parallele);
    EXPECT_EQ(window().session().SCList(), kFeverCough);

    // Frissons belongs to "Both", which stays evoked with it, so the sign is added at the end of
    // the formula.
    select(window().AListView1, u"Both"_s);
    ASSERT_FALSE(lines->findItems(u"Frissons (poids 4)"_s, Qt::MatchEndsWith).isEmpty())
        << whyTexts().join(u'\n').toStdString();
    QListWidgetItem* chills = lines->findItems(u"Frissons (poids 4)"_s, Qt::MatchEndsWith).first();
    emit lines->itemDoubleClicked(chills);
    EXPECT_EQ(window().session().SCList(),
              (QStringList{u"Fièvre"_s, u"and"_s, u"Toux"_s, u"and"_s, u"Frissons"_s}));
}

TEST_F(DifferentialWindowTest, theMenuIgnoresTheMissingEntryOfTheSelectedNearMiss) {
    search(kFeverCough, kImage);
    // No near miss is selected yet, so the command only shows the message.
    window().MI_IgnorerEntree->trigger();
    EXPECT_EQ(messages().last(), u"Veuillez sélectionner d'abord un diagnostic proche"_s);

    window().resultTabs->setCurrentWidget(window().nearMissList);
    select(window().nearMissList, u"No cough"_s);
    window().nearMissList->setFocus();
    // The list has the focus, so the shortcut is typed where a user would type it.
    QTest::keyClick(window().nearMissList, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    // The connector before the missing sign turns from "and" to "ignore"; the sign itself stays in
    // the formula. "No cough" then matches, moves to the evoked list and is selected there, with
    // that tab in front.
    EXPECT_EQ(window().session().SCList(), (QStringList{u"Fièvre"_s, u"ignore"_s, u"Toux"_s}));
    EXPECT_EQ(window().resultTabs->currentWidget(), window().AListView1);
    ASSERT_FALSE(window().AListView1->selectedItems().isEmpty());
    EXPECT_EQ(window().AListView1->selectedItems().first()->text(1), u"No cough"_s);
    // The heading is now the bare name, without the words that described a near miss.
    EXPECT_EQ(whyTexts().first(), u"No cough"_s);
}

TEST_F(DifferentialWindowTest, aDoubleClickOnANearMissOpensItsDocumentation) {
    search(kFeverCough, kImage);
    select(window().nearMissList, u"Urgent miss"_s);
    // The signal is emitted by hand with the current item, which select has just set; column 1 is
    // the name.
    emit window().nearMissList->itemDoubleClicked(window().nearMissList->currentItem(), 1);
    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::PathologiesTab);
    EXPECT_EQ(window().Pathologies_doc->currentIndex(), TForm1::SignsDoc);
    EXPECT_EQ(window().ComboBox7->currentText(), u"Urgent miss"_s);
}

TEST_F(DifferentialWindowTest, contextEntriesAreDrawnInTheirOwnColour) {
    search({u"Grossesse"_s, u"and"_s, u"Toux"_s});
    QTextDocument* formula = window().RE_S->document();
    QStringList context;
    QStringList plain;
    // A block is a paragraph and a fragment a run of text in one format, so a sign in its own
    // colour comes out as a run of its own.
    for (QTextBlock block = formula->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            const QString text = fragment.fragment().text().trimmed();
            if (text.isEmpty()) {
                continue;
            }
            (format.foreground().color() == kContextColour ? context : plain).append(text);
        }
    }
    // The context runs must be exactly this one sign. The plain runs may also hold connectors, so
    // they are only searched for Toux.
    EXPECT_EQ(context, QStringList{u"Grossesse"_s});
    EXPECT_TRUE(plain.contains(u"Toux"_s));
}

} // namespace
