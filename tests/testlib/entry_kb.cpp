/*
 * Fills a knowledge base with fixed rows for tests, through SQL statements run one after the other
 * on the caller's connection. Data is emptied first and then gets five pathologies; SC and EC
 * receive the sign and exam vocabulary on top of what they hold, and a word list in Prm is set
 * last. Names must match across the tables: apart from the exam entry "0", each sign or exam
 * listed in Data has its row in SC or EC, without the leading asterisk or the number after the
 * bar.
 */
#include "testlib/entry_kb.h"

#include "core/kb_connection.h"
#include "core/kb_query.h"

#include <QStringList>

namespace symptora::test {

void fillEntryKb(KbConnection& connection) {
    // char(13, 10) puts a CR LF between the entries of one column, so Grippe holds three sign
    // lines. Toux, Diarrhée and Vomissements are in SC though no pathology here lists them. The
    // UPDATE changes an existing MS row and adds none.
    const QStringList statements = {
        QStringLiteral("DELETE FROM Data"),
        QStringLiteral(
            "INSERT INTO Data (P, F, S, E, I) VALUES "
            "('Angine streptococcique', 40, '*Odynophagie | 3' || char(13, 10) || "
            "'Fièvre | 2' || char(13, 10) || 'Toux sèche', "
            "'TDR : Positif' || char(13, 10) || 'NFS : normale', 'hf123'), "
            "('Grippe', 30, 'Fièvre | 5' || char(13, 10) || 'Toux sèche | 2' || char(13, 10) || "
            "'Courbatures', 'NFS : normale' || char(13, 10) || 'PCR grippe : Positive', 'hf123'), "
            "('Scarlatine', 5, '*Langue framboisée | 4' || char(13, 10) || 'Fièvre', '0', "
            "'hf1'), "
            "('Prostatite', 10, 'Brûlures mictionnelles | 3' || char(13, 10) || 'Fièvre', "
            "'ECBU : Positif', 'h23'), "
            "('Gynécomastie pubertaire', 3, 'Gynécomastie | 2', '', 'h1')"),
        QStringLiteral("INSERT INTO SC (S, X, A, Exp, Sup) VALUES "
                       "('Fièvre', '', '', 'fievre hyperthermie', ''), "
                       "('Toux sèche', '', '', 'toux seche', ''), "
                       "('Odynophagie', '', '', 'odynophagie mal gorge avaler', ''), "
                       "('Courbatures', '', '', 'courbatures douleurs musculaires', ''), "
                       "('Langue framboisée', '', '1', 'langue framboisee', ''), "
                       "('Brûlures mictionnelles', 'h', '', 'brulures mictionnelles urines', ''), "
                       "('Toux', '', '', 'toux tousse', ''), "
                       "('Gynécomastie', '', '', 'gynecomastie seins', ''), "
                       "('Diarrhée', '', '', 'diarrhee selles liquides', ''), "
                       "('Vomissements', '', '', 'vomissements vomit', '')"),
        QStringLiteral("INSERT INTO EC (S, X, A, Exp, Sup) VALUES "
                       "('TDR : Positif', '', '', 'tdr test rapide streptocoque positif', ''), "
                       "('NFS : normale', '', '', 'nfs numeration normale', ''), "
                       "('PCR grippe : Positive', '', '', 'pcr grippe positive', ''), "
                       "('ECBU : Positif', 'h', '', 'ecbu urines positif', '')"),
        QStringLiteral("UPDATE Prm SET V = ' le la les de du a ' WHERE T = 'MS'"),
    };
    for (const QString& statement : statements) {
        execStatement(connection, statement);
    }
}

} // namespace symptora::test
