/*
 * Runs one diagnostic case: it holds the sign and exam formulas, the patient and the notes, and
 * searches the knowledge base again as they change. An entry goes through validation, and through
 * recognition when its text is not an offered sign, into SCList_ or EC_List_; the search that
 * follows refreshes result_, the context lists and the signs offered next. A sign outside the
 * context goes to a parallel analysis, or waits in PendingSign_ until a sheet for another patient
 * is confirmed. A successful search also writes the case into the current analysis, so an analysis
 * must be selected before its state is restored. Views follow through signals, while questions and
 * dialogs go through the services passed in.
 */
#include "presentation/case_session.h"

#include "core/clock.h"
#include "core/db_error.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "core/messages.h"
#include "core/prm_settings.h"
#include "core/session_cleanup.h"
#include "core/sheet_label.h"
#include "core/working_folders.h"
#include "presentation/case_differential.h"
#include "presentation/case_session_guarded.h"
#include "presentation/case_view.h"
#include "presentation/message_boxes.h"
#include "presentation/pathology_documentation.h"
#include "reasoning/entry_choice.h"
#include "reasoning/entry_restrictions.h"
#include "reasoning/sign_recognition.h"
#include "reasoning/typed_negation.h"
#include "records/analysis_store.h"
#include "records/patient_captions.h"
#include "records/patient_name.h"
#include "records/rich_text_codec.h"
#include "records/sheet_store.h"
#include "search/formula.h"
#include "search/formula_commands.h"
#include "search/formula_query.h"
#include "search/formula_rules.h"
#include "search/pathology_names.h"

#include <QDir>
#include <QTextCursor>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

QString learningFilePath(const QString& workingFolder) {
    return QDir(workingFolder).filePath(QString::fromUtf16(kLearningFileName));
}

// Decides whether a sex read from the settings or the dialog may replace the current one. Any
// other text, the empty string included, leaves the current sex standing.
bool isSexCode(const QString& code) {
    return code == u"h"_s || code == u"f"_s;
}

// An empty band is valid and means no age band, but it is not a band code: applyPatientChoice
// turns whatever fails this test into the empty band.
bool isBandCode(const QString& code) {
    return code == u"1"_s || code == u"2"_s || code == u"3"_s;
}

// The fields of the sheet dialog when it opens for a new patient.
PatientChoice newPatientFields() {
    return {QString::fromUtf16(kUnnamedPatient), u"f"_s, QString()};
}

} // namespace

CaseSession::CaseSession(CaseServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)),
      documentation_(std::make_unique<PathologyDocumentation>(
          services_.connection, services_.messages, services_.documentsFolder)),
      differential_(std::make_unique<CaseDifferential>(*this, dataRows_, services_.messages)) {
    // A new case is feminine with no age band, as the sheet dialog starts.
    patient_.sex = u"f"_s;
    // Set directly rather than through the setters, since no view can be connected to the signals
    // during construction.
    headerCaptions_ = {sexCaption(patient_.sex), ageBandCaption(QString())};
    sheetPatient_ = newPatientFields();
}

// Defined here, where the classes behind documentation_ and differential_ are complete types, as
// their deletion requires.
CaseSession::~CaseSession() = default;

// Gives an empty label for an index outside the list, including the -1 that Lister_Fiche sets when
// no sheet is stored.
QString CaseSession::currentSheetLabel() const {
    return currentSheet_ >= 0 && currentSheet_ < sheetLabels_.size()
               ? sheetLabels_.at(currentSheet_)
               : QString();
}

QString CaseSession::currentAnalysisName() const {
    return currentAnalysis_ >= 0 && currentAnalysis_ < analyses_.size()
               ? analyses_.at(currentAnalysis_)
               : QString();
}

// --- Messages ---

void CaseSession::inform(const QString& text) {
    services_.messages.ask(plainBox(text));
}

bool CaseSession::confirm(const QString& text) {
    // Any answer other than Yes counts as a refusal.
    return services_.messages.ask(confirmationBox(text)) == MessageButton::Yes;
}

// --- Start and end ---

void CaseSession::createSearchLists() {
    // The lists are emptied before the learning file is read, so a file that cannot be loaded
    // costs only a message and the session still starts on an empty case.
    SCList_.clear();
    EC_List_.clear();
    ContextSigns_.clear();
    ContextExams_.clear();
    ContextExamResults_.clear();
    RejectedHypotheses_.clear();
    QString error;
    if (!learning_.load(learningFilePath(services_.workingFolder), &error)) {
        services_.messages.ask(errorBox(error));
    }
}

// The learning file is saved first and apart from the database work, so neither failure prevents
// the other step. DbError is caught here instead of through guarded because one kind of failure
// has to stay silent.
void CaseSession::Close_Terminate() {
    QString error;
    if (!learning_.save(learningFilePath(services_.workingFolder), &error)) {
        services_.messages.ask(errorBox(error));
    }
    try {
        KbQuery query(services_.connection);
        clearPatientContextKeys(query);
        AnalysisStore(services_.connection).removeProvisional();
    } catch (const DbError& failure) {
        // A write-protected file was announced at start: nothing to tidy, nothing to repeat.
        if (failure.kind() != DbFailure::ReadOnly) {
            services_.messages.ask(errorBox(failure.message()));
        }
    }
}

QStringList CaseSession::Affiche_Dg() {
    QStringList names;
    guarded([&] {
        KbQuery query(services_.connection);
        names = allPathologyNames(query);
    });
    return names;
}

QString CaseSession::praxiloPath() {
    QString path;
    guarded([&] {
        KbQuery query(services_.connection);
        path = readPrm(query, QString::fromUtf16(kPrmPraxiloPath));
    });
    return path;
}

// --- Search ---

void CaseSession::normaliseFormula() {
    // NormalizeSC works on the list in place and its result only decides the message; the signal
    // follows in both cases, so the view shows the formula as it is searched.
    if (NormalizeSC(SCList_)) {
        inform(Messages_Symptora().Msg_Formulation_Interdite);
    }
    emit formulaChanged();
}

