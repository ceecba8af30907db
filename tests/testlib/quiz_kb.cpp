/*
 * Adds fixed rows for quiz tests, through SQL statements run in order on the caller's connection.
 * Four pathologies go into Data and six signs into SC, some bound to a sex or to age bands;
 * nothing is deleted first, and the Prm word list changes only if its MS row exists.
 */
#include "testlib/quiz_kb.h"

#include "core/kb_connection.h"
#include "core/kb_query.h"

#include <QStringList>

namespace symptora::test {

void fillQuizKb(KbConnection& connection) {
    const QStringList statements = {
        QStringLiteral(
            "INSERT INTO Data (P, F, S, E, I, RP) VALUES "
            "('Cholécystite aiguë', 10, 'Fièvre | 2' || char(13, 10) || "
            "'*Douleur de l''hypochondre droit | 4' || char(13, 10) || "
            "'Pathologie : Lithiase biliaire | 3' || char(13, 10) || "
            "'Pathologie : Obésité', "
            "'0' || char(13, 10) || 'Échographie abdominale : Vésicule épaissie', 'hf3', "
            "'cholecystite vesicule biliaire aigue'), "
            "('Cystite aiguë', 30, 'Brûlures mictionnelles | 3' || char(13, 10) || "
            "'Pollakiurie+ | 2' || char(13, 10) || 'Pathologie : Grossesse', "
            "'*ECBU : Positif | 3' || char(13, 10) || 'Bandelette urinaire : Positive', 'f23', "
            "'cystite infection urinaire vessie'), "
            "('Infection urinaire', 20, 'Brûlures mictionnelles | 3' || char(13, 10) || "
            "'Leucorrhées | 1' || char(13, 10) || 'Écoulement urétral | 1' || char(13, 10) || "
            "'Énurésie | 1' || char(13, 10) || 'Fièvre', "
            "'', 'hf23', 'infection urinaire pyelonephrite'), "
            "('Bronchiolite', 20, 'Toux | 2' || char(13, 10) || 'Sibilants | 3', "
            "'Radiographie thoracique : Distension', 'hf1', 'bronchiolite nourrisson')"),
        QStringLiteral("INSERT INTO SC (S, X, A, Exp, Sup) VALUES "
                       "('Fièvre', '', '', 'fievre', ''), "
                       "('Leucorrhées', 'f', '', 'leucorrhees pertes', ''), "
                       "('Écoulement urétral', 'h', '', 'ecoulement uretral', ''), "
                       "('Énurésie', '', '12', 'enuresie pipi lit', ''), "
                       "('Toux chronique', '', '3', 'toux chronique', ''), "
                       "('Brûlures mictionnelles', '', '', 'brulures mictionnelles', '')"),
        QStringLiteral("UPDATE Prm SET V = ' le la les de du a ' WHERE T = 'MS'"),
    };
    for (const QString& statement : statements) {
        execStatement(connection, statement);
    }
}

} // namespace symptora::test
