// The main menu, its shortcuts and where each command, key and button goes.
#include "core/messages.h"
#include "presentation/case_session.h"
#include "ui/advanced_list_view.h"
#include "ui/appearance_file.h"
#include "ui/appearance_styles.h"
#include "ui/dialog_service.h"
#include "ui/main_window.h"
#include "ui/shell_services.h"
#include "ui/url_opener.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

QKeySequence ctrl(Qt::Key key) {
    return QKeySequence(QKeyCombination(Qt::ControlModifier, key));
}

// Adds one command to a menu and returns it for the window to keep. Without a shortcut argument
// the key sequence is empty and the command is reached from the menu alone.
QAction* addCommand(QMenu* menu, const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    // The shortcuts act wherever the focus is in the window.
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

} // namespace

// Must run before connectCommands(), which connects the actions created here, and before the
// constructor collects the menu bar's actions for ProgramShortcuts: an action added later would
// not be in that collection.
void TForm1::buildMenu() {
    QMenuBar* bar = menuBar();

    QMenu* fiche = bar->addMenu(u"Fiche"_s);
    MI_NouvelleFiche = addCommand(fiche, u"Nouvelle Fiche"_s, ctrl(Qt::Key_N));
    MI_NouvelleFiche->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    MI_EnregistrerFiche = addCommand(fiche, u"Enregistrer Fiche"_s, ctrl(Qt::Key_E));
    MI_EnregistrerFiche->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    MI_SupprimerFiche = addCommand(fiche, u"Supprimer Fiche"_s, ctrl(Qt::Key_S));
    MI_SupprimerFiche->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    fiche->addSeparator();
    MI_DossierDiagnostics = addCommand(fiche, u"Dossier Diagnostics"_s);
    MI_DossierDiagnostics->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    fiche->addSeparator();
    MI_SupprimerTout = addCommand(fiche, u"Supprimer tout"_s);
    MI_SupprimerTout->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));

    QMenu* features = bar->addMenu(u"Fonctionnalités"_s);
    MI_ModeInterrogatoire = addCommand(features, u"Mode interrogatoire"_s, Qt::Key_F9);
    features->addSeparator();
    MI_FocusEntrees = addCommand(features, u"Focaliser la liste des entrées"_s, Qt::Key_F2);
    MI_FocusDiagnostics = addCommand(features, u"Focaliser la liste des diagnostics"_s, Qt::Key_F3);
    features->addSeparator();
    MI_And = addCommand(features, u"and"_s, Qt::Key_F4);
    MI_Not = addCommand(features, u"not"_s, Qt::Key_F5);
    MI_Or = addCommand(features, u"or"_s, Qt::Key_F6);
    features->addSeparator();
    MI_TabSignes = addCommand(features, u"Signes cliniques / Symptômes"_s, Qt::Key_F10);
    MI_TabExamens = addCommand(features, u"Examens complémentaires"_s, Qt::Key_F11);
    MI_TabNotes = addCommand(features, u"Notes  du cas à diagnostiquer"_s, Qt::Key_F12);
    MI_TabPathologies = addCommand(features, u"Pathologies"_s, ctrl(Qt::Key_P));
    features->addSeparator();
    MI_Definition = addCommand(features, u"Définition"_s, ctrl(Qt::Key_D));
    MI_Traitement = addCommand(features, u"Traitement"_s, ctrl(Qt::Key_T));
    MI_NotesPathologie = addCommand(features, u"Notes pathologie"_s, ctrl(Qt::Key_O));
    MI_GoogleImage = addCommand(features, u"Google image"_s, ctrl(Qt::Key_G));
    features->addSeparator();
    // Built by hand because ctrl() adds the Control modifier alone, and this key needs Shift as
    // well.
    MI_IgnorerEntree = addCommand(
        features, u"Ignorer l'entrée manquante"_s,
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_I)));

    // An action placed directly on the bar is triggered by a click on its caption, with no menu
    // opening under it.
    MI_CasCliniques = bar->addAction(u"Cas cliniques"_s);

    QMenu* looks = bar->addMenu(u"Appa&rence"_s);
    // This action stands for the whole menu in the bar; the looks themselves are in lookActions.
    MI_Apparence = looks->menuAction();
    lookGroup = new QActionGroup(this);
    // Checking one look unchecks the one checked before, so the menu shows a single current look.
    lookGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (const LookMenuItem& item : lookMenuItems()) {
        QAction* action = looks->addAction(item.caption);
        action->setCheckable(true);
        lookGroup->addAction(action);
        // Kept in the order of lookMenuItems(), because connectCommands() pairs actions and items
        // by index.
        lookActions.push_back(action);
    }

    MI_Praxilo = bar->addAction(u"Praxilo"_s);
    MI_APropos = bar->addAction(u"A pr&opos"_s);
}

