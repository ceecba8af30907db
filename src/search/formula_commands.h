// The commands that build and shorten the formula. Each one changes the lists it is given and
// says what the window does next: messages, redraws, searches, buttons.
#pragma once

#include "search/search_mode.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace symptora {

// Runs the search in context mode for a sign formula and an exam formula (FormuleReq then
// Requette, after normalising the window's own SCList); returns true when the search failed.
using ContextSearch = std::function<bool(const QStringList& signs, const QStringList& exams)>;

// Outcome of Valider_S. In every case the window disables SB_Web_S afterwards.
enum class SignValidation {
    Nothing,         // empty text
    AlreadySelected, // show "Vous avez déjà sélectionné cette entrée", empty the entry box
    Recognise,       // not one of the items: hand the text to the free-text recognition
    Added,           // DrawSC, empty the box, search in list mode, enable "not", "or" and ")"
};

// Valider_S: validates the text of the sign entry box against its items (the offered signs).
SignValidation Valider_S(QStringList& scList, const QString& text, const QStringList& items);

// AddSC: appends "(" or ")", or the item equal to text ignoring case (with the item's own
// capitals), after an implied "and" when the formula ends on an entry or ")". Returns true when
// something was appended; the window empties the entry box in every case.
bool AddSC(QStringList& scList, const QString& text, const QStringList& items);

struct OperatorOutcome {
    bool appended = false;
    bool redraw = false;        // DrawSC
    bool contextSearch = false; // "ignore": search in context mode
};

// OperatorSC: with text in the entry box, appends op only when one of its items is selected
// and the formula is not empty; with an empty box, appends op and asks for a redraw.
// The operator buttons take the box's text out, run OperatorSC on the empty box, then put the
// text back and run Valider_S: the operator followed by the typed sign, if any.
OperatorOutcome OperatorSC(QStringList& scList, const QString& op, const QString& boxText,
                           bool itemSelected);

// OperatorEC: appends op to the exam formula and normalises it; the window redraws (DrawEC).
void OperatorEC(QStringList& ecList, const QString& op);

// Valider_EC: appends the exam entry, after an "and" unless the formula ends on an operator.
// The window then redraws (DrawEC), empties CB_ER, focuses CB_E and searches in list mode.
void Valider_EC(QStringList& ecList, const QString& examEntry);

// DeleteSC: refreshes the suggestion lists from the longest beginning of scList whose search
// succeeds, down to one element; failing all, from a formula of one empty entry. scList is
// read afresh before each attempt, since a search normalises the window's formula.
void DeleteSC(const QStringList& scList, const QStringList& ecList, const ContextSearch& search);

// DeleteEC: a lone "and" or "not" empties ecList (returns true: the window empties RE_E) and
// searches without exams; otherwise refreshes the suggestions from the longest beginning of
// ecList whose search succeeds.
bool DeleteEC(QStringList& ecList, const QStringList& scList, const ContextSearch& search);

// What a removal asks of the window after it.
struct Removal {
    bool typingCleared = false;      // only the entry box is emptied (sign tab: and SB_Web_S off;
                                     // exam tab: and the items of CB_ER); nothing else happens
    bool formulaChanged = false;     // redraw, then search in the mode below
    bool ignoredSignRemoved = false; // a sign with its "ignore": the interrogation position
                                     // of the diagnosis list goes back one when it is not 0
    SearchMode search{};
    bool formulaEmpty = false; // both formulas empty: press SpeedButton7, and on the sign tab
                               // disable "or" and ")"
};

// "Retirer" of the sign tab: the typed text first; otherwise the last element (an ignored sign
// with its "ignore"), then DeleteSC.
Removal RemoveLastSign(QStringList& scList, const QStringList& ecList, const QString& boxText,
                       const ContextSearch& search);

// "Retirer" of the exam tab: the chosen exam first; otherwise the last exam with its
// operator, each removal followed by DeleteEC.
Removal RemoveLastExam(QStringList& ecList, const QStringList& scList, const QString& examText,
                       const ContextSearch& search);

} // namespace symptora
