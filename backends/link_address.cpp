/*
 * Store links are rebuilt as a web address from their checked query, web links pass unchanged, and
 * anything else gives an empty string.
 */
#include "backends/link_address.h"

#include <string_view>

namespace bram {

namespace {

bool starts_with(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Characters that may stand in an address as they are; anything else could
// end the query or carry a script, so such a link is refused.
bool plain_query(std::string_view q)
{
    // The bytes of an accented letter in UTF-8 match neither the ranges nor the list, so such a
    // query has to arrive percent-encoded.
    for (unsigned char c : q) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum && std::string_view("-._~=&%+").find(static_cast<char>(c)) == std::string_view::npos)
            return false;
    }
    return true;
}

}

std::string link_address(const std::string& url, const std::string& store_host)
{
    constexpr std::string_view details = "market://details?";
    constexpr std::string_view search = "market://search?";
    if (starts_with(url, details) || starts_with(url, search)) {
        if (store_host.empty())
            return {};
        const bool is_details = starts_with(url, details);
        // What follows the question mark is kept as it is: details?id=a.b leaves id=a.b, which
        // then goes behind /store/apps/details? on the store host.
        const std::string_view query = std::string_view(url).substr(is_details ? details.size() : search.size());
        if (query.empty() || !plain_query(query))
            return {};
        return "https://" + store_host + (is_details ? "/store/apps/details?" : "/store/search?") + std::string(query);
    }
    if (starts_with(url, "https://") || starts_with(url, "http://"))
        return url;
    return {};
}

}
