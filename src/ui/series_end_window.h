// The end of a series of clinical cases: the right answers, the cases and the score, kept in
// the score history by "OK".
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace symptora {

struct SeriesResult;

class TForm18 final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 246;
    static constexpr int kClientHeight = 191;

    explicit TForm18(QWidget* parent);

    // Fills the three fields with result.
    void showResult(const SeriesResult& result);

    QLabel* heading;
    QGroupBox* groupBox;
    QLineEdit* Ed_j;
    QLineEdit* Ed_t;
    QLineEdit* Ed_s;
    // The owner decides whether the window may close: the result must be kept first.
    QPushButton* OK;

public slots:
    // Neither Escape nor the title bar closes the window: only "OK" does.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace symptora
