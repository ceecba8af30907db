// The list of recognised candidates shown by the Suggestion and exam search windows: lines
// alternately white and green, the selected one red, Enter reported like a double click.
#pragma once

#include <QListWidget>

namespace symptora {

class CandidateList final : public QListWidget {
    Q_OBJECT
public:
    CandidateList(bool bold, QWidget* parent);

    // The selected line's text; empty when no line is selected.
    QString selectedLine() const;
    // Replaces the lines; none is selected.
    void setLines(const QStringList& lines);

signals:
    // Enter or Return pressed in the list.
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace symptora
