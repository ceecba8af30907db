/*
 * Checks the two windows that question the physician, first on their own and then in the
 * interrogation that the main window runs. TForm9 asks whether a sign is present and TForm14
 * announces a single remaining diagnosis; both close with an enum value as their dialog result. In
 * the tests of the main window those results are scripted in dialogResults and consumed in the
 * order the windows open, while onWindow callbacks note what each window displays.
 */
#include "entry_fixture.h"
#include "presentation/interrogation_view.h"
#include "ui/interrogation_window.h"
#include "ui/main_window.h"
#include "ui/single_diagnosis_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// A run of text of RE_I with the look it was given.
struct Piece {
    QString text;
    bool bold;
    bool italic;
    QColor colour;
};

// Walks the blocks of the document and their fragments, and joins neighbours that share weight,
// slant and colour, so the result does not depend on how Qt splits the text. Two successive bold
// blue lines would give one piece with a newline between them. Blank lines have no fragment and
// leave no trace, which is why the expected pieces below contain none.
std::vector<Piece> pieces(const QTextDocument& document) {
    std::vector<Piece> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const bool bold = format.fontWeight() == QFont::Bold;
            // Text without a colour of its own gives the colour of Qt's default brush, which is
            // black.
            const QColor colour = format.foreground().color();
            // The emptiness test must stay first, as back() on an empty vector is undefined.
            if (!found.empty() && found.back().bold == bold &&
                found.back().italic == format.fontItalic() && found.back().colour == colour) {
                found.back().text += u'\n' + fragment.text();
            } else {
                found.push_back({fragment.text(), bold, format.fontItalic(), colour});
            }
        }
    }
    return found;
}

// Shows window and waits until it has the keyboard.
void showActive(QWidget& window) {
    window.show();
    // hasFocus() is true only inside the active window, so the focus checks that follow a call
    // depend on this activation and on the wait after it.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST(TForm9, asksInFiveStyledPiecesAndEachButtonClosesWithItsAnswer) {
    TForm9 form(nullptr);
    form.ask(u"Grippe"_s, u"Toux sèche"_s);

    EXPECT_EQ(form.windowTitle(), u"Interrogatoire Symptora"_s);
    EXPECT_EQ(form.size(), QSize(417, 196));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
    // Without a close button in the title bar, the answer is expected from the five buttons.
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(form.RE_I->size(), QSize(392, 137));
    EXPECT_TRUE(form.RE_I->isReadOnly());
    EXPECT_EQ(form.RE_I->toPlainText(),
              u"Hypothèse diagnostic :\n\"Grippe\"\n\nVoulez vous la rejetée ?\n\n"
              "Si cette hypothèse est retenue, y a-t-il :\nToux sèche ?"_s);
    const QColor text = form.palette().color(QPalette::WindowText);
    const std::vector<Piece> shown = pieces(*form.RE_I->document());
    const std::vector<Piece> expected = {
        {u"Hypothèse diagnostic :"_s, false, false, text},
        {u"\"Grippe\""_s, true, false, QColor(0x0000FF)},
        {u"Voulez vous la rejetée ?"_s, false, true, text},
        {u"Si cette hypothèse est retenue, y a-t-il :"_s, false, false, text},
        {u"Toux sèche ?"_s, true, false, QColor(0x008000)},
    };
    ASSERT_EQ(shown.size(), expected.size()) << form.RE_I->toPlainText().toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].text) << i;
        EXPECT_EQ(shown[i].bold, expected[i].bold) << i;
        EXPECT_EQ(shown[i].italic, expected[i].italic) << i;
        EXPECT_EQ(shown[i].colour, expected[i].colour) << i;
    }
    // A second question replaces the first.
    form.ask(u"Angine"_s, u"Fièvre"_s);
    EXPECT_TRUE(form.RE_I->toPlainText().endsWith(u"\nFièvre ?"_s));
    EXPECT_FALSE(form.RE_I->toPlainText().contains(u"Grippe"_s));

    const std::pair<QPushButton*, SignAnswer> buttons[] = {
        {form.SB_Oui, SignAnswer::Yes},        {form.SB_Non, SignAnswer::No},
        {form.SB_Ignorer, SignAnswer::Ignore}, {form.SB_Rejeter, SignAnswer::Reject},
        {form.SB_Arreter, SignAnswer::Stop},
    };
    QStringList captions;
    for (const auto& [button, answer] : buttons) {
        captions.append(button->text());
        // The result is reset before each click, so neither the initial 0 nor the answer of the
        // previous button can pass for the answer of this one.
        form.setResult(-1);
        button->click();
        EXPECT_EQ(form.result(), static_cast<int>(answer)) << button->text().toStdString();
    }
    // The ampersand belongs to the caption: Qt shows the letter after it as the shortcut key.
    EXPECT_EQ(captions,
              (QStringList{u"&Oui"_s, u"&Non"_s, u"&Ignorer"_s, u"&Rejeter"_s, u"&Arrtêter"_s}));
    // The colour is written as red, green, blue, so this is pure blue, the same as the name of the
    // diagnosis in the question.
    EXPECT_EQ(form.SB_Rejeter->palette().color(QPalette::ButtonText), QColor(0x0000FF));
}

