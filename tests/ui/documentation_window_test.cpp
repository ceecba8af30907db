/*
 * Drives the pathology documentation of the main window: how a diagnosis or a picked name opens
 * it, what its sign, exam and notes pages show, and which web addresses the lookup buttons open.
 * Tests act through the widgets, by clicks, keys and emitted signals, then read the widgets, the
 * session, the notes files or the list of opened addresses. The names in the knowledge base are
 * chosen to be easily confused, so a lookup by partial name or without regard to case would show
 * the wrong record.
 */
#include "core/kb_query.h"
#include "entry_fixture.h"
#include "testlib/entry_kb.h"
#include "ui/advanced_list_view.h"
#include "ui/main_window.h"
#include "ui/notes_editor_menu.h"
#include "ui/pathology_line_delegate.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// The entry knowledge base with documentation texts, a name that holds another, a bare
// "Choc" and a name with "&" and "#".
class DocumentationWindowTest : public EntryWindowTest {
protected:
    // The shared rows must come first: the UPDATE needs the row of Angine streptococcique and
    // would silently change nothing without it. The signs get a "*", a "+" and no mark, to cover
    // the three ways a line is painted. "Choc" and "choc" differ only by case.
    void fillKnowledgeBase(KbConnection& connection) override {
        fillEntryKb(connection);
        const QString statements[] = {
            u"UPDATE Data SET S = '*Odynophagie | 3' || char(13, 10) || '+Fièvre | 2' ||"
            " char(13, 10) || 'Toux sèche', D = '{\\rtf1\\ansi Angine : définition.}',"
            " T = '{\\rtf1\\ansi Amoxicilline.}' WHERE P = 'Angine streptococcique'"_s,
            u"INSERT INTO Data (P, F, S, E, I, D) VALUES "
            "('Grippe maligne', 2, 'Fièvre | 1' || char(13, 10) || 'Hypotension', '0', 'hf123',"
            " '{\\rtf1\\ansi Grippe maligne.}'),"
            "('Choc', 8, 'Hypotension | 4', '0', 'hf123', ''),"
            "('choc', 1, 'Hypotension', '0', 'hf123', ''),"
            "('Ulcère & escarre #2', 1, 'Escarre', '0', 'hf123', '')"_s,
            u"INSERT INTO SC (S, X, A, Exp, Sup) VALUES "
            "('Hypotension', '', '', 'hypotension tension basse', '')"_s,
        };
        for (const QString& statement : statements) {
            execStatement(connection, statement);
        }
    }

    // Pending events are handled before returning, so a shortcut typed next finds the new page
    // settled.
    void showTab(int tab) {
        window().Entree_Edition->setCurrentIndex(tab);
        QApplication::processEvents();
    }

    // A shortcut typed where the focus is.
    void pressShortcut(Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : &window(), key, Qt::ControlModifier);
    }

    // The text need not be a whole sign: the tests type "odyn" and "fi" as well as "Hypotension".
    // Text already in the box is not cleared first.
    void validate(const QString& typed) {
        typeSign(typed);
        press(Qt::Key_Return);
    }

    // Needs the diagnosis to be listed already, so a sign has to be validated first. The match is
    // on the whole name, so "Grippe" does not find "Grippe maligne".
    void selectDiagnosis(const QString& name) {
        TAdvancedListView* list = window().AListView1;
        const QList<QTreeWidgetItem*> rows = list->findItems(name, Qt::MatchExactly, 1);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        list->setCurrentItem(rows.first());
    }

    // The physician picks a name in the pathology list.
    void pickPathology(const QString& name) {
        QComboBox* list = window().ComboBox7;
        // Case matters here, or "choc" could pick "Choc".
        const int index = list->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(index, 0) << name.toStdString();
        list->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit list->activated(index);
    }

    static QStringList lines(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts.append(list->item(i)->text());
        }
        return texts;
    }

    // Asks the delegate installed on the list, so both the rule and its wiring are checked. The
    // colour depends on where the line stands in the list, not on its text alone.
    LinePaint paintOf(QListWidget* list, const QString& line) const {
        const QList<QListWidgetItem*> found = list->findItems(line, Qt::MatchExactly);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void.
        // value(0) gives a null item when nothing was found, where first() would be invalid.
        EXPECT_EQ(found.size(), 1) << line.toStdString();
        const auto* delegate = qobject_cast<PathologyLineDelegate*>(list->itemDelegate());
        return delegate->linePaint(list->indexFromItem(found.value(0)), false);
    }

    // Notes are one RTF file per pathology, named after it, under the documents folder of the
    // fixture.
    QString notesFile(const QString& pathology) const {
        return QDir(shell.documents.path()).filePath(u"Symptora/Notes/"_s + pathology + u".rtf"_s);
    }

    void typeNotes(const QString& text) {
        window().RichEdit_N_P->setFocus();
        QTest::keyClicks(window().RichEdit_N_P, text);
    }
};

