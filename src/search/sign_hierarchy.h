// What the sign vocabulary says of each sign beyond its words: its generic form ("Fébricule"
// under "Fièvre") and whether it describes the patient's context (pregnancy, infant, known
// cancer...) rather than a finding of the disease.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace symptora {

class KbQuery;

class SignHierarchy {
public:
    // Reads SC's generic (G) and context (C) columns; a base made before they existed gives an
    // empty hierarchy that says so. Throws DbError when SC cannot be read.
    static SignHierarchy read(KbQuery& query);

    // Builds one from sign -> generic pairs and context signs (tests, tools).
    static SignHierarchy of(const QHash<QString, QString>& genericOf, const QStringList& context);

    // The base has the columns: false for an older base, read as before.
    bool present() const { return present_; }

    // The generic forms of sign, nearest first, following each generic upwards (a cycle is cut
    // where it closes). Compared ignoring case.
    QStringList genericsOf(const QString& sign) const;
    bool isContext(const QString& sign) const;
    bool empty() const { return genericOf_.isEmpty() && context_.isEmpty(); }

private:
    bool present_ = false;
    QHash<QString, QString> genericOf_; // folded sign -> generic as written
    QSet<QString> context_;             // folded
};

} // namespace symptora
