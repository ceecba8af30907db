// A small knowledge base of the test's own: pathologies and vocabulary rows written directly.
#pragma once

#include "core/kb_query.h"
#include "testlib/temp_kb.h"

#include <QStringList>
#include <QVariant>

namespace symptora::test {

struct PathologyRow {
    QString name;
    QVariant prevalence;
    QStringList signs;
    QStringList exams;
    QString eligibility = QStringLiteral("hf123");
    bool urgent = false;
};

// Vocabulary restrictions; an invalid QVariant stores SQL's missing value.
struct SignRow {
    QString sign;
    QVariant sex;
    QVariant band;
    QString generic = {}; // the sign's generic form
    QString context = {}; // "oui" for a context sign
};

class SearchKb {
public:
    explicit SearchKb(const QList<PathologyRow>& pathologies, const QList<SignRow>& signs = {}) {
        // A throw-away file: no need to wait for the disk at every commit.
        execStatement(kb_.connection(), QStringLiteral("PRAGMA synchronous = OFF"));
        KbTransaction transaction(kb_.connection());
        insert(pathologies);
        for (const SignRow& s : signs) {
            execStatement(kb_.connection(),
                          QStringLiteral("INSERT INTO SC (S, X, A, G, C) VALUES (:s, :x, :a, "
                                         ":g, :c)"),
                          {{QStringLiteral(":s"), s.sign},
                           {QStringLiteral(":x"), s.sex},
                           {QStringLiteral(":a"), s.band},
                           {QStringLiteral(":g"), s.generic},
                           {QStringLiteral(":c"), s.context}});
        }
        transaction.commit();
    }

    // Replaces every pathology: one file serves a table of cases.
    void setPathologies(const QList<PathologyRow>& pathologies) {
        KbTransaction transaction(kb_.connection());
        execStatement(kb_.connection(), QStringLiteral("DELETE FROM Data"));
        insert(pathologies);
        transaction.commit();
    }

    KbConnection& connection() { return kb_.connection(); }
    KbQuery& query() { return query_; }

private:
    void insert(const QList<PathologyRow>& pathologies) {
        for (const PathologyRow& p : pathologies) {
            execStatement(kb_.connection(),
                          QStringLiteral("INSERT INTO Data (P, F, S, E, I, U) VALUES (:p, :f, "
                                         ":s, :e, :i, :u)"),
                          {{QStringLiteral(":p"), p.name},
                           {QStringLiteral(":f"), p.prevalence},
                           {QStringLiteral(":s"), p.signs.join(QStringLiteral("\r\n"))},
                           {QStringLiteral(":e"), p.exams.join(QStringLiteral("\r\n"))},
                           {QStringLiteral(":i"), p.eligibility},
                           {QStringLiteral(":u"), p.urgent ? 1 : 0}});
        }
    }

    TempKb kb_;
    KbQuery query_{kb_.connection()};
};

} // namespace symptora::test
