// The main window started on a small knowledge base of its own, ready for the physician to
// type: signs, exams, their vocabulary and the windows they open, answered by title.
#pragma once

#include "shell_fixture.h"

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace symptora::test {

class EntryWindowTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Writes the knowledge base of the tests; runs before the program starts.
    virtual void fillKnowledgeBase(KbConnection& connection);

    TForm1& window() const { return shell.window(); }

    // Types text in the sign entry box, key by key, as the physician would.
    void typeSign(const QString& text);
    // Presses key in the widget that has the focus (the main window when none has).
    void press(Qt::Key key);

    // The items of a combo box, in order.
    static QStringList items(const QComboBox* box);
    QStringList signItems() const;
    // The physician types words in the exam search window and validates line; the first line
    // the window offered is kept in foundExam.
    void searchExam(const QString& words, const QString& line);
    QStringList diagnoses() const;  // "percentage name", in list order
    QString diagnosisTitle() const; // the title of the names column
    QString tabTitle(int tab) const;
    QString signFormulaText() const; // RE_S as plain text
    QString examFormulaText() const; // RE_E as plain text
    QStringList messages() const { return shell.dialogs.messageTexts(); }
    // The last message box shown (dialogs left out).
    ScriptedDialogs::Shown lastMessage() const;

    // What to do when the window with that title opens (it is then answered as accepted).
    std::map<QString, std::function<void()>> onWindow;
    QString foundExam;

    ShellFixture shell;
};

// The texts of the boxes the physician was shown.
inline const QString kAlreadySelected = QStringLiteral("Vous avez déjà sélectionné cette entrée");

} // namespace symptora::test
