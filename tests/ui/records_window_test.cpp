/*
 * Exercises the life of a patient sheet through the main window: entering signs, saving, reopening
 * and deleting sheets, splitting a case into parallel analyses, and keeping notes. Modal windows
 * are answered by handlers or scripted answers that a test sets before the action that opens them.
 * Results are checked on screen, in the session and, by SQL, in the Fiche and
 * diagnostics_parallele tables. Sheet labels contain a time, so tests move the fixture's clock to
 * tell sheets apart. The end of the file covers the painting of the sheet list and a patient
 * written to the database before start.
 */
#include "core/kb_query.h"
#include "core/prm_settings.h"
#include "entry_fixture.h"
#include "ui/advanced_list_view.h"
#include "ui/candidate_list.h"
#include "ui/exam_search_window.h"
#include "ui/free_text_window.h"
#include "ui/gradient_panel.h"
#include "ui/main_window.h"
#include "ui/notes_editor_menu.h"
#include "ui/patient_sheet_dialog.h"
#include "ui/sheet_list_delegate.h"
#include "ui/suggestion_window.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// Window title under which a test registers its handler for the patient sheet dialog in onWindow.
const QString kSheetDialog = u"Fiche patient"_s;
// Label of the sheet that exists at start: the default name, three spaces, then date and time in
// brackets. It also serves as the ID of the saved row.
const QString kFirstLabel = u"Sans nom   [05/03/2025  09:04:07]"_s;
// A second moment for the clock. A sheet started after the clock is set to it gets a label
// different from the first one.
const QDateTime kLater(QDate(2025, 3, 5), QTime(10, 30, 0));
const QString kLaterLabel = u"Sans nom   [05/03/2025  10:30:00]"_s;

class RecordsWindowTest : public EntryWindowTest {
protected:
    void fillKnowledgeBase(KbConnection& connection) override {
        // The base fills the tables first; the update that follows needs the sign's row to exist.
        EntryWindowTest::fillKnowledgeBase(connection);
        // Pubertal gynaecomastia is a sign of boys under 15 only.
        execStatement(connection, u"UPDATE SC SET A = '1' WHERE S = 'Gynécomastie'"_s);
    }

    // Validates an offered sign by typing its beginning and pressing Enter.
    void validateSign(const QString& beginning) {
        typeSign(beginning);
        press(Qt::Key_Return);
    }

    // The physician clicks the row of the diagnosis list named name.
    void retain(const QString& name) {
        TAdvancedListView* list = window().AListView1;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            if (list->topLevelItem(row)->text(1) == name) {
                // Setting the current item in code does not emit itemClicked, so the signal is
                // sent by hand to run what a real click would.
                list->setCurrentItem(list->topLevelItem(row));
                emit list->itemClicked(list->topLevelItem(row), 1);
                return;
            }
        }
        // Marks the test as failed, but returns from this helper only; the test body goes on.
        FAIL() << "no diagnosis " << name.toStdString();
    }

    // What the physician fills in the patient sheet dialog before pressing OK.
    void fillSheetDialog(const QString& name, QRadioButton* TForm4::*sex,
                         QRadioButton* TForm4::*age) {
        // Only registers the handler, so it has to be called before the action that opens the
        // dialog. The arguments are captured by value because the handler runs after this function
        // has returned.
        onWindow[kSheetDialog] = [this, name, sex, age] {
            TForm4& dialog = *window().patientSheetDialog();
            dialog.Edit1->setText(name);
            (dialog.*sex)->setChecked(true);
            (dialog.*age)->setChecked(true);
            // OK is pressed last, once name, sex and age are in place, since it is what applies
            // them.
            dialog.Button1->click();
        };
    }

    // The physician writes phrase in "Saisie libre" and picks sign among the suggestions.
    void recogniseAs(const QString& phrase, const QString& sign) {
        // The two handlers answer two windows in turn: the phrase goes into the first, the sign is
        // picked in the second. Both must be in place before the typing that opens the first
        // window.
        onWindow[u"Saisie libre"_s] = [this, phrase] {
            window().Form44->Edit1->setText(phrase);
            QTest::keyClick(window().Form44->Edit1, Qt::Key_Return);
        };
        onWindow[u"Suggestion"_s] = [this, sign] {
            CandidateList* list = window().Form12->LB_S_RI;
            const QList<QListWidgetItem*> found = list->findItems(sign, Qt::MatchExactly);
            // Exactly one match is required, so that a sign missing from the suggestions is
            // reported here. The assertion leaves the handler, not the test.
            ASSERT_EQ(found.size(), 1) << sign.toStdString();
            list->setCurrentItem(found.first());
            QTest::keyClick(list, Qt::Key_Return);
        };
    }

    // The physician picks the sheet at index in the sheet list.
    void pickSheet(int index) {
        // Changing the index in code does not emit activated, which Qt keeps for a choice by the
        // user. Both lines together imitate the pick.
        window().ComboBox4->setCurrentIndex(index);
        emit window().ComboBox4->activated(index);
    }

    void pickAnalysis(int index) {
        // Same pair as for the sheets: the index alone would move the list without bringing the
        // analysis back.
        window().CB_R->setCurrentIndex(index);
        emit window().CB_R->activated(index);
    }

    // One text per row of a statement, its columns joined by "|".
    QStringList rows(const QString& sql) const {
        // Reads through the window's own connection. No rows gives an empty list, and an empty
        // column leaves two bars side by side, as in "f||Odynophagie".
        KbQuery query(window().connection());
        query.setSql(sql);
        query.open();
        QStringList out;
        for (query.first(); !query.eof(); query.next()) {
            QStringList columns;
            for (const QString& column : query.columnNames()) {
                columns.append(query.fieldText(column));
            }
            out.append(columns.join(u'|'));
        }
        return out;
    }

    QString notesText() const { return window().RichEdit_N->toPlainText(); }

    // A saved sheet: Odynophagie with its retained diagnosis and notes, saved at kLater.
    void saveAngina() {
        // The order matters: the sign has to be validated before its diagnosis is listed and can
        // be retained. The clock moves just before saving, so the saved sheet keeps the label it
        // got at start while the fresh working sheet gets kLaterLabel.
        validateSign(u"odyn"_s);
        retain(u"Angine streptococcique"_s);
        window().RichEdit_N->setPlainText(u"Gorge rouge"_s);
        shell.clock.set(kLater);
        window().MI_EnregistrerFiche->trigger();
    }
};

