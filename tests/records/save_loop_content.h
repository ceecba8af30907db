// What the save-loop helper writes for each save number, so that the test that kills it can
// tell a whole record from a half-written one by its content alone.
#pragma once

#include "records/working_state.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace symptora::test {

inline QString savedSheetLabel(qint64 id) {
    return QStringLiteral("Fiche %1   [05/03/2025  09:04:07]").arg(id);
}

inline std::optional<qint64> idOfSheetLabel(const QString& label) {
    static const QString prefix = QStringLiteral("Fiche ");
    if (!label.startsWith(prefix)) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 id = label.mid(prefix.size()).section(u' ', 0, 0).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// The one sheet that every save rewrites in place.
inline QString rewrittenSheetLabel() {
    return QStringLiteral("Fiche réécrite   [05/03/2025  09:04:07]");
}

// Every third sheet keeps its content in two parallel analyses.
inline bool savedInAnalyses(qint64 id) {
    return id % 3 == 0;
}
inline QString analysisOfSave(int part) {
    return QStringLiteral("Analyse Parallèle [Signe %1]").arg(part);
}

// A content spanning several database pages for most numbers, every part of it tied to id
// and part (0: the sheet or the rewritten sheet, 1 and 2: its analyses).
inline WorkingState savedState(qint64 id, int part) {
    WorkingState state;
    state.patient.sex = id % 2 == 0 ? QStringLiteral("f") : QStringLiteral("h");
    state.patient.band = QString::number(1 + id % 3);
    for (qint64 k = 0; k <= id % 7; ++k) {
        if (k > 0) {
            state.signs.append(QStringLiteral("and"));
        }
        state.signs.append(QStringLiteral("Signe %1-%2-%3").arg(id).arg(part).arg(k));
    }
    state.exams = {QStringLiteral("Examen %1 : résultat %2").arg(id).arg(part)};
    state.diagnosis = part == 1 ? QString() : QStringLiteral("Diagnostic %1").arg(id);
    state.notes = "{\\rtf1\\ansi " + QByteArray::number(id) + ' ' +
                  QByteArray((id % 4) * 2500 + part * 300, 'n') + " fin " + QByteArray::number(id) +
                  "}";
    return state;
}

// The learning file and the appearance file hold the number of the last save as well.
inline QStringList savedLearningLines(qint64 id) {
    QStringList lines;
    for (qint64 k = 0; k < 40 + id % 60; ++k) {
        lines << QStringLiteral("Diagnostic %1").arg(id) << QStringLiteral("Signe %1").arg(k)
              << QStringLiteral("+%1").arg(1 + k % 5);
    }
    return lines;
}
inline QString savedLook(qint64 id) {
    return QStringLiteral("Look %1 ").arg(id) + QString(1000 + id % 3000, u'x') +
           QStringLiteral(" fin");
}

inline bool sameState(const WorkingState& a, const WorkingState& b) {
    return a.patient.sex == b.patient.sex && a.patient.band == b.patient.band &&
           a.signs == b.signs && a.exams == b.exams && a.diagnosis == b.diagnosis &&
           a.notes == b.notes;
}

} // namespace symptora::test
