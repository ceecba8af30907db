// A small knowledge base in memory for the targets that run statements.
#pragma once

#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "core/kb_schema.h"

namespace symptora::fuzz {

// The same connection serves each call in the run, so whatever a target writes stays there for the
// inputs that follow.
inline KbConnection& memoryKb() {
    static KbConnection connection(QStringLiteral(":memory:"));
    static const bool filled = [] {
        // The tables must exist before the inserts below; the lambda runs once, when the static is
        // first initialised.
        createKbSchema(connection);
        const char* rows[][4] = {
            {"Grippe", "10", "*Fièvre | 3\r\nToux | 2\r\n+Courbatures", "hf123"},
            {"Angine", "8", "Fièvre | 2\r\nOdynophagie 50% | 3", "hf12"},
            {"Prostatite", "3", "*Brûlures mictionnelles\r\nFièvre", "h23"},
        };
        for (const auto& row : rows) {
            execStatement(connection,
                          QStringLiteral("insert into Data (P, F, S, E, I) values (:p, :f, :s, "
                                         "'NFS : normale', :i)"),
                          {{QStringLiteral("p"), QString::fromUtf8(row[0])},
                           {QStringLiteral("f"), QString::fromUtf8(row[1])},
                           {QStringLiteral("s"), QString::fromUtf8(row[2])},
                           {QStringLiteral("i"), QString::fromUtf8(row[3])}});
        }
        // The columns here are not in the statement's order: the second goes to :exp and the third
        // to :x. The recognition target repeats these four names as its vocabulary and expects no
        // candidate from EC, so a sign added here must be added there too.
        const char* signs[][3] = {
            {"Fièvre", "fievre temperature chaud febrile", ""},
            {"Toux", "toux tousse toussote", "sang"},
            {"Brûlures mictionnelles", "brulures mictionnelles pipi brule", "h"},
            {"Odynophagie", "douleur avaler gorge", ""},
        };
        for (const auto& sign : signs) {
            execStatement(connection,
                          QStringLiteral("insert into SC (S, X, A, Exp, Sup) values (:s, :x, '', "
                                         ":exp, '')"),
                          {{QStringLiteral("s"), QString::fromUtf8(sign[0])},
                           {QStringLiteral("x"), QString::fromUtf8(sign[2])},
                           {QStringLiteral("exp"), QString::fromUtf8(sign[1])}});
        }
        // This takes effect only if createKbSchema made the row T = 'MS': an SQL update that
        // matches no row changes nothing and is no error.
        execStatement(connection,
                      QStringLiteral("update Prm set V = ' de la le les ' where T = 'MS'"));
        return true;
    }();
    (void)filled;
    return connection;
}

} // namespace symptora::fuzz