// The condition is built after normalisation because FormuleReq must read the corrected list. True
// means that the search failed, as in Requette.
bool CaseSession::runSearch(SearchMode mode) {
    normaliseFormula();
    return Requette(mode, FormuleReq(SCList_, EC_List_, patient_));
}

bool CaseSession::searchFormula(SearchMode mode, QStringList signs, const QStringList& exams) {
    // Every search normalises the case's own formula first, even one that tries a shorter
    // beginning of it for the context lists.
    normaliseFormula();
    // Only the condition uses the shorter lists. The request that Requette builds still carries
    // the case's own SCList_ and EC_List_.
    return Requette(mode, FormuleReq(signs, exams, patient_));
}

// Returns true only for a failed search; while searches are disabled it returns false and changes
// nothing. On failure result_ and the context lists are still replaced, but the offered signs and
// the stored analysis stay as they were.
bool CaseSession::Requette(SearchMode mode, const Condition& formule) {
    if (!searchEnabled_) {
        return false;
    }
    // A new search drops the retained diagnosis unless keepDiagnosis_ was raised beforehand, as
    // restoreState does for a case read back with its diagnosis.
    if (!keepDiagnosis_) {
        retainDiagnosis(QString());
    }
    // The request holds the addresses of learning_ and dataRows_, and CaseDifferential keeps the
    // last list-mode request, so both members must stay in place as long as explanations can be
    // asked for.
    SearchRequest request{mode, sort_, SCList_, EC_List_, patient_, &learning_, &dataRows_};
    request.nearMisses = mode == SearchMode::List;
    KbQuery query(services_.connection);
    SearchResult result = symptora::Requette(query, formule, request);
    // Copied out before result is moved into result_ below; after the move these lists could no
    // longer be read from it.
    ContextSigns_ = result.contextSigns;
    ContextExams_ = result.contextExams;
    ContextExamResults_ = result.contextExamResults;
    result_ = std::move(result);
    differential_->searched(request, result_);
    emit resultChanged(mode);
    if (result_.failed) {
        return true;
    }
    setSignItems(ContextSigns_);
    // Writes the case into the current analysis, and does nothing when there is none. This is why
    // the formula, notes and current analysis must already agree when a search starts.
    Save_diagnostics_parallele(false);
    // Announced again because the list has just been replaced and a view has to find the row anew;
    // a diagnosis absent from the new rows stays retained without a signal.
    if (rowOfDiagnosis(result_, retainedDiagnosis_) >= 0) {
        emit retainedDiagnosisChanged(retainedDiagnosis_);
    }
    // Serves one successful search only: the next one clears the retained diagnosis unless the
    // flag is raised again.
    keepDiagnosis_ = false;
    return false;
}

void CaseSession::setSort(SortCriterion sort) {
    sort_ = sort;
    // With both formulas empty the criterion is only stored, and the next search takes it up.
    if (SCList_.isEmpty() && EC_List_.isEmpty()) {
        return;
    }
    runSearch(SearchMode::List);
}

void CaseSession::retainDiagnosis(const QString& name) {
    retainedDiagnosis_ = name;
    emit retainedDiagnosisChanged(name);
}

void CaseSession::setSignItems(const QStringList& items) {
    signItems_ = items;
    emit signItemsChanged();
}

// The addition is temporary: the next successful search replaces the whole list with its context
// signs.
void CaseSession::addSignItem(const QString& sign) {
    signItems_.append(sign);
    emit signItemsChanged();
}

// --- Sign entry ---

void CaseSession::Valider_S(const QString& typed) {
    // The free function of the same name decides and, for Added, has already changed SCList_; this
    // method only carries out the consequences. Recognise may open the Suggestion window and come
    // back here with a chosen sign. signValidated follows every outcome, including Nothing.
    switch (symptora::Valider_S(SCList_, typed, signItems_)) {
    case SignValidation::Nothing:
        break;
    case SignValidation::AlreadySelected:
        inform(Messages_Symptora().Msg_Entree_Deja_Selectionnee);
        emit signEntrySet(QString());
        break;
    case SignValidation::Recognise:
        recogniseSign(typed);
        break;
    case SignValidation::Added:
        emit formulaChanged();
        emit signEntrySet(QString());
        runSearch(SearchMode::List);
        break;
    }
    emit signValidated();
}

void CaseSession::validateSign(const QString& sign) {
    emit signEntrySet(sign);
    Valider_S(sign);
}

// The entry box is emptied first, so a caller with typed text must hand it on afterwards, as
// pressOperator does. The outcome tells separately whether to redraw and whether to refresh the
// offered signs with a context search.
void CaseSession::applyOperator(const QString& op) {
    emit signEntrySet(QString());
    const OperatorOutcome outcome = OperatorSC(SCList_, op, QString(), false);
    if (outcome.redraw) {
        emit formulaChanged();
    }
    if (outcome.contextSearch) {
        runSearch(SearchMode::Context);
    }
}

void CaseSession::pressOperator(const QString& op, const QString& typed) {
    applyOperator(op);
    // The typed sign, if any, follows its operator.
    validateSign(typed);
}

void CaseSession::enterKnownSign(const QString& op, const QString& sign) {
    // Must precede the lookup below: the operator may run a context search, which replaces
    // signItems_ and would make an index found earlier point to another sign.
    applyOperator(op);
    // The sign comes from the knowledge base, not from typing: should the entry box not
    // offer it, it is offered for the moment rather than sent to the recognition.
    qsizetype item = indexOfIgnoringCase(signItems_, sign);
    if (item < 0) {
        addSignItem(sign);
        // The added sign is the last item: with four items before, it stands at index 4 of five.
        item = signItems_.size() - 1;
    }
    validateSign(signItems_.at(item));
}

void CaseSession::enterParenthesis(const QString& parenthesis) {
    // An opening parenthesis may start a formula, a closing one may not. On an empty formula the
    // closing parenthesis only clears the entry box.
    if (parenthesis == op::Open || (parenthesis == op::Close && !SCList_.isEmpty())) {
        AddSC(SCList_, parenthesis, signItems_);
        emit formulaChanged();
        runSearch(SearchMode::List);
        emit signEntrySet(QString());
    }
    if (parenthesis == op::Close) {
        emit signEntrySet(QString());
    }
}