// Routes buttons, boxes and menu actions to the window's own methods or to the session. It reads
// the pointers set by buildControls() and buildMenu(), so both must have run first. Commands on a
// diagnosis or a pathology are wrapped in a check that shows a message and drops the command when
// nothing is selected.
void TForm1::connectCommands() {
    auto onClick = [this](QAbstractButton* b, void (TForm1::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, handler);
    };
    // The handler's type is left open so that both window methods and lambdas fit; the lambdas
    // reach the session or pass an argument.
    auto onTrigger = [this](QAction* a, auto handler) {
        connect(a, &QAction::triggered, this, handler);
    };

    // Top band and patient header
    onClick(SB_Effacer_tout, &TForm1::SB_Effacer_toutClick);
    connect(SpeedButton7, &QAbstractButton::clicked, this,
            [this] { session_->SpeedButton7Click(); });

    // Sign tab
    onClick(SB_Web_S, &TForm1::SB_Web_SClick);
    onClick(SB_Interrogatoire, &TForm1::SB_InterrogatoireClick);
    onClick(SB_AND_S, &TForm1::SB_AND_SClick);
    onClick(SB_NOT_S, &TForm1::SB_NOT_SClick);
    onClick(SB_OR_S, &TForm1::SB_OR_SClick);
    onClick(SB_P_O, &TForm1::SB_P_OClick);
    onClick(SB_P_F, &TForm1::SB_P_FClick);
    onClick(SB_Supprimer_S, &TForm1::SB_Supprimer_SClick);
    onClick(SB_Validation_S, &TForm1::SB_Validation_SClick);

    // Exam tab
    onClick(SpeedButton6, &TForm1::SpeedButton6Click);
    onClick(SB_NOT_E, &TForm1::SB_NOT_EClick);
    onClick(SB_Supprimer_EC, &TForm1::SB_Supprimer_ECClick);
    onClick(SB_Validation_EC, &TForm1::SB_Validation_ECClick);

    // Pathologies tab
    connect(ComboBox7, &QComboBox::activated, this, &TForm1::ComboBox7Select);
    connect(SpeedButton10, &QToolButton::clicked, this, [this] {
        if (pathologyIsChosen()) {
            lookUpPathology();
        }
    });

    // currentChanged is emitted for a click on a tab and for setCurrentIndex() alike, so the menu
    // commands and the mouse share the same focus handling.
    connect(Entree_Edition, &QTabWidget::currentChanged, this, &TForm1::entryTabShown);

    // Results area
    connect(CB_CLS, &QComboBox::activated, this, &TForm1::CB_CLSChange);
    // The selection is tested at each click, not when connecting. The command is captured by value
    // because the connection outlives this function.
    auto onDiagnosis = [this](QAbstractButton* b, auto command) {
        connect(b, &QAbstractButton::clicked, this, [this, command] {
            if (diagnosisIsSelected()) {
                command();
            }
        });
    };
    onDiagnosis(SpeedButton8, [this] { showDefinition(); });
    onDiagnosis(SpeedButton12, [this] { showTreatment(); });
    onDiagnosis(SpeedButton4, [this] { lookUpDiagnosis(WebService::Wikipedia); });
    onDiagnosis(SpeedButton14, [this] { lookUpDiagnosis(WebService::MsdPro); });
    onDiagnosis(SpeedButton15, [this] { lookUpDiagnosis(WebService::Google); });
    onDiagnosis(SpeedButton16, [this] { lookUpDiagnosis(WebService::GoogleScholar); });
    onDiagnosis(SpeedButton17, [this] { lookUpDiagnosis(WebService::GoogleImages); });
    onClick(SpeedButton3, &TForm1::SpeedButton3Click);
    onClick(SpeedButton1, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { session_->clearRetainedDiagnosis(); });
    // textEdited reports typing only. Text that the program puts in the box does not come back
    // here as a newly retained diagnosis.
    connect(JvEdit_dg, &QLineEdit::textEdited, this,
            [this](const QString& name) { session_->retainDiagnosis(name); });

    // Menu
    onTrigger(MI_NouvelleFiche, [this] { session_->openPatientSheet(); });
    onTrigger(MI_EnregistrerFiche, [this] { session_->enregistrerFiche(); });
    onTrigger(MI_SupprimerFiche, [this] { session_->supprimerFiche(); });
    onTrigger(MI_DossierDiagnostics, &TForm1::openDiagnosticsFolder);
    onTrigger(MI_SupprimerTout, [this] { session_->supprimerTout(); });
    // Goes through the button instead of calling its handler, so F9 does nothing while the button
    // is disabled.
    onTrigger(MI_ModeInterrogatoire, [this] { SB_Interrogatoire->click(); });
    onTrigger(MI_FocusEntrees, &TForm1::focusEntryBox);
    onTrigger(MI_FocusDiagnostics, &TForm1::focusDiagnosisList);
    onTrigger(MI_And, &TForm1::pressAnd);
    onTrigger(MI_Not, &TForm1::pressNot);
    onTrigger(MI_Or, &TForm1::pressOr);
    onTrigger(MI_TabSignes, [this] { showEntryTab(SignsTab); });
    onTrigger(MI_TabExamens, [this] { showEntryTab(ExamsTab); });
    onTrigger(MI_TabNotes, [this] { showEntryTab(NotesTab); });
    onTrigger(MI_TabPathologies, [this] { showEntryTab(PathologiesTab); });
    // The same check as onDiagnosis, for menu actions whose method takes no argument.
    auto onDiagnosisCommand = [this](QAction* a, void (TForm1::*command)()) {
        connect(a, &QAction::triggered, this, [this, command] {
            if (diagnosisIsSelected()) {
                (this->*command)();
            }
        });
    };
    onDiagnosisCommand(MI_Definition, &TForm1::showDefinition);
    onDiagnosisCommand(MI_Traitement, &TForm1::showTreatment);
    onDiagnosisCommand(MI_NotesPathologie, &TForm1::showPathologyNotes);
    // Written out because lookUpDiagnosis() needs a service, which the method pointer of
    // onDiagnosisCommand cannot carry.
    connect(MI_GoogleImage, &QAction::triggered, this, [this] {
        if (diagnosisIsSelected()) {
            lookUpDiagnosis(WebService::GoogleImages);
        }
    });
    onTrigger(MI_CasCliniques, &TForm1::openClinicalCases);
    const auto& items = lookMenuItems();
    for (size_t i = 0; i < items.size(); ++i) {
        // Action i belongs to item i. The item is copied into the lambda, so the connection holds
        // no reference to the local variables.
        connect(lookActions[i], &QAction::triggered, this,
                [this, item = items[i]] { chooseLook(item); });
    }
    onTrigger(MI_Praxilo, &TForm1::openPraxiloPath);
    onTrigger(MI_APropos, &TForm1::openAbout);
}

