/*
 * Prints the pathology names that RechercheP finds for a text, one per line. The words after the
 * file name are joined with blanks, so the text needs no quotes. A search that finds nothing
 * prints nothing and still returns 0.
 */
#include "core/db_error.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_commands.h"
#include "reasoning/pathology_name_search.h"

#include <QFileInfo>

namespace symptora::kbtool {

int runNames(const QStringList& args, CommandStreams io) {
    if (args.size() < 2) {
        io.err << "usage: symptora-kb names FILE TEXT" << Qt::endl;
        return 64;
    }
    const QString file = args.at(0);
    if (!QFileInfo::exists(file)) {
        io.err << "cannot read " << file << Qt::endl;
        return 1;
    }
    try {
        KbConnection connection(file);
        KbQuery query(connection);
        for (const QString& name : RechercheP(query, args.mid(1).join(u' '))) {
            io.out << name << Qt::endl;
        }
    } catch (const DbError& e) {
        io.err << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace symptora::kbtool