TEST_F(DocumentationWindowTest, documentationCommandsOpenTheirSubTabOnTheSelectedDiagnosis) {
    validate(u"odyn"_s);
    selectDiagnosis(u"Angine streptococcique"_s);

    window().SpeedButton8->click();
    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::PathologiesTab);
    EXPECT_EQ(window().Pathologies_doc->currentIndex(), TForm1::DefinitionDoc);
    EXPECT_EQ(window().ComboBox7->currentText(), u"Angine streptococcique"_s);
    EXPECT_EQ(window().RE_P_DEF->toPlainText(), u"Angine : définition."_s);

    // Goes back to the signs first, so the shortcut has to open the Pathologies tab as well as the
    // treatment page.
    showTab(TForm1::SignsTab);
    pressShortcut(Qt::Key_T);
    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::PathologiesTab);
    EXPECT_EQ(window().Pathologies_doc->currentIndex(), TForm1::TreatmentDoc);
    EXPECT_EQ(window().RE_P_TRT->toPlainText(), u"Amoxicilline."_s);

    // This time the tab is already open and only its page changes.
    pressShortcut(Qt::Key_O);
    EXPECT_EQ(window().Pathologies_doc->currentIndex(), TForm1::NotesDoc);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DocumentationWindowTest, aDoubleClickedDiagnosisListsItsSignsPaintedByTheirMarks) {
    validate(u"odyn"_s);
    TAdvancedListView* list = window().AListView1;
    // visualItemRect gives viewport coordinates, and the viewport is also the widget that takes
    // the mouse events of an item view.
    const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);

    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::PathologiesTab);
    EXPECT_EQ(window().Pathologies_doc->currentIndex(), TForm1::SignsDoc);
    QListWidget* signs = window().LB_Path_S;
    // Marks and weights are stripped and the lines are sorted: the record stores Odynophagie
    // first.
    EXPECT_EQ(lines(signs), (QStringList{u"Fièvre"_s, u"Odynophagie"_s, u"Toux sèche"_s}));
    // The list takes the focus with its first line current, so the keyboard works at once.
    EXPECT_TRUE(signs->hasFocus());
    EXPECT_EQ(signs->currentRow(), 0);
    EXPECT_EQ(lines(window().LB_Path_E), (QStringList{u"NFS : normale"_s, u"TDR : Positif"_s}));

    const QColor black(Qt::black);
    const QColor blue(0x0000FF);
    const QColor white(Qt::white);
    // In these lists the second line is tinted and the first is white, the reverse of the combo
    // boxes. Odynophagie is in row 1, so it is green.
    const QColor green(0xCAFFCA);
    // "+Fièvre | 2" in black; "*Odynophagie | 3" in blue, bold as it is in the formula.
    EXPECT_EQ(paintOf(signs, u"Fièvre"_s), (LinePaint{white, black, false}));
    EXPECT_EQ(paintOf(signs, u"Odynophagie"_s), (LinePaint{green, blue, true}));
    EXPECT_EQ(paintOf(signs, u"Toux sèche"_s), (LinePaint{white, black, false}));
    EXPECT_EQ(paintOf(window().LB_Path_E, u"TDR : Positif"_s),
              (LinePaint{QColor(0xE2EBF5), black, false}));

    // Leaving the formula takes the weight off the line.
    window().session().SB_Effacer_tout();
    EXPECT_EQ(paintOf(signs, u"Odynophagie"_s), (LinePaint{green, blue, false}));
}

