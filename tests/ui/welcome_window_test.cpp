#include "core/product_info.h"
#include "shell_fixture.h"
#include "ui/main_window.h"
#include "ui/welcome_window.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;

namespace {

TEST(WelcomeWindow, fetchesTheStatusAfreshShowsThePublisherAndNeverStartsAnUpdate) {
    ShellFixture shell;
    const QUrl information = informationFileUrl(shell.publisher.host);
    shell.content.contents[information] = QStringLiteral("3.5");
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(shell.showAndActivate());
    TForm1& window = shell.window();
    EXPECT_EQ(window.versionStatus(), QStringLiteral("[Version à jour]"));

    // Each opening reads the server again: 3.6 is announced, then the network goes down.
    struct Opening {
        QString server;
        QString status;
    };
    const Opening openings[] = {
        {QStringLiteral("3.6"), QStringLiteral("[Une nouvelle version 3.6 est disponible]")},
        {QString(), QStringLiteral("[Vérification de version : Pas de connexion au site web]")},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.status.toStdString());
        if (opening.server.isEmpty()) {
            // An empty server text stands for the lost network: with no entry for this address,
            // the expected status is the "Pas de connexion" one.
            shell.content.contents.remove(information);
        } else {
            shell.content.contents[information] = opening.server;
        }
        shell.opener.opened.clear();
        // Counted after the start-up check has made its own requests, so the +1 below measures
        // this opening alone.
        const int requestsBefore = int(shell.content.requested.size());
        // Proves that the callback ran; otherwise its expectations would be skipped and the test
        // would still pass.
        bool seen = false;
        shell.dialogs.onShown = [&](const ScriptedDialogs::Shown& shown) {
            auto* welcome = window.findChild<TForm15*>();
            ASSERT_NE(welcome, nullptr);
            seen = true;
            EXPECT_EQ(shown.title, QStringLiteral("Symptora"));
            EXPECT_EQ(welcome->size(), QSize(406, 370));
            EXPECT_EQ(welcome->HeaderBand1->text(), QStringLiteral("Symptora Version 3.5"));
            EXPECT_EQ(welcome->HeaderBand2->text(),
                      QStringLiteral("Logiciel d'aide au diagnostic en médecine générale"));
            EXPECT_EQ(welcome->Label_Status->text(), opening.status);
            EXPECT_EQ(welcome->Label_Auteur->text(), QStringLiteral("Dr Auteur"));
            EXPECT_EQ(welcome->Label_Adresse->text(), QStringLiteral("a@site.test"));
            EXPECT_EQ(welcome->Label_Date->text(), QString::fromUtf16(kPublicationDate));
            // Makes the final isVisible() check meaningful: a window that was not shown would pass
            // it without SB_OK closing anything.
            welcome->show();
            // The click order matters, since the opened addresses are compared below as an ordered
            // list: site, social, video.
            for (QWidget* link : {static_cast<QWidget*>(welcome->Label_Web),
                                  static_cast<QWidget*>(welcome->Image_Social),
                                  static_cast<QWidget*>(welcome->Image_Video)}) {
                QTest::mouseClick(link, Qt::LeftButton);
            }
            QTest::mouseClick(welcome->SB_OK, Qt::LeftButton);
            EXPECT_FALSE(welcome->isVisible());
        };

        window.MI_APropos->trigger();

        EXPECT_TRUE(seen);
        EXPECT_EQ(shell.content.requested.size(), requestsBefore + 1);
        EXPECT_EQ(window.versionStatus(), opening.status);
        EXPECT_EQ(shell.opener.opened,
                  (QList<QUrl>{QUrl(QStringLiteral("https://site.test")),
                               QUrl(QStringLiteral("https://social.test/symptora")),
                               QUrl(QStringLiteral("https://video.test/symptora"))}));
        // Announcing 3.6 while 3.5 runs must change the status text and start no program.
        EXPECT_TRUE(shell.starter.started.empty());
    }
}

TEST(WelcomeWindow, aLinkSetAsABareHostOpensOverHttps) {
    const struct {
        const char* setting;
        const char* opened;
    } cases[] = {
        {"www.site.test", "https://www.site.test"},
        {" site.test/symptora ", "https://site.test/symptora"},
        {"https://site.test", "https://site.test"},
        {"http://site.test/x", "http://site.test/x"},
        {"mailto:a@site.test", "mailto:a@site.test"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(publisherLinkUrl(QString::fromUtf8(c.setting)), QUrl(QString::fromUtf8(c.opened)))
            << c.setting;
    }
}

} // namespace
