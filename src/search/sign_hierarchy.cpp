/*
 * Keeps a map from each sign to its direct generic form and a set of context signs, then answers
 * by following the map link by link. Keys are case-folded both when stored and when looked up,
 * while generics keep their spelling so that they can be returned as written.
 */
#include "search/sign_hierarchy.h"

#include "core/kb_query.h"

namespace symptora {

namespace {

bool hasColumns(KbQuery& query, const QString& table, const QStringList& columns) {
    query.setSql(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    query.open();
    QStringList found;
    for (query.first(); !query.eof(); query.next()) {
        found.append(query.fieldText(QStringLiteral("name")));
    }
    for (const QString& column : columns) {
        if (!found.contains(column, Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}

} // namespace

SignHierarchy SignHierarchy::read(KbQuery& query) {
    SignHierarchy hierarchy;
    // Checked first because selecting a column that does not exist is an SQL error.
    if (!hasColumns(query, QStringLiteral("SC"), {QStringLiteral("G"), QStringLiteral("C")})) {
        return hierarchy;
    }
    hierarchy.present_ = true;
    query.setSql(QStringLiteral("select S, G, C from SC"));
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        const QString sign = query.fieldText(QStringLiteral("S")).trimmed();
        const QString generic = query.fieldText(QStringLiteral("G")).trimmed();
        // When two rows differ only by case, the later generic replaces the earlier one; an empty
        // one replaces nothing.
        if (!generic.isEmpty()) {
            hierarchy.genericOf_.insert(sign.toCaseFolded(), generic);
        }
        if (query.fieldText(QStringLiteral("C"))
                .trimmed()
                .compare(QStringLiteral("oui"), Qt::CaseInsensitive) == 0) {
            hierarchy.context_.insert(sign.toCaseFolded());
        }
    }
    return hierarchy;
}

SignHierarchy SignHierarchy::of(const QHash<QString, QString>& genericOf,
                                const QStringList& context) {
    SignHierarchy hierarchy;
    hierarchy.present_ = true;
    for (auto it = genericOf.cbegin(); it != genericOf.cend(); ++it) {
        hierarchy.genericOf_.insert(it.key().toCaseFolded(), it.value());
    }
    for (const QString& sign : context) {
        hierarchy.context_.insert(sign.toCaseFolded());
    }
    return hierarchy;
}

QStringList SignHierarchy::genericsOf(const QString& sign) const {
    QStringList chain;
    // Starting with the sign itself stops a cycle before it repeats: with A under B and B under A,
    // the chain of A is just B.
    QSet<QString> seen{sign.toCaseFolded()};
    for (auto it = genericOf_.constFind(sign.toCaseFolded()); it != genericOf_.cend();
         it = genericOf_.constFind(it.value().toCaseFolded())) {
        if (seen.contains(it.value().toCaseFolded())) {
            break;
        }
        seen.insert(it.value().toCaseFolded());
        chain.append(it.value());
    }
    return chain;
}

bool SignHierarchy::isContext(const QString& sign) const {
    return context_.contains(sign.toCaseFolded());
}

} // namespace symptora