// F2 follows the tab shown. On the notes and pathologies tabs it leaves the focus where it is.
void TForm1::focusEntryBox() {
    switch (Entree_Edition->currentIndex()) {
    case SignsTab:
        CB_S->setFocus();
        break;
    case ExamsTab:
        CB_E->setFocus();
        break;
    default:
        break;
    }
}

void TForm1::focusDiagnosisList() {
    // The list's page comes to the front first, since a widget on a hidden page cannot take the
    // keyboard at once.
    resultTabs->setCurrentWidget(AListView1);
    AListView1->setFocus();
}

// The operator keys are the buttons of the tab shown, pressed as the physician would press
// them (a disabled button does nothing). Examinations have no "and": F4 acts on the sign tab.
void TForm1::pressAnd() {
    if (Entree_Edition->currentIndex() == SignsTab) {
        SB_AND_S->click();
    }
}

// One key serves two buttons: F5 presses the sign button on tab 0 and the exam button on tab 1,
// and does nothing on the other two tabs.
void TForm1::pressNot() {
    if (Entree_Edition->currentIndex() == SignsTab) {
        SB_NOT_S->click();
    } else if (Entree_Edition->currentIndex() == ExamsTab) {
        SB_NOT_E->click();
    }
}

// Like "and", this acts on the sign tab alone; F6 has no effect on examinations.
void TForm1::pressOr() {
    if (Entree_Edition->currentIndex() == SignsTab && SB_OR_S->isEnabled()) {
        SB_OR_S->click();
    }
}