TEST_F(RecordsWindowTest, savingTheWorkingSheetReopensItUnderAFreshWorkingSheet) {
    EXPECT_EQ(items(window().ComboBox4), QStringList{kFirstLabel});

    saveAngina();

    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    // The new working sheet takes index 0 and pushes the saved one to index 1, which is the sheet
    // that stays selected.
    EXPECT_EQ(items(window().ComboBox4), (QStringList{kLaterLabel, kFirstLabel}));
    EXPECT_EQ(window().ComboBox4->currentIndex(), 1);
    // The formula, the retained diagnosis, its selected row and the notes must all come back,
    // since the saved sheet has been reopened from its row.
    EXPECT_EQ(window().session().SCList(), QStringList{u"Odynophagie"_s});
    EXPECT_EQ(window().JvEdit_dg->text(), u"Angine streptococcique"_s);
    ASSERT_EQ(window().AListView1->selectedItems().size(), 1);
    EXPECT_EQ(window().AListView1->selectedItems().first()->text(1), u"Angine streptococcique"_s);
    EXPECT_EQ(notesText(), u"Gorge rouge"_s);
    EXPECT_EQ(tabTitle(TForm1::NotesTab), u"Notes *"_s);
    EXPECT_TRUE(window().SB_OR_S->isEnabled());
    // The columns read: ID, sex "f", an empty age band, the formula with a line end after each
    // entry, the diagnosis, and AP at 0 for a sheet without parallel analyses.
    EXPECT_EQ(rows(u"select ID, S, A, SC, D, AP from Fiche"_s),
              QStringList{kFirstLabel + u"|f||Odynophagie\r\n|Angine streptococcique|0"_s});
}

TEST_F(RecordsWindowTest, savingAReopenedSheetRewritesItsRowAndStaysOnIt) {
    saveAngina();
    const QStringList sheets = items(window().ComboBox4);
    // "fi" is completed to Fièvre and joined to the first sign, so the formula grows from one line
    // to three: Odynophagie, and, Fièvre.
    validateSign(u"fi"_s);
    window().MI_EnregistrerFiche->trigger();

    EXPECT_EQ(items(window().ComboBox4), sheets);
    EXPECT_EQ(window().ComboBox4->currentIndex(), 1);
    // One row with the same ID shows that the second save rewrote the sheet. A second row or a
    // later label would mean that a copy was made.
    EXPECT_EQ(rows(u"select ID, SC from Fiche"_s),
              QStringList{kFirstLabel + u"|Odynophagie\r\nand\r\nFièvre\r\n"_s});
}

TEST_F(RecordsWindowTest, savingWithoutAFormulaAsksForASearchFirst) {
    window().MI_EnregistrerFiche->trigger();

    EXPECT_EQ(messages(), QStringList{u"Vous n'avez pas encore effectuer une recherche "
                                      u"diagnostic.\r\nVeuillez la faire pour pouvoir "
                                      u"enregistrer."_s});
    // The refusal must come before anything is written.
    EXPECT_TRUE(rows(u"select * from Fiche"_s).isEmpty());
}

