#include "presentation/pathology_documentation.h"

#include "core/db_error.h"
#include "core/kb_query.h"
#include "core/windows1252.h"
#include "core/working_folders.h"
#include "presentation/message_boxes.h"
#include "records/pathology_document.h"
#include "records/pathology_notes.h"
#include "records/rich_text_codec.h"

namespace symptora {

PathologyDocumentation::PathologyDocumentation(KbConnection& connection, MessageBoxes& messages,
                                               QString documentsFolder, QObject* parent)
    : QObject(parent), connection_(connection), messages_(messages),
      documentsFolder_(std::move(documentsFolder)) {}

bool PathologyDocumentation::isMarkedSign(const QString& line) const {
    return isStarMarked(signMarkers_, line);
}

bool PathologyDocumentation::isMarkedExam(const QString& line) const {
    return isStarMarked(examMarkers_, line);
}

void PathologyDocumentation::empty() {
    pathology_.clear();
    signLines_.clear();
    examLines_.clear();
    signMarkers_.clear();
    examMarkers_.clear();
    definition_.clear();
    treatment_.clear();
    notes_.clear();
}

void PathologyDocumentation::Get_Pathologie_Doc(const QString& Pathologie) {
    empty();
    PathologyRow row;
    try {
        KbQuery query(connection_);
        row = findPathology(query, Pathologie);
    } catch (const DbError& error) {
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
    if (const std::optional<QString> path = pathologyNotesPath(documentsFolder_, Pathologie)) {
        loadPathologyNotes(*path, notes_);
    }
    emit displayed();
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
    Symptora_directory(documentsFolder_, QString::fromUtf16(kNotesFolder));
    QString error;
    if (!savePathologyNotes(*path, notes_, &error)) {
        messages_.ask(errorBox(error));
    }
}

} // namespace symptora