void CaseSession::removeLastSign(const QString& typed) {
    // RemoveLastSign tries shortened formulas through the callback, whose true means that the
    // search failed. The Removal it returns then says whether only typed text was cleared, whether
    // the formula changed and which search should follow.
    const Removal removal = RemoveLastSign(
        SCList_, EC_List_, typed, [this](const QStringList& signs, const QStringList& exams) {
            return searchFormula(SearchMode::Context, signs, exams);
        });
    if (removal.typingCleared) {
        emit signEntrySet(QString());
        return;
    }
    if (!removal.formulaChanged) {
        return;
    }
    // interrogationPosition_ steps back with the ignored sign that left the formula, and never
    // goes below zero.
    if (removal.ignoredSignRemoved && interrogationPosition_ > 0) {
        --interrogationPosition_;
    }
    emit formulaChanged();
    runSearch(removal.search);
    // An emptied formula closes the current analysis. This comes after the search, which saves
    // into that analysis and so needs it still to exist.
    if (removal.formulaEmpty) {
        SpeedButton7Click();
    }
}

// Turns free text into known signs: the negation is split off, the remaining phrase is ranked
// against the knowledge base for this patient, and the physician picks in the Suggestion window. A
// failed query, a normal value or an empty ranking ends it without touching the formula.
void CaseSession::recogniseSign(const QString& text) {
    const TypedFinding finding = readTypedNegation(text);
    // Better said than cut short: the physician shortens the text, which stays typed.
    if (const qsizetype words = normalizePhrase(finding.phrase).size(); words > kMostPhraseWords) {
        inform(phraseTooLongMessage(words));
        return;
    }
    RankedRecognition found;
    if (!guarded([&] {
            KbQuery query(services_.connection);
            found = rankedRecognition(query, u"SC"_s, finding.phrase, patient_, vocabulary_);
        })) {
        return;
    }
    QStringList candidates;
    for (const RankedSign& candidate : std::as_const(found.candidates)) {
        candidates.append(candidate.sign);
    }
    CaseView& view = services_.view;
    // Shown before the checks below, so the candidates of an earlier text do not stay on display
    // when only a message follows.
    view.showCandidates(candidates, finding.absent);
    if (found.normalValue) {
        inform(Messages_Symptora().Msg_Valeur_Normale);
        return;
    }
    if (candidates.isEmpty()) {
        inform(Messages_Symptora().Msg_Entree_Non_Interpretable);
        return;
    }
    if (view.suggestionShowing()) {
        // A sign picked in the Suggestion window and held for the analysis just opened.
        if (!containsIgnoringCase(signItems_, PendingSign_)) {
            addSignItem(PendingSign_);
        }
        // Validating again can only succeed once the text is an item: never loop.
        if (containsIgnoringCase(signItems_, text)) {
            Valider_S(text);
        }
        return;
    }
    // Raised only while the Suggestion window runs, because Validation_RI reads it to enter the
    // picked sign as excluded. Left raised, it would exclude the next sign picked for an ordinary
    // phrase. The comparison with before also requires runSuggestion to return only once the
    // choice is over.
    typedAbsent_ = finding.absent;
    const QStringList before = SCList_;
    view.runSuggestion();
    typedAbsent_ = false;
    // The formula keeps the sign's name; the value as typed goes into the case notes.
    const bool measureEntered =
        std::any_of(found.measured.cbegin(), found.measured.cend(), [&](const QString& sign) {
            return containsIgnoringCase(SCList_, sign) && !containsIgnoringCase(before, sign);
        });
    // Only a measured sign that was absent before the window opened counts, so retyping a value
    // for a sign already in the formula adds no note. The search of that entry has already saved
    // the analysis; the note reaches it at a later save.
    if (measureEntered) {
        QTextCursor cursor(&caseNotes_);
        cursor.movePosition(QTextCursor::End);
        // A new block separates the value from earlier notes; in an empty document it would leave
        // a blank first line.
        if (!caseNotes_.isEmpty()) {
            cursor.insertBlock();
        }
        cursor.insertText(text);
    }
}

void CaseSession::enterAbsentSign(const QString& sign) {
    CaseView& view = services_.view;
    // Checked before enterKnownSign, since that method would add the operator to the formula
    // before the duplicate was noticed.
    if (containsIgnoringCase(SCList_, sign)) {
        inform(Messages_Symptora().Msg_Entree_Deja_Selectionnee);
        emit signEntrySet(QString());
        view.focusSignEntry();
        return;
    }
    // Excluding a sign needs no sheet or analysis that fits it: it only has to be a known
    // sign, offered or not.
    view.focusSignEntry();
    enterKnownSign(op::Not, sign);
}