TEST_F(RecordsWindowTest, theDialogNamesTheSheetAndSetsThePatientHeader) {
    struct Case {
        QString typed;
        QRadioButton* TForm4::*sex;
        QRadioButton* TForm4::*age;
        QString name;
        QString sexCaption;
        QString ageCaption;
        PatientContext patient;
        QColor top;
    };
    // The typed names show the rule for the first letter: "dupont" becomes "Dupont", "éric" keeps
    // its small accented letter, "Zoé" is unchanged and an empty field becomes "Sans nom". Across
    // the rows both sexes and the four age choices occur, "Sans précision" being stored as an
    // empty band.
    const Case cases[] = {
        {u"dupont"_s,
         &TForm4::rb1,
         &TForm4::rb4,
         u"Dupont"_s,
         u"Masculin"_s,
         u"Entre 15 et 45 ans"_s,
         {u"h"_s, u"2"_s},
         QColor(0x7575FF)},
        {u"éric"_s,
         &TForm4::rb2,
         &TForm4::rb3,
         u"éric"_s,
         u"Féminin"_s,
         u"Inférieur a 15 ans"_s,
         {u"f"_s, u"1"_s},
         QColor(0xD500D5)},
        {QString(),
         &TForm4::rb1,
         &TForm4::rb5,
         u"Sans nom"_s,
         u"Masculin"_s,
         u"Supérieur a 45 ans"_s,
         {u"h"_s, u"3"_s},
         QColor(0x7575FF)},
        {u"Zoé"_s,
         &TForm4::rb2,
         &TForm4::rb6,
         u"Zoé"_s,
         u"Féminin"_s,
         u"Sans précision"_s,
         {u"f"_s, QString()},
         QColor(0xD500D5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Registered again on every pass because the values differ; the trigger on the next line
        // then opens the dialog and the handler completes it.
        fillSheetDialog(c.typed, c.sex, c.age);
        window().MI_NouvelleFiche->trigger();

        // The clock is not moved in this test, so every sheet carries the starting time and only
        // the name varies.
        EXPECT_EQ(window().ComboBox4->itemText(0), c.name + u"   [05/03/2025  09:04:07]"_s);
        EXPECT_EQ(window().ComboBox4->currentIndex(), 0);
        EXPECT_EQ(window().Label2->text(), c.sexCaption);
        EXPECT_EQ(window().Label4->text(), c.ageCaption);
        EXPECT_EQ(window().session().patient().sex, c.patient.sex);
        EXPECT_EQ(window().session().patient().band, c.patient.band);
        // The header's top colour follows the sex: 0x7575FF for "h" and 0xD500D5 for "f".
        EXPECT_EQ(window().patientHeader->topColor(), c.top);
        // The dialog shows the name as it was stored, not as it was typed.
        EXPECT_EQ(window().patientSheetDialog()->Edit1->text(), c.name);
    }
}

TEST_F(RecordsWindowTest, enterInAnyFieldOfTheDialogRunsOk) {
    TForm4& dialog = *window().patientSheetDialog();
    for (QWidget* field :
         std::initializer_list<QWidget*>{dialog.Edit1, dialog.rb1, dialog.rb2, dialog.rb3,
                                         dialog.rb4, dialog.rb5, dialog.rb6}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // The list is emptied so that its first entry can only come from the Enter pressed in this
        // field. A result left by the previous field would hide one that does nothing.
        window().ComboBox4->clear();
        // Typed again in small letters each time, since OK replaces the field's text with the
        // capitalised name.
        dialog.Edit1->setText(u"martin"_s);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(window().ComboBox4->itemText(0), u"Martin   [05/03/2025  09:04:07]"_s);
    }
}

TEST_F(RecordsWindowTest, aSignHeldForANewSheetIsValidatedByItsOk) {
    window().session().holdPendingSign(u"Fièvre"_s);
    // Calls the OK handler directly; the dialog itself is not opened. The held sign must end up in
    // the formula and no longer be pending, or it would be entered again with the next sheet.
    window().patientSheetDialog()->Button1Click();

    EXPECT_EQ(window().session().SCList(), QStringList{u"Fièvre"_s});
    EXPECT_TRUE(window().session().PendingSign().isEmpty());
}

TEST_F(RecordsWindowTest, clickingTheHeaderOpensTheDialogWhichThenDescribesTheSheetAgain) {
    fillSheetDialog(u"dupont"_s, &TForm4::rb1, &TForm4::rb5);
    window().MI_NouvelleFiche->trigger();
    // The physician changes the fields and closes the dialog without OK.
    onWindow[kSheetDialog] = [this] {
        TForm4& dialog = *window().patientSheetDialog();
        dialog.Edit1->setText(u"Autre"_s);
        dialog.rb2->setChecked(true);
        dialog.rb3->setChecked(true);
    };
    // The scripted result stands for closing the dialog without OK, after the handler above has
    // changed its fields.
    shell.dialogs.dialogResults = {QDialog::Rejected};
    shell.dialogs.shown.clear();

    // Clicks the age caption rather than a button: the header itself opens the dialog.
    QTest::mouseClick(window().Label4, Qt::LeftButton);

    EXPECT_EQ(shell.dialogs.log(), QStringList{u"dialog: Fiche patient"_s});
    TForm4& dialog = *window().patientSheetDialog();
    // The abandoned values "Autre", rb2 and rb3 must be gone, so the dialog once more describes
    // the sheet as it is: Dupont, rb1 and rb5.
    EXPECT_EQ(dialog.Edit1->text(), u"Dupont"_s);
    EXPECT_TRUE(dialog.rb1->isChecked());
    EXPECT_TRUE(dialog.rb5->isChecked());
    EXPECT_EQ(window().Label2->text(), u"Masculin"_s);
}

TEST_F(RecordsWindowTest, leavingUnsavedWorkForTheSheetListOffersToSaveIt) {
    validateSign(u"odyn"_s);
    // Moving the focus to the sheet list is what raises the question. With No, the formula is
    // dropped and nothing is written.
    shell.dialogs.answers = {MessageButton::No};
    window().ComboBox4->setFocus();

    EXPECT_EQ(messages(), QStringList{u"Voulez vous enregistrer cette fiche diagnostic ?"_s});
    EXPECT_TRUE(window().session().SCList().isEmpty());
    EXPECT_TRUE(rows(u"select * from Fiche"_s).isEmpty());

    validateSign(u"odyn"_s);
    // The same path answered with Yes writes the row, which is read back here by its formula.
    shell.dialogs.answers = {MessageButton::Yes};
    window().ComboBox4->setFocus();
    EXPECT_EQ(rows(u"select SC from Fiche"_s), QStringList{u"Odynophagie\r\n"_s});
}

TEST_F(RecordsWindowTest, deletingASheetAsksAndTakesItsRowAway) {
    const QString notSaved = u"Cette fiche n'est pas enregistrée pour être supprimée"_s;
    // With no formula entered, the refusal comes at once, without a question.
    window().MI_SupprimerFiche->trigger();
    EXPECT_EQ(messages(), QStringList{notSaved});

    validateSign(u"odyn"_s);
    shell.dialogs.shown.clear();
    window().MI_SupprimerFiche->trigger(); // the working sheet has no row yet
    // Fatal, because the next lines index both entries. A working sheet that holds a formula is
    // first asked about and then refused, as it has no row to delete.
    ASSERT_EQ(shell.dialogs.shown.size(), 2u);
    EXPECT_EQ(shell.dialogs.shown[0].buttons, MessageButton::Ok | MessageButton::Cancel);
    EXPECT_EQ(shell.dialogs.shown[1].icon, MessageIcon::Warning);
    EXPECT_EQ(messages(), (QStringList{u"Voulez-vous supprimer cette Fiche ?"_s, notSaved}));

    shell.dialogs.shown.clear();
    // Starts again from an empty formula, so that saveAngina stores Odynophagie alone.
    window().SB_Effacer_tout->click();
    saveAngina();
    // Cancel has to leave the saved row in place; the same command is then answered with OK.
    shell.dialogs.answers = {MessageButton::Cancel};
    window().MI_SupprimerFiche->trigger();
    EXPECT_EQ(rows(u"select count(*) from Fiche"_s), QStringList{u"1"_s});

    shell.dialogs.answers = {MessageButton::Ok};
    window().MI_SupprimerFiche->trigger();
    EXPECT_TRUE(rows(u"select * from Fiche"_s).isEmpty());
    // Only the working sheet opened by the save is left, empty and shown on the signs tab.
    EXPECT_EQ(items(window().ComboBox4), QStringList{kLaterLabel});
    EXPECT_TRUE(window().session().SCList().isEmpty());
    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::SignsTab);
}

TEST_F(RecordsWindowTest, deletingEverySheetWithOneSavedSheet) {
    window().MI_SupprimerTout->trigger();
    EXPECT_EQ(messages(), QStringList{u"Pas de fiches enregistrées pour supprimer"_s});

    saveAngina();
    // Adds an analysis after the save, so that the table of parallel analyses also has something
    // to lose.
    window().session().Add_Analyse(u"[provisoire]"_s);
    shell.dialogs.shown.clear();
    shell.dialogs.answers = {MessageButton::Cancel};
    window().MI_SupprimerTout->trigger();
    EXPECT_EQ(rows(u"select count(*) from Fiche"_s), QStringList{u"1"_s});

    shell.dialogs.answers = {MessageButton::Ok};
    window().MI_SupprimerTout->trigger();
    // The list was cleared after the save, so these are the question answered with Cancel and the
    // one answered with OK.
    EXPECT_EQ(messages(),
              (QStringList{u"Voulez-vous supprimer toutes les fiches enregistrées ?"_s,
                           u"Voulez-vous supprimer toutes les fiches enregistrées ?"_s}));
    EXPECT_TRUE(rows(u"select * from Fiche"_s).isEmpty());
    EXPECT_TRUE(rows(u"select * from diagnostics_parallele"_s).isEmpty());
    EXPECT_EQ(window().ComboBox4->count(), 1);
    // Only the beginning is compared, which leaves the time of the new sheet free.
    EXPECT_TRUE(window().ComboBox4->itemText(0).startsWith(u"Sans nom   ["_s));
    EXPECT_EQ(window().CB_R->count(), 0);
    EXPECT_TRUE(window().CB_S->hasFocus());
}

// --- Parallel analyses ---

TEST_F(RecordsWindowTest, aSignOutsideTheAnalysisOpensTwoNamedAnalyses) {
    validateSign(u"odyn"_s);
    retain(u"Angine streptococcique"_s);
    window().RichEdit_N->setPlainText(u"Gorge rouge"_s);
    // Prepares the answers for the two windows. The letter typed further down opens them, and the
    // scripted Yes accepts a parallel analysis.
    recogniseAs(u"courbatures"_s, u"Courbatures"_s);
    shell.dialogs.answers = {MessageButton::Yes};

    typeSign(u"c"_s);

    // Each analysis is named after the entry that opened it. The case on screen becomes the first
    // one and the new sign starts the second, which is selected.
    EXPECT_EQ(items(window().CB_R), (QStringList{u"Analyse Parallèle [Odynophagie]"_s,
                                                 u"Analyse Parallèle [Courbatures]"_s}));
    EXPECT_EQ(window().CB_R->currentIndex(), 1);
    EXPECT_EQ(window().session().SCList(), QStringList{u"Courbatures"_s});
    EXPECT_TRUE(notesText().isEmpty());
    // Ordering by rowid gives the order of creation. The first row keeps the diagnosis retained
    // before the split, the second has none, and Save is 0 because the sheet has not been saved.
    EXPECT_EQ(rows(u"select Analyse, SC, D, Save from diagnostics_parallele order by rowid"_s),
              (QStringList{u"Analyse Parallèle [Odynophagie]|Odynophagie\r\n|"
                           u"Angine streptococcique|0"_s,
                           u"Analyse Parallèle [Courbatures]|Courbatures\r\n||0"_s}));

    // Picking the first one brings its formula, retained diagnosis and notes back.
    pickAnalysis(0);
    EXPECT_EQ(window().session().SCList(), QStringList{u"Odynophagie"_s});
    EXPECT_EQ(window().JvEdit_dg->text(), u"Angine streptococcique"_s);
    EXPECT_EQ(notesText(), u"Gorge rouge"_s);
}

TEST_F(RecordsWindowTest, anExamOutsideTheAnalysisOpensTwoNamedAnalyses) {
    validateSign(u"odyn"_s);
    shell.dialogs.answers = {MessageButton::Yes};

    searchExam(u"pcr grippe"_s, u"PCR grippe : Positive"_s);

    EXPECT_EQ(items(window().CB_R), (QStringList{u"Analyse Parallèle [Odynophagie]"_s,
                                                 u"Analyse Parallèle [PCR grippe : Positive]"_s}));
    // The new analysis holds the exam alone; the sign stays with the first one.
    EXPECT_TRUE(window().session().SCList().isEmpty());
    EXPECT_TRUE(window().session().EC_List().contains(u"PCR grippe : Positive"_s));
    EXPECT_EQ(diagnoses(), QStringList{u"99 Grippe"_s});
}

TEST_F(RecordsWindowTest, anEntryThatFitsAnExistingAnalysisIsValidatedThere) {
    validateSign(u"odyn"_s);
    recogniseAs(u"courbatures"_s, u"Courbatures"_s);
    shell.dialogs.answers = {MessageButton::Yes};
    typeSign(u"c"_s);
    // Back on the angina, the flu's exam is offered by the flu analysis only.
    pickAnalysis(0);
    shell.dialogs.answers = {MessageButton::Yes};

    // The exam suits the second analysis, opened with Courbatures, so it is entered there.
    searchExam(u"pcr grippe"_s, u"PCR grippe : Positive"_s);

    // Still two analyses: the existing one was selected instead of a third being created, and its
    // sign is kept beside the new exam.
    EXPECT_EQ(window().CB_R->count(), 2);
    EXPECT_EQ(window().CB_R->currentIndex(), 1);
    EXPECT_TRUE(window().session().EC_List().contains(u"PCR grippe : Positive"_s));
    EXPECT_EQ(window().session().SCList(), QStringList{u"Courbatures"_s});
}

TEST_F(RecordsWindowTest, aSheetSavedWithAnalysesKeepsThemAndReopensOnTheLast) {
    validateSign(u"odyn"_s);
    recogniseAs(u"courbatures"_s, u"Courbatures"_s);
    shell.dialogs.answers = {MessageButton::Yes};
    typeSign(u"c"_s);
    retain(u"Grippe"_s);
    shell.clock.set(kLater);

    window().MI_EnregistrerFiche->trigger();

    // Seven columns give six bars: the first six are empty and AP is 1. A sheet with analyses
    // keeps its contents in diagnostics_parallele, where Save is now 1.
    EXPECT_EQ(rows(u"select S, A, SC, EC, D, Notes, AP from Fiche"_s), QStringList{u"||||||1"_s});
    EXPECT_EQ(rows(u"select Analyse, D, Save from diagnostics_parallele order by rowid"_s),
              (QStringList{u"Analyse Parallèle [Odynophagie]||1"_s,
                           u"Analyse Parallèle [Courbatures]|Grippe|1"_s}));
    EXPECT_EQ(window().ComboBox4->currentIndex(), 1);
    EXPECT_EQ(items(window().CB_R), (QStringList{u"Analyse Parallèle [Odynophagie]"_s,
                                                 u"Analyse Parallèle [Courbatures]"_s}));
    // The sheet reopens on its last analysis, so the formula and the retained diagnosis are those
    // of Courbatures.
    EXPECT_EQ(window().CB_R->currentIndex(), 1);
    EXPECT_EQ(window().session().SCList(), QStringList{u"Courbatures"_s});
    EXPECT_EQ(window().JvEdit_dg->text(), u"Grippe"_s);

    // The working sheet has none; reopening the saved one lists them again.
    pickSheet(0);
    EXPECT_EQ(window().CB_R->count(), 0);
    EXPECT_TRUE(window().session().SCList().isEmpty());
    pickSheet(1);
    EXPECT_EQ(window().CB_R->currentText(), u"Analyse Parallèle [Courbatures]"_s);
    EXPECT_EQ(window().session().SCList(), QStringList{u"Courbatures"_s});
}

TEST_F(RecordsWindowTest, removingOneOfTwoAnalysesDissolvesThem) {
    validateSign(u"odyn"_s);
    recogniseAs(u"courbatures"_s, u"Courbatures"_s);
    shell.dialogs.answers = {MessageButton::Yes};
    typeSign(u"c"_s);
    shell.clock.set(kLater);
    window().MI_EnregistrerFiche->trigger();
    // A precondition: the second analysis must be the current one, as the button removes that one.
    ASSERT_EQ(window().CB_R->currentIndex(), 1);

    window().SpeedButton7->click();

    // A single analysis is not kept as such. The list empties, the remaining case stays on screen
    // as a plain formula, and the rows of both analyses go.
    EXPECT_EQ(window().CB_R->count(), 0);
    EXPECT_EQ(window().session().SCList(), QStringList{u"Odynophagie"_s});
    EXPECT_TRUE(rows(u"select * from diagnostics_parallele"_s).isEmpty());
    // The saved sheet keeps the case that stays on screen, instead of reopening empty.
    EXPECT_EQ(rows(u"select SC, AP from Fiche"_s), QStringList{u"Odynophagie\r\n|0"_s});
    // Going to the working sheet and back forces the saved sheet to be read again, so this checks
    // the row and not what was still on screen.
    pickSheet(0);
    pickSheet(1);
    EXPECT_EQ(window().session().SCList(), QStringList{u"Odynophagie"_s});
}

TEST_F(RecordsWindowTest, removingOneOfThreeAnalysesKeepsTheOthers) {
    validateSign(u"odyn"_s);
    // The analyses are added straight through the session, without the free-text windows, since
    // only the removal matters here.
    window().session().Add_Analyse(u"[A]"_s);
    window().session().Add_Analyse(u"[B]"_s);
    window().session().Add_Analyse(u"[C]"_s);
    // Only the index is set, without the activated signal, so B becomes the one to remove without
    // being picked first.
    window().CB_R->setCurrentIndex(1);

    window().SpeedButton7->click();

    EXPECT_EQ(items(window().CB_R),
              (QStringList{u"Analyse Parallèle [A]"_s, u"Analyse Parallèle [C]"_s}));
    // After B, the analysis before it is selected; the list and the table must agree on the two
    // that remain.
    EXPECT_EQ(window().CB_R->currentIndex(), 0);
    EXPECT_EQ(rows(u"select Analyse from diagnostics_parallele order by rowid"_s),
              (QStringList{u"Analyse Parallèle [A]"_s, u"Analyse Parallèle [C]"_s}));
}

TEST_F(RecordsWindowTest, twoAnalysesOfOneSheetNeverShareAName) {
    window().session().Add_Analyse(u"[Fièvre]"_s);
    window().session().Add_Analyse(u"[Fièvre]"_s);

    // The second request for the same name gets the suffix " (2)", so the two can be told apart in
    // the list and in the table.
    EXPECT_EQ(items(window().CB_R),
              (QStringList{u"Analyse Parallèle [Fièvre]"_s, u"Analyse Parallèle [Fièvre] (2)"_s}));
}

TEST_F(RecordsWindowTest, theInternalRestoreKeepsSexBandAndRetainedDiagnosis) {
    validateSign(u"odyn"_s);
    retain(u"Angine streptococcique"_s);
    window().session().Add_Analyse(u"[Odynophagie]"_s);
    window().CB_R->setCurrentIndex(0);
    // Stores the analysis while the sheet has its first context; the context and diagnosis changed
    // afterwards differ on purpose from what was stored.
    window().session().Save_diagnostics_parallele(true);
    window().session().setPatientContext({u"h"_s, u"3"_s});
    window().JvEdit_dg->setText(u"Grippe"_s);

    // Calls the restore directly, not through a pick in the list. The formula comes back, while
    // sex "h" and band "3" must stay as just set.
    window().session().CB_R_Select();

    EXPECT_EQ(window().session().SCList(), QStringList{u"Odynophagie"_s});
    EXPECT_EQ(window().session().patient().sex, u"h"_s);
    EXPECT_EQ(window().session().patient().band, u"3"_s);
    EXPECT_EQ(window().Label2->text(), u"Masculin"_s);
    // Says only that the diagnosis stored with the analysis is not put back in the field.
    EXPECT_NE(window().JvEdit_dg->text(), u"Angine streptococcique"_s);
    EXPECT_TRUE(diagnoses().isEmpty()); // context mode
}

TEST_F(RecordsWindowTest, notesTypedInAnAnalysisStayWithItWhenAnotherIsPicked) {
    validateSign(u"odyn"_s);
    window().session().Add_Analyse(u"[A]"_s);
    window().session().Add_Analyse(u"[B]"_s);
    // Makes A current before typing, because the notes go to the analysis selected at that moment.
    window().CB_R->setCurrentIndex(0);
    window().RichEdit_N->setPlainText(u"Notes de A"_s);

    // Leaving A has to store its notes before B is shown; B has none, so the editor is empty until
    // A is picked again.
    pickAnalysis(1);
    EXPECT_TRUE(notesText().isEmpty());
    pickAnalysis(0);
    EXPECT_EQ(notesText(), u"Notes de A"_s);
}

// --- A sign that needs another sheet ---

TEST_F(RecordsWindowTest, aSignOfTheOtherSexIsEnteredInTheNewSheetTheDialogStarts) {
    validateSign(u"co"_s);
    // The sign picked belongs to the other sex, so it cannot join the sheet in progress and needs
    // a new one.
    recogniseAs(u"brulures urines"_s, u"Brûlures mictionnelles"_s);
    // Another sheet: yes; save the analysis in progress: yes.
    shell.dialogs.answers = {MessageButton::Yes, MessageButton::Yes};
    shell.clock.set(kLater);

    // One letter starts the whole chain: phrase, suggestion, the two questions, the save of the
    // old sheet and the opening of the dialog.
    typeSign(u"b"_s);

    EXPECT_EQ(rows(u"select ID, SC from Fiche"_s),
              QStringList{kFirstLabel + u"|Courbatures\r\n"_s});
    TForm4& dialog = *window().patientSheetDialog();
    // This time the dialog is not modal, so typeSign has returned while it is still open and the
    // test fills it in itself.
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_TRUE(dialog.rb1->isChecked());
    // The sign waits in the session until OK is pressed; only then is it entered in the new sheet.
    EXPECT_EQ(window().session().PendingSign(), u"Brûlures mictionnelles"_s);

    dialog.Button1->click();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(window().session().patient().sex, u"h"_s);
    EXPECT_EQ(window().Label2->text(), u"Masculin"_s);
    EXPECT_EQ(window().session().SCList(), QStringList{u"Brûlures mictionnelles"_s});
    EXPECT_TRUE(window().session().PendingSign().isEmpty());
    EXPECT_EQ(window().ComboBox4->currentIndex(), 0);
    // The old sheet keeps its first label at index 1, and the new one carries the later time on
    // top.
    EXPECT_EQ(items(window().ComboBox4), (QStringList{kLaterLabel, kFirstLabel}));
}

TEST_F(RecordsWindowTest, aSignOutsideTheAgeBandIsEnteredOnceTheBandIsChosen) {
    // Starts from a woman in band "3". The context search then brings the window in line with that
    // patient before the sign is typed.
    window().session().setPatientContext({u"f"_s, u"3"_s});
    window().session().runSearch(SearchMode::Context);
    recogniseAs(u"langue framboisee"_s, u"Langue framboisée"_s);
    shell.dialogs.answers = {MessageButton::Yes};

    typeSign(u"l"_s);

    TForm4& dialog = *window().patientSheetDialog();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.rb2->isChecked()); // the patient's own sex
    // Choosing rb3 sets band "1", the one in which the sign is accepted; OK then enters the
    // pending sign.
    dialog.rb3->setChecked(true);
    dialog.Button1->click();

    EXPECT_EQ(window().session().patient().band, u"1"_s);
    EXPECT_EQ(window().Label4->text(), u"Inférieur a 15 ans"_s);
    EXPECT_EQ(window().session().SCList(), QStringList{u"Langue framboisée"_s});
    EXPECT_EQ(diagnoses(), QStringList{u"99 Scarlatine"_s});
}

