/*
 * Fills the view of one pathology from its knowledge base row and its notes file, and writes the
 * notes back. Get_Pathologie_Doc empties everything, reads the row, then lets loadNotes swap in a
 * new notes document; displayed() follows once the state is complete. A notes file that failed to
 * load is remembered in refusedNotesFile_, which saveNotes checks before writing.
 */
#include "presentation/pathology_documentation.h"

#include "core/db_error.h"
#include "core/kb_query.h"
#include "core/windows1252.h"
#include "core/working_folders.h"
#include "presentation/message_boxes.h"
#include "records/pathology_document.h"
#include "records/pathology_notes.h"
#include "records/rich_text_codec.h"

#include <QTextOption>

using namespace Qt::StringLiterals;

namespace symptora {

PathologyDocumentation::PathologyDocumentation(KbConnection& connection, MessageBoxes& messages,
                                               QString documentsFolder, QObject* parent)
    : QObject(parent), connection_(connection), messages_(messages),
      documentsFolder_(std::move(documentsFolder)), notes_(std::make_unique<QTextDocument>()) {}

bool PathologyDocumentation::isMarkedSign(const QString& line) const {
    return isStarMarked(signMarkers_, line);
}

bool PathologyDocumentation::isMarkedExam(const QString& line) const {
    return isStarMarked(examMarkers_, line);
}

// Also forgets the refused notes file, so the refusal to save lasts until the next display or
// clear.
void PathologyDocumentation::empty() {
    pathology_.clear();
    signLines_.clear();
    examLines_.clear();
    signMarkers_.clear();
    examMarkers_.clear();
    definition_.clear();
    treatment_.clear();
    notes_->clear();
    refusedNotesFile_.clear();
}

QString PathologyDocumentation::loadNotes(const QString& path) {
    // Read into a document that no editor shows, then handed over whole: an editor would lay
    // out every piece as it is added, minutes for notes of an odd shape.
    auto notes = std::make_unique<QTextDocument>();
    // The new document takes over the font, text options and margin of the one it replaces,
    // otherwise the notes would change their look after each display.
    notes->setDefaultFont(notes_->defaultFont());
    notes->setDefaultTextOption(notes_->defaultTextOption());
    notes->setDocumentMargin(notes_->documentMargin());
    std::unique_ptr<ReadingProgress> progress = openProgress_ ? openProgress_() : nullptr;
    const QString error = loadPathologyNotes(path, *notes, [&progress](qint64 done, qint64 total) {
        if (progress) {
            progress->advance(done, total);
        }
    });
    progress.reset();
    // The editor lets go of the old document before it goes.
    std::swap(notes, notes_);
    emit notesReplaced();
    notes.reset();
    if (!error.isEmpty()) {
        refusedNotesFile_ = path;
    }
    return error;
}

void PathologyDocumentation::Get_Pathologie_Doc(const QString& Pathologie) {
    empty();
    PathologyRow row;
    try {
        KbQuery query(connection_);
        row = findPathology(query, Pathologie);
    } catch (const DbError& error) {
        // The emptied view is announced before the modal box opens. pathology_ is still empty, so
        // saveNotes does nothing after this failure.
        emit displayed();
        messages_.ask(errorBox(error.message()));
        return;
    }
    pathology_ = Pathologie;
    signLines_ = signDisplayLines(row.S);
    signMarkers_ = row.S;
    examLines_ = examDisplayLines(row.E);
    examMarkers_ = row.E;
    // The columns hold RTF as 8-bit text.
    Open_RichEdit(definition_, toWindows1252(row.D));
    Open_RichEdit(treatment_, toWindows1252(row.T));
    // The notes belong to the name displayed, found or not in the knowledge base.
    QString notesError;
    if (const std::optional<QString> path = pathologyNotesPath(documentsFolder_, Pathologie)) {
        notesError = loadNotes(*path);
    }
    emit displayed();
    // Told last, so the row's texts are already on screen behind the box.
    if (!notesError.isEmpty()) {
        messages_.ask(errorBox(notesError));
    }
}

void PathologyDocumentation::clear() {
    empty();
    emit displayed();
}

void PathologyDocumentation::saveNotes() {
    if (pathology_.isEmpty()) {
        return;
    }
    const std::optional<QString> path = pathologyNotesPath(documentsFolder_, pathology_);
    if (!path) {
        return;
    }
    // Holds only for the file that failed during the current display; the notes of another
    // pathology can be saved.
    if (*path == refusedNotesFile_) {
        messages_.ask(errorBox(
            u"Les notes de \"%1\" ne sont pas enregistrées : leur fichier n'a pas pu être ouvert "
            u"et serait remplacé par ce qui est affiché."_s.arg(pathology_)));
        return;
    }
    Symptora_directory(documentsFolder_, QString::fromUtf16(kNotesFolder));
    QString error;
    if (!savePathologyNotes(*path, *notes_, &error)) {
        messages_.ask(errorBox(error));
    }
}

} // namespace symptora
