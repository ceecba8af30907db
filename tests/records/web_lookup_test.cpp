/*
 * Checks the web addresses built for a search term, from the service number or service to the
 * encoded query. Recherche_Internet first replaces certain terms by a fuller wording, while
 * searchAddress takes the term unchanged. All but the last test pass in made-up hosts, so the
 * expected addresses don't depend on the ones built into the program.
 */
#include "records/web_lookup.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

// Filled by position, in the order of the service numbers 0 to 4 used below. The .test domain is
// reserved and belongs to no real site.
const WebServiceHosts kHosts = {u"https://msd.test"_s, u"https://wiki.test"_s,
                                u"https://search.test"_s, u"https://scholar.test"_s,
                                u"https://images.test"_s};

TEST(WebLookup, eachServiceSearchesTheSubstitutedTermAsOneQueryValue) {
    struct Case {
        int service;
        QString term;
        const char* address;
    };
    const Case cases[] = {
        {0, u"Angine"_s, "https://msd.test/fr/professional/SearchResults?query=Angine&force=true"},
        {1, u"Choc"_s,
         "https://wiki.test/w/index.php?cirrusUserTesting=glent_m0&search="
         "Etat%20de%20choc%20h%C3%A9modynamique"},
        {2, u"Varice"_s, "https://search.test/search?q=Varices%20des%20membres%20inf%C3%A9rieurs"},
        {3, u"Impuissance"_s,
         "https://scholar.test/scholar?hl=fr&as_sdt=0%2C5&q=Impuissance%20sexuelle"},
        {4, u"Choc"_s,
         "https://images.test/search?tbm=isch&as_q=Etat%20de%20choc%20h%C3%A9modynamique"},
        // Substitutions are whole-term, exact and done once.
        {1, u"choc"_s, "https://wiki.test/w/index.php?cirrusUserTesting=glent_m0&search=choc"},
        {1, u"Choc septique"_s,
         "https://wiki.test/w/index.php?cirrusUserTesting=glent_m0&search=Choc%20septique"},
        {2, u"Impuissance sexuelle"_s, "https://search.test/search?q=Impuissance%20sexuelle"},
        // "&", "#", "+" and "=" stay inside the searched text.
        {0, u"Ablation & suture #2 +1=3"_s,
         "https://msd.test/fr/professional/SearchResults?query="
         "Ablation%20%26%20suture%20%232%20%2B1%3D3&force=true"},
        {2, QString(), "https://search.test/search?q="},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> address = Recherche_Internet(kHosts, c.service, c.term);
        ASSERT_TRUE(address) << c.service;
        // The encoded form is compared, since a decoded one would hide whether "&" was sent as %26
        // or splits the query.
        EXPECT_EQ(address->toEncoded(), QByteArray(c.address)) << c.term.toStdString();
        EXPECT_TRUE(address->isValid());
    }
    // The numbers just outside 0 to 4 give no address at all.
    EXPECT_FALSE(Recherche_Internet(kHosts, -1, u"Choc"_s));
    EXPECT_FALSE(Recherche_Internet(kHosts, 5, u"Choc"_s));
}

// "Choc" stays "Choc" here, though service 4 above expands it. signSearchTerm drops a leading
// "Pathologie : " and leaves other signs as they are.
TEST(WebLookup, theImageSearchOfADiagnosisAndTheSignSearchTakeTheirTermAsItIs) {
    EXPECT_EQ(searchAddress(kHosts, WebService::GoogleImages, u"Choc"_s).toEncoded(),
              QByteArray("https://images.test/search?tbm=isch&as_q=Choc"));
    EXPECT_EQ(signSearchTerm(u"Pathologie : Grippe"_s), u"Grippe"_s);
    EXPECT_EQ(signSearchTerm(u"Toux sèche"_s), u"Toux sèche"_s);
}

// An entry without a scheme would parse as a relative URL with an empty scheme and host, and fail
// both checks.
TEST(WebLookup, theBuiltHostsAreSecureAddresses) {
    for (const QString& host : builtWebServiceHosts()) {
        const QUrl url(host);
        EXPECT_EQ(url.scheme(), u"https"_s) << host.toStdString();
        EXPECT_FALSE(url.host().isEmpty()) << host.toStdString();
    }
}

} // namespace