TEST_F(RecordsWindowTest, aSignThatEvokesNothingIsEnteredInTheSheetStartedForIt) {
    // The fixture limited this sign to band "1", so it finds no diagnosis in the starting context.
    recogniseAs(u"gynecomastie"_s, u"Gynécomastie"_s);
    // The parallel analysis: yes; the band to change: OK; in the dialog the physician picks a
    // boy under 15 and confirms.
    shell.dialogs.answers = {MessageButton::Yes, MessageButton::Ok};
    fillSheetDialog(u"Paul"_s, &TForm4::rb1, &TForm4::rb3);
    shell.clock.set(kLater);

    typeSign(u"g"_s);

    // The second message is the one about the age band. value(1) gives an empty text when there is
    // no second message, so a shorter list fails the comparison without stopping the program.
    EXPECT_EQ(messages().value(1), u"Dans ce cas vous devez changer la tranche d'âge pour "
                                   u"obtenir le(s) diagnostic(s) possible(s)"_s);
    EXPECT_EQ(window().ComboBox4->itemText(0), u"Paul   [05/03/2025  10:30:00]"_s);
    EXPECT_EQ(window().session().patient().sex, u"h"_s);
    EXPECT_EQ(window().session().patient().band, u"1"_s);
    EXPECT_EQ(window().session().SCList(), QStringList{u"Gynécomastie"_s});
    // Both the sex and the band chosen in the dialog are needed for this diagnosis to appear.
    EXPECT_EQ(diagnoses(), QStringList{u"99 Gynécomastie pubertaire"_s});
}

