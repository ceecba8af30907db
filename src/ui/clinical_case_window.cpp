/*
 * Shows a quiz held by ClinicalCaseQuiz and hands the user's input back to it; the window itself
 * keeps no quiz state. The constructor builds both tabs, then bindQuiz wires them: typing, choices
 * and clicks go to the quiz, whose signals call the paint methods, which read the new state back
 * from it. Since painting also writes to the input fields, the paint methods take care not to set
 * off the input signals again. The end of a series comes through the QuizView interface instead,
 * registered by the constructor and withdrawn by the destructor. The score list is filled on
 * demand, when its tab is shown.
 */
#include "ui/clinical_case_window.h"

#include "presentation/clinical_case_quiz.h"
#include "training/score_sort.h"
#include "ui/advanced_list_view.h"
#include "ui/caption_band.h"
#include "ui/dialog_service.h"
#include "ui/event_tap.h"
#include "ui/series_end_window.h"
#include "ui/sort_mark_header.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// Returns the widget with its own type, so that creating, naming, placing and assigning it fit in
// one expression. Coordinates are relative to the parent.
template <typename Widget>
Widget* place(Widget* widget, const char16_t* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromUtf16(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QPushButton* pictureButton(QWidget* parent, const char16_t* name, const QString& themeIcon,
                           QStyle::StandardPixmap fallback, const QString& hint, int left) {
    auto* button = place(new QPushButton(parent), name, left, 581, 57, 25);
    // The fallback comes from the parent's style and is used where the icon theme has no such
    // icon.
    button->setIcon(QIcon::fromTheme(themeIcon, parent->style()->standardIcon(fallback)));
    button->setToolTip(hint);
    // Push buttons in a QDialog are auto-default: without this, Enter typed in a line edit could
    // click one of them.
    button->setAutoDefault(false);
    return button;
}

bool isKey(QEvent* event, int key) {
    // The type test must come first: the cast is valid for key events only.
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key;
}

} // namespace

TFTest::TFTest(ClinicalCaseQuiz& quiz, DialogService& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      quiz_(quiz), dialogs_(dialogs) {
    setObjectName(u"TFTest"_s);
    setWindowTitle(u"Cas cliniques"_s);
    setFixedSize(kClientWidth, kClientHeight);
    QFont font;
    font.setFamilies({u"Microsoft Sans Serif"_s, u"Tahoma"_s, u"DejaVu Sans"_s});
    font.setPixelSize(13);
    setFont(font);

    pages = place(new QTabWidget(this), u"pages", 0, 0, kClientWidth, kClientHeight);
    auto* cases = new QWidget;
    auto* scores = new QWidget;
    pages->addTab(cases, u"Cas cliniques"_s);
    pages->addTab(scores, u"Scores"_s);
    buildCasesTab(cases);
    buildScoresTab(scores);
    // Both tabs must be built by now: bindQuiz and followLook dereference their widgets. The view
    // is registered last, once the window can answer.
    bindQuiz();
    followLook();
    quiz_.setView(this);
}

TFTest::~TFTest() {
    // The quiz is only referenced, not owned, so it must outlive the window and must not keep a
    // pointer to it.
    quiz_.setView(nullptr);
}

void TFTest::buildCasesTab(QWidget* page) {
    patientBand = captionBand(page, u"patientBand", u"Sexe et Tranche d'âge"_s, 11, 11, 586, 19);
    Edit3 = place(new QLineEdit(page), u"Edit3", 11, 36, 587, 24);
    Edit3->setReadOnly(true);
    JvNavPanelHeader5 =
        captionBand(page, u"JvNavPanelHeader5", u"Pathologies associées"_s, 11, 66, 586, 19);
    LB_ATCD = place(new QListWidget(page), u"LB_ATCD", 11, 91, 586, 86);

    Pathologies_cc = place(new QTabWidget(page), u"Pathologies_cc", 11, 183, 587, 226);
    // Created without a parent: addTab below gives the list to the tab widget, which then owns it.
    LB_Path_S = new QListWidget;
    LB_Path_S->setObjectName(u"LB_Path_S"_s);
    LB_Path_E = new QListWidget;
    LB_Path_E->setObjectName(u"LB_Path_E"_s);
    Pathologies_cc->addTab(LB_Path_S, u"Signes cliniques / Symptômes"_s);
    Pathologies_cc->addTab(LB_Path_E, u"Examens complémentaires"_s);

    answerBand = captionBand(page, u"answerBand", u"Votre diagnostic"_s, 11, 425, 586, 19);
    Edit2 = place(new QLineEdit(page), u"Edit2", 11, 450, 587, 24);
    CB_R = place(new QComboBox(page), u"CB_R", 11, 480, 587, 22);
    CB_R->setMaxVisibleItems(16);
    // The completer shares the combo's model and does not filter it, so row n of the popup is row
    // n of CB_R. It is attached with setWidget, not QLineEdit::setCompleter, so typing does not
    // open it by itself: paintSuggestions does.
    suggestionPopup = new QCompleter(CB_R->model(), this);
    suggestionPopup->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    suggestionPopup->setWidget(Edit2);
    suggestionPopup->setMaxVisibleItems(12);

    revealBand = captionBand(page, u"revealBand", u"Diagnostic de Symptora"_s, 11, 512, 586, 19);
    Edit1 = place(new QLineEdit(page), u"Edit1", 11, 537, 587, 24);
    Edit1->setReadOnly(true);

    lengthBand = captionBand(page, u"lengthBand", u"Nombe de cas cliniques"_s, 11, 583, 170, 19);
    Edit4 = place(new QLineEdit(page), u"Edit4", 185, 581, 42, 24);
    // Digits only, but the empty text and "0" pass too, so the quiz has to cope with both.
    Edit4->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), Edit4));
    Edit4->setText(QString::number(ClinicalCaseQuiz::kDefaultLength));
    Label_progression = place(new QLabel(page), u"Label_progression", 233, 585, 176, 21);
    Label_progression->setAlignment(Qt::AlignCenter);

    SB_NCC = pictureButton(page, u"SB_NCC", u"go-next"_s, QStyle::SP_ArrowForward,
                           u"Cas clinique suivant"_s, 415);
    SB_CCA = pictureButton(page, u"SB_CCA", u"view-refresh"_s, QStyle::SP_BrowserReload,
                           u"Recommencer la série"_s, 478);
    SB_R = pictureButton(page, u"SB_R", u"dialog-ok-apply"_s, QStyle::SP_DialogApplyButton,
                         u"Voir la réponse"_s, 541);
}

