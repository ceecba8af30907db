/*
 * Turns command-line arguments into a patient, a sort order and the two formulas, and loads the
 * learning file. The argument readers take the index by reference and leave it on the last
 * argument they used, so the caller's loop still does its own increment. Formulas grow in the
 * order of the arguments, each element being added to what the earlier ones left.
 */
#include "command_options.h"

#include "search/formula.h"
#include "search/formula_commands.h"
#include "search/formula_rules.h"
#include "search/learning_list.h"

#include <QFileInfo>

namespace symptora::kbtool {

namespace {

// Adds one element as the main window would: an entry after an implied "and", an operator
// as typed, then the correction that the next search applies.
void addSignElement(QStringList& signs, const QString& element, CommandStreams io) {
    // Parentheses are kept out of the operator path and go through AddSC, as entries do.
    if (isSignOperator(element) && element != op::Open && element != op::Close) {
        OperatorSC(signs, element, QString(), false);
    } else {
        AddSC(signs, element, {element});
    }
    // Runs after every element, so the next one is added to a corrected formula. The message is
    // only a warning: the element is not refused and the command goes on.
    if (NormalizeSC(signs)) {
        io.err << QStringLiteral("Formulation non autorisée car risque d'erreur.") << Qt::endl;
    }
}

} // namespace

bool takePatientOption(const QStringList& args, qsizetype& i, PatientContext& patient) {
    const QString& arg = args.at(i);
    // An option that comes last gets an empty value, which matches none of the accepted ones, so
    // the function returns false and leaves i where it was.
    const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
    if (arg == u"--sex" && (value == u"h" || value == u"f")) {
        patient.sex = value;
    } else if (arg == u"--age" && (value == u"1" || value == u"2" || value == u"3")) {
        patient.band = value;
    } else {
        return false;
    }
    ++i;
    return true;
}

bool takeCaseArgument(const QStringList& args, qsizetype& i, CaseOptions& options,
                      CommandStreams io) {
    if (takePatientOption(args, i, options.patient)) {
        return true;
    }
    const QString& arg = args.at(i);
    const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
    if (arg == u"--mode" && (value == u"prevalence" || value == u"probability")) {
        options.sort =
            value == u"probability" ? SortCriterion::Probability : SortCriterion::Prevalence;
        ++i;
    } else if (arg == u"--exam" && !value.isEmpty()) {
        // "not" negates the exam that follows, as the exam tab's button does.
        if (value == op::Not) {
            OperatorEC(options.exams, value);
        } else {
            Valider_EC(options.exams, value);
        }
        ++i;
    } else if (arg.startsWith(QStringLiteral("--"))) {
        // Options known by name but given a bad value also end here: "--sex x" is refused by
        // takePatientOption, then by this test, and so never enters the formula as a sign.
        return false;
    } else {
        addSignElement(options.signs, arg, io);
    }
    return true;
}

bool loadLearningOption(const QString& file, LearningList& learning, QTextStream& err) {
    if (file.isEmpty()) {
        return true;
    }
    QString error;
    if (!QFileInfo::exists(file) || !learning.load(file, &error)) {
        // A file that does not exist is never passed to load, so error is empty and the message
        // ends after the name; a reason follows only when load gave one.
        err << "cannot read " << file
            << (error.isEmpty() ? QString() : QStringLiteral(": ") + error) << Qt::endl;
        return false;
    }
    return true;
}

} // namespace symptora::kbtool