// --- Restart ---

TEST_F(RecordsWindowTest, provisionalAnalysesAreGoneAfterARestartAndSavedOnesComeBack) {
    validateSign(u"odyn"_s);
    recogniseAs(u"courbatures"_s, u"Courbatures"_s);
    shell.dialogs.answers = {MessageButton::Yes};
    typeSign(u"c"_s);
    shell.clock.set(kLater);
    window().MI_EnregistrerFiche->trigger();
    // Analyses opened on the working sheet, which is never saved.
    pickSheet(0);
    validateSign(u"fi"_s);
    window().session().Add_Analyse(u"[Fièvre]"_s);
    window().session().Add_Analyse(u"[Toux]"_s);
    // Two analyses of the saved sheet plus two of the working sheet. This proves that the
    // provisional rows exist before the restart that must remove them.
    ASSERT_EQ(rows(u"select count(*) from diagnostics_parallele"_s), QStringList{u"4"_s});

    // The window is closed before the shell starts again, as at a normal end of the program.
    window().close();
    shell.dialogs.shown.clear();
    // Handlers left over from the first run would otherwise answer windows opened during the
    // second start.
    onWindow.clear();
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(shell.showAndActivate());

    EXPECT_EQ(
        rows(u"select Analyse from diagnostics_parallele order by rowid"_s),
        (QStringList{u"Analyse Parallèle [Odynophagie]"_s, u"Analyse Parallèle [Courbatures]"_s}));
    // The working sheet of the new run and the saved one. Picking the saved one lists its two
    // analyses and restores the last.
    ASSERT_EQ(window().ComboBox4->count(), 2);
    pickSheet(1);
    EXPECT_EQ(window().CB_R->count(), 2);
    EXPECT_EQ(window().session().SCList(), QStringList{u"Courbatures"_s});
}

