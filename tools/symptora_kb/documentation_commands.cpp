// list, show and lookup: the pathology list, one pathology's documentation and the web
// address of a lookup, as the program shows and opens them.
#include "core/db_error.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_commands.h"
#include "records/pathology_document.h"
#include "records/web_lookup.h"
#include "search/pathology_names.h"

#include <QFileInfo>

namespace symptora::kbtool {

namespace {

// Tests existence only, so that a mistyped path gets a plain message before any connection is
// tried. A file that exists but cannot be opened as a base passes here and is left to the caller's
// try block.
bool readable(const QString& file, CommandStreams io) {
    if (!QFileInfo::exists(file)) {
        io.err << "cannot read " << file << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int runList(const QStringList& args, CommandStreams io) {
    if (args.size() != 1) {
        io.err << "usage: symptora-kb list FILE" << Qt::endl;
        return 64;
    }
    if (!readable(args.at(0), io)) {
        return 1;
    }
    try {
        KbConnection connection(args.at(0));
        KbQuery query(connection);
        // Names are printed one a line, in the order allPathologyNames gives them.
        for (const QString& name : allPathologyNames(query)) {
            io.out << name << Qt::endl;
        }
    } catch (const DbError& error) {
        io.err << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}

int runShow(const QStringList& args, CommandStreams io) {
    if (args.size() != 2) {
        io.err << "usage: symptora-kb show FILE NAME" << Qt::endl;
        return 64;
    }
    if (!readable(args.at(0), io)) {
        return 1;
    }
    const QString& name = args.at(1);
    // Declared outside the try block because the row outlives the connection: the query and the
    // connection are gone before anything is printed.
    PathologyRow row;
    try {
        KbConnection connection(args.at(0));
        KbQuery query(connection);
        row = findPathology(query, name);
    } catch (const DbError& error) {
        io.err << error.message() << Qt::endl;
        return 1;
    }
    if (!row.found) {
        // An unknown name is an answer, not an error, so it goes to the standard output. Status 1
        // is shared with the failures; the N line is what tells them apart.
        io.out << "N\t" << name << Qt::endl;
        return 1;
    }
    io.out << "P\t" << row.P << Qt::endl;
    // Each output line starts with a letter and a tab, so a reader can separate signs (S) from
    // exams (E) without relying on their position.
    for (const QString& line : signDisplayLines(row.S)) {
        io.out << "S\t" << line << Qt::endl;
    }
    for (const QString& line : examDisplayLines(row.E)) {
        io.out << "E\t" << line << Qt::endl;
    }
    return 0;
}

int runLookup(const QStringList& args, CommandStreams io) {
    bool isIndex = false;
    // With a wrong number of arguments toInt is not called and isIndex stays false; a first
    // argument that is not a number leaves it false too.
    const int service = args.size() == 2 ? args.at(0).toInt(&isIndex) : -1;
    // The term is read only when isIndex is true, which implies two arguments, so at(1) is within
    // range. A bad count, a bad number and a service or term for which no address comes back all
    // end in the same usage message.
    const std::optional<QUrl> address =
        isIndex ? Recherche_Internet(builtWebServiceHosts(), service, args.at(1)) : std::nullopt;
    if (!address) {
        io.err << "usage: symptora-kb lookup SERVICE TERM (SERVICE 0 to 4: MSD, Wikipedia, "
                  "Google, Google Scholar, Google images)"
               << Qt::endl;
        return 64;
    }
    // Fully encoded, so the address is plain ASCII without spaces: an "é" in the term is written
    // %C3%A9.
    io.out << address->toString(QUrl::FullyEncoded) << Qt::endl;
    return 0;
}

} // namespace symptora::kbtool
