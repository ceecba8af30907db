// Looking a diagnosis, a pathology or a sign up on the web: the search address of each
// service for a term. Opening the address is the caller's.
#pragma once

#include <QString>
#include <QUrl>
#include <array>
#include <optional>

namespace symptora {

// In the order of the pathology tab's service list.
enum class WebService {
    MsdPro = 0,
    Wikipedia = 1,
    Google = 2,
    GoogleScholar = 3,
    GoogleImages = 4
};
inline constexpr int kWebServiceCount = 5;

// Scheme and host of each service, by WebService index.
using WebServiceHosts = std::array<QString, kWebServiceCount>;

// The hosts this program was built with.
WebServiceHosts builtWebServiceHosts();

// The term a lookup searches: a few bare terms of the knowledge base are too vague for a
// search engine and are replaced by their full name; any other term is kept as it is.
QString substitutedTerm(const QString& term);

// The search address of service for term, the term percent-encoded (UTF-8) as one query
// value: "&" or "#" in it never start another key or a fragment. No substitution.
QUrl searchAddress(const WebServiceHosts& hosts, WebService service, const QString& term);

// The address of service number index for term, after the substitutions; nothing for an
// index that names no service.
std::optional<QUrl> Recherche_Internet(const WebServiceHosts& hosts, int index,
                                       const QString& term);

// The term of the sign tab's web search: the selected sign without "Pathologie : ".
QString signSearchTerm(const QString& selectedSign);

} // namespace symptora