// --- Notes ---

class ScriptedFonts final : public FontChooser {
public:
    // An empty value acts as Cancel in the font dialog; a test sets it when a font is to be
    // chosen.
    std::optional<FontChoice> answer;
    std::optional<FontChoice> chooseFont(QWidget*, const FontChoice& initial) override {
        // Keeps the font offered at each call, so a test can check what the dialog started from.
        offered.push_back(initial);
        return answer;
    }
    std::vector<FontChoice> offered;
};

// Lists the captions of a menu in order, with "-" for a separator. The menu pointer must not be
// null.
QStringList captions(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts.append(action->isSeparator() ? u"-"_s : action->text());
    }
    return texts;
}

TEST_F(RecordsWindowTest, theNotesTabIsMarkedWhileTheCaseNotesHoldText) {
    EXPECT_EQ(tabTitle(TForm1::NotesTab), u"Notes"_s);
    // One character is enough for the mark; emptying the editor through its menu must take it away
    // again.
    QTest::keyClicks(window().RichEdit_N, u"a"_s);
    EXPECT_EQ(tabTitle(TForm1::NotesTab), u"Notes *"_s);
    window().PopupMenu_N->EffacerTout->trigger();
    EXPECT_EQ(tabTitle(TForm1::NotesTab), u"Notes"_s);
}

