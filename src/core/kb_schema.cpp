/*
 * Builds the schema of a new knowledge base in one pass: a list of CREATE statements goes through
 * execStatement, then five rows are added to Prm. The order matters, because an index needs its
 * table and the rows need Prm. No statement says IF NOT EXISTS, so the engine rejects a table that
 * is already there.
 */
#include "core/kb_schema.h"

#include "core/kb_query.h"

#include <QStringList>

namespace symptora {

void createKbSchema(KbConnection& connection) {
    // AUTOINCREMENT keeps Fiche.N from reusing the number of a deleted row. U, AP and Save store 0
    // when an insert leaves them out.
    const QStringList statements = {
        QStringLiteral("CREATE TABLE Data (P TEXT, F INTEGER, S TEXT, E TEXT, I TEXT, RP TEXT, "
                       "D TEXT, T TEXT, U INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE SC (S TEXT, X TEXT, A TEXT, Exp TEXT, Sup TEXT, G TEXT, "
                       "C TEXT)"),
        QStringLiteral("CREATE TABLE EC (S TEXT, X TEXT, A TEXT, Exp TEXT, Sup TEXT)"),
        QStringLiteral("CREATE TABLE Prm (T TEXT UNIQUE, V TEXT)"),
        QStringLiteral("CREATE TABLE Fiche (N INTEGER PRIMARY KEY AUTOINCREMENT, ID TEXT, S TEXT, "
                       "A TEXT, SC TEXT, EC TEXT, D TEXT, Notes TEXT, "
                       "AP INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE diagnostics_parallele (ID TEXT, Analyse TEXT, S TEXT, "
                       "A TEXT, SC TEXT, EC TEXT, D TEXT, Notes TEXT, "
                       "Save INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE Score (Date_Heure TEXT, J INTEGER, T INTEGER, S TEXT)"),
        QStringLiteral("CREATE TABLE report (P TEXT, F TEXT)"),
        QStringLiteral("CREATE INDEX Data_P ON Data (P)"),
        QStringLiteral("CREATE INDEX Fiche_ID ON Fiche (ID)"),
        QStringLiteral("CREATE INDEX diagnostics_parallele_ID ON diagnostics_parallele (ID)"),
    };
    for (const QString& statement : statements) {
        execStatement(connection, statement);
    }
    // Prm.T is UNIQUE, so a key repeated in this list would be rejected.
    for (const char* key : {"MS", "Nom", "Sexe", "Age", "PX_EXE_Path"}) {
        execStatement(connection, QStringLiteral("INSERT INTO Prm (T, V) VALUES (:t, '')"),
                      {{QStringLiteral(":t"), QString::fromLatin1(key)}});
    }
}

} // namespace symptora
