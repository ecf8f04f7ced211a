#pragma once
// The local file that a file: address names, as the bytes of its path. Dropped files
// arrive as such addresses, with the bytes of each name percent-encoded; Qt's own
// decoding reads them as UTF-8 and replaces the bytes that are not, which would name
// another file.

#include <optional>
#include <string>

class QUrl;

// The full path, byte for byte, or nothing when the address names no file on this
// machine (another scheme, another host, no full path, a NUL byte in the path).
std::optional<std::string> LocalFileBytes(const QUrl& url);
