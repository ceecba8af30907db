/*
 * Checks the dialog in which the physician judges a diagnosis, first alone and then opened from
 * the main window. The radio buttons give the sign of the judgement and the slider its level, from
 * 1 to 5; the text in Ed joins the two. When the dialog is accepted, the session records that
 * judgement for the retained diagnosis with each of the two signs in the formula.
 */
#include "entry_fixture.h"
#include "ui/learning_dialog.h"
#include "ui/main_window.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

TEST(TApprentissage_Form, theLevelShownFollowsEveryMoveAndClick) {
    TApprentissage_Form form(nullptr);
    EXPECT_EQ(form.windowTitle(), u"Apprentissage"_s);
    EXPECT_EQ(form.size(), QSize(195, 222));
    EXPECT_EQ(form.RG_Diagnostic->title(), u"Diagnostic sélectionné"_s);
    EXPECT_EQ(form.RB_B->text(), u"Bon "_s);
    EXPECT_EQ(form.RB_M->text(), u"Mauvais"_s);
    EXPECT_TRUE(form.SB_Apprendre->font().bold());
    EXPECT_EQ(form.TB->minimum(), 1);
    EXPECT_EQ(form.TB->maximum(), 5);
    EXPECT_EQ(form.Ed->text(), u"Niveau de fiabilité : +1"_s);

    struct Step {
        std::function<void()> act;
        QString shown;
        bool right;
        int level;
    };
    // The steps act on one form and build on each other: +3 turns to -3, then to -4, then to +4.
    // Moving the slider keeps the sign and changing the button keeps the level, so their order
    // matters.
    const Step steps[] = {
        {[&] { form.TB->setValue(3); }, u"Niveau de fiabilité : +3"_s, true, 3},
        {[&] { form.RB_M->click(); }, u"Niveau de fiabilité : -3"_s, false, 3},
        {[&] { form.TB->triggerAction(QSlider::SliderSingleStepAdd); },
         u"Niveau de fiabilité : -4"_s, false, 4},
        {[&] { form.RB_B->click(); }, u"Niveau de fiabilité : +4"_s, true, 4},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(form.Ed->text(), step.shown);
        EXPECT_EQ(form.right(), step.right);
        EXPECT_EQ(form.level(), step.level);
    }

    // Every showing starts again from "Bon " at level 1.
    form.RB_M->click();
    // The form stood at "Mauvais" and level 4, so these checks prove that showing it resets both.
    form.show();
    EXPECT_TRUE(form.right());
    EXPECT_EQ(form.level(), 1);
    EXPECT_EQ(form.Ed->text(), u"Niveau de fiabilité : +1"_s);
    form.SB_Apprendre->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

class LearningWindowTest : public EntryWindowTest {};

TEST_F(LearningWindowTest, apprentissageRecordsTheJudgementChosenInTheDialog) {
    // No diagnosis is retained yet: the click gives a message and opens no dialog.
    window().SpeedButton1->click();
    EXPECT_EQ(messages(), QStringList{u"Veuillez sélectionner d'abord un diagnostic"_s});
    EXPECT_TRUE(shell.dialogs.log().filter(u"dialog"_s).isEmpty());

    window().session().Valider_S(u"Fièvre"_s);
    window().session().Valider_S(u"Toux sèche"_s);
    // Retained after the signs, because a search drops the retained diagnosis unless it was told
    // to keep it.
    window().session().retainDiagnosis(u"Grippe"_s);
    onWindow[u"Apprentissage"_s] = [this] {
        window().Apprentissage_Form->RB_M->click();
        window().Apprentissage_Form->TB->setValue(4);
    };
    // The callback makes the same choice at both openings; only the result differs, so the second
    // click must add nothing.
    shell.dialogs.dialogResults = {QDialog::Accepted, QDialog::Rejected};

    window().SpeedButton1->click();
    // Closed without "Apprendre": nothing learned.
    window().SpeedButton1->click();

    // Each judgement takes three lines: diagnosis, sign, signed level. Two signs in the formula
    // therefore give six lines, both at -4.
    EXPECT_EQ(
        window().session().learningList().lines(),
        (QStringList{u"Grippe"_s, u"Fièvre"_s, u"-4"_s, u"Grippe"_s, u"Toux sèche"_s, u"-4"_s}));
}

} // namespace