TEST(TForm9, theKeyboardIsOnOuiWheneverTheQuestionWouldTakeIt) {
    TForm9 form(nullptr);
    form.ask(u"Grippe"_s, u"Toux sèche"_s);
    showActive(form);
    EXPECT_TRUE(form.SB_Oui->hasFocus());

    // "Oui" already has the focus, so it is first moved to "Non"; otherwise the check below would
    // pass even if nothing sent it back.
    form.SB_Non->setFocus();
    form.RE_I->setFocus();
    EXPECT_TRUE(form.SB_Oui->hasFocus());
}

TEST(TForm14, theSingleDiagnosisBlinksWhileShownAndEachButtonClosesWithItsAnswer) {
    TForm14 form(nullptr);
    // A foreign title is set first to prove that showDiagnosis puts its own back. The main window
    // tests rely on this, as their callbacks are keyed by title.
    form.setWindowTitle(u"autre"_s);
    form.showDiagnosis(u"Scarlatine"_s);

    EXPECT_EQ(form.windowTitle(), u"Symptora"_s);
    EXPECT_EQ(form.size(), QSize(394, 136));
    EXPECT_EQ(form.Label1->text(), u"Un seul diagnostic évoqué :"_s);
    EXPECT_EQ(form.Label2->text(), u"Voulez vous quand même continuer l'interrogatoire ?"_s);
    EXPECT_EQ(form.RE_Diagnostic->toPlainText(), u"Scarlatine"_s);
    EXPECT_EQ(form.RE_Diagnostic->size(), QSize(353, 34));
    EXPECT_TRUE(form.RE_Diagnostic->font().bold());
    // The Tab key skips the text. Focus given to it directly is passed on to "Terminer", as
    // checked once the window is active.
    EXPECT_EQ(form.RE_Diagnostic->focusPolicy() & Qt::TabFocus, 0);

    showActive(form);
    EXPECT_TRUE(form.SB_Terminer->hasFocus());
    form.RE_Diagnostic->setFocus();
    EXPECT_TRUE(form.SB_Terminer->hasFocus());
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 100);

    // Each tick turns red what is not, and back what is.
    const QColor text = form.palette().color(QPalette::WindowText);
    const QColor red(0xFF0000);
    QList<QColor> colours;
    for (int tick = 0; tick < 3; ++tick) {
        // Ticks are made by hand so that the colours can be read after each one without waiting
        // for the timer.
        form.blink();
        colours.append(form.diagnosisColour());
    }
    EXPECT_EQ(colours, (QList<QColor>{red, text, red}));

    form.SB_Continuer->click();
    EXPECT_EQ(form.result(), static_cast<int>(SingleDiagnosisAnswer::Continue));
    EXPECT_FALSE(form.Timer1->isActive());

    // The three ticks above left the text red, so the check that follows proves that a new showing
    // resets the colour.
    form.showDiagnosis(u"Scarlatine"_s);
    EXPECT_EQ(form.diagnosisColour(), text) << "a new showing starts unlit";
    showActive(form);
    form.SB_Terminer->click();
    EXPECT_EQ(form.result(), static_cast<int>(SingleDiagnosisAnswer::Finish));
    // The timer must stop with either button, so it is checked again for "Terminer" after the
    // second showing.
    EXPECT_FALSE(form.Timer1->isActive());
}

