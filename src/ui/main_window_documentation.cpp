// The Pathologies tab seen from the main window: the pathology list, the documentation of the
// pathology displayed, carrying its signs and exams into the entry boxes, the documentation
// commands on the selected diagnosis, and the web lookups.
#include "presentation/case_session.h"
#include "presentation/pathology_documentation.h"
#include "records/web_lookup.h"
#include "search/formula.h"
#include "search/kb_lines.h"
#include "ui/advanced_list_view.h"
#include "ui/event_tap.h"
#include "ui/main_window.h"
#include "ui/pathology_line_delegate.h"
#include "ui/reading_progress_window.h"
#include "ui/shell_services.h"
#include "ui/url_opener.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

constexpr int kDiagnosisNameColumn = 1;

bool isEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The text of the list's selected line; empty when no line is selected.
QString selectedLine(const QListWidget* list) {
    const QListWidgetItem* line = list->currentItem();
    return line != nullptr && line->isSelected() ? line->text() : QString();
}

void showLines(QListWidget* list, const QStringList& lines) {
    list->clear();
    list->addItems(lines);
}

} // namespace

void TForm1::connectDocumentation() {
    PathologyDocumentation& doc = session_->documentation();
    RE_P_DEF->setDocument(&doc.definition());
    RE_P_TRT->setDocument(&doc.treatment());
    RichEdit_N_P->setDocument(&doc.notes());
    connect(&doc, &PathologyDocumentation::notesReplaced, this,
            [this, &doc] { RichEdit_N_P->setDocument(&doc.notes()); });
    doc.setReadingProgress(ReadingProgressWindow::opener(this));
    connect(&doc, &PathologyDocumentation::displayed, this, &TForm1::paintDocumentation);

    const QStringList& signs = session_->SCList();
    const QStringList& exams = session_->EC_List();
    LB_Path_S->setItemDelegate(new PathologyLineDelegate(
        kDocSignLines, [&signs](const QString& line) { return containsIgnoringCase(signs, line); },
        [&doc](const QString& line) { return doc.isMarkedSign(line); }, LB_Path_S));
    LB_Path_E->setItemDelegate(new PathologyLineDelegate(
        kDocExamLines, [&exams](const QString& line) { return containsIgnoringCase(exams, line); },
        [&doc](const QString& line) { return doc.isMarkedExam(line); }, LB_Path_E));
    // A sign or exam that joins or leaves the formula changes its weight in the lists.
    connect(session_.get(), &CaseSession::formulaChanged, this, [this] {
        LB_Path_S->viewport()->update();
        LB_Path_E->viewport()->update();
    });

    auto tap = [this](QObject* target, EventTap::Handler handler) {
        taps_.push_back(new EventTap(target, std::move(handler)));
    };
    tap(ComboBox7, [this](QEvent* event) {
        if (!isEnterKey(event)) {
            return false;
        }
        // ComboBox7KeyDown
        if (ComboBox7->currentIndex() >= 0) {
            session_->documentation().Get_Pathologie_Doc(ComboBox7->currentText());
        }
        return true;
    });
    connect(LB_Path_S, &QListWidget::itemDoubleClicked, this, &TForm1::LB_Path_SDblClick);
    tap(LB_Path_S, [this](QEvent* event) {
        if (isEnterKey(event)) {
            LB_Path_SDblClick();
            return true;
        }
        return false;
    });
    connect(LB_Path_E, &QListWidget::itemDoubleClicked, this, &TForm1::LB_Path_EDblClick);
    tap(LB_Path_E, [this](QEvent* event) {
        if (isEnterKey(event)) {
            LB_Path_EDblClick();
            return true;
        }
        // LB_Path_EEnter
        if (event->type() == QEvent::FocusIn && LB_Path_E->count() > 0 &&
            selectedLine(LB_Path_E).isEmpty()) {
            LB_Path_E->setCurrentRow(0);
        }
        return false;
    });
}

