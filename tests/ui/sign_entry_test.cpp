/*
 * Plays a physician at the sign entry box with keystrokes and clicks, then checks the windows
 * shown, the messages, the formula held by the session and the diagnoses. The physician's moves
 * are queued first: interpretAs and pickSuggestion store handlers in onWindow, and
 * shell.dialogs.answers lists the buttons pressed in the message boxes. The typeSign call that
 * follows sets the chain off, so the handlers and answers must be in place before it. Results are
 * read afterwards from the window, its session and the shell's dialog record, which is cleared
 * where a second round has to be looked at alone.
 */
#include "entry_fixture.h"
#include "ui/advanced_list_view.h"
#include "ui/candidate_list.h"
#include "ui/free_text_window.h"
#include "ui/main_window.h"
#include "ui/suggestion_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace symptora;
using namespace symptora::test;

namespace {

// Both strings serve as keys of onWindow and as the titles expected from windowsShown(), so a
// renamed window has to be followed here for the scripted moves as well as for the checks.
const QString kFreeText = QStringLiteral("Saisie libre");
const QString kSuggestion = QStringLiteral("Suggestion");

// The handlers run while a window is open, after the helper that stored them has returned. What
// can be seen only during that time is copied into the two fields for the test to check later.
class SignEntryTest : public EntryWindowTest {
protected:
    // The physician writes phrase in the free-text window and asks for its interpretation.
    void interpretAs(const QString& phrase) {
        // phrase is captured by value: the caller's string may be a temporary that is gone when
        // the window opens.
        onWindow[kFreeText] = [this, phrase] {
            // Read before setText, which replaces the text the window was opened with.
            freeTextOpenedWith = window().Form44->Edit1->text();
            window().Form44->Edit1->setText(phrase);
            QTest::keyClick(window().Form44->Edit1, Qt::Key_Return);
        };
    }

    // The physician picks sign among the suggestions (with Enter).
    void pickSuggestion(const QString& sign) {
        // The handler replaces one stored earlier for the same window, so each test or round can
        // script its own choice.
        onWindow[kSuggestion] = [this, sign] {
            // The candidates are copied now because the window's own list is empty once it has
            // closed.
            suggested = window().Form12->candidates();
            CandidateList* list = window().Form12->LB_S_RI;
            const QList<QListWidgetItem*> found = list->findItems(sign, Qt::MatchExactly);
            // One exact match is required, neither a missing sign nor a duplicate. ASSERT_EQ
            // leaves this handler only: no Enter is sent and the test itself goes on to its own
            // checks.
            ASSERT_EQ(found.size(), 1) << sign.toStdString();
            list->setCurrentItem(found.first());
            QTest::keyClick(list, Qt::Key_Return);
        };
    }

    // Keeps the order of showing. Message boxes are in the same record with isDialog false, so
    // they are left out here.
    QStringList windowsShown() const {
        QStringList titles;
        for (const auto& shown : shell.dialogs.shown) {
            if (shown.isDialog) {
                titles.append(shown.title);
            }
        }
        return titles;
    }

