#pragma once
// The clipboard's text when it is short enough to hold one sum, read without holding up
// the window's thread: a clipboard of more than kMostClipboardBytes counts as no text,
// and no more of it than that is fetched or looked at. On X11 the text is fetched on a
// worker thread; elsewhere the clipboard's contents are at hand and are read at once.

#include "gui/shell/worker_result.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

inline constexpr std::size_t kMostClipboardBytes = 4096;

using TClipboardText = std::optional<std::string>; // UTF-8

// Calls done, now or later on context's thread, with the text; nothing when the clipboard
// holds no text or more than kMostClipboardBytes. A read under way in reading is dropped.
void ReadShortClipboardText(TWorkerResult<TClipboardText>& reading, QObject* context,
                            const std::function<void(TClipboardText)>& done);
