// The welcome window of "A propos": the version, its status against the publisher's server and
// the ways to reach the publisher.
#pragma once

#include "core/product_info.h"

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

namespace symptora {

class UrlOpener;

// The address a link of the window opens: a setting given as a bare host ("www.example.org")
// is taken as https.
QUrl publisherLinkUrl(const QString& address);

class TForm15 final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 406;
    static constexpr int kClientHeight = 370;

    TForm15(const PublisherSettings& publisher, UrlOpener& opener, QWidget* parent = nullptr);

    // Fills the header and the status; nothing here starts an update.
    void showVersion(const QString& localVersion, const QString& status);

    QLabel* HeaderBand1;
    QLabel* HeaderBand2;
    QLabel* Label_Status;
    QLabel* Label_Conception;
    QLabel* Label_Auteur;
    QLabel* Label_Medecin;
    QLabel* Label_SiteWeb;
    QLabel* Label_Web;
    QLabel* Image_Social;
    QLabel* Image_Video;
    QLabel* Label_EMail;
    QLabel* Label_Adresse;
    QLabel* Label_Publiee;
    QLabel* Label_Date;
    QPushButton* SB_OK;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* addLabel(const QString& name, const QString& text, QPoint at, const QColor& colour);
    // A click on label opens address through the desktop.
    void openOnClick(QLabel* label, const QString& address);

    UrlOpener& opener_;
};

} // namespace symptora