    QString freeTextOpenedWith;
    QStringList suggested;
};

// No handler is stored for the free-text window, so it closes without an interpretation, and its
// fields can still be read after that.
TEST_F(SignEntryTest, aKeystrokeMatchingNoOfferedSignOpensTheFreeTextWindowWithTheText) {
    typeSign(QStringLiteral("x"));

    EXPECT_EQ(windowsShown(), QStringList{kFreeText});
    EXPECT_EQ(window().Form44->Edit1->text(), QStringLiteral("x"));
    EXPECT_EQ(window().Form44->windowTitle(), kFreeText);
    EXPECT_EQ(window().Form44->size(), QSize(433, 146));
    // Closed without an interpretation: the entry box keeps the text.
    EXPECT_EQ(window().CB_S->currentText(), QStringLiteral("x"));
    EXPECT_TRUE(window().session().SCList().isEmpty());
}

TEST_F(SignEntryTest, deletingCharactersNeverOpensTheFreeTextWindow) {
    // Two letters are enough to complete "Fièvre", with the capital and the accent coming from the
    // offered sign.
    typeSign(QStringLiteral("fi"));
    EXPECT_EQ(window().CB_S->currentText(), QStringLiteral("Fièvre"));
    EXPECT_TRUE(window().SB_Web_S->isEnabled());

    press(Qt::Key_Backspace); // the completed end
    // With the completed end gone, this one takes the second typed letter: "Fi" becomes "F", which
    // is no whole sign, so the web button goes off.
    press(Qt::Key_Backspace);
    EXPECT_EQ(window().CB_S->currentText(), QStringLiteral("F"));
    EXPECT_FALSE(window().SB_Web_S->isEnabled());
    EXPECT_TRUE(windowsShown().isEmpty());

    // The next keystroke that matches nothing opens it again.
    typeSign(QStringLiteral("z"));
    EXPECT_EQ(windowsShown(), QStringList{kFreeText});
    // The "z" is added to the "F" that the deletions left, and the window opens with both letters.
    EXPECT_EQ(window().Form44->Edit1->text(), QStringLiteral("Fz"));
}

// The typed "m" serves only to open the free-text window. There the whole phrase replaces it, and
// its capital, accent and exclamation mark do not keep it from being understood.
TEST_F(SignEntryTest, theInterpretationOffersCandidatesAndThePickedOneIsValidated) {
    interpretAs(QStringLiteral("Mal à la gorge !"));
    pickSuggestion(QStringLiteral("Odynophagie"));

    typeSign(QStringLiteral("m"));

    EXPECT_EQ(freeTextOpenedWith, QStringLiteral("m"));
    EXPECT_EQ(windowsShown(), (QStringList{kFreeText, kSuggestion}));
    // Compares the copy made by the handler.
    EXPECT_EQ(suggested, QStringList{QStringLiteral("Odynophagie")});
    EXPECT_EQ(window().session().SCList(), QStringList{QStringLiteral("Odynophagie")});
    EXPECT_EQ(diagnoses(), QStringList{QStringLiteral("99 Angine streptococcique")});
    EXPECT_TRUE(messages().isEmpty());
    // The list lives only while the window is shown.
    EXPECT_TRUE(window().Form12->candidates().isEmpty());
    EXPECT_FALSE(window().SB_Web_S->isEnabled());
}

// Two ways of meaning nothing are tried: unknown words, and a phrase made only of small words, a
// digit and punctuation. Neither gets as far as the suggestion window.
TEST_F(SignEntryTest, aPhraseThatMeansNothingGetsTheNotInterpretableMessage) {
    for (const QString& phrase : {QStringLiteral("xyz xyz"), QStringLiteral("de la 2 !")}) {
        // Without this, the second pass would also count the window and the message of the first.
        shell.dialogs.shown.clear();
        interpretAs(phrase);
        typeSign(QStringLiteral("q"));

        EXPECT_EQ(windowsShown(), QStringList{kFreeText}) << phrase.toStdString();
        EXPECT_EQ(messages(),
                  QStringList{QStringLiteral(
                      "Cette entrée n'est pas interprétable par le système.\r\n"
                      "\r\n"
                      "-Attention aux fautes de frappe ou fautes d'orthographe.\r\n"
                      "-Veuillez exprimer qu'un seul signe clinique ou symptôme à la fois.\r\n"
                      "-Essayez d'être plus explicite.\r\n"
                      "-Possible que votre signe clinique ou symptôme ne soit pas indexé dans le "
                      "système.\r\n"
                      "-N'exprimez pas un examen complémentaire en language naturel ou saisie "
                      "libre : si vous voulez valider un, fait le à partir de la liste d'examens "
                      "complémentaires.")})
            << phrase.toStdString();
        // The entry box keeps what was interpreted.
        EXPECT_EQ(window().CB_S->currentText(), phrase);
        EXPECT_TRUE(window().session().SCList().isEmpty());
        // The phrase is still in the box here, so this click comes before the next pass types its
        // "q".
        window().SB_Supprimer_S->click();
    }
}

// The same refusal is reached by two roads, the typed sign and the picked suggestion. Both empty
// the box, unlike a phrase that could not be interpreted, which stays there.
TEST_F(SignEntryTest, aSignAlreadyInTheFormulaIsRefusedTypedOrSuggested) {
    typeSign(QStringLiteral("fi"));
    press(Qt::Key_Return);
    ASSERT_EQ(window().session().SCList(), QStringList{QStringLiteral("Fièvre")});

    // Capitals are used on purpose: "FIÈVRE" has to be recognised as the "Fièvre" already in the
    // formula.
    window().CB_S->setEditText(QStringLiteral("FIÈVRE"));
    window().SB_Validation_S->click();
    EXPECT_EQ(messages(), QStringList{kAlreadySelected});
    EXPECT_TRUE(window().CB_S->currentText().isEmpty());

    // Drops the first refusal, so that the single message expected below belongs to the
    // suggestion.
    shell.dialogs.shown.clear();
    interpretAs(QStringLiteral("hyperthermie"));
    pickSuggestion(QStringLiteral("Fièvre"));
    typeSign(QStringLiteral("h"));
    EXPECT_EQ(messages(), QStringList{kAlreadySelected});
    EXPECT_EQ(window().session().SCList(), QStringList{QStringLiteral("Fièvre")});
    EXPECT_TRUE(window().CB_S->currentText().isEmpty());
}

TEST_F(SignEntryTest, aSuggestionHiddenInAnOfferedSignBecomesAnItemAndIsValidated) {
    interpretAs(QStringLiteral("il tousse"));
    pickSuggestion(QStringLiteral("Toux"));

    typeSign(QStringLiteral("i"));

    EXPECT_EQ(window().session().SCList(), QStringList{QStringLiteral("Toux")});
    // Each entry is a number and a diagnosis, the higher number first.
    EXPECT_EQ(diagnoses(), (QStringList{QStringLiteral("99 Angine streptococcique"),
                                        QStringLiteral("74 Grippe")}));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(SignEntryTest, aSignOfTheOtherSexAsksForAnotherSheetAndNoKeepsTheCase) {
    // Puts "Courbatures" in the formula first, so that there is a case for the No to keep.
    typeSign(QStringLiteral("co"));
    press(Qt::Key_Return);
    interpretAs(QStringLiteral("brulures urines"));
    pickSuggestion(QStringLiteral("Brûlures mictionnelles"));
    shell.dialogs.answers = {MessageButton::No};

    typeSign(QStringLiteral("b"));

    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(lastMessage().icon, MessageIcon::Question);
    EXPECT_EQ(lastMessage().buttons, MessageButton::Yes | MessageButton::No);
    EXPECT_EQ(messages().first(),
              QStringLiteral("Ce signe clinique ou symptôme ne correspond pas au sexe du patient "
                             "dans cette fiche.\r\n"
                             "Voulez ouvrir une autre fiche diagnostic avec le sexe approprié?"));
    // Declined: nothing is held for a later sheet, and the phrase stays to be reworded.
    EXPECT_TRUE(window().session().PendingSign().isEmpty());
    EXPECT_EQ(window().CB_S->currentText(), QStringLiteral("brulures urines"));
    EXPECT_EQ(window().session().SCList(), QStringList{QStringLiteral("Courbatures")});
    // The focus is back in the box, where the phrase can be reworded at once.
    EXPECT_TRUE(window().CB_S->hasFocus());
}

TEST_F(SignEntryTest, yesToAnotherSheetOffersToSaveTheCaseAndNoClearsIt) {
    typeSign(QStringLiteral("co"));
    press(Qt::Key_Return);
    interpretAs(QStringLiteral("brulures"));
    pickSuggestion(QStringLiteral("Brûlures mictionnelles"));
    // The answers are used in the order of the questions: Yes to another sheet, then No to saving
    // the case.
    shell.dialogs.answers = {MessageButton::Yes, MessageButton::No};

    typeSign(QStringLiteral("b"));

    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().at(1),
              QStringLiteral("Voulez vous enregistrer l'analyse diagnostic en cours?"));
    EXPECT_TRUE(window().session().SCList().isEmpty());
    // Unlike after a refusal, the picked sign outlives the cleared case and waits here for the
    // next sheet.
    EXPECT_EQ(window().session().PendingSign(), QStringLiteral("Brûlures mictionnelles"));
}

TEST_F(SignEntryTest, aSignOutsideThePatientsBandAsksForAnotherSheet) {
    // The context is given to the session directly, without the sheet dialog, and the search is
    // run again so that it counts before the sign is entered.
    window().session().setPatientContext({QStringLiteral("f"), QStringLiteral("3")});
    window().session().runSearch(SearchMode::Context);
    interpretAs(QStringLiteral("langue framboisee"));
    pickSuggestion(QStringLiteral("Langue framboisée"));
    shell.dialogs.answers = {MessageButton::No};

    typeSign(QStringLiteral("l"));

    EXPECT_EQ(messages(),
              QStringList{QStringLiteral(
                  "Ce signe clinique ou symptôme ne correspond pas à l'âge du patient dans cette "
                  "fiche.\r\n"
                  "Voulez ouvrir une autre fiche diagnostic avec l'âge approprié?")});
    EXPECT_TRUE(window().session().PendingSign().isEmpty());
}

TEST_F(SignEntryTest, aSignOutsideTheAnalysisOffersAParallelOne) {
    typeSign(QStringLiteral("odyn"));
    press(Qt::Key_Return);
    // These two handlers serve both rounds below; only the answer to the offer changes.
    interpretAs(QStringLiteral("courbatures"));
    pickSuggestion(QStringLiteral("Courbatures"));
    const QString offer =
        QStringLiteral("Cette Entrée ne fait pas partie de la symptomatologie\r\n"
                       "des maladies proposées dans cette Analyse.\r\n"
                       "\r\n"
                       "Mais elle existe dans d'autres pathologies ou maladies associées.\r\n"
                       "\r\n"
                       "Voulez vous ouvrir une Analyse Paralléle ?");

    shell.dialogs.answers = {MessageButton::No};
    typeSign(QStringLiteral("c"));
    EXPECT_EQ(messages(), QStringList{offer});
    EXPECT_EQ(window().session().SCList(), QStringList{QStringLiteral("Odynophagie")});
    EXPECT_TRUE(window().session().PendingSign().isEmpty());

    // Yes: the sign gets an analysis of its own, the case on screen being kept in another.
    shell.dialogs.shown.clear();
    shell.dialogs.answers = {MessageButton::Yes};
    // Whatever the declined round left in the box is removed, so that the "c" is typed into an
    // empty one.
    window().CB_S->setEditText(QString());
    typeSign(QStringLiteral("c"));
    EXPECT_EQ(messages(), QStringList{offer});
    EXPECT_EQ(window().session().SCList(), QStringList{QStringLiteral("Courbatures")});
    EXPECT_EQ(diagnoses(), QStringList{QStringLiteral("99 Grippe")});
}

TEST_F(SignEntryTest, aSignThatEvokesNothingForThePatientAsksToChangeTheBand) {
    interpretAs(QStringLiteral("gynecomastie"));
    pickSuggestion(QStringLiteral("Gynécomastie"));
    // Yes goes to the first question, Ok to the notice after it. The sheet dialog that follows has
    // no handler and closes unaccepted.
    shell.dialogs.answers = {MessageButton::Yes, MessageButton::Ok};

    typeSign(QStringLiteral("g"));

    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().at(1), QStringLiteral("Dans ce cas vous devez changer la tranche d'âge "
                                               "pour obtenir le(s) diagnostic(s) possible(s)"));
    EXPECT_EQ(lastMessage().icon, MessageIcon::Question);
    EXPECT_EQ(lastMessage().buttons, MessageButtons(MessageButton::Ok));
    EXPECT_TRUE(window().session().SCList().isEmpty());
    // The sheet dialog closed without its OK: the sign is not held for a later sheet.
    EXPECT_TRUE(window().session().PendingSign().isEmpty());
}