// The main window on the entry knowledge base: F9 questions the physician through its windows.
class InterrogationWindowTest : public EntryWindowTest {};

TEST_F(InterrogationWindowTest, f9QuestionsThroughTheWindowsAndTheAnswersEnterTheFormula) {
    typeSign(u"Odynophagie"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(window().session().SCList(), QStringList{u"Odynophagie"_s});
    // Starts from another tab so that the last check proves the interrogation brings the signs tab
    // back.
    window().Entree_Edition->setCurrentIndex(TForm1::NotesTab);
    QStringList seen;
    // The "= " marks a diagnosis announced by Form14 and sets it apart from the questions of Form9
    // in the shared list.
    onWindow[u"Symptora"_s] = [this, &seen] {
        seen.append(u"= "_s + window().Form14->RE_Diagnostic->toPlainText());
    };
    onWindow[u"Interrogatoire Symptora"_s] = [this, &seen] {
        // Only the last line is kept, which is the question about the sign.
        seen.append(window().Form9->RE_I->toPlainText().section(u'\n', -1));
    };
    // One result per window, in order of opening. The diagnosis stays the only one after each
    // answer, so it is announced again before the next sign is asked, and "Finish" ends the loop
    // at its third showing.
    shell.dialogs.dialogResults = {
        static_cast<int>(SingleDiagnosisAnswer::Continue), static_cast<int>(SignAnswer::Yes),
        static_cast<int>(SingleDiagnosisAnswer::Continue), static_cast<int>(SignAnswer::No),
        static_cast<int>(SingleDiagnosisAnswer::Finish)};
    shell.dialogs.answers = {MessageButton::No}; // no exams

    press(Qt::Key_F9);

    EXPECT_EQ(seen, (QStringList{u"= Angine streptococcique"_s, u"Fièvre ?"_s,
                                 u"= Angine streptococcique"_s, u"Toux sèche ?"_s,
                                 u"= Angine streptococcique"_s}));
    // "Oui" adds "and" with the sign and "Non" adds "not" with it, so the one typed sign grows to
    // five elements.
    EXPECT_EQ(window().session().SCList(),
              (QStringList{u"Odynophagie"_s, u"and"_s, u"Fièvre"_s, u"not"_s, u"Toux sèche"_s}));
    // simplified() collapses runs of white space and trims the ends, so only the words and their
    // order are compared.
    EXPECT_EQ(signFormulaText().simplified(), u"Odynophagie and Fièvre not Toux sèche"_s);
    EXPECT_EQ(messages(), QStringList{u"Voulez vous voir les Examens complémentaires pour "
                                      "confirmation ?"_s});
    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::SignsTab);
}

TEST_F(InterrogationWindowTest, theExamsQuestionOpensTheExamTab) {
    typeSign(u"Odynophagie"_s);
    press(Qt::Key_Return);
    // Finishing at the first announcement leads straight to the question about the exams, with no
    // sign asked.
    shell.dialogs.dialogResults = {static_cast<int>(SingleDiagnosisAnswer::Finish)};
    shell.dialogs.answers = {MessageButton::Yes};

    window().MI_ModeInterrogatoire->trigger();

    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::ExamsTab);
    EXPECT_TRUE(window().CB_E_L->view()->isVisible());
    // The list opened by the "Yes" is closed again so that it does not keep the keyboard while the
    // window is torn down.
    window().CB_E_L->hidePopup();
}

} // namespace
