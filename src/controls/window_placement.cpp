#include "controls/window_placement.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace zellupo {
namespace {

// A window manager answers a frame request within milliseconds; one that says it answers
// but does not is given this long, once per window.
constexpr std::chrono::milliseconds kFrameAnswerPatience{500};
constexpr std::chrono::milliseconds kFrameAnswerPoll{1};

// WM_NORMAL_HINTS: 18 cardinals; the flags come first, the window gravity last.
constexpr std::size_t kSizeHintsLength = 18;
constexpr std::size_t kGravityIndex = 17;
constexpr std::uint32_t kWindowGravityFlag = 1U << 9;

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> owned(Reply* reply) {
    return ReplyPointer<Reply>(reply, &std::free);
}

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto reply = owned(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A property of 32-bit values, or nothing where the window has no such property.
std::optional<std::vector<std::uint32_t>> cardinals(xcb_connection_t* connection,
                                                    xcb_window_t window, xcb_atom_t property,
                                                    xcb_atom_t type, std::uint32_t count) {
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr));
    if (!reply || reply->type != type || reply->format != 32) return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(values, values + reply->value_len);
}

bool managerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t hint) {
    const auto supported =
        cardinals(connection, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    return supported && std::find(supported->begin(), supported->end(), hint) != supported->end();
}

bool managed(xcb_connection_t* connection) {
    const auto reply = owned(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, rootWindow(connection)), nullptr));
    // A window manager is the one client that redirects the root window's mapping requests.
    return reply && (reply->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

// Frame extents come from the window manager in device pixels.
QMargins logicalMargins(const std::vector<std::uint32_t>& extents, qreal pixelRatio) {
    const auto logical = [pixelRatio](std::uint32_t pixels) {
        return static_cast<int>(std::lround(pixels / pixelRatio));
    };
    // _NET_FRAME_EXTENTS: left, right, top, bottom.
    return {logical(extents[0]), logical(extents[2]), logical(extents[1]), logical(extents[3])};
}

}  // namespace

QPoint centredClientPosition(const QRect& area, const QSize& client, const QMargins& frame) {
    const QSize outer = client.grownBy(frame);
    return {area.x() + (area.width() - outer.width()) / 2 + frame.left(),
            area.y() + (area.height() - outer.height()) / 2 + frame.top()};
}

bool windowManagerFrames() {
    xcb_connection_t* connection = x11Connection();
    return connection != nullptr && managed(connection);
}

std::optional<QMargins> expectedFrame(QWindow& window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr || !managed(connection)) return QMargins();
    const xcb_window_t root = rootWindow(connection);
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!managerSupports(connection, root, request)) return std::nullopt;

    // The window manager answers by setting the extents on the window, where an answer
    // for an earlier showing may still be.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t extentsAtom = atom(connection, "_NET_FRAME_EXTENTS");
    xcb_delete_property(connection, id, extentsAtom);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerPatience;
    while (true) {
        const auto extents = cardinals(connection, id, extentsAtom, XCB_ATOM_CARDINAL, 4);
        if (extents && extents->size() == 4) {
            return logicalMargins(*extents, window.devicePixelRatio());
        }
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(kFrameAnswerPoll);
    }
}

void showWithFrameCentredOnClient(QWindow& window, const std::function<void()>& show) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        show();
        return;
    }
    // The window manager reads the size hints when it handles the mapping. Qt writes them
    // (with a gravity of its own) just before it maps the window, so they are rewritten
    // after that, while the window manager waits for the server.
    xcb_grab_server(connection);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> release(
        connection, [](xcb_connection_t* held) {
            xcb_ungrab_server(held);
            xcb_flush(held);
        });
    show();
    const auto id = static_cast<xcb_window_t>(window.winId());
    auto hints = cardinals(connection, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                           kSizeHintsLength);
    if (!hints || hints->size() != kSizeHintsLength) return;
    (*hints)[0] |= kWindowGravityFlag;
    (*hints)[kGravityIndex] = XCB_GRAVITY_CENTER;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, static_cast<std::uint32_t>(hints->size()),
                        hints->data());
}

}  // namespace zellupo