TEST_F(SignEntryTest, theMirrorListFollowsTheEntryBox) {
    window().CB_S_L->setCurrentIndex(3);
    EXPECT_EQ(window().CB_S->currentText(), QStringLiteral("Odynophagie"));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit window().CB_S_L->activated(3);
    EXPECT_TRUE(window().CB_S->hasFocus());
    EXPECT_TRUE(window().SB_Web_S->isEnabled());

    // Now the other direction: a choice in the entry box has to move the mirror list.
    window().CB_S->setCurrentIndex(1);
    emit window().CB_S->activated(1);
    EXPECT_EQ(window().CB_S_L->currentIndex(), 1);
    // The mirror's popup must not stay open while the double click goes to the entry box.
    window().CB_S_L->hidePopup();

    // A double click validates the sign shown.
    QTest::mouseDClick(window().CB_S->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(window().session().SCList(), QStringList{QStringLiteral("Fièvre")});
}

TEST_F(SignEntryTest, theSignBoxBrightensWhileItHasTheFocus) {
    // Gives the focus to another widget first, so that the plain colour is measured before the
    // bright one.
    window().AListView1->setFocus();
    EXPECT_EQ(window().CB_S->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Base));
    window().CB_S->setFocus();
    // The number reads as red, green, blue: 157, 255, 157, a light green. The line edit is a
    // widget of its own inside the combo box, so its palette is checked too.
    EXPECT_EQ(window().CB_S->palette().color(QPalette::Base), QColor(0x9DFF9D));
    EXPECT_EQ(window().CB_S->lineEdit()->palette().color(QPalette::Base), QColor(0x9DFF9D));
}

} // namespace