TEST_F(DocumentationWindowTest, aDiagnosisWhoseNameIsInAnothersShowsItsOwnDocumentation) {
    validate(u"fi"_s);
    selectDiagnosis(u"Grippe"_s);
    // Return on the focused list must open the documentation just as a double-click does.
    window().AListView1->setFocus();
    press(Qt::Key_Return);

    EXPECT_EQ(window().ComboBox7->currentText(), u"Grippe"_s);
    EXPECT_EQ(lines(window().LB_Path_S),
              (QStringList{u"Courbatures"_s, u"Fièvre"_s, u"Toux sèche"_s}));
    // The definition of Grippe is empty while that of "Grippe maligne" is not, so any text here
    // would come from the wrong record.
    EXPECT_TRUE(window().RE_P_DEF->toPlainText().isEmpty());
}

TEST_F(DocumentationWindowTest, signsAndExamsOfThePathologyGoToTheEntryBoxesUnvalidated) {
    pickPathology(u"Scarlatine"_s);
    EXPECT_EQ(lines(window().LB_Path_E), QStringList()); // E is "0"

    pickPathology(u"Angine streptococcique"_s);
    window().Pathologies_doc->setCurrentIndex(TForm1::ExamsDoc);
    window().LB_Path_E->setFocus();
    // Giving the list the focus makes its first line current.
    EXPECT_EQ(window().LB_Path_E->currentRow(), 0);
    // Row 1 is "TDR : Positif". Its two halves go to the exam box and the result box.
    window().LB_Path_E->setCurrentRow(1);
    press(Qt::Key_Return);

    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::ExamsTab);
    EXPECT_EQ(window().CB_E->currentText(), u"TDR"_s);
    EXPECT_EQ(window().CB_ER->currentText(), u"Positif"_s);
    // Return only fills the boxes; the formula changes when the validation button is clicked.
    EXPECT_TRUE(window().session().EC_List().isEmpty());
    window().SB_Validation_EC->click();
    EXPECT_EQ(window().session().EC_List(), (QStringList{u"and"_s, u"TDR : Positif"_s}));

    showTab(TForm1::PathologiesTab);
    window().Pathologies_doc->setCurrentIndex(TForm1::SignsDoc);
    window().LB_Path_S->setFocus();
    window().LB_Path_S->setCurrentRow(2);
    press(Qt::Key_Return);
    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::SignsTab);
    EXPECT_EQ(window().CB_S->currentText(), u"Toux sèche"_s);
    // The same rule for signs: the name is in the box and the formula still has none.
    EXPECT_TRUE(window().session().SCList().isEmpty());
}