// The EntryTab values are used directly as tab indexes, so the enum must keep the order of the
// tabs. Asking for the tab already shown emits no currentChanged: F10 on the sign tab therefore
// does not empty the entry being typed.
void TForm1::showEntryTab(EntryTab tab) {
    Entree_Edition->setCurrentIndex(tab);
}

// Runs after each change of entry tab, by mouse, key or code, and puts the focus where work on
// that tab goes on.
void TForm1::entryTabShown(int index) {
    switch (index) {
    case SignsTab:
        // Coming back to the signs always starts from an empty entry.
        CB_S->setCurrentIndex(-1);
        CB_S->setEditText(QString());
        CB_S->setFocus();
        break;
    case ExamsTab:
        examTabShown();
        break;
    case NotesTab:
        RichEdit_N->setFocus();
        break;
    case PathologiesTab: {
        // Stays null on the definition, treatment and notes sub-tabs, which have no list to focus.
        // With sub-tab 1 shown, for example, LB_Path_S gets the focus and its first row becomes
        // current.
        QListWidget* list = nullptr;
        if (Pathologies_doc->currentIndex() == SignsDoc) {
            list = LB_Path_S;
        } else if (Pathologies_doc->currentIndex() == ExamsDoc) {
            list = LB_Path_E;
        }
        if (list != nullptr) {
            list->setFocus();
            // On an empty list there is no row 0, and no row becomes current.
            list->setCurrentRow(0);
        }
        break;
    }
    default:
        break;
    }
}

// Both tests and tells: on false the message has already been shown, so callers simply drop their
// command. Only AListView1 counts; a row selected in nearMissList does not satisfy it.
bool TForm1::diagnosisIsSelected() {
    if (!AListView1->selectedItems().isEmpty()) {
        return true;
    }
    services_.dialogs.showMessage(this, plainBox(Messages_Symptora().Msg_Selection_Diagnostic));
    return false;
}

bool TForm1::pathologyIsChosen() {
    // The index is -1 when no pathology is chosen; 0 is the first pathology and counts as a
    // choice.
    if (ComboBox7->currentIndex() >= 0) {
        return true;
    }
    services_.dialogs.showMessage(this, plainBox(Messages_Symptora().Msg_Selection_Pathologie));
    return false;
}

// Applies the look, saves it, then calls the session. A failure is reported in its own box and
// does not stop the steps after it, so the session call is reached in every case.
void TForm1::chooseLook(const LookMenuItem& item) {
    if (!styles_.apply(item.look)) {
        services_.dialogs.showMessage(
            this, errorBox(styleNotFoundMessage(item.look), MessageButton::Close));
    }
    QString error;
    // A failed save hands its reason back through error, which becomes the text of the box.
    if (!appearance_.Save_Appearance(item.look, &error)) {
        services_.dialogs.showMessage(this, errorBox(error));
    }
    session_->SB_Effacer_tout();
}

void TForm1::openDiagnosticsFolder() {
    // The opener is given a URL, so the folder's path is first turned into a file URL; a bare path
    // would carry no scheme.
    services_.opener.openUrl(QUrl::fromLocalFile(session_->reportsFolder()));
}

} // namespace symptora
