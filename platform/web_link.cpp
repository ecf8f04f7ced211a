/*
 * Tests an address by peeling it down: the scheme goes first, then everything from the first path,
 * query or fragment mark on, then user name and port, and what is left must not be empty.
 */
#include "platform/web_link.h"

#include "platform/ascii_case.h"

namespace {

// "user:pw@host:port" -> "host"; "[::1]:80" -> "[::1]".
std::string_view HostOf(std::string_view authority) {
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    // A colon inside the brackets belongs to an IPv6 address; only one after them starts a port.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket))
        authority = authority.substr(0, colon);
    return authority;
}

} // namespace

bool IsWebAddress(std::string_view address) {
    std::string_view rest;
    if (StartsWithAsciiIgnoringCase(address, "http://"))
        rest = address.substr(7);
    else if (StartsWithAsciiIgnoringCase(address, "https://"))
        rest = address.substr(8);
    else
        return false;
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    return !HostOf(authority).empty();
}