// Routes a sign picked in the Suggestion window. A sign already entered is refused, a hidden or
// offered one goes into this case, and one outside the context goes to a parallel analysis if it
// fits the patient or to another patient's sheet if it does not.
void CaseSession::Validation_RI(const QString& sign) {
    if (sign.isEmpty()) {
        return;
    }
    if (typedAbsent_) {
        enterAbsentSign(sign);
        return;
    }
    CaseView& view = services_.view;
    // A copy, because adding an item or running a search changes signItems_ while the chosen item
    // is still in use.
    const QStringList items = signItems_;
    switch (placeOfSuggestion(SCList_, items, sign)) {
    case SuggestionPlace::AlreadySelected:
        inform(Messages_Symptora().Msg_Entree_Deja_Selectionnee);
        emit signEntrySet(QString());
        view.focusSignEntry();
        return;
    case SuggestionPlace::HiddenItem:
        // The sign must be among the items before Valider_S runs, or it would be sent back to
        // recognition instead of being added.
        addSignItem(sign);
        emit signEntrySet(sign);
        view.focusSignEntry();
        Valider_S(sign);
        CheckResultsAfterSuggestion(sign);
        return;
    case SuggestionPlace::OfferedItem: {
        const QString item = items.at(indexOfIgnoringCase(items, sign));
        emit signEntrySet(item);
        view.focusSignEntry();
        Valider_S(item);
        return;
    }
    case SuggestionPlace::OutsideContext:
        break;
    }

    // The typed phrase stays in the box: a question declined leaves it to be reworded.
    EntryRestrictions restrictions;
    if (!guarded([&] {
            KbQuery query(services_.connection);
            restrictions = signRestrictions(query, sign);
        })) {
        return;
    }
    const PatientFit fit = signFit(restrictions, patient_);
    if (fit == PatientFit::Fits) {
        offerSignInParallelAnalysis(sign);
        return;
    }
    // Another sheet, for a patient the sign fits.
    PendingSign_ = sign;
    const MessageTable& messages = Messages_Symptora();
    if (!confirm(fit == PatientFit::OtherSex ? messages.Msg_Sexe_Incompatible
                                             : messages.Msg_Age_Incompatible)) {
        // A refused sign must not stay held, or the next sheet confirmed for another reason would
        // enter it.
        PendingSign_.clear();
        view.focusSignEntry();
        return;
    }
    // The question about saving is asked only when there are signs. No signs, or a refusal, both
    // lead to clearing the case.
    if (!SCList_.isEmpty() && confirm(messages.Msg_Enregistrer_Analyse)) {
        enregistrerFiche();
    } else {
        SB_Effacer_tout();
    }
    // Code f gives h, and any other value gives f. When only the age differs, the patient's
    // present sex is proposed.
    const QString otherSex = patient_.sex == u"f"_s ? u"h"_s : u"f"_s;
    // Opened without waiting, so PendingSign_ stays set on return and applyPatientChoice enters
    // the sign once the dialog is confirmed.
    showPatientSheetDialog(false, fit == PatientFit::OtherSex ? otherSex : patient_.sex);
}

// Turns the case on screen into the first analysis, so that switching to others cannot lose it.
// With an empty formula firstAnalysisLabel may give no label: the list then stays empty, the index
// becomes 0 - 1 = -1 and the save does nothing, though the result is still true.
bool CaseSession::openFirstAnalysisIfNone() {
    if (!analyses_.isEmpty()) {
        return false;
    }
    if (const std::optional<QString> label = firstAnalysisLabel(SCList_, EC_List_)) {
        Add_Analyse(*label);
    }
    setCurrentAnalysis(static_cast<int>(analyses_.size()) - 1);
    Save_diagnostics_parallele(true);
    return true;
}

// Looks through the existing analyses for the first one that offers the sign, and opens a new
// analysis only when none does.
void CaseSession::offerSignInParallelAnalysis(const QString& sign) {
    CaseView& view = services_.view;
    if (!confirm(Messages_Symptora().Msg_Analyse_Parallele)) {
        view.focusSignEntry();
        return;
    }
    PendingSign_ = sign;
    openFirstAnalysisIfNone();
    const auto count = static_cast<int>(analyses_.size());
    for (int i = 0; i < count; ++i) {
        // The order matters: selecting saves the analysis being left, then CB_R_Select reads the
        // new one and its context search fills signItems_ with what that case offers.
        setCurrentAnalysis(i);
        CB_R_Select();
        const qsizetype index = indexOfIgnoringCase(signItems_, sign);
        if (index >= 0) {
            const QString item = signItems_.at(index);
            emit signEntrySet(item);
            view.focusSignEntry();
            Valider_S(item);
            // Cleared only after Valider_S, because recogniseSign may need the held sign to
            // complete the offered items.
            PendingSign_.clear();
            CheckResultsAfterSuggestion(sign);
            return;
        }
    }
    // No analysis offers the sign: one of its own.
    Add_Analyse(analysisLabel(sign));
    // Add_Analyse selects a new analysis only when it is the first, so this one has to be selected
    // here before the formula is cleared and the sign entered.
    setCurrentAnalysis(static_cast<int>(analyses_.size()) - 1);
    Effacer_tout_dp();
    view.closeSuggestion();
    emit signEntrySet(sign);
    view.focusSignEntry();
    Valider_S(sign);
    // Entered in its analysis: no later sheet may enter it again.
    PendingSign_.clear();
    CheckResultsAfterSuggestion(sign);
}

// Called after a picked sign was entered: if the search then lists no diagnosis, another age band
// is proposed. An answer other than Ok leaves the case as it stands.
void CaseSession::CheckResultsAfterSuggestion(const QString& sign) {
    if (!result_.rows.empty()) {
        return;
    }
    const MessageButton answer = services_.messages.ask(
        confirmationBox(Messages_Symptora().Msg_Changer_Tranche_Age, MessageButton::Ok));
    if (answer != MessageButton::Ok) {
        return;
    }
    renameWorkingSheetToNow();
    SB_Effacer_tout();
    // Held before the dialog opens, as for a sign of the other sex or band: the sheet's own
    // confirmation enters it once, and no later confirmation enters it again.
    PendingSign_ = sign;
    // Modal, unlike the dialog opened for a sign of the other sex or band: the call returns when
    // the dialog has closed, and the held sign is dropped there if it was not entered.
    showPatientSheetDialog(true, patient_.sex);
}

// --- Exam entry ---

void CaseSession::chooseExamResult(const QString& exam, const QString& result) {
    // Only remembers the choice; EC_List_ does not change until validateExamEntry or Valider_EC
    // runs.
    CurrentExamEntry_ = examEntry(exam, result);
}

void CaseSession::validateExamEntry() {
    const QString entry = CurrentExamEntry_;
    // Nothing chosen yet: nothing to refuse, offer or add.
    if (!entry.isEmpty()) {
        // The duplicate test comes first: an entry already in the formula must be reported as
        // such, even if the current context no longer offers it.
        if (containsIgnoringCase(EC_List_, entry)) {
            inform(Messages_Symptora().Msg_Entree_Deja_Selectionnee);
        } else if (!containsIgnoringCase(ContextExamResults_, entry)) {
            offerExamInParallelAnalysis(entry);
        } else {
            Valider_EC();
        }
    }
    emit examEntrySet(QString());
}

