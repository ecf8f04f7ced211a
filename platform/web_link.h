#pragma once
// Which texts may be handed to the web browser as a link.

#include <string_view>

// True for an http or https address with a host ("https://example.com/a.zip"); false
// for anything else: a local path, file:, javascript:, a program's name, empty text.
bool IsWebAddress(std::string_view address);
