#pragma once
// The text on the X11 clipboard, fetched over a connection of its own, so that it can be
// asked for on a worker thread while the window's thread goes on: Qt fetches the whole
// clipboard on the window's thread, which takes seconds for 100 MB.

#include <cstddef>
#include <optional>
#include <string>

// The clipboard's text (UTF-8) when it holds at most mostBytes; nothing when it holds
// more, holds no text, or its owner does not answer within a few seconds. Never fetches
// more than mostBytes and a few bytes over.
std::optional<std::string> X11ClipboardText(std::size_t mostBytes);