TEST_F(RecordsWindowTest, bothNotesMenusHoldTheirCommandsInOrder) {
    // The last three entries are common to both menus; what comes before them differs in content
    // and order.
    const QStringList marks = {u"• "_s, u"- "_s, u"Numérotation"_s};
    EXPECT_EQ(captions(window().PopupMenu_N->menu()),
              QStringList({u"Effacer tout"_s, u"-"_s, u"Attribues"_s, u"-"_s, u"Couper"_s,
                           u"Copier"_s, u"Coller"_s, u"-"_s}) +
                  marks);
    EXPECT_EQ(captions(window().PopupMenu_N_P->menu()),
              QStringList({u"Enregistrer"_s, u"Effacer tout"_s, u"-"_s, u"Couper"_s, u"Copier"_s,
                           u"Coller"_s, u"-"_s, u"Attribues"_s, u"-"_s}) +
                  marks);
    QStringList numbering;
    for (int n = 1; n <= 10; ++n) {
        numbering.append(u"%1) - "_s.arg(n));
    }
    for (NotesEditorMenu* menu : {window().PopupMenu_N, window().PopupMenu_N_P}) {
        // The numbering submenu is reached through the parent of its first action, so the cast
        // finds it only as long as those actions belong to their menu.
        EXPECT_EQ(captions(qobject_cast<QMenu*>(menu->Numerotation[0]->parent())), numbering);
    }
}

TEST_F(RecordsWindowTest, marksReplaceTheSelectionInEitherEditor) {
    for (NotesEditorMenu* menu : {window().PopupMenu_N, window().PopupMenu_N_P}) {
        QTextEdit* editor =
            menu == window().PopupMenu_N ? window().RichEdit_N : window().RichEdit_N_P;
        editor->setPlainText(u"avant XX après"_s);
        QTextCursor cursor(editor->document());
        // "avant " has six characters, so XX occupies positions 6 and 7, and the selection runs
        // from 6 to 8.
        cursor.setPosition(6);
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);

        // Index 1 is the second entry, "2) - ". It replaces XX between the two spaces already
        // there, which explains the double space before "après".
        menu->Numerotation[1]->trigger();
        EXPECT_EQ(editor->toPlainText(), u"avant 2) -  après"_s);
        // Nothing is selected any more, so the bullet goes in at the cursor, right after the
        // number.
        menu->Puce->trigger();
        EXPECT_EQ(editor->toPlainText(), u"avant 2) - •  après"_s);
    }
}

TEST_F(RecordsWindowTest, attribuesAppliesTheChosenFontToTheSelectionUnlessCancelled) {
    ScriptedFonts fonts;
    // The window uses this very object, as the answer set further down takes effect. It has to
    // live as long as fonts are asked for.
    window().setFontChooser(fonts);
    QTextEdit* editor = window().RichEdit_N;
    editor->setPlainText(u"mot"_s);
    editor->selectAll();

    window().PopupMenu_N->Attribues->trigger(); // cancelled
    // Reads the format of the first piece of text in the first block, which here is the whole
    // word.
    EXPECT_FALSE(editor->document()->begin().begin().fragment().charFormat().font().bold());

    QFont chosen(u"DejaVu Serif"_s, 14);
    chosen.setBold(true);
    chosen.setStrikeOut(true);
    // From here on the chooser answers with a font and a colour; both must reach the selected
    // text, along with size, family and strike-out.
    fonts.answer = FontChoice{chosen, QColor(0x800000)};
    window().PopupMenu_N->Attribues->trigger();
    const QTextCharFormat format = editor->document()->begin().begin().fragment().charFormat();
    EXPECT_TRUE(format.font().bold());
    EXPECT_TRUE(format.font().strikeOut());
    EXPECT_EQ(format.fontPointSize(), 14);
    EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{u"DejaVu Serif"_s});
    EXPECT_EQ(format.foreground().color(), QColor(0x800000));

    // The dialog starts from the font last chosen in it.
    window().PopupMenu_N->Attribues->trigger();
    // Three triggers gave three calls: cancelled, chosen and chosen again. The third must have
    // been offered the font returned by the second.
    ASSERT_EQ(fonts.offered.size(), 3u);
    EXPECT_EQ(fonts.offered[2].font.family(), u"DejaVu Serif"_s);
}