// Takes its entry from CurrentExamEntry_, not from an argument, so a caller that switches analyses
// first must leave that member unchanged.
void CaseSession::Valider_EC() {
    symptora::Valider_EC(EC_List_, CurrentExamEntry_);
    emit formulaChanged();
    emit examValidated();
    runSearch(SearchMode::List);
}

// The exam counterpart of offerSignInParallelAnalysis. Each CB_R_Select runs a context search that
// renews ContextExamResults_, and the first analysis whose results include the entry receives it.
void CaseSession::offerExamInParallelAnalysis(const QString& entry) {
    if (!confirm(Messages_Symptora().Msg_Analyse_Parallele)) {
        services_.view.focusExamEntry();
        return;
    }
    openFirstAnalysisIfNone();
    const auto count = static_cast<int>(analyses_.size());
    for (int i = 0; i < count; ++i) {
        setCurrentAnalysis(i);
        CB_R_Select();
        if (containsIgnoringCase(ContextExamResults_, entry)) {
            Valider_EC();
            return;
        }
    }
    Add_Analyse(analysisLabel(entry));
    setCurrentAnalysis(static_cast<int>(analyses_.size()) - 1);
    Effacer_tout_dp();
    Valider_EC();
}

void CaseSession::negateExam(bool examChosen) {
    services_.view.focusExamEntry();
    // The operator goes in before the exam, so an exam already chosen is validated straight behind
    // it. With none chosen, the formula waits for the next entry.
    OperatorEC(EC_List_, op::Not);
    emit formulaChanged();
    if (examChosen) {
        validateExamEntry();
    }
}

void CaseSession::removeLastExam(const QString& typedExam) {
    // Same course as removeLastSign with the roles of the lists exchanged; the callback still
    // receives signs first and exams second.
    const Removal removal = RemoveLastExam(
        EC_List_, SCList_, typedExam, [this](const QStringList& signs, const QStringList& exams) {
            return searchFormula(SearchMode::Context, signs, exams);
        });
    if (removal.typingCleared) {
        emit examEntrySet(QString());
        return;
    }
    if (!removal.formulaChanged) {
        return;
    }
    emit formulaChanged();
    runSearch(removal.search);
    if (removal.formulaEmpty) {
        SpeedButton7Click();
    }
}

QStringList CaseSession::recogniseExam(const QString& text) {
    QStringList found;
    guarded([&] {
        KbQuery query(services_.connection);
        found = RechercheSC(query, u"EC"_s, text, patient_, vocabulary_);
    });
    return found;
}

// An exam that does not fit the patient is only refused with a message: no other sheet is offered,
// as happens for signs. The entry stays in CurrentExamEntry_ even then.
void CaseSession::validateFoundExam(const QString& entry) {
    CurrentExamEntry_ = entry;
    EntryRestrictions restrictions;
    if (!guarded([&] {
            KbQuery query(services_.connection);
            restrictions = examRestrictions(query, entry);
        })) {
        return;
    }
    switch (examFit(restrictions, patient_)) {
    case PatientFit::OtherSex:
        inform(u"Le sexe de cette personne ne correspond pas !"_s);
        break;
    case PatientFit::OtherAge:
        inform(u"L'âge de cette personne ne correspond pas !"_s);
        break;
    case PatientFit::Fits:
        validateExamEntry();
        break;
    }
}

// --- Clearing ---

void CaseSession::clearFormula(bool wholeAnalysis) {
    // Both lists are emptied before any search, so the context search at the end looks up what an
    // empty case offers.
    SCList_.clear();
    EC_List_.clear();
    emit formulaChanged();
    caseNotes_.clear();
    // A partial clear keeps the chosen exam entry, the retained diagnosis, the sheet and its
    // analyses; only the formulas and notes go.
    if (wholeAnalysis) {
        CurrentExamEntry_.clear();
    }
    emit caseCleared(wholeAnalysis);
    if (wholeAnalysis) {
        retainDiagnosis(QString());
        keepDiagnosis_ = false;
        startWorkingSheet(sheetPatient_.name);
        // Dropped before the search below, which would otherwise save the emptied case over the
        // analysis that was current. A partial clear keeps its analysis and does save it empty.
        setAnalyses({});
    }
    runSearch(SearchMode::Context);
}

// --- The patient sheet ---

void CaseSession::setPatientSex(const QString& code) {
    // Changes the patient and the caption but runs no search; the next search applies the new sex.
    patient_.sex = code;
    headerCaptions_.first = sexCaption(code);
    emit patientChanged();
}

void CaseSession::setPatientContext(const PatientContext& patient) {
    patient_ = patient;
    headerCaptions_ = {sexCaption(patient_.sex), ageBandCaption(patient_.band)};
    emit patientChanged();
}

void CaseSession::setPatientBand(const QString& code) {
    patient_.band = code;
    headerCaptions_.second = ageBandCaption(code);
    emit patientChanged();
}

// Reads the database without catching its errors, so callers wrap it in guarded. The name decides:
// without one there is no outside patient and false is returned. An unknown code is skipped, so
// sex x with band 2 keeps the dialog's sex and takes band 2.
bool CaseSession::patientFromOutside() {
    KbQuery query(services_.connection);
    PatientChoice fields = sheetPatient_;
    const QString sex = readPrm(query, QString::fromUtf16(kPrmPatientSex));
    const QString band = readPrm(query, QString::fromUtf16(kPrmPatientAge));
    fields.name = readPrm(query, QString::fromUtf16(kPrmPatientName));
    if (fields.name.isEmpty()) {
        return false;
    }
    if (isSexCode(sex)) {
        fields.sex = sex;
    }
    if (isBandCode(band)) {
        fields.band = band;
    }
    // The patient comes from outside: nothing to ask.
    applyPatientChoice(fields);
    return true;
}

