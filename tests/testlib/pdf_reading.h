// Reads a PDF file back as the physician would see it: its text laid out by pages, and its
// document properties. Uses poppler's pdftotext and pdfinfo.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace symptora::test {

// True when pdftotext and pdfinfo can be run; a test skips otherwise.
inline bool pdfToolsPresent() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

inline const char* const kNoPdfTools = "pdftotext and pdfinfo (poppler-utils) are not installed";

inline QString runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the document, page after page (pages end with a form feed).
inline QString pdfText(const QString& path) {
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                    path, QStringLiteral("-")});
}

// The pages of the document's text.
inline QStringList pdfPages(const QString& path) {
    QStringList pages = pdfText(path).split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

// The value of one field of pdfinfo ("Title", "Author", "Pages", ...), trimmed.
inline QString pdfInfoField(const QString& path, const QString& field) {
    const QString info =
        runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    for (const QString& line : info.split(u'\n')) {
        if (line.startsWith(field + u':')) {
            return line.mid(field.size() + 1).trimmed();
        }
    }
    return {};
}

// Text with every run of blanks made one blank: layout spacing left out of comparisons.
inline QString squeezed(const QString& text) {
    return text.simplified();
}

} // namespace symptora::test
