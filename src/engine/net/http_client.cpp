/*
 * Judges a URL by its text alone: prefix, length and bytes, with no lookup or request.
 */
#include "engine/net/http_client.h"

namespace hv {

bool IsFetchableUrl(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.size() > 2048 || url.compare(0, scheme.size(), scheme) != 0)
        return false;
    // The strict size test above makes this index valid.
    if (url[scheme.size()] == '/') return false;  // no host
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace hv
