// What a patient sheet or a parallel analysis stores: the state of the case on screen.
#pragma once

#include "search/patient_context.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace symptora {

struct WorkingState {
    PatientContext patient; // sex code and age band code
    QStringList signs;      // SCList
    QStringList exams;      // EC_List
    QString diagnosis;      // the retained diagnosis (JvEdit_dg)
    QByteArray notes;       // the case notes as RTF (Save_RichEdit)
};

// A formula list as it is stored: each item followed by CR LF.
QString listText(const QStringList& items);
// The items of a stored formula list.
QStringList listFromText(const QString& text);

// The RTF bytes of the notes as a text column holds them (each byte one Windows-1252
// character), and back; both directions keep every byte.
QString notesColumn(const QByteArray& rtf);
QByteArray notesFromColumn(const QString& column);

} // namespace symptora