void TFTest::buildScoresTab(QWidget* page) {
    ALV_Score = place(new TAdvancedListView(page), u"ALV_Score", 11, 11, 586, 548);
    ALV_Score->setHeaderLabels({u"Date et heure"_s, u"Justes"_s, u"Total"_s, u"Scores %"_s});
    const int widths[] = {310, 80, 80, 80};
    // The widths add up to 310 + 3 × 80 = 550 of the list's 586 pixels, which leaves room for a
    // vertical scroll bar.
    for (int column = 0; column < 4; ++column) {
        ALV_Score->setColumnWidth(column, widths[column]);
    }
    ALV_Score->setGridLines(true);
    ALV_Score->setSelectionBehavior(QAbstractItemView::SelectRows);
    ALV_Score->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ALV_Score->setColorPair(QColor(0x9595FF));
    ALV_Score->setTextColorPair(Qt::black);
    ALV_Score->setOnColumnClick(
        [this](TAdvancedListView&, int column) { scoreColumnClicked(column); });
    SB_Effacer =
        place(new QPushButton(u"Effacer l'historique"_s, page), u"SB_Effacer", 416, 583, 180, 25);
    SB_Effacer->setAutoDefault(false);
}

void TFTest::bindQuiz() {
    connect(&quiz_, &ClinicalCaseQuiz::caseChanged, this, &TFTest::paintCase);
    connect(&quiz_, &ClinicalCaseQuiz::progressChanged, this, &TFTest::paintProgress);
    connect(&quiz_, &ClinicalCaseQuiz::answerChanged, this, &TFTest::paintAnswer);
    connect(&quiz_, &ClinicalCaseQuiz::suggestionsChanged, this, &TFTest::paintSuggestions);

    // textEdited fires for the user's typing, not for setText, so the paint methods can write to
    // these fields without the text coming back as input.
    connect(Edit2, &QLineEdit::textEdited, &quiz_, &ClinicalCaseQuiz::answerEdited);
    // Unlike textEdited, this signal also fires when code changes the index. The handlers below
    // rely on that; paintSuggestions has to block it.
    connect(CB_R, &QComboBox::currentIndexChanged, &quiz_, &ClinicalCaseQuiz::selectSuggestion);
    connect(Edit4, &QLineEdit::textEdited, &quiz_, &ClinicalCaseQuiz::lengthEdited);
    connect(SB_NCC, &QPushButton::clicked, &quiz_, &ClinicalCaseQuiz::nextCase);
    connect(SB_CCA, &QPushButton::clicked, &quiz_, &ClinicalCaseQuiz::restart);
    connect(SB_R, &QPushButton::clicked, &quiz_, &ClinicalCaseQuiz::SB_RClick);
    connect(SB_Effacer, &QPushButton::clicked, this, &TFTest::clearHistory);
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == ScoresTab) {
            fillScores();
        }
    });
    connect(suggestionPopup, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) {
                // Moving the combo first reports the chosen row through selectSuggestion, before
                // the quiz is told to take it.
                CB_R->setCurrentIndex(index.row());
                quiz_.takeSuggestion();
            });

    new EventTap(Edit2, [this](QEvent* event) {
        // Down leaves the answer for the suggestions. The index is -1 after a refill, so setting
        // it to 0 also reports the first line to the quiz.
        if (isKey(event, Qt::Key_Down) && CB_R->count() > 0) {
            CB_R->setFocus();
            CB_R->setCurrentIndex(0);
            return true;
        }
        return false;
    });
    new EventTap(CB_R, [this](QEvent* event) {
        // Up goes back to the answer only from the first line; on lower lines the combo handles
        // the key itself.
        if (isKey(event, Qt::Key_Up) && CB_R->currentIndex() == 0) {
            Edit2->setFocus();
            return true;
        }
        // Enter needs a chosen line: with the index at -1 there is nothing to take, and the key is
        // left alone.
        if ((isKey(event, Qt::Key_Return) || isKey(event, Qt::Key_Enter)) &&
            CB_R->currentIndex() >= 0) {
            quiz_.takeSuggestion();
            Edit2->setFocus();
            return true;
        }
        return false;
    });
}

