/*
 * Builds search addresses by joining a host, a fixed path and query, and the encoded term.
 * Recherche_Internet is the checked entry: it tests the index, substitutes the term and calls
 * searchAddress, which does neither of the first two.
 */
#include "records/web_lookup.h"

#include "records/web_services.h"

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// Path and query of each service up to the term, and what follows the term.
struct ServiceQuery {
    const char* beforeTerm;
    const char* afterTerm;
};

// Entries follow the WebService values, as the hosts do: one index picks from both, so reordering
// one list alone would pair a path with another service's host.
constexpr std::array<ServiceQuery, kWebServiceCount> kQueries = {{
    {"/fr/professional/SearchResults?query=", "&force=true"},
    {"/w/index.php?cirrusUserTesting=glent_m0&search=", ""},
    {"/search?q=", ""},
    {"/scholar?hl=fr&as_sdt=0%2C5&q=", ""},
    {"/search?tbm=isch&as_q=", ""},
}};

} // namespace

WebServiceHosts builtWebServiceHosts() {
    return {QString::fromUtf8(SYMPTORA_WEB_MSD_HOST_UTF8),
            QString::fromUtf8(SYMPTORA_WEB_WIKIPEDIA_HOST_UTF8),
            QString::fromUtf8(SYMPTORA_WEB_GOOGLE_HOST_UTF8),
            QString::fromUtf8(SYMPTORA_WEB_SCHOLAR_HOST_UTF8),
            QString::fromUtf8(SYMPTORA_WEB_IMAGES_HOST_UTF8)};
}

QString substitutedTerm(const QString& term) {
    // Only a whole, case-sensitive match is replaced: "Choc" changes, "choc" or a longer text does
    // not.
    if (term == u"Impuissance"_s) {
        return u"Impuissance sexuelle"_s;
    }
    if (term == u"Choc"_s) {
        return u"Etat de choc hémodynamique"_s;
    }
    if (term == u"Varice"_s) {
        return u"Varices des membres inférieurs"_s;
    }
    return term;
}

QUrl searchAddress(const WebServiceHosts& hosts, WebService service, const QString& term) {
    const auto index = static_cast<size_t>(service);
    const ServiceQuery& query = kQueries.at(index);
    // Everything but the unreserved characters is escaped, so the term stays one value.
    const QByteArray address = hosts.at(index).toUtf8() + query.beforeTerm +
                               QUrl::toPercentEncoding(term) + query.afterTerm;
    // For Google, "A&B" becomes the host followed by "/search?q=A%26B".
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

std::optional<QUrl> Recherche_Internet(const WebServiceHosts& hosts, int index,
                                       const QString& term) {
    // Checked before the cast, since at() in searchAddress throws when out of range; 4 passes, 5
    // and -1 give nothing.
    if (index < 0 || index >= kWebServiceCount) {
        return std::nullopt;
    }
    return searchAddress(hosts, static_cast<WebService>(index), substitutedTerm(term));
}

QString signSearchTerm(const QString& selectedSign) {
    QString term = selectedSign;
    // Every occurrence goes, not just a leading one.
    term.remove(u"Pathologie : "_s);
    return term;
}

} // namespace symptora
