// The splash window shown while the program starts: product name, version and tagline.
#pragma once

#include <QWidget>

class QLabel;

namespace symptora {

class TForm6 final : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(const QString& versionText, QWidget* parent = nullptr);

    QLabel* Label1; // "Symptora <version>"
    QLabel* Label2; // the tagline

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace symptora