void CaseSession::openPatientSheet() {
    // A sheet the physician asks for is not one opened for a held sign.
    PendingSign_.clear();
    bool completed = false;
    // If the reading fails, completed stays false and the dialog opens as if no patient had been
    // supplied.
    guarded([&] { completed = patientFromOutside(); });
    if (!completed) {
        setSheetPatient(newPatientFields());
        services_.view.openPatientSheet(sheetPatient_, true);
    }
    // Whatever happened, the dialog describes the sheet on screen again: the clear-all
    // command and the working-sheet selection start from it.
    setSheetPatient({sheetNameOf(currentSheetLabel()), patient_.sex, patient_.band});
}

// Serves both ways of opening the sheet for a held sign. A patient found in the settings replaces
// the dialog, and applyPatientChoice then enters the sign itself.
void CaseSession::showPatientSheetDialog(bool modal, const QString& sex) {
    bool completed = false;
    guarded([&] { completed = patientFromOutside(); });
    if (completed) {
        return;
    }
    PatientChoice fields = newPatientFields();
    setSheetPatient(fields);
    if (isSexCode(sex)) {
        fields.sex = sex;
    }
    if (modal) {
        // The sex is chosen for the dialog once it has closed, as the sheet's own steps do.
        services_.view.openPatientSheet(sheetPatient_, true);
        // Entered by the dialog's OK, or abandoned with the dialog.
        PendingSign_.clear();
        setSheetPatient({sheetPatient_.name, fields.sex, sheetPatient_.band});
    } else {
        // Not modal: the call returns with the dialog still open, so the sex is set beforehand and
        // PendingSign_ must not be cleared here.
        setSheetPatient(fields);
        services_.view.openPatientSheet(sheetPatient_, false);
    }
}

// The order is binding: the patient is set before the held sign is validated, because searches and
// recognition depend on sex and band, and the case is cleared before that sign goes in, or it
// would be wiped again. An unknown sex keeps the present one, while an unknown band becomes none.
bool CaseSession::applyPatientChoice(const PatientChoice& choice) {
    // 1.
    setSheetPatient({patientNameForSheet(choice.name), choice.sex, choice.band});
    // 2.
    startWorkingSheet(sheetPatient_.name);
    // 3.
    if (isSexCode(choice.sex)) {
        setPatientSex(choice.sex);
    }
    // 4.
    setPatientBand(isBandCode(choice.band) ? choice.band : QString());
    // 5.
    SB_Effacer_tout();
    // 6.
    services_.view.showSignsTab();
    services_.view.focusSignEntry();
    // 7.
    if (!PendingSign_.isEmpty()) {
        // Copied and cleared before validation, which may itself hold a sign for a further sheet;
        // clearing afterwards would lose that one, and the result below could not report it.
        const QString sign = PendingSign_;
        PendingSign_.clear();
        validateSign(sign);
    }
    // 8.
    setAnalyses({});
    // 9. A sign validated above may be waiting again (for yet another sheet).
    return PendingSign_.isEmpty();
}

// sheetPatient_ holds the fields of the dialog, apart from patient_, for whom the searches are
// made. The two agree only once applyPatientChoice carries the fields over.
void CaseSession::setSheetPatient(const PatientChoice& fields) {
    sheetPatient_ = fields;
    emit sheetPatientChanged();
}

// Only the name returns to the unnamed patient; the sex and band of the dialog stay, and patient_
// is not touched.
void CaseSession::resetDialogToNewPatient() {
    setSheetPatient({QString::fromUtf16(kUnnamedPatient), sheetPatient_.sex, sheetPatient_.band});
    // Only the header's captions: the next working sheet takes the dialog's sex and band.
    headerCaptions_ = {sexCaption(u"f"_s), ageBandCaption(QString())};
    emit patientChanged();
}

// --- The sheet list ---

void CaseSession::setSheetLabels(const QStringList& labels, int current) {
    // Moves the selection without loading anything; selectSheet brings the sheet's content on
    // screen.
    sheetLabels_ = labels;
    currentSheet_ = current;
    emit sheetsChanged();
}

void CaseSession::Lister_Fiche() {
    QStringList labels;
    guarded([&] { labels = SheetStore(services_.connection).labels(); });
    setSheetLabels(labels, labels.isEmpty() ? -1 : 0);
}

// Keeps the rule that item 0 is the working sheet and saved sheets follow from item 1. The stored
// labels are read again first, so an unsaved working label disappears instead of piling up: two
// stored sheets give three labels.
void CaseSession::startWorkingSheet(const QString& name) {
    Lister_Fiche();
    QStringList labels = sheetLabels_;
    labels.prepend(sheetLabel(name, services_.clock.now()));
    setSheetLabels(labels, 0);
}

void CaseSession::renameWorkingSheetToNow() {
    QStringList labels = sheetLabels_;
    if (labels.isEmpty()) {
        return;
    }
    // The name is kept and only the time in the label changes.
    labels[0] = sheetLabel(sheetNameOf(currentSheetLabel()), services_.clock.now());
    setSheetLabels(labels, 0);
}

// The signal is sent only if the last search lists the diagnosis, so a view is never asked to
// select a missing row.
void CaseSession::selectDiagnosisOfSheet() {
    if (rowOfDiagnosis(result_, retainedDiagnosis_) >= 0) {
        emit retainedDiagnosisChanged(retainedDiagnosis_);
    }
}

// A saved sheet opens on the last of its analyses when it has any, otherwise on its own stored
// state. Item 0 starts the working sheet again from the dialog's fields, and a negative index
// loads nothing.
void CaseSession::selectSheet(int index) {
    currentSheet_ = index;
    if (index >= 1) {
        Affiche_saved_diagnostic_parallele();
        if (!analyses_.isEmpty()) {
            // Selecting only moves the index, so CB_RSelect must follow to load the case, even
            // with a single analysis that setAnalyses has already selected.
            setCurrentAnalysis(static_cast<int>(analyses_.size()) - 1);
            CB_RSelect();
        } else {
            std::optional<StoredSheet> sheet;
            guarded([&] { sheet = SheetStore(services_.connection).read(currentSheetLabel()); });
            if (sheet) {
                restoreState(sheet->state, true);
            }
        }
    } else if (index == 0) {
        // Cleared first because applyPatientChoice would otherwise enter the held sign in the
        // reopened working sheet.
        PendingSign_.clear();
        applyPatientChoice(sheetPatient_);
        caseNotes_.clear();
    }
    if (!SCList_.isEmpty()) {
        selectDiagnosisOfSheet();
    }
}

