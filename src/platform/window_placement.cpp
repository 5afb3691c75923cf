#include "platform/window_placement.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace zellupo {
namespace {

// A window manager answers a frame request within milliseconds; a window waits this long
// for one that says it answers but does not, and is then shown as if it could not be asked.
constexpr std::chrono::milliseconds kFrameAnswerPatience{2000};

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

// Frame extents come from the window manager in device pixels: left, right, top, bottom.
QMargins logicalMargins(const std::vector<std::uint32_t>& extents, qreal pixelRatio) {
    const auto logical = [pixelRatio](std::uint32_t pixels) {
        return static_cast<int>(std::lround(pixels / pixelRatio));
    };
    return {logical(extents[0]), logical(extents[2]), logical(extents[1]), logical(extents[3])};
}

// WM_NORMAL_HINTS: 18 values, the flags first and the window gravity last.
constexpr std::size_t kSizeHints = 18;
constexpr std::uint32_t kWindowGravityFlag = 1U << 9;

// Sets the window's gravity in its size hints to Center, keeping the other hints.
void setCentreGravity(xcb_connection_t* connection, xcb_window_t window) {
    std::array<std::uint32_t, kSizeHints> hints{};
    const auto reply = owned(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS,
                                                XCB_ATOM_WM_SIZE_HINTS, 0, kSizeHints),
                               nullptr));
    if (reply && reply->format == 32) {
        const auto count = std::min<std::size_t>(reply->value_len, kSizeHints);
        std::memcpy(hints.data(), xcb_get_property_value(reply.get()), count * sizeof(hints[0]));
    }
    hints.front() |= kWindowGravityFlag;
    hints.back() = XCB_GRAVITY_CENTER;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kSizeHints, hints.data());
}

// The program's dealings with the X11 window manager: what it knows of the frames the window
// manager puts around the program's windows, from what the window manager says on them, and
// the activations it asks for; one per application, watching the X connection's events.
class X11WindowManager : public QObject, public QAbstractNativeEventFilter {
public:
    using Place = std::function<void(std::optional<QMargins>)>;