void TForm1::paintDocumentation() {
    const PathologyDocumentation& doc = session_->documentation();
    showLines(LB_Path_S, doc.signLines());
    showLines(LB_Path_E, doc.examLines());
    Entree_Edition->setTabText(PathologiesTab, u"Pathologies"_s);
}

// CB_PChange: a pathology picked in the list is displayed.
void TForm1::ComboBox7Select() {
    PathologyDocumentation& doc = session_->documentation();
    if (ComboBox7->currentIndex() < 0) {
        doc.clear();
    } else {
        doc.Get_Pathologie_Doc(ComboBox7->currentText());
    }
}

QString TForm1::selectedDiagnosis() const {
    const QList<QTreeWidgetItem*> selected = AListView1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(kDiagnosisNameColumn);
}

void TForm1::documentDiagnosis(DocTab tab) {
    documentPathology(selectedDiagnosis(), tab);
}

void TForm1::documentPathology(const QString& name, DocTab tab) {
    showEntryTab(PathologiesTab);
    Pathologies_doc->setCurrentIndex(tab);
    ComboBox7->setCurrentIndex(ComboBox7->findText(name, Qt::MatchFixedString));
    session_->documentation().Get_Pathologie_Doc(name);
}

void TForm1::showDefinition() {
    documentDiagnosis(DefinitionDoc);
}

void TForm1::showTreatment() {
    documentDiagnosis(TreatmentDoc);
}

void TForm1::showPathologyNotes() {
    documentDiagnosis(NotesDoc);
}

// A sign of the pathology goes to the sign box, for the physician to validate.
void TForm1::LB_Path_SDblClick() {
    const QString line = selectedLine(LB_Path_S);
    if (line.isEmpty()) {
        ComboBox7->setFocus();
        return;
    }
    showEntryTab(SignsTab);
    showSignEntry(line);
    CB_S->lineEdit()->setCursorPosition(static_cast<int>(line.size()));
    SB_Web_S->setEnabled(CB_S->currentIndex() >= 0);
}

// An exam of the pathology goes to the exam boxes with its result, for the physician to
// validate.
void TForm1::LB_Path_EDblClick() {
    const QString line = selectedLine(LB_Path_E);
    if (line.isEmpty()) {
        return;
    }
    showEntryTab(ExamsTab);
    const int exam = CB_E->findText(GetEC(line), Qt::MatchFixedString);
    showExamEntry(exam >= 0 ? CB_E->itemText(exam) : QString());
    CB_EChange();
    const int result = CB_ER->findText(GetECResult(line), Qt::MatchFixedString);
    CB_ER->setCurrentIndex(result);
    if (exam >= 0 && result >= 0) {
        // Chosen as if picked in the boxes, so that "Valider" takes this entry.
        CB_ERSelect();
    }
}

// --- Web lookups ---

void TForm1::lookUpDiagnosis(WebService service) {
    const WebServiceHosts hosts = builtWebServiceHosts();
    const QString name = selectedDiagnosis();
    // The image search takes the name as listed; the other services go through the
    // substitutions.
    if (service == WebService::GoogleImages) {
        services_.opener.openUrl(searchAddress(hosts, service, name));
    } else if (const auto address = Recherche_Internet(hosts, static_cast<int>(service), name)) {
        services_.opener.openUrl(*address);
    }
}

void TForm1::lookUpPathology() {
    if (const auto address = Recherche_Internet(builtWebServiceHosts(), ComboBox1->currentIndex(),
                                                ComboBox7->currentText())) {
        services_.opener.openUrl(*address);
    }
}

void TForm1::SB_Web_SClick() {
    const int item = CB_S->currentIndex();
    const QString sign =
        !CB_S->currentText().isEmpty() && item >= 0 ? CB_S->itemText(item) : QString();
    services_.opener.openUrl(
        searchAddress(builtWebServiceHosts(), WebService::Google, signSearchTerm(sign)));
}

} // namespace symptora