void CaseSession::ComboBox4Enter() {
    // The question concerns only the working sheet, and only once it contains signs; saved sheets
    // can be left without it.
    if (currentSheet_ != 0 || SCList_.isEmpty()) {
        return;
    }
    if (confirm(Messages_Symptora().Msg_Enregistrer_Fiche)) {
        enregistrerFiche();
    } else {
        SB_Effacer_tout();
    }
}

void CaseSession::enregistrerFiche() {
    if (SCList_.isEmpty() && EC_List_.isEmpty()) {
        inform(Messages_Symptora().Msg_Recherche_Requise);
        return;
    }
    // Read before saving, since it decides what follows: a saved sheet is updated in place and
    // stays open, while the working sheet is turned into a saved one.
    const bool workingSheet = currentSheet_ == 0;
    const bool inAnalyses = !analyses_.isEmpty();
    const SheetSaving saving{currentSheetLabel(), workingSheet,
                             inAnalyses ? currentAnalysisName() : QString(), inAnalyses,
                             workingState()};
    if (!guarded([&] { SheetStore(services_.connection).save(saving); })) {
        return;
    }
    if (!workingSheet) {
        return;
    }
    // The saved sheet moves to item 1 and reopens; a fresh working sheet takes item 0.
    setSheetPatient({QString::fromUtf16(kUnnamedPatient), sheetPatient_.sex, sheetPatient_.band});
    // Reads the labels again after the save, which brings in the new sheet behind the fresh item
    // 0.
    startWorkingSheet(sheetPatient_.name);
    SB_Effacer_tout();
    setSheetLabels(sheetLabels_, 1);
    // setSheetLabels has only selected item 1; this call loads its content.
    selectSheet(1);
}

void CaseSession::supprimerFiche() {
    const MessageTable& messages = Messages_Symptora();
    if (SCList_.isEmpty()) {
        inform(messages.Msg_Fiche_Non_Enregistree);
        return;
    }
    if (services_.messages.ask(confirmationBox(messages.Msg_Supprimer_Fiche,
                                               MessageButton::Ok | MessageButton::Cancel)) !=
        MessageButton::Ok) {
        return;
    }
    bool removed = false;
    if (!guarded([&] { removed = SheetStore(services_.connection).remove(currentSheetLabel()); })) {
        return;
    }
    // False without an error means that the store had no such sheet, so the case stays on screen
    // with a warning.
    if (!removed) {
        services_.messages.ask(warningBox(messages.Msg_Fiche_Non_Enregistree));
        return;
    }
    resetDialogToNewPatient();
    startWorkingSheet(QString::fromUtf16(kUnnamedPatient));
    SB_Effacer_tout();
    setSheetLabels(sheetLabels_, 0);
    selectSheet(0);
    services_.view.showSignsTab();
}

void CaseSession::supprimerTout() {
    const MessageTable& messages = Messages_Symptora();
    // One label is the working sheet alone, so there is nothing stored to delete.
    if (sheetLabels_.size() <= 1) {
        inform(messages.Msg_Aucune_Fiche);
        return;
    }
    if (services_.messages.ask(confirmationBox(messages.Msg_Supprimer_Toutes,
                                               MessageButton::Ok | MessageButton::Cancel)) !=
        MessageButton::Ok) {
        return;
    }
    if (!guarded([&] { SheetStore(services_.connection).removeAll(); })) {
        return;
    }
    resetDialogToNewPatient();
    SB_Effacer_tout();
    setSheetLabels(sheetLabels_, 0);
    selectSheet(0);
    services_.view.showSignsTab();
    services_.view.focusSignEntry();
}

// --- The working state: what a sheet or an analysis stores ---

WorkingState CaseSession::workingState() const {
    // The patient is the one searched for, not the dialog's fields, and the notes are converted to
    // the form that Open_RichEdit reads back.
    return {patient_, SCList_, EC_List_, retainedDiagnosis_, Save_RichEdit(caseNotes_)};
}

// With wholeState the patient and diagnosis return too and the list search runs. Without it only
// the formulas and notes are loaded, for a context search that shows whether an analysis offers an
// entry.
void CaseSession::restoreState(const WorkingState& state, bool wholeState) {
    if (wholeState) {
        // A stored state without a sex keeps the present one, and a longer value is cut to its
        // first letter because the codes compared here have one.
        if (!state.patient.sex.isEmpty()) {
            patient_.sex = state.patient.sex.left(1);
        }
        patient_.band = state.patient.band;
        retainDiagnosis(state.diagnosis);
        // Must be raised before runSearch below, or Requette would clear the diagnosis just
        // restored.
        keepDiagnosis_ = true;
    }
    SCList_ = state.signs;
    EC_List_ = state.exams;
    // Loaded before the search, because the search saves the case: the notes of the previous
    // analysis would otherwise be written into this one.
    Open_RichEdit(caseNotes_, state.notes);
    emit formulaChanged();
    emit signEntrySet(QString());
    emit examEntrySet(QString());
    runSearch(wholeState ? SearchMode::List : SearchMode::Context);
    headerCaptions_ = {sexCaption(patient_.sex), ageBandCaption(patient_.band)};
    emit patientChanged();
}

// --- Parallel analyses ---

void CaseSession::setCurrentAnalysis(int index) {
    // Moves the selection only; callers load the case afterwards with CB_RSelect or CB_R_Select.
    // The index must be -1 or lie within analyses_.
    if (index == currentAnalysis_) {
        return;
    }
    const auto& [sheet, name] = shownAnalysis_;
    // Going from A to B on the same sheet first saves the case on screen under A. Nothing is saved
    // when going to -1, when the screen belongs to no analysis, or when the sheet has changed.
    if (index >= 0 && !name.isEmpty() && sheet == currentSheetLabel() &&
        name != analyses_.at(index)) {
        // The case on screen is still the analysis left: notes typed since its last search
        // stay with it.
        const WorkingState state = workingState();
        guarded([&] { AnalysisStore(services_.connection).save(sheet, name, state, false); });
    }
    currentAnalysis_ = index;
    shownAnalysis_ = {currentSheetLabel(), currentAnalysisName()};
    emit analysesChanged();
}

