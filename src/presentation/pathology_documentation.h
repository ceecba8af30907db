// The documentation of one pathology at a time, as the Pathologies tab shows it: its
// definition, signs, exams and treatment from the knowledge base, and the physician's notes
// on it. The main window binds its controls to it; tests drive it directly.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTextDocument>
#include <functional>
#include <memory>

namespace symptora {

class KbConnection;
class MessageBoxes;

// The window that shows a long reading of a notes file: opened when the reading starts, told
// how far it is, closed when destroyed. It appears only when the reading lasts.
class ReadingProgress {
public:
    virtual ~ReadingProgress() = default;
    virtual void advance(qint64 done, qint64 total) = 0;
};
using ReadingProgressOpener = std::function<std::unique_ptr<ReadingProgress>()>;

class PathologyDocumentation final : public QObject {
    Q_OBJECT
public:
    PathologyDocumentation(KbConnection& connection, MessageBoxes& messages,
                           QString documentsFolder, QObject* parent = nullptr);

    // The name displayed last; empty when nothing is displayed.
    const QString& pathology() const { return pathology_; }
    // The sign and exam lines in display form and reading order (LB_Path_S, LB_Path_E).
    const QStringList& signLines() const { return signLines_; }
    const QStringList& examLines() const { return examLines_; }
    // Marked with "*" in the knowledge base: painted in blue.
    bool isMarkedSign(const QString& line) const;
    bool isMarkedExam(const QString& line) const;
    // RE_P_DEF, RE_P_TRT and RichEdit_N_P show these documents.
    QTextDocument& definition() { return definition_; }
    QTextDocument& treatment() { return treatment_; }
    // The notes are a new document after each display: notesReplaced() says when.
    QTextDocument& notes() { return *notes_; }

    // How a long reading of notes is shown; none by default.
    void setReadingProgress(ReadingProgressOpener open) { openProgress_ = std::move(open); }

    // Displays the pathology of that name (the row found by its exact name; nothing from the
    // knowledge base when there is none) with its notes file, replacing everything shown,
    // unsaved notes included. A database error is reported and leaves the view empty; a notes
    // file too large or unreadable is reported, shown empty and never overwritten.
    void Get_Pathologie_Doc(const QString& Pathologie);
    // Nothing displayed.
    void clear();
    // "Enregistrer": the notes written to the file of the pathology displayed; emptied notes
    // delete it. Nothing happens while no pathology is displayed; errors are reported, and so
    // is a file that could not be opened, which stays as it is.
    void saveNotes();

signals:
    // The view shows another pathology, or none.
    void displayed();
    // notes() is another document: the editor shows that one now.
    void notesReplaced();

private:
    void empty();
    // The notes file read into a new notes(); the French reason when it was not opened.
    QString loadNotes(const QString& path);

    KbConnection& connection_;
    MessageBoxes& messages_;
    QString documentsFolder_;
    QString pathology_;
    QStringList signLines_;
    QStringList examLines_;
    // The raw columns, kept only to tell the marked lines.
    QString signMarkers_;
    QString examMarkers_;
    QTextDocument definition_;
    QTextDocument treatment_;
    std::unique_ptr<QTextDocument> notes_;
    // The notes file that was not opened: "Enregistrer" would replace it with the empty notes.
    QString refusedNotesFile_;
    ReadingProgressOpener openProgress_;
};

} // namespace symptora
