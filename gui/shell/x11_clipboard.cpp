/*
 * Asks the clipboard's owner for UTF-8 text over a private X connection and returns it only when
 * it fits the limit. The owner puts the converted text into a property of a window created here
 * and then sends a notification, so the property is read only after that has arrived. A failure at
 * any stage gives nothing, and closing the connection on return also disposes of the window.
 */
#include "gui/shell/x11_clipboard.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string_view>

namespace {

// As long as Qt waits for a clipboard's owner.
constexpr std::chrono::milliseconds kOwnerTimeout{5000};

// xcb hands over replies and events as malloc memory that the caller must release with free.
template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    const TReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Waits for the owner's answer to the request to convert the selection.
TReply<xcb_selection_notify_event_t> SelectionNotify(xcb_connection_t* connection) {
    const auto deadline = std::chrono::steady_clock::now() + kOwnerTimeout;
    for (;;) {
        // The queue is emptied before waiting: an event xcb has already read from the socket would
        // not wake poll.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The top bit marks an event sent by another client, as the owner's answer is, and is
            // masked off before comparing.
            if ((event->response_type & ~0x80) == XCB_SELECTION_NOTIFY)
                return {reinterpret_cast<xcb_selection_notify_event_t*>(event), &std::free};
            std::free(event);
        }
        // Worked out afresh each round, so that unrelated events cannot stretch the wait beyond
        // the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            return {nullptr, &std::free};
        pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&socket, 1, static_cast<int>(left.count()));
    }
}

} // namespace

std::optional<std::string> X11ClipboardText(std::size_t mostBytes) {
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owned(
        xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
    xcb_connection_t* connection = owned.get();
    if (xcb_connection_has_error(connection))
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int k = 0; k < screenNumber && screens.rem; ++k)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return std::nullopt;
    // A window of our own to receive the text in one of its properties.
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screens.data->root_visual, 0, nullptr);
    const xcb_atom_t clipboard = Atom(connection, "CLIPBOARD");
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    const xcb_atom_t property = Atom(connection, "MKSUMW_CLIPBOARD");
    const xcb_atom_t incremental = Atom(connection, "INCR");
    xcb_convert_selection(connection, window, clipboard, utf8, property, XCB_CURRENT_TIME);
    // Requests sit in xcb's buffer until flushed, and polling for events does not send them.
    xcb_flush(connection);
    const TReply<xcb_selection_notify_event_t> notified = SelectionNotify(connection);
    // A notification without a property means that the selection has no owner or could not be
    // converted to UTF-8.
    if (!notified || notified->property == XCB_ATOM_NONE)
        return std::nullopt;
    // One 32-bit unit more than allowed tells a text that is too long.
    const TReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                static_cast<uint32_t>(mostBytes / 4 + 1)),
                               nullptr),
        &std::free);
    // A large text comes in pieces (INCR), which are never asked for.
    if (!reply || reply->type == incremental || reply->format != 8 || reply->bytes_after > 0)
        return std::nullopt;
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    // The request counts in units of four bytes: for a limit of 4096 it asks for 1025 units, or
    // 4100 bytes, so a text of 4097 to 4100 bytes arrives whole and is turned down only here.
    if (length > mostBytes)
        return std::nullopt;
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}