    explicit X11WindowManager(xcb_connection_t* connection)
        : QObject(qGuiApp), m_connection(connection), m_root(rootWindow(connection)) {
        const char* const names[] = {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                     "_NET_FRAME_EXTENTS", "_NET_ACTIVE_WINDOW"};
        constexpr int kAtoms = 4;
        xcb_intern_atom_cookie_t cookies[kAtoms];
        for (int i = 0; i < kAtoms; ++i) {
            cookies[i] = xcb_intern_atom(
                connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        }
        xcb_atom_t* atoms[] = {&m_supported, &m_request, &m_extents, &m_active};
        for (int i = 0; i < kAtoms; ++i) {
            const auto reply = owned(xcb_intern_atom_reply(connection, cookies[i], nullptr));
            *atoms[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        }
        qGuiApp->installNativeEventFilter(this);
    }

    // The application's one, made with the first window placed and gone with the
    // application; none without X11.
    static X11WindowManager* instance() {
        static QPointer<X11WindowManager> manager;
        if (manager == nullptr) {
            xcb_connection_t* connection = x11Connection();
            if (connection != nullptr) manager = new X11WindowManager(connection);
        }
        return manager;
    }

    void whenKnown(QWindow& window, Place place) {
        if (!managed()) return place(QMargins());
        if (!supportsRequest()) return place(std::nullopt);
        const auto id = static_cast<xcb_window_t>(window.winId());
        m_waiting[id] = Waiting{&window, std::move(place)};
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = m_request;
        sendToRoot(message);
        QTimer::singleShot(kFrameAnswerPatience, this, [this, id] { answer(id, std::nullopt); });
    }

    // Asks the window manager to activate `window` as a pager does for the user (EWMH's
    // source indication 2): a window manager that prevents focus stealing may refuse the
    // program's own request (what QWindow::requestActivate() sends).
    void activateForUser(QWindow& window) {
        if (!managed()) return window.requestActivate();
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(window.winId());
        message.type = m_active;
        message.data.data32[0] = 2;
        message.data.data32[1] = XCB_CURRENT_TIME;
        sendToRoot(message);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->atom == m_extents && change->state == XCB_PROPERTY_NEW_VALUE) {
            extentsChanged(change->window);
        }
        return false;
    }

private:
    struct Waiting {
        QPointer<QWindow> window;
        Place place;
    };

    void sendToRoot(const xcb_client_message_event_t& message) {
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

    // A window manager is the one client that redirects the root window's mapping requests.
    [[nodiscard]] bool managed() const {
        const auto reply = owned(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, m_root), nullptr));
        return reply && (reply->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
    }

    [[nodiscard]] bool supportsRequest() const {
        const auto supported = cardinals(m_connection, m_root, m_supported, XCB_ATOM_ATOM, 4096);
        return supported &&
               std::find(supported->begin(), supported->end(), m_request) != supported->end();
    }

    // The window manager has said what frame a window it was asked about will get.
    void extentsChanged(xcb_window_t id) {
        if (m_waiting.find(id) == m_waiting.end()) return;
        const auto windows = QGuiApplication::allWindows();
        const auto found = std::find_if(windows.begin(), windows.end(), [id](QWindow* window) {
            return window->handle() != nullptr && window->winId() == id;
        });
        if (found == windows.end()) return;
        const auto extents = cardinals(m_connection, id, m_extents, XCB_ATOM_CARDINAL, 4);
        if (!extents || extents->size() != 4) return;
        answer(id, logicalMargins(*extents, (*found)->devicePixelRatio()));
    }

    // Places a window waiting for its frame, once this event is handled.
    void answer(xcb_window_t id, std::optional<QMargins> frame) {
        const auto waiting = m_waiting.find(id);
        if (waiting == m_waiting.end()) return;
        Waiting placing = std::move(waiting->second);
        m_waiting.erase(waiting);
        QMetaObject::invokeMethod(
            this,
            [placing = std::move(placing), frame] {
                if (placing.window != nullptr) placing.place(frame);
            },
            Qt::QueuedConnection);
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    xcb_atom_t m_supported = XCB_ATOM_NONE;
    xcb_atom_t m_request = XCB_ATOM_NONE;
    xcb_atom_t m_extents = XCB_ATOM_NONE;
    xcb_atom_t m_active = XCB_ATOM_NONE;
    std::map<xcb_window_t, Waiting> m_waiting;
};

}  // namespace

QPoint centredClientPosition(const QRect& area, const QSize& client, const QMargins& frame) {
    const QSize outer = client.grownBy(frame);
    return {area.x() + (area.width() - outer.width()) / 2 + frame.left(),
            area.y() + (area.height() - outer.height()) / 2 + frame.top()};
}

void whenFrameKnown(QWindow& window, std::function<void(std::optional<QMargins>)> place) {
    X11WindowManager* watch = X11WindowManager::instance();
    if (watch == nullptr) return place(std::nullopt);
    watch->whenKnown(window, std::move(place));
}

void activateForUser(QWindow& window) {
    X11WindowManager* manager = X11WindowManager::instance();
    if (manager == nullptr) return window.requestActivate();
    manager->activateForUser(window);
}

bool receivedFocus(const QByteArray& type, const void* message) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_FOCUS_IN) return false;
    // Not the focus that only follows the pointer over the window.
    return static_cast<const xcb_focus_in_event_t*>(message)->detail != XCB_NOTIFY_DETAIL_POINTER;
}

void placeCentred(QWidget& widget, const QRect& area, const std::optional<QMargins>& frame,
                  const std::function<void()>& show) {
    const QMargins margins = frame.value_or(QMargins());
    const QPoint client = centredClientPosition(area, widget.size(), margins);
    QWindow* window = widget.windowHandle();
    xcb_connection_t* connection = x11Connection();
    if (frame) {
        // The frame's position (NorthWest gravity): the window manager puts the frame's
        // corner there. The widget holds the same position until the window manager has
        // framed it, so that showing it does not set the client's position in its place.
        const QPoint corner = client - QPoint(margins.left(), margins.top());
        widget.move(corner);
        if (window != nullptr) window->setFramePosition(corner);
        return show();
    }
    // The client's own position, and Center gravity: the window manager puts the frame's
    // centre where the client's centre is. The toolkit writes the size hints, its own
    // gravity with them, as it maps the window; the window manager reads them once it
    // learns of the mapping, and the display serves no other client until the gravity in
    // them is Center.
    widget.setGeometry(QRect(client, widget.size()));
    if (window != nullptr) window->setGeometry(widget.geometry());
    if (connection == nullptr || window == nullptr) return show();
    xcb_grab_server(connection);
    show();
    setCentreGravity(connection, static_cast<xcb_window_t>(window->winId()));
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}

}  // namespace zellupo
