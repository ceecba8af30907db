// The controls of the main window, where they stand and how they start.
#include "ui/advanced_list_view.h"
#include "ui/appearance_file.h"
#include "ui/appearance_styles.h"
#include "ui/caption_band.h"
#include "ui/combo_color_delegate.h"
#include "ui/fixed_paper.h"
#include "ui/gradient_panel.h"
#include "ui/main_window.h"
#include "ui/urgent_mark_delegate.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// Builds the window's widgets at fixed pixel positions and gives them their starting state.
// buildControls makes the panel first, because the builders it then calls use it as a parent;
// small helpers create, name and place the controls, whose pointers mostly go into members that
// the window's other methods use. buildSignsTab has to run before buildExamsTab, which reads the
// tooltips of two of its buttons. giveInitialState sets captions and colours on controls that
// already exist, so it has to run after buildControls.
const QColor kFormulaBackground(0xFFFFC4);
const QColor kSignEntryBackground(0x6CFF6C);
const QColor kResultRows(0xFFFF5B);

// Hands back the widget it was given, with its own type, so creation and placement fit in one
// expression. The position counts from the parent's corner, not the window's, and the parent
// passed at construction stays the owner.
template <typename Widget>
Widget* place(Widget* widget, const char16_t* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromUtf16(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// An empty hint leaves the button without a tooltip. An & in the caption makes a keyboard
// shortcut, as in "&Interrogatoire", which answers to Alt+I.
QPushButton* button(QWidget* parent, const char16_t* name, const QString& caption, int left,
                    int top, int width, int height, const QString& hint = {}) {
    auto* b = place(new QPushButton(caption, parent), name, left, top, width, height);
    b->setToolTip(hint);
    // Switches off Qt's auto-default behaviour, by which Enter could press a button inside a
    // dialog.
    b->setAutoDefault(false);
    return b;
}

// The icon is taken from the parent's style at the time of the call and then kept, so a later
// change of style does not swap it by itself.
QToolButton* pictureButton(QWidget* parent, const char16_t* name, QStyle::StandardPixmap icon,
                           int left, int top, int width, int height, const QString& hint = {}) {
    auto* b = place(new QToolButton(parent), name, left, top, width, height);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    return b;
}

// A drop-down shows lines rows at most. Fusion opens a non-editable box's list as a menu the
// height of the screen, whatever its maximum: the plain list popup keeps the maximum.
void showRows(QComboBox* combo, int lines) {
    combo->setMaxVisibleItems(lines);
    // This replaces the whole style sheet of the box: a later setStyleSheet call on the same box
    // must repeat the rule, or the row limit is lost again.
    combo->setStyleSheet(u"QComboBox { combobox-popup: 0; }"_s);
}

QComboBox* ownerDrawnList(QWidget* parent, const char16_t* name, const ComboColorScheme& colors,
                          int left, int top, int width, int height, int lines) {
    auto* combo = place(new QComboBox(parent), name, left, top, width, height);
    // Each box gets a delegate of its own, with the box as parent, so the two are destroyed
    // together and no delegate is shared between views.
    combo->setItemDelegate(new ComboColorDelegate(colors, combo));
    showRows(combo, lines);
    return combo;
}

QTextEdit* formulaDisplay(QWidget* parent, const char16_t* name, int left, int top, int width,
                          int height) {
    auto* edit = place(new QTextEdit(parent), name, left, top, width, height);
    edit->setReadOnly(true);
    // The text can still be selected with the mouse, but the Tab key passes over the pane.
    edit->setFocusPolicy(Qt::ClickFocus);
    // A bar that is there from the start keeps the wrapping width the same when the text outgrows
    // the pane.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return edit;
}

// Qt uses the first family in the list that the system has, so the later names are fallbacks. The
// size is in pixels, like the geometry of the controls, so captions do not outgrow their boxes
// when the system's points-per-inch setting differs.
QFont sansFont(const QString& first, int pixelSize) {
    QFont font;
    font.setFamilies({first, u"Microsoft Sans Serif"_s, u"Tahoma"_s, u"DejaVu Sans"_s});
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

void TForm1::buildControls() {
    // Set before any child exists. The children inherit this font, and buildPathologiesTab and
    // buildResultsArea copy it to derive a smaller and a bold one.
    setFont(sansFont(u"MS Sans Serif"_s, 13));
    clientPanel = new GradientPanel(this);
    clientPanel->setObjectName(u"clientPanel"_s);
    // The fixed size is what allows absolute coordinates in the builders: nothing has to move when
    // the window is resized.
    clientPanel->setFixedSize(kClientWidth, kClientHeight);
    clientPanel->setGradient(QPalette::Dark, QColor(0xD7D7D7));
    setCentralWidget(clientPanel);
    buildTopBand();
    buildEntryTabs();
    buildResultsArea();
}

void TForm1::buildTopBand() {
    QWidget* client = clientPanel;
    SB_Effacer_tout = pictureButton(client, u"SB_Effacer_tout", QStyle::SP_DialogResetButton, 8, 7,
                                    41, 24, u"Effacer tout (Appuyez sur Echap)"_s);
    SpeedButton7 =
        pictureButton(client, u"SpeedButton7", QStyle::SP_DialogDiscardButton, 8, 35, 40, 24);

    ComboBox4 = place(new QComboBox(client), u"ComboBox4", 54, 7, 375, 22);
    ComboBox4->setPlaceholderText(u"Liste des fiches diagnostics enregistrés"_s);
    ComboBox4->setToolTip(ComboBox4->placeholderText());
    showRows(ComboBox4, 15);
    CB_R = place(new QComboBox(client), u"CB_R", 54, 37, 375, 22);
    CB_R->setPlaceholderText(u"Analyses Paralléles"_s);
    CB_R->setToolTip(CB_R->placeholderText());
    showRows(CB_R, 15);

    patientHeader = place(new GradientPanel(client), u"patientHeader", 434, 7, 169, 52);
    // Each label runs from its left edge to 2 pixels before the header's right edge. Label4 starts
    // at 46, so it is 169 - 46 - 2 = 121 pixels wide and ends at 167.
    auto addLabel = [this](const char16_t* name, const QString& text, int left, int top) {
        auto* label = new QLabel(text, patientHeader);
        label->setObjectName(QString::fromUtf16(name));
        // To the header's right edge: the longest caption, "Supérieur a 45 ans", shows whole.
        label->setGeometry(left, top, 169 - left - 2, 18);
        label->setStyleSheet(
            u"color: #FFFFFF; font-weight: bold; font-size: 11px; background: transparent;"_s);
        return label;
    };
    addLabel(u"Label1", u"Sexe :"_s, 8, 6);
    addLabel(u"Label3", u"Age :"_s, 8, 26);
    // The value labels are made after the captions on purpose. Label1 also reaches 167, so it
    // overlaps Label2 from 57 on; the later sibling lies on top and receives the mouse there.
    Label2 = addLabel(u"Label2", u"Féminin"_s, 57, 6);
    Label4 = addLabel(u"Label4", u"Sans précision"_s, 46, 26);
    for (QLabel* value : {Label2, Label4}) {
        value->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so the window watches the events of both labels itself.
        value->installEventFilter(this);
    }
    // The frame of the header, drawn over its gradient.
    auto* frame = new QLabel(patientHeader);
    frame->setGeometry(0, 0, 169, 52);
    frame->setStyleSheet(u"border: 1px solid #404040; background: transparent;"_s);
    // The frame covers the whole header and lies above the labels. Without this attribute it would
    // catch the clicks meant for Label2 and Label4.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TForm1::buildEntryTabs() {
    Entree_Edition = place(new QTabWidget(clientPanel), u"Entree_Edition", 8, 65, 595, 298);
    // The tab bar is a widget with its own focus policy, so both are set; clicking a tab then
    // leaves the keyboard focus alone.
    Entree_Edition->setFocusPolicy(Qt::NoFocus);
    Entree_Edition->tabBar()->setFocusPolicy(Qt::NoFocus);
    // The four captions side by side at the window's fixed width, counts included.
    Entree_Edition->tabBar()->setUsesScrollButtons(false);
    // Tabs keep the width of their caption instead of stretching to fill the bar.
    Entree_Edition->tabBar()->setExpanding(false);
    // A style sheet, not a font: the looks' style sheets would set the font back.
    Entree_Edition->tabBar()->setStyleSheet(
        u"QTabBar { font-size: 11px; } QTabBar::tab { padding: 4px 7px; }"_s);
    // The order of these calls fixes the tab indices and must agree with SignsTab, ExamsTab,
    // NotesTab and PathologiesTab, which other methods pass to setTabText and compare with
    // currentIndex. The pages are created without a parent; addTab makes the tab widget their
    // owner.
    Entree_Edition->addTab(buildSignsTab(), u"Signes cliniques / Symptômes"_s);
    Entree_Edition->addTab(buildExamsTab(), u"Examens complémentaires"_s);
    Entree_Edition->addTab(buildNotesTab(), u"Notes"_s);
    Entree_Edition->addTab(buildPathologiesTab(), u"Pathologies"_s);
    Entree_Edition->setCurrentIndex(SignsTab);
}

QWidget* TForm1::buildSignsTab() {
    auto* page = new QWidget;
    page->setObjectName(u"TabSheet1"_s);
    // The suggestion list lies under the entry box; only its drop-down button shows beside it.
    CB_S_L = ownerDrawnList(page, u"CB_S_L", signSuggestionColors(), 3, 8, 382, 22, 15);
    // CB_S ends at 2 + 365 = 367 and CB_S_L at 3 + 382 = 385, so 18 pixels of the list stay
    // visible. Changing one width means changing the other.
    CB_S = place(new QComboBox(page), u"CB_S", 2, 8, 365, 24);
    CB_S->setEditable(true);
    // Typed text is not added to the items, which replaceItems fills from the session.
    CB_S->setInsertPolicy(QComboBox::NoInsert);
    // The style rule of showRows is not needed here: an editable box opens the plain list popup
    // anyway.
    CB_S->setMaxVisibleItems(15);
    paintPaper(CB_S, kSignEntryBackground);
    // The line edit is a separate widget inside the box, so it is painted as well.
    paintPaper(CB_S->lineEdit(), kSignEntryBackground);
    // The entry box has to stay above the list it overlaps, or the list would cover it and take
    // its clicks.
    CB_S->raise();

    SB_Web_S = button(page, u"SB_Web_S", u"?"_s, 391, 8, 23, 24);
    SB_Interrogatoire = button(page, u"SB_Interrogatoire", u"&Interrogatoire"_s, 420, 9, 156, 51,
                               u"Dialoguer avec le système Symptora (Appuyez sur F9)"_s);
    SB_AND_S = button(page, u"SB_AND_S", u"and"_s, 2, 35, 33, 25, u"Appuyez sur F4"_s);
    SB_NOT_S = button(page, u"SB_NOT_S", u"not"_s, 41, 35, 33, 25, u"Appuyez sur F5"_s);
    SB_OR_S = button(page, u"SB_OR_S", u"or"_s, 80, 35, 33, 25, u"Appuyez sur F6"_s);
    SB_P_O = button(page, u"SB_P_O", u"("_s, 119, 35, 33, 25);
    SB_P_F = button(page, u"SB_P_F", u")"_s, 158, 35, 33, 25);
    // The captions of this button and of SB_Validation_S stay empty until giveInitialState sets
    // them.
    SB_Supprimer_S = button(page, u"SB_Supprimer_S", QString(), 198, 35, 105, 25,
                            u"Retirer dernier (Appuyez sur Retour arrière ou Supprime)"_s);
    SB_Validation_S = button(page, u"SB_Validation_S", QString(), 309, 35, 105, 25,
                             u"Valider (Appuyez sur Entrée)"_s);
    // The formula starts empty, and "or" and ")" have nothing to follow. paintFormula enables both
    // once there are signs.
    SB_OR_S->setEnabled(false);
    SB_P_F->setEnabled(false);
    RE_S = formulaDisplay(page, u"RE_S", 3, 63, 573, 197);
    return page;
}

QWidget* TForm1::buildExamsTab() {
    auto* page = new QWidget;
    page->setObjectName(u"TabSheet2"_s);
    place(new QLabel(u"Examens :"_s, page), u"Label5", 3, 11, 75, 16);
    place(new QLabel(u"Résultats :"_s, page), u"Label6", 3, 41, 75, 16);
    // The same overlap as on the signs page: CB_E_L ends at 416 and CB_E at 398, which leaves 18
    // pixels of the list beside the entry box.
    CB_E_L = ownerDrawnList(page, u"CB_E_L", examListColors(), 81, 8, 335, 22, 15);
    CB_E = place(new QComboBox(page), u"CB_E", 80, 8, 318, 22);
    CB_E->setEditable(true);
    // Unlike CB_S, this box lets Qt add an entered text to the items, at its alphabetical place.
    // The addition lasts until replaceItems next refills the box.
    CB_E->setInsertPolicy(QComboBox::InsertAlphabetically);
    CB_E->setMaxVisibleItems(15);
    CB_E->raise();
    CB_ER = ownerDrawnList(page, u"CB_ER", examResultColors(), 80, 37, 335, 22, 15);

    SpeedButton6 = button(page, u"SpeedButton6", QString(), 422, 8, 63, 25);
    SpeedButton6->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SB_NOT_E = button(page, u"SB_NOT_E", u"not"_s, 422, 36, 63, 25, u"Appuyez sur F5"_s);
    // The tooltips of this button and of SB_Validation_EC are copied from the signs page, so those
    // buttons must exist by now; before buildSignsTab the pointers would not be usable.
    SB_Supprimer_EC =
        button(page, u"SB_Supprimer_EC", QString(), 491, 8, 85, 25, SB_Supprimer_S->toolTip());
    SB_Validation_EC =
        button(page, u"SB_Validation_EC", QString(), 491, 36, 85, 25, SB_Validation_S->toolTip());
    RE_E = formulaDisplay(page, u"RE_E", 3, 64, 573, 197);
    return page;
}

QWidget* TForm1::buildNotesTab() {
    auto* page = new QWidget;
    page->setObjectName(u"TabSheet3"_s);
    RichEdit_N = new QTextEdit(page);
    RichEdit_N->setObjectName(u"RichEdit_N"_s);
    RichEdit_N->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A layout without margins makes the editor fill the page, in place of the fixed coordinates
    // used on the signs and exams pages.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit_N);
    return page;
}

QWidget* TForm1::buildPathologiesTab() {
    auto* page = new QWidget;
    page->setObjectName(u"TabSheet4"_s);
    auto* band = new QWidget(page);
    band->setObjectName(u"Panel_Pathologies"_s);
    // The controls in the band are placed by hand, so the layout must not change its height: 8 +
    // 24 = 32 pixels are used out of 41.
    band->setFixedHeight(41);
    ComboBox7 = ownerDrawnList(band, u"ComboBox7", pathologyListColors(), 11, 8, 377, 22, 30);
    ComboBox1 = place(new QComboBox(band), u"ComboBox1", 394, 8, 155, 24);
    ComboBox1->addItems({u"Manuel MSD Pro"_s, u"Wikipedia médicale"_s, u"Google standard"_s,
                         u"Google Scholar"_s, u"Google image"_s});
    // Counting from 0, this preselects "Wikipedia médicale".
    ComboBox1->setCurrentIndex(1);
    SpeedButton10 =
        pictureButton(band, u"SpeedButton10", QStyle::SP_FileDialogContentsView, 550, 8, 26, 24);

    Pathologies_doc = new QTabWidget(page);
    Pathologies_doc->setObjectName(u"Pathologies_doc"_s);
    Pathologies_doc->setFixedWidth(587);
    // The five captions share one row here: a smaller font keeps them all in view.
    QFont tabFont = font();
    tabFont.setPixelSize(11);
    Pathologies_doc->tabBar()->setFont(tabFont);
    // The five pages are made without a parent; the addTab calls below hand them to
    // Pathologies_doc.
    RE_P_DEF = new QTextEdit;
    RE_P_DEF->setObjectName(u"RE_P_DEF"_s);
    LB_Path_S = new QListWidget;
    LB_Path_S->setObjectName(u"LB_Path_S"_s);
    LB_Path_E = new QListWidget;
    LB_Path_E->setObjectName(u"LB_Path_E"_s);
    RE_P_TRT = new QTextEdit;
    RE_P_TRT->setObjectName(u"RE_P_TRT"_s);
    RichEdit_N_P = new QTextEdit;
    RichEdit_N_P->setObjectName(u"RichEdit_N_P"_s);
    // The first four tabs get their captions by position in giveInitialState, so their order must
    // match the docTabs list there. Only the fifth is named here.
    Pathologies_doc->addTab(RE_P_DEF, QString());
    Pathologies_doc->addTab(LB_Path_S, QString());
    Pathologies_doc->addTab(LB_Path_E, QString());
    Pathologies_doc->addTab(RE_P_TRT, QString());
    Pathologies_doc->addTab(RichEdit_N_P, u"Notes"_s);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    // The stretch of 1 gives this cell the height left under the band. Because of the alignment
    // the tab widget does not fill the cell: it takes at most the height of its size hint and
    // stands at the bottom, centred.
    layout->addWidget(Pathologies_doc, 1, Qt::AlignBottom | Qt::AlignHCenter);
    return page;
}

void TForm1::buildResultsArea() {
    QWidget* client = clientPanel;
    disclaimerBand = captionBand(
        client, u"disclaimerBand",
        u"Le médecin est le seul responsable du diagnostic et du traitement"_s, 8, 369, 450, 24);
    CB_CLS = place(new QComboBox(client), u"CB_CLS", 464, 369, 139, 24);
    // CB_CLSChange casts the index of the chosen item to SortCriterion, so the items must keep the
    // order of that enumeration.
    CB_CLS->addItems({u"Tri par Prévalence"_s, u"Tri par Probabilité"_s});

    // The list area holds the evoked diagnoses, the near misses and why a row ranks.
    resultTabs = place(new QTabWidget(client), u"resultTabs", 7, 402, 452, 188);
    // Makes a results list with one header caption and one width per column. resultTabs is its
    // parent from the start, but it becomes a tab only through the addTab calls below.
    auto resultList = [&](const char16_t* name, const QStringList& columns,
                          const QList<int>& widths) {
        auto* list = new TAdvancedListView(resultTabs);
        list->setObjectName(QString::fromUtf16(name));
        list->setColumnCount(static_cast<int>(columns.size()));
        list->setHeaderLabels(columns);
        for (int column = 0; column < widths.size(); ++column) {
            list->setColumnWidth(column, widths.at(column));
        }
        list->setGridLines(true);
        list->setFont(sansFont(u"Microsoft Sans Serif"_s, 13));
        // The results are printed on white whatever the look, with black text on every row.
        paintPaper(list, Qt::white);
        list->setColorImpair(kResultRows);
        list->setColorPair(Qt::white);
        list->setTextColorImpair(Qt::black);
        list->setTextColorPair(Qt::black);
        // The urgent mark goes over the name cell as the list paints it.
        list->setItemDelegateForColumn(1, new UrgentMarkDelegate(list->itemDelegate(), list));
        return list;
    };
    // The second caption is empty here; giveInitialState sets it and paintResult replaces it with
    // the title of each result. The widths of both lists add up to 430 pixels, inside the 452 of
    // the tabs.
    AListView1 = resultList(u"AListView1", {u"%"_s, QString()}, {40, 390});
    AListView1->installEventFilter(this);
    nearMissList =
        resultList(u"nearMissList", {u"%"_s, u"Diagnostic"_s, u"Sans"_s}, {40, 250, 140});
    whyList = new QListWidget(resultTabs);
    whyList->setObjectName(u"whyList"_s);
    whyList->setFont(sansFont(u"Microsoft Sans Serif"_s, 13));
    paintPaper(whyList, Qt::white);
    // The tab order must agree with NearMissTab, which paintClearedCase uses to reset the caption
    // of the second tab.
    resultTabs->addTab(AListView1, u"Diagnostics évoqués"_s);
    resultTabs->addTab(nearMissList, u"Diagnostics proches"_s);
    resultTabs->addTab(whyList, u"Pourquoi ?"_s);

    QFont bold = font();
    bold.setBold(true);
    // The buttons share the left edge and width of CB_CLS, 464 and 139, so only top and height
    // vary. Buttons of one group touch, as 402 + 22 = 424; the next group starts at 452, 6 pixels
    // below the end at 446.
    auto rightButton = [&](const char16_t* name, const QString& caption, int top, int height,
                           bool isBold) {
        auto* b = button(client, name, caption, 464, top, 139, height);
        if (isBold) {
            b->setFont(bold);
        }
        return b;
    };
    SpeedButton8 = rightButton(u"SpeedButton8", u"Définition"_s, 402, 22, true);
    SpeedButton12 = rightButton(u"SpeedButton12", u"Traitement"_s, 424, 22, true);
    SpeedButton4 = rightButton(u"SpeedButton4", u"Wikipedia médicale"_s, 452, 22, false);
    SpeedButton14 = rightButton(u"SpeedButton14", u"Manuel MSD Pro"_s, 474, 22, false);
    SpeedButton15 = rightButton(u"SpeedButton15", u"Google standard"_s, 496, 22, false);
    SpeedButton16 = rightButton(u"SpeedButton16", u"Google Scholar"_s, 518, 22, false);
    SpeedButton17 = rightButton(u"SpeedButton17", u"Google IMAGES"_s, 540, 22, false);
    SpeedButton3 = rightButton(u"SpeedButton3", u"PDF"_s, 565, 25, true);
    SpeedButton1 = rightButton(u"SpeedButton1", u"Apprentissage"_s, 599, 25, false);

    diagnosisBand = captionBand(client, u"diagnosisBand", u"Diagnostic :"_s, 7, 600, 106, 24);
    // The clear button is a child of the band, so its place counts from the band's corner: 106 -
    // 23 = 83 puts it flush with the right edge.
    SpeedButton2 = pictureButton(diagnosisBand, u"SpeedButton2", QStyle::SP_LineEditClearButton,
                                 106 - 23, 0, 23, 24, u"Effacer le diagnostic"_s);
    SpeedButton2->setAutoRaise(true);
    JvEdit_dg = place(new QLineEdit(client), u"JvEdit_dg", 119, 600, 339, 24);
    // The user cannot type here; the text is set by paintRetainedDiagnosis and emptied by
    // paintClearedCase.
    JvEdit_dg->setReadOnly(true);
    JvEdit_dg->setPlaceholderText(u"Diagnostic retenu"_s);
    JvEdit_dg->installEventFilter(this);

    pb1 = place(new QProgressBar(client), u"pb1", 7, 630, 597, 10);
    // The bar is 10 pixels high, too low for a text.
    pb1->setTextVisible(false);
    pb1->setValue(0);
}

void TForm1::giveInitialState() {
    SB_Web_S->setEnabled(false);
    SB_Web_S->setToolTip(u"Information Google"_s);
    // The list type is spelled out because the members are pointers to different classes, from
    // which the loop could not deduce one common type.
    for (QWidget* paper : std::initializer_list<QWidget*>{RE_S, RE_E, RE_P_DEF, RE_P_TRT,
                                                          RichEdit_N_P, LB_Path_S, LB_Path_E}) {
        paintPaper(paper, kFormulaBackground);
    }
    // RichEdit_N_P shares the paper colour but is left out here, since the user writes notes in
    // it.
    RE_P_DEF->setReadOnly(true);
    RE_P_TRT->setReadOnly(true);
    SB_Validation_S->setText(u"Valider"_s);
    SB_Validation_EC->setText(u"Valider"_s);
    SB_Supprimer_S->setText(u"Retirer"_s);
    SB_Supprimer_EC->setText(u"Retirer"_s);
    CB_CLS->setCurrentIndex(0);
    const QStringList docTabs = {u"Définition"_s, u"Signes cliniques / Symptômes"_s,
                                 u"Examens complémentaires"_s, u"Traitement"_s};
    // Names tabs 0 to 3; tab 4 received "Notes" when it was added.
    for (int tab = 0; tab < docTabs.size(); ++tab) {
        Pathologies_doc->setTabText(tab, docTabs[tab]);
    }
    const QString look = appearance_.lookName();
    const auto& items = lookMenuItems();
    // lookActions is read with the index of lookMenuItems, so it must already hold one action per
    // item, in the same order. If no item matches the current look, nothing is checked here.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].look == look) {
            lookActions[i]->setChecked(true);
        }
    }
    // Starting colours only: paintPatient replaces them according to the patient's sex when it
    // runs.
    patientHeader->setGradient(QColor(0x800080), QColor(0xFF0FFF));
    clientPanel->setGradient(QPalette::Dark, QColor(0xD7D7D7));
    AListView1->headerItem()->setText(1, u"Diagnostics évoqués"_s);
}

} // namespace symptora
