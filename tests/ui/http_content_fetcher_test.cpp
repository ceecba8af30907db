/*
 * Runs the fetcher against a small HTTP server on the local machine and checks both the text it
 * returns and the requests it sends. Each test registers its answers by path, fetches, and may
 * then count or read the requests the server recorded. The rule tested throughout is that a
 * failure gives empty text, which versionStatus then reports as no connection. The waits are
 * bounded, either by the constructor or by the call to prefetch.
 */
#include "ui/http_content_fetcher.h"
#include "core/presentation.h"
#include "core/product_info.h"
#include "testlib/local_http_server.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace std::chrono_literals;

namespace {

// The answer is registered under this exact path, so the first test also proves that
// informationFileUrl builds it.
const QByteArray kInfoPath = "/Files/Other/Symptora.syx";

TEST(HttpContentFetcher, readsTheInformationFileOfTheServerAndFindsTheVersionUpToDate) {
    LocalHttpServer server;
    server.answer(kInfoPath, {200, "3.5"});
    HttpContentFetcher fetcher;

    const QString content = fetcher.GetContent(informationFileUrl(server.host()));

    EXPECT_EQ(content, QStringLiteral("3.5"));
    EXPECT_EQ(versionStatus(content, QStringLiteral("3.5")), QStringLiteral("[Version à jour]"));
}

TEST(HttpContentFetcher, asksAsCheckWithoutCookiesAndBypassingCaches) {
    LocalHttpServer server;
    server.answer(kInfoPath, {200, "3.5"});
    HttpContentFetcher fetcher;

    fetcher.GetContent(server.url(QStringLiteral("/Files/Other/Symptora.syx")));

    ASSERT_EQ(server.requests().size(), 1);
    // Header names are case-insensitive in HTTP, so the request is lowered and the expected pieces
    // below are written in lower case, the path included.
    const QByteArray request = server.requests().first().toLower();
    EXPECT_TRUE(request.startsWith("get /files/other/symptora.syx http/1.1\r\n"));
    EXPECT_TRUE(request.contains("\r\nuser-agent: check\r\n"));
    EXPECT_TRUE(request.contains("\r\ncache-control: no-cache\r\n"));
    EXPECT_FALSE(request.contains("\r\ncookie:"));
}

TEST(HttpContentFetcher, decodesTheBodyAsWindows1252) {
    LocalHttpServer server;
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells
    // the two apart, which 0xE9 cannot. A hex escape runs on over hex digits; "t" and the space
    // end these.
    server.answer("/v", {200, "3.5 \xE9t\xE9 \x80"});
    HttpContentFetcher fetcher;

    EXPECT_EQ(fetcher.GetContent(server.url(QStringLiteral("/v"))), QStringLiteral("3.5 été €"));
}

TEST(HttpContentFetcher, givesEmptyTextForEveryFailure) {
    LocalHttpServer server;
    // The failing answers carry a valid version as their body, so only the status can make the
    // result empty.
    server.answer("/error", {500, "3.5"});
    server.answer("/moved", {304, "3.5"});
    // One byte over the limit: the body is dropped whole, not cut to the limit.
    server.answer("/huge", {200, QByteArray(HttpContentFetcher::kMaxBodyBytes + 1, 'x')});
    HttpContentFetcher fetcher;

    // "/absent" has no registered answer.
    for (const char* path : {"/absent", "/error", "/moved", "/huge"}) {
        EXPECT_TRUE(fetcher.GetContent(server.url(QString::fromLatin1(path))).isEmpty()) << path;
    }
    EXPECT_TRUE(fetcher.GetContent(QUrl(QStringLiteral("file:///etc/hostname"))).isEmpty());
    EXPECT_TRUE(fetcher.GetContent(QUrl()).isEmpty());
}

TEST(HttpContentFetcher, aRefusedConnectionMeansNoConnectionToTheWebSite) {
    HttpContentFetcher fetcher;
    const QString host = QStringLiteral("http://127.0.0.1:%1").arg(refusedPort());

    const QString content = fetcher.GetContent(informationFileUrl(host));

    EXPECT_TRUE(content.isEmpty());
    EXPECT_EQ(versionStatus(content, QStringLiteral("3.5")),
              QStringLiteral("[Vérification de version : Pas de connexion au site web]"));
}

TEST(HttpContentFetcher, aPrefetchedFileIsAskedForOnceAndAnotherFileFetchedAsUsual) {
    LocalHttpServer server;
    server.answer("/v", {200, "3.6"});
    server.answer("/w", {200, "4.0"});
    HttpContentFetcher fetcher;

    fetcher.prefetch(server.url(QStringLiteral("/v")), 2000ms);
    EXPECT_EQ(fetcher.GetContent(server.url(QStringLiteral("/v"))), QStringLiteral("3.6"));
    // Still one request: GetContent took the prefetched answer instead of asking again.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(fetcher.GetContent(server.url(QStringLiteral("/w"))), QStringLiteral("4.0"));
    EXPECT_EQ(fetcher.GetContent(server.url(QStringLiteral("/v"))), QStringLiteral("3.6"));
    // A prefetched answer serves once. The second fetch of "/v" goes to the server, which makes
    // three requests: the prefetch, "/w" and "/v".
    EXPECT_EQ(server.requests().size(), 3);

    // A silent server: the prefetched wait ends with its bound, as no connection.
    LocalHttpServer silent;
    silent.setSilent(true);
    // The bound given here limits the wait in GetContent, as this fetcher was built without one of
    // its own.
    fetcher.prefetch(silent.url(QStringLiteral("/v")), 200ms);
    EXPECT_TRUE(fetcher.GetContent(silent.url(QStringLiteral("/v"))).isEmpty());
}

TEST(HttpContentFetcher, givesUpOnAServerThatNeverAnswers) {
    LocalHttpServer server;
    server.setSilent(true);
    HttpContentFetcher fetcher(300ms);

    EXPECT_TRUE(fetcher.GetContent(server.url(QStringLiteral("/v"))).isEmpty());
    // The request did reach the server, so the empty text comes from the wait running out, and it
    // was not sent a second time.
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