void CaseSession::setAnalyses(const QStringList& names) {
    // Deselected before the list is replaced: -1 saves nothing, and no old index is left pointing
    // into the new names.
    setCurrentAnalysis(-1);
    analyses_ = names;
    emit analysesChanged();
    // A list that was empty selects its first item; the case on screen is none of them yet.
    if (!analyses_.isEmpty()) {
        setCurrentAnalysis(0);
        // The selection above marks the screen as the first analysis although it still shows the
        // previous case. Without this, opening a sheet with analyses A and B and moving on to B
        // would save that previous case into A.
        shownAnalysis_.second.clear();
    }
}

void CaseSession::removeAnalysisItem(int index) {
    const bool wasCurrent = index == currentAnalysis_;
    analyses_.removeAt(index);
    if (analyses_.isEmpty()) {
        currentAnalysis_ = -1;
        shownAnalysis_ = {currentSheetLabel(), QString()};
        emit analysesChanged();
        return;
    }
    if (wasCurrent) {
        // The item shown went: its neighbour takes its place, as the list box does.
        currentAnalysis_ = -1;
        setCurrentAnalysis(std::min(static_cast<int>(analyses_.size()) - 1, index));
    } else if (index < currentAnalysis_) {
        // An item before the current one has gone, so the index follows its analysis: with 2
        // selected, removing 0 leaves the same analysis at 1.
        --currentAnalysis_;
        emit analysesChanged();
    }
}

void CaseSession::Add_Analyse(const QString& Signe) {
    QString name = analysisName(Signe);
    // Two analyses of one sheet never share a name: saving one would overwrite the other.
    for (int copy = 2; analyses_.contains(name); ++copy) {
        // Numbering starts at 2 and stops at the first free name: with X and X (2) taken, the
        // third becomes X (3).
        name = analysisName(Signe) + u" (%1)"_s.arg(copy);
    }
    analyses_.append(name);
    emit analysesChanged();
    // Only a first analysis is selected here, since it stands for the case already on screen. For
    // a later one the caller selects it, which also saves the analysis being left.
    if (analyses_.size() == 1) {
        setCurrentAnalysis(0);
    }
    // The new analysis is stored with the case now on screen; a caller that wants it empty clears
    // the case after selecting it.
    const WorkingState state = workingState();
    guarded([&] { AnalysisStore(services_.connection).add(currentSheetLabel(), name, state); });
}

void CaseSession::Save_diagnostics_parallele(bool Save_dg) {
    // Lets searches call this unconditionally: a case without analyses is not stored until its
    // sheet is saved.
    if (analyses_.isEmpty() || currentAnalysis_ < 0) {
        return;
    }
    const WorkingState state = workingState();
    guarded([&] {
        AnalysisStore(services_.connection)
            .save(currentSheetLabel(), currentAnalysisName(), state, Save_dg);
    });
}

void CaseSession::Affiche_saved_diagnostic_parallele() {
    QStringList names;
    // If the reading fails the list stays empty, and selectSheet then falls back on the sheet's
    // own state.
    guarded([&] { names = AnalysisStore(services_.connection).savedNames(currentSheetLabel()); });
    setAnalyses(names);
}

// Empty when the reading fails or nothing is stored under this sheet and name; callers then leave
// the case on screen unchanged.
std::optional<WorkingState> CaseSession::readCurrentAnalysis() {
    std::optional<WorkingState> state;
    guarded([&] {
        state =
            AnalysisStore(services_.connection).read(currentSheetLabel(), currentAnalysisName());
    });
    return state;
}

// Loads the analysis as a whole, patient and retained diagnosis included, whereas CB_R_Select, one
// underscore apart, loads only the formulas and notes.
void CaseSession::CB_RSelect() {
    keepDiagnosis_ = true;
    if (const std::optional<WorkingState> state = readCurrentAnalysis()) {
        restoreState(*state, true);
    }
}

void CaseSession::CB_R_Select() {
    if (const std::optional<WorkingState> state = readCurrentAnalysis()) {
        restoreState(*state, false);
    }
}

void CaseSession::selectAnalysis(int index) {
    // Selecting comes first: it saves the analysis being left while that case is still on screen,
    // and CB_RSelect reads whichever analysis is current.
    setCurrentAnalysis(index);
    CB_RSelect();
}

void CaseSession::SpeedButton7Click() {
    const int selected = currentAnalysis_;
    // Without a current analysis there is nothing to close, so the removal methods may call this
    // whenever a formula becomes empty.
    if (selected < 0) {
        return;
    }
    const QString sheet = currentSheetLabel();
    guarded([&] {
        if (analyses_.size() == 2) {
            // The other analysis becomes the sheet's whole case.
            removeAnalysisItem(selected);
            setCurrentAnalysis(0);
            // Must come before dissolveInto, because workingState describes the case on screen and
            // it is the remaining analysis that the sheet has to keep.
            CB_RSelect();
            // A saved sheet whose content lived in its analyses keeps the case in its own
            // row, or it would reopen empty.
            SheetStore(services_.connection).dissolveInto(sheet, workingState());
            setAnalyses({});
        } else if (analyses_.size() >= 3) {
            AnalysisStore(services_.connection).remove(sheet, currentAnalysisName());
            removeAnalysisItem(selected);
            setCurrentAnalysis(0);
            CB_RSelect();
        } else {
            // The only analysis goes; an empty case stays.
            AnalysisStore(services_.connection).remove(sheet, currentAnalysisName());
            // With the list empty, Save_diagnostics_parallele returns at once, so a search made
            // while clearing cannot store the removed analysis again.
            setAnalyses({});
            Effacer_tout_dp();
        }
    });
}

} // namespace symptora