void TFTest::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Opened, not restored from the taskbar: a fresh quiz.
    if (event->spontaneous()) {
        return;
    }
    quiz_.restart();
    // If the window reopens on the Scores tab, currentChanged does not fire, so the list is
    // refreshed here.
    if (pages->currentIndex() == ScoresTab) {
        fillScores();
    }
}

void TFTest::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        followLook();
    }
}

void TFTest::followLook() {
    // The odd rows take the window colour: their text follows it to stay readable under the
    // dark looks; the #9595FF rows keep black. The progression's blue lightens on dark looks.
    ALV_Score->setTextColorImpair(palette().color(QPalette::Text));
    // lightness() is the mean of the largest and smallest channel: Cyan Dusk's window #33404D
    // gives (77 + 51) / 2 = 64, dark; Aqua Light Slate's #DDE6EC gives about 228, light.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    Label_progression->setStyleSheet(dark ? u"QLabel { color: #8AB4FF; font-weight: bold; }"_s
                                          : u"QLabel { color: #0000FF; font-weight: bold; }"_s);
}

void TFTest::paintCase(bool firstSubTab) {
    // The inner tab is left where the user put it unless the quiz asks for the first one.
    if (firstSubTab) {
        Pathologies_cc->setCurrentIndex(0);
    }
    Edit3->setText(quiz_.patientSentence());
    JvNavPanelHeader5->setText(quiz_.associatedCaption());
    LB_ATCD->clear();
    LB_ATCD->addItems(quiz_.associated());
    LB_Path_S->clear();
    LB_Path_S->addItems(quiz_.signs());
    LB_Path_E->clear();
    LB_Path_E->addItems(quiz_.exams());
    for (QListWidget* list : {LB_ATCD, LB_Path_S, LB_Path_E}) {
        list->scrollToTop();
    }
    Edit1->setText(quiz_.revealed());
}