TEST_F(DocumentationWindowTest, notesAreSavedForThePathologyShownAndOnlyForIt) {
    QAction* save = window().PopupMenu_N_P->Enregistrer;
    pickPathology(u"Grippe"_s);
    typeNotes(u"Vaccin annuel"_s);
    save->trigger();

    pickPathology(u"Prostatite"_s);
    // Picking another pathology must replace the notes on screen, or the next save would write
    // those of Grippe under Prostatite.
    EXPECT_TRUE(window().RichEdit_N_P->toPlainText().isEmpty());
    typeNotes(u"ECBU"_s);
    save->trigger();

    pickPathology(u"Grippe"_s);
    EXPECT_EQ(window().RichEdit_N_P->toPlainText(), u"Vaccin annuel"_s);
    QFile prostatitis(notesFile(u"Prostatite"_s));
    ASSERT_TRUE(prostatitis.open(QIODevice::ReadOnly));
    // The file is searched as raw bytes, which works because the word is plain ASCII and RTF keeps
    // it readable.
    EXPECT_FALSE(prostatitis.readAll().contains("Vaccin"));

    // Emptied and saved again: the file goes.
    window().PopupMenu_N_P->EffacerTout->trigger();
    save->trigger();
    EXPECT_FALSE(QFile::exists(notesFile(u"Grippe"_s)));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DocumentationWindowTest, lookupsOpenTheAddressOfEachServiceAndCommand) {
    validate(u"Hypotension"_s);
    selectDiagnosis(u"Choc"_s);
    // "Choc" is looked up under a longer phrase, here percent-encoded as UTF-8: a space is %20 and
    // é is %C3%A9.
    const QString shock = u"Etat%20de%20choc%20h%C3%A9modynamique"_s;
    struct Case {
        std::function<void()> command;
        QString address;
    };
    // The cases share one window and run in order. The first six rely on the diagnosis selected
    // above; the later ones pick their own pathology or sign.
    const Case cases[] = {
        {[this] { window().SpeedButton4->click(); },
         u"https://fr.wikipedia.org/w/index.php?cirrusUserTesting=glent_m0&search="_s + shock},
        {[this] { window().SpeedButton14->click(); },
         u"https://www.msdmanuals.com/fr/professional/SearchResults?query="_s + shock +
             u"&force=true"_s},
        {[this] { window().SpeedButton15->click(); }, u"https://www.google.fr/search?q="_s + shock},
        {[this] { window().SpeedButton16->click(); },
         u"https://scholar.google.fr/scholar?hl=fr&as_sdt=0%2C5&q="_s + shock},
        // The image search of a diagnosis takes its name as listed.
        {[this] { window().SpeedButton17->click(); },
         u"https://www.google.fr/search?tbm=isch&as_q=Choc"_s},
        {[this] { window().MI_GoogleImage->trigger(); },
         u"https://www.google.fr/search?tbm=isch&as_q=Choc"_s},
        // The pathology tab substitutes for every service, the image search included.
        {[this] {
             pickPathology(u"Choc"_s);
             // The index chooses the service in the box next to the button: 1 is Wikipedia, 2 the
             // web search and 4 the image search.
             window().ComboBox1->setCurrentIndex(4);
             window().SpeedButton10->click();
         },
         u"https://www.google.fr/search?tbm=isch&as_q="_s + shock},
        {[this] {
             // The substitution is case-sensitive: "choc" is searched as it stands.
             pickPathology(u"choc"_s);
             window().ComboBox1->setCurrentIndex(1);
             window().SpeedButton10->click();
         },
         u"https://fr.wikipedia.org/w/index.php?cirrusUserTesting=glent_m0&search=choc"_s},
        {[this] {
             // & and # have a meaning of their own in an address and would cut the query short, so
             // they must come out as %26 and %23.
             pickPathology(u"Ulcère & escarre #2"_s);
             window().ComboBox1->setCurrentIndex(2);
             window().SpeedButton10->click();
         },
         u"https://www.google.fr/search?q=Ulc%C3%A8re%20%26%20escarre%20%232"_s},
        // The sign button takes the selected item only.
        {[this] {
             showTab(TForm1::SignsTab);
             window().CB_S->setCurrentIndex(window().CB_S->findText(u"Fièvre"_s));
             // click() does nothing on a disabled button, so it is enabled by hand.
             window().SB_Web_S->setEnabled(true);
             window().SB_Web_S->click();
         },
         u"https://www.google.fr/search?q=Fi%C3%A8vre"_s},
        {[this] {
             showTab(TForm1::SignsTab);
             // With no item selected, the typed "Choc" is not used and the query is empty.
             window().CB_S->setCurrentIndex(-1);
             window().CB_S->setEditText(u"Choc"_s);
             window().SB_Web_S->setEnabled(true);
             window().SB_Web_S->click();
         },
         u"https://www.google.fr/search?q="_s},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the size check proves that one command opened exactly one
        // address.
        shell.opener.opened.clear();
        c.command();
        ASSERT_EQ(shell.opener.opened.size(), 1) << c.address.toStdString();
        // The encoded form is compared, because the display form of a QUrl may decode some
        // characters and hide an encoding error.
        EXPECT_EQ(QString::fromLatin1(shell.opener.opened.first().toEncoded()), c.address);
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DocumentationWindowTest, thePathologyLookupAsksForAPathologyFirst) {
    // An index of -1 means that no pathology is selected.
    window().ComboBox7->setCurrentIndex(-1);
    window().SpeedButton10->click();
    EXPECT_EQ(messages(), QStringList{u"Veuillez sélectionner d'abord une pathologie"_s});
    EXPECT_TRUE(shell.opener.opened.isEmpty());
}

TEST_F(DocumentationWindowTest, thePathologyListIsInFrenchReadingOrder) {
    // By character codes "choc" would come last, after "Ulcère", since lower-case letters follow
    // capitals. Here it stands beside "Choc".
    EXPECT_EQ(items(window().ComboBox7),
              (QStringList{u"Angine streptococcique"_s, u"Choc"_s, u"choc"_s, u"Grippe"_s,
                           u"Grippe maligne"_s, u"Gynécomastie pubertaire"_s, u"Prostatite"_s,
                           u"Scarlatine"_s, u"Ulcère & escarre #2"_s}));
}

} // namespace