TEST_F(RecordsWindowTest, pathologyNotesAreSavedToTheirFileAndNeverOutsideTheNotesFolder) {
    const QDir documents(shell.documents.path());
    // Chooses a pathology by name and adds it to the list when it is not there, which lets the
    // test try names the knowledge base does not contain.
    auto choose = [this](const QString& pathology) {
        int index = window().ComboBox7->findText(pathology);
        if (index < 0) {
            window().ComboBox7->addItem(pathology);
            index = window().ComboBox7->count() - 1;
        }
        // Picked as the physician picks it: the pathology and its notes are displayed.
        window().ComboBox7->setCurrentIndex(index);
        emit window().ComboBox7->activated(index);
    };
    choose(u"Grippe"_s);
    window().RichEdit_N_P->setPlainText(u"Vaccin annuel"_s);
    window().PopupMenu_N_P->Enregistrer->trigger();
    const QString grippe = documents.filePath(u"Symptora/Notes/Grippe.rtf"_s);
    ASSERT_TRUE(QFile::exists(grippe));

    // Names with a slash, a backslash or two dots in a row must not produce a file. "x..y" is
    // refused too, although it names no other folder.
    for (const QString& hostile : {u"../Evasion"_s, u"a/b"_s, u"..\\Evasion"_s, u"x..y"_s}) {
        choose(hostile);
        window().PopupMenu_N_P->Enregistrer->trigger();
    }
    // Grippe.rtf is still alone in the folder, so the refused names wrote nothing there; the next
    // check looks one level up.
    EXPECT_EQ(QDir(documents.filePath(u"Symptora/Notes"_s)).entryList(QDir::Files),
              QStringList{u"Grippe.rtf"_s});
    EXPECT_FALSE(QFile::exists(documents.filePath(u"Symptora/Evasion.rtf"_s)));
    // The refusal is silent: no message is shown.
    EXPECT_TRUE(messages().isEmpty());

    // Emptied, then saved: the file goes.
    choose(u"Grippe"_s);
    window().PopupMenu_N_P->EffacerTout->trigger();
    // Emptying changes the editor only. The file stays until Enregistrer is triggered, and saving
    // empty notes then deletes it.
    EXPECT_TRUE(QFile::exists(grippe));
    window().PopupMenu_N_P->Enregistrer->trigger();
    EXPECT_FALSE(QFile::exists(grippe));
}

// --- Painting of the sheet list ---

TEST(SheetList, theWorkingSheetIsBoldRowsAreStripedAndTheSelectedRowStandsOut) {
    QStandardItemModel model;
    for (int row = 0; row < 4; ++row) {
        // The four rows share one text, so any difference in ink comes from the way they are
        // painted. The model takes ownership of each item.
        model.appendRow(new QStandardItem(u"Dupont   [05/03/2025  09:04:07]"_s));
    }
    SheetListDelegate delegate;
    // Four rows of 20 pixels, 300 wide.
    QImage image(300, 80, QImage::Format_RGB32);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.palette.setColor(QPalette::Text, Qt::black);
    option.palette.setColor(QPalette::Highlight, QColor(0x3399FF));
    for (int row = 0; row < 4; ++row) {
        option.rect = QRect(0, row * 20, 300, 20);
        option.state = row == 2 ? QStyle::State_Selected : QStyle::State_None;
        delegate.paint(&painter, option, model.index(row, 0));
    }
    // The painter has to be finished with the image before its pixels are read.
    painter.end();

    // Row 0 is white, odd rows are striped, and row 2 takes the highlight colour because it alone
    // is painted as selected.
    const QColor papers[] = {Qt::white, QColor(0xC0DCC0), QColor(0x3399FF), QColor(0xC0DCC0)};
    for (int row = 0; row < 4; ++row) {
        // Sampled near the right edge, at mid height, where the text does not reach.
        EXPECT_EQ(image.pixelColor(295, row * 20 + 10), papers[row]) << row;
    }
    // The same text takes more ink in bold.
    auto ink = [&](int row) {
        int dark = 0;
        for (int y = row * 20; y < row * 20 + 20; ++y) {
            for (int x = 0; x < 300; ++x) {
                // Counts dark pixels. The stripe colour has a grey value of about 206 and the
                // highlight about 133, so with a limit of 100 only the text counts.
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
            }
        }
        return dark;
    };
    // Bold must add more than a tenth: with 200 dark pixels in row 1, row 0 needs over 220.
    EXPECT_GT(ink(0), ink(1) * 11 / 10);
    // Without this, a row 1 painted with no text would let the comparison above pass.
    EXPECT_GT(ink(1), 0);
}

// --- A patient handed in by another program ---

class HandedInPatientTest : public ::testing::Test {
protected:
    // Writes the three keys before the program starts, because they are read when the first sheet
    // is made.
    void handIn(const QString& name, const QString& sex, const QString& age) {
        KbQuery query(shell.kb.connection());
        writePrm(query, u"Nom"_s, name);
        writePrm(query, u"Sexe"_s, sex);
        writePrm(query, u"Age"_s, age);
        // Closed so that the program opens the database itself, with the values already written.
        shell.kb.connection().close();
    }

    // Starts the program and activates its window, whose first activation runs
    // "Nouvelle Fiche" once the event loop turns.
    void startAndActivate() {
        ASSERT_TRUE(shell.start());
        shell.window().show();
        shell.window().activateWindow();
        // Waits for the activation itself, as that is what leads to the first sheet.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window()));
    }

    ShellFixture shell;
};

TEST_F(HandedInPatientTest, thePatientCompletesTheSheetDialogByItself) {
    handIn(u"dupont"_s, u"h"_s, u"3"_s);
    startAndActivate();

    // The sheet is created from the event loop, after the activation, so its label has to be
    // waited for.
    EXPECT_TRUE(waitUntil([this] {
        return shell.window().ComboBox4->itemText(0) == u"Dupont   [05/03/2025  09:04:07]"_s;
    }));
    // With a name handed in, the sheet is completed without the dialog being shown to the user.
    EXPECT_FALSE(shell.dialogs.log().contains(u"dialog: Fiche patient"_s));
    EXPECT_EQ(shell.window().Label2->text(), u"Masculin"_s);
    EXPECT_EQ(shell.window().Label4->text(), u"Supérieur a 45 ans"_s);
    EXPECT_EQ(shell.window().session().patient().band, u"3"_s);
}

TEST_F(HandedInPatientTest, withoutANameTheSexAndAgeKeysAreIgnored) {
    handIn(QString(), u"h"_s, u"3"_s);
    bool feminine = false;
    bool unspecified = false;
    // The radio buttons are read at the moment the dialog is shown, because later steps could
    // change them.
    shell.dialogs.onShown = [&](const ScriptedDialogs::Shown& shown) {
        if (shown.isDialog) {
            TForm4& dialog = *shell.window().patientSheetDialog();
            feminine = dialog.rb2->isChecked();
            unspecified = dialog.rb6->isChecked();
        }
    };
    startAndActivate();

    EXPECT_TRUE(
        waitUntil([this] { return shell.dialogs.log().contains(u"dialog: Fiche patient"_s); }));
    // Without a name the "h" and "3" handed in are ignored, and the dialog offers its defaults:
    // feminine, no age given and the name "Sans nom".
    EXPECT_TRUE(feminine);
    EXPECT_TRUE(unspecified);
    EXPECT_EQ(shell.window().patientSheetDialog()->Edit1->text(), u"Sans nom"_s);
}

} // namespace