void TFTest::paintProgress() {
    Label_progression->setText(quiz_.progression());
    // Written only when different: setText moves the cursor to the end, which would disturb
    // someone typing in the middle of the number.
    if (Edit4->text() != quiz_.lengthText()) {
        Edit4->setText(quiz_.lengthText());
    }
}

void TFTest::paintAnswer(const QString& text) {
    // The same guard as for the length: an answer echoed back while it is typed must not move the
    // cursor.
    if (Edit2->text() != text) {
        Edit2->setText(text);
    }
}

void TFTest::paintSuggestions(bool dropDown) {
    {
        const QSignalBlocker blocker(CB_R);
        CB_R->clear();
        CB_R->addItems(quiz_.suggestions());
        CB_R->setCurrentIndex(-1);
    }
    // Without focus in the answer field, the popup would open over whatever the user is now doing;
    // in that case, or with nothing to suggest, one still open is closed.
    if (dropDown && !quiz_.suggestions().isEmpty() && Edit2->hasFocus()) {
        // Only a name that starts as typed is highlighted for Enter.
        suggestionPopup->setCompletionPrefix(Edit2->text());
        suggestionPopup->complete();
    } else {
        suggestionPopup->popup()->hide();
    }
}

void TFTest::fillScores() {
    ALV_Score->clear();
    for (const ScoreRecord& record : quiz_.scoreHistory()) {
        // The texts follow the header order: date, right answers, total, percentage. The tree owns
        // the items and deletes them on clear().
        ALV_Score->addTopLevelItem(new QTreeWidgetItem(QStringList{
            record.Date_Heure, QString::number(record.J), QString::number(record.T), record.S}));
    }
}

void TFTest::scoreColumnClicked(int column) {
    SortMarkHeader& header = ALV_Score->sortHeader();
    // A column not marked ascending sorts ascending, so repeated clicks on one column go
    // ascending, descending, ascending. Read before clearMarks erases the answer.
    const bool ascending = header.mark(column) != SortMarkHeader::Mark::Ascending;
    QStringList keys;
    for (int row = 0; row < ALV_Score->topLevelItemCount(); ++row) {
        keys.append(ALV_Score->topLevelItem(row)->text(column));
    }
    const std::optional<std::vector<int>> order = scoreSortOrder(keys, column, ascending);
    // No order means a key could not be read; leaving here keeps both the rows and the header
    // marks as they were.
    if (!order) {
        dialogs_.showMessage(this, errorBox(u"Une date de l'historique est illisible : "
                                            u"la liste reste dans son ordre."_s));
        return;
    }
    ALV_Score->reorderRows(*order);
    // Clearing first leaves the mark on the sorted column alone.
    header.clearMarks();
    header.setMark(column, ascending, QPixmap(), true);
}

void TFTest::clearHistory() {
    // The rows go only once the quiz reports the history cleared; on false they stay.
    if (quiz_.clearScoreHistory()) {
        ALV_Score->clear();
    }
}

void TFTest::showSeriesEnd(const SeriesResult& result) {
    TForm18 form(this);
    form.showResult(result);
    // OK closes the form only if the quiz confirms the result; otherwise it stays open for another
    // try. The form lives on the stack and is the connection's context, so the link ends with it,
    // while result is copied into the lambda.
    connect(form.OK, &QPushButton::clicked, &form, [this, &form, result] {
        if (quiz_.confirmSeriesEnd(result)) {
            form.accept();
        }
    });
    dialogs_.execDialog(form);
}

} // namespace symptora
