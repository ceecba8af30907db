/*
 * Checks how the version text received from the server becomes a French status line, and how that
 * line is placed in the presentation message. versionStatus judges the text, presentationText lays
 * out the message, and MSG_Presentation returns the status together with a message that contains
 * it. The address of the information file is checked apart.
 */
#include "core/kb_query.h"
#include "core/presentation.h"
#include "core/product_info.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;

namespace {

TEST(VersionStatus, comparesTheTrimmedServerTextWithTheLocalVersion) {
    struct Case {
        QString server;
        QString expected;
    };
    // An empty answer, or one such as "\r\n" that trims to nothing, counts as no connection rather
    // than as another version. The version named in the message is trimmed too: "3.6\n" must not
    // put a line break inside the brackets.
    const Case cases[] = {
        {QString(), QStringLiteral("[Vérification de version : Pas de connexion au site web]")},
        {QStringLiteral("3.5"), QStringLiteral("[Version à jour]")},
        {QStringLiteral("3.6"), QStringLiteral("[Une nouvelle version 3.6 est disponible]")},
        // A line break or blanks around the text are not another version.
        {QStringLiteral("3.5\r\n"), QStringLiteral("[Version à jour]")},
        {QStringLiteral(" 3.5"), QStringLiteral("[Version à jour]")},
        {QStringLiteral("3.6\n"), QStringLiteral("[Une nouvelle version 3.6 est disponible]")},
        {QStringLiteral("\r\n"),
         QStringLiteral("[Vérification de version : Pas de connexion au site web]")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(versionStatus(c.server, QStringLiteral("3.5")), c.expected)
            << c.server.toStdString();
    }
}

TEST(Presentation, isWordedLineByLineWithCrLf) {
    const PublisherSettings publisher{QStringLiteral("http://h"),
                                      QStringLiteral("https://site"),
                                      QStringLiteral("a@b"),
                                      QStringLiteral("Dr Auteur"),
                                      QStringLiteral("https://social"),
                                      QStringLiteral("https://video")};

    const QString text =
        presentationText(QStringLiteral("3.5"), QStringLiteral("[Version à jour]"), publisher);

    // CRLF stands between lines and not after the last one. The publication date comes from none
    // of the arguments, so changing it in the program means changing it here too.
    EXPECT_EQ(text, QStringLiteral("Symptora Version 3.5\r\n"
                                   "Logiciel d'aide au diagnostic en médecine générale\r\n"
                                   "[Version à jour]\r\n"
                                   "\r\n"
                                   "Programmation du logiciel\r\n"
                                   "et conception de la base de connaissance par :\r\n"
                                   "Dr Auteur\r\n"
                                   "\r\n"
                                   "https://site\r\n"
                                   "\r\n"
                                   "Date de publication de cette version : 12 Septembre 2025"));
}

TEST(Presentation, readsTheKnowledgeBaseAndKeepsTheStatus) {
    test::TempKb kb;
    KbQuery query(kb.connection());

    const Presentation shown =
        MSG_Presentation(query, QStringLiteral("3.5"), QStringLiteral("3.6"), PublisherSettings{});

    EXPECT_EQ(shown.versionStatus, QStringLiteral("[Une nouvelle version 3.6 est disponible]"));
    EXPECT_TRUE(shown.message.contains(shown.versionStatus));
    // The query belongs to the caller and is left holding this statement, in place of what it held
    // before.
    EXPECT_EQ(query.sql(), QStringLiteral("Select * from data"));
}

TEST(InformationFileUrl, isTheFixedPathOnThePublisherHost) {
    // The host ends with a slash and the path must still follow after a single one; the port is
    // kept.
    EXPECT_EQ(informationFileUrl(QStringLiteral("http://example.org:8080/")).toString(),
              QStringLiteral("http://example.org:8080/Files/Other/Symptora.syx"));
}

} // namespace
