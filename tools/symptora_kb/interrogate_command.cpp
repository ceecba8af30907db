// "interrogate": the interrogation mode run on the case session, answered from a script of
// letters, one per question.
#include "command_options.h"
#include "core/clock.h"
#include "core/kb_connection.h"
#include "kb_commands.h"
#include "presentation/case_session.h"
#include "presentation/interrogation_view.h"
#include "presentation/message_boxes.h"
#include "windowless_case_view.h"

#include <QFileInfo>
#include <deque>

namespace symptora::kbtool {

namespace {

// Every window the session may open, printed and answered from the letters.
class ScriptedAnswers final : public MessageBoxes,
                              public InterrogationView,
                              public WindowlessCaseView {
public:
    // Letters are queued in the order typed and each is used once. Whether a letter suits its
    // question is known only when the question comes, so that test is left to take.
    ScriptedAnswers(const QString& letters, CommandStreams io) : io_(io) {
        for (const QChar letter : letters) {
            letters_.push_back(letter);
        }
    }

    // Becomes true only when a question finds no letter left: a script that is used up exactly by
    // the last question leaves it false.
    bool ranOut() const { return ranOut_; }
    // The letter that did not fit the question it answered, if any.
    QChar misfit() const { return misfit_; }

    // Line breaks in the text become spaces so that a message stays on one output line. Only a box
    // with both Yes and No uses a letter; any other is answered at once with Ok, or None when it
    // has no Ok button, so scripts need no letter for plain notices.
    MessageButton ask(const MessageRequest& box) override {
        io_.out << "M\t" << QString(box.text).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                << Qt::endl;
        if (!box.buttons.testFlag(MessageButton::Yes) || !box.buttons.testFlag(MessageButton::No)) {
            return box.buttons.testFlag(MessageButton::Ok) ? MessageButton::Ok
                                                           : MessageButton::None;
        }
        switch (take().unicode()) {
        case u'o':
            return MessageButton::Yes;
        case u'n':
            return MessageButton::No;
        // Reached with the null letter, when the script has run out or gone wrong: No is the
        // answer from then on.
        default:
            return MessageButton::No;
        }
    }

    void closeSignList() override {}
    // The letters are o yes, n no, i ignore, r reject and a stop. The null letter also falls to
    // the default, so a script that has run out stops the questions instead of repeating an
    // answer.
    SignAnswer askSign(const QString& hypothesis, const QString& sign) override {
        io_.out << "Q\t" << hypothesis << '\t' << sign << Qt::endl;
        switch (take(u"onira").unicode()) {
        case u'o':
            return SignAnswer::Yes;
        case u'n':
            return SignAnswer::No;
        case u'i':
            return SignAnswer::Ignore;
        case u'r':
            return SignAnswer::Reject;
        default:
            return SignAnswer::Stop;
        }
    }
    SingleDiagnosisAnswer askSingleDiagnosis(const QString& diagnosis) override {
        io_.out << "D\t" << diagnosis << Qt::endl;
        // Only "c" continues. Both "t" and the null letter finish, so an exhausted script cannot
        // keep the mode going.
        return take(u"ct") == u'c' ? SingleDiagnosisAnswer::Continue
                                   : SingleDiagnosisAnswer::Finish;
    }
    void showExams(ExamDropDown) override {}

private:
    // The next letter when it is one of fitting; once the letters ran out or one did not fit,
    // every later question gets the null letter, which ends the mode.
    QChar take(QStringView fitting = u"on") {
        // Once one letter is missing or wrong, the rest would answer questions they were not
        // written for, so none is used any more. This also means that ranOut_ and misfit_ are
        // never both set.
        if (ranOut_ || !misfit_.isNull()) {
            return {};
        }
        if (letters_.empty()) {
            ranOut_ = true;
            return {};
        }
        const QChar letter = letters_.front();
        letters_.pop_front();
        // With the script "oc" and two sign questions, the first takes "o"; the second takes "c",
        // which is not in "onira", so misfit_ becomes "c" and the question is answered with Stop.
        if (!fitting.contains(letter)) {
            misfit_ = letter;
            return {};
        }
        return letter;
    }

    CommandStreams io_;
    std::deque<QChar> letters_;
    bool ranOut_ = false;
    // Null as long as every letter taken has fitted its question.
    QChar misfit_;
};

} // namespace

int runInterrogate(const QStringList& args, CommandStreams io) {
    auto usage = [&] {
        io.err << "usage: symptora-kb interrogate FILE [--sex h|f] [--age 1|2|3] "
                  "[--mode prevalence|probability] [--exam ENTRY|not]... --answers LETTERS "
                  "[ELEMENT]..."
               << Qt::endl;
        return 64;
    };
    if (args.isEmpty()) {
        return usage();
    }
    const QString file = args.at(0);
    CaseOptions options;
    // Optional, to tell a missing "--answers", which shows the usage, from an empty script, which
    // is accepted and runs out at the first question that needs a letter.
    std::optional<QString> letters;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == u"--answers" && i + 1 < args.size()) {
            letters = args.at(++i);
        } else if (!takeCaseArgument(args, i, options, io)) {
            return usage();
        }
    }
    // Checks against the letters of all the questions together, before the base is opened. A
    // letter accepted here can still be wrong for the question it meets, which misfit reports
    // later.
    if (!letters || !std::all_of(letters->begin(), letters->end(), [](QChar letter) {
            return QStringView(u"oniract").contains(letter);
        })) {
        return usage();
    }
    if (!QFileInfo::exists(file)) {
        io.err << "cannot read " << file << Qt::endl;
        return 1;
    }

    KbConnection connection(file);
    // Declared before the session, which works with it, so that it is destroyed after it. The same
    // object is passed twice to the services and once more to the interrogation, so every kind of
    // question draws on one queue of letters in the order asked.
    ScriptedAnswers answers(*letters, io);
    SystemClock clock;
    CaseSession session(CaseServices{connection, answers, answers, clock, QString(), QString()});
    session.enableSearch();
    // Patient, sort and formulas are all set before the interrogation starts, so it works on the
    // complete case.
    session.setPatientContext(options.patient);
    session.setSort(options.sort);
    session.setFormula(options.signs, options.exams);

    session.SB_Interrogatoire(answers);

    // Prints the sign formula as the interrogation left it. It comes before the status is decided,
    // so a script that ran out or did not fit still shows how far the case got.
    for (const QString& element : session.SCList()) {
        io.out << "F\t" << element << Qt::endl;
    }
    if (!answers.misfit().isNull()) {
        io.err << "the answer '" << answers.misfit() << "' does not fit its question" << Qt::endl;
        return 64;
    }
    // Status 2 means that the script was too short. Letters left over when the mode ends do not
    // change the status.
    return answers.ranOut() ? 2 : 0;
}

} // namespace symptora::kbtool
