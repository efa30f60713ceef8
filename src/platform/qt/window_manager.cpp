/*
 * Asks the X server two things over a connection of its own, apart from Qt's: the frame the window
 * manager will put around a window, and the server's current time. Both free functions go through
 * one Session, opened at first use and kept until the program ends. Each question follows the same
 * course: send a request, flush it, then let waitFor read events until the matching property
 * notification arrives or the time is up. Without a session both answer nullopt.
 */
#include "platform/qt/window_manager.hpp"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

namespace platform::window_manager {

namespace {

// xcb allocates its replies with malloc, so they must go back through free, not delete.
template <class T> struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply<T>>;

// The connection, its root window, the atoms asked about and a window of its own for time stamps.
class Session {
  public:
    // Opened once, at the first call, so the Qt application must exist by then. A failed opening
    // is remembered as nullptr and not tried again.
    static Session* get()
    {
        static std::unique_ptr<Session> session = open();
        return session.get();
    }

    ~Session()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }

    // Zero margins mean that no window manager runs, which is a definite answer; nullopt means
    // that the frame is unknown, because the manager lacks the request or gave no readable answer
    // in time.
    std::optional<QMargins> frameExtents(xcb_window_t window, std::chrono::milliseconds timeout)
    {
        const std::optional<xcb_window_t> manager = managerWindow();
        if (!manager)
            return QMargins(); // nobody frames the window
        if (!supports(requestFrameExtents_))
            return std::nullopt;

        // Selected before the request goes out, so that the answer's notification is not missed.
        // Event masks are kept per client, so this leaves Qt's own selection on the window alone.
        const std::uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &propertyChanges);
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = window;
        request.type = requestFrameExtents_;
        // Goes to the root window with the substructure masks, since the window manager listens
        // there for such requests.
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(connection_);

        std::optional<QMargins> extents;
        waitFor(timeout, [&](const xcb_generic_event_t* event) {
            // The top bit only marks events sent by another client; the rest is the event type.
            if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notify->window != window || notify->atom != frameExtents_)
                return false;
            // A notification also comes when the property is deleted; the read then yields nothing
            // and the wait goes on.
            extents = readExtents(window);
            return extents.has_value();
        });
        // An answer given before the wait began.
        if (!extents)
            extents = readExtents(window);
        // Ends the selection, or later property changes of the window would pile up in this
        // connection's queue.
        const std::uint32_t none = 0;
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &none);
        xcb_flush(connection_);
        return extents;
    }

    // Appending zero elements leaves the property's value as it is but still raises the
    // notification. Gives nullopt if that does not arrive within a second.
    std::optional<std::uint32_t> serverTime()
    {
        // Touching a property of our own window brings its notification with the server's time.
        xcb_change_property(connection_, XCB_PROP_MODE_APPEND, stampWindow_, timeStamp_, XCB_ATOM_CARDINAL,
                            32, 0, nullptr);
        xcb_flush(connection_);
        std::optional<std::uint32_t> time;
        waitFor(std::chrono::milliseconds(1000), [&](const xcb_generic_event_t* event) {
            if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notify->window != stampWindow_)
                return false;
            time = notify->time;
            return true;
        });
        return time;
    }

  private:
    static std::unique_ptr<Session> open()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            return nullptr;
        int screenNumber = 0;
        xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
        if (!connection || xcb_connection_has_error(connection)) {
            if (connection)
                xcb_disconnect(connection);
            return nullptr;
        }
        // From here the session owns the connection, so an early return disconnects it through the
        // destructor.
        auto session = std::unique_ptr<Session>(new Session(connection));
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // Walks to the screen the display name selects; xcb offers only an iterator, not an index.
        for (int i = 0; i < screenNumber && it.rem > 0; ++i)
            xcb_screen_next(&it);
        if (it.rem == 0)
            return nullptr;
        session->root_ = it.data->root;
        session->supportingCheck_ = session->atom("_NET_SUPPORTING_WM_CHECK");
        session->supported_ = session->atom("_NET_SUPPORTED");
        session->requestFrameExtents_ = session->atom("_NET_REQUEST_FRAME_EXTENTS");
        session->frameExtents_ = session->atom("_NET_FRAME_EXTENTS");
        session->timeStamp_ = session->atom("_ORLM_TIME_STAMP");

        session->stampWindow_ = xcb_generate_id(connection);
        const std::uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // An input-only window that is never mapped, so nothing shows. Its event mask has to
        // include property changes, or serverTime would wait in vain.
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, session->stampWindow_, session->root_, -1, -1, 1,
                          1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &propertyChanges);
        xcb_flush(connection);
        return session;
    }

    explicit Session(xcb_connection_t* connection) : connection_(connection) {}

    xcb_atom_t atom(std::string_view name)
    {
        // Waits for the server's reply; the 0 has the atom created if it does not exist yet.
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // Up to `count` 32-bit values of a property.
    std::vector<std::uint32_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                                        std::uint32_t count)
    {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, name, type, 0, count), nullptr));
        // A missing property comes back with format 0 and ends here too, as an empty list.
        if (!reply || reply->format != 32 || reply->type != type)
            return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes: 16 bytes make four values.
        return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }

    // The window manager's check window, when an EWMH window manager runs (its window names itself).
    std::optional<xcb_window_t> managerWindow()
    {
        const auto check = property(root_, supportingCheck_, XCB_ATOM_WINDOW, 1);
        if (check.empty())
            return std::nullopt;
        const auto self = property(check[0], supportingCheck_, XCB_ATOM_WINDOW, 1);
        if (self.empty() || self[0] != check[0])
            return std::nullopt; // left behind by a manager that has gone
        return check[0];
    }

    bool supports(xcb_atom_t feature)
    {
        // Read anew at each call, so a window manager started or replaced meanwhile is judged by
        // its own list.
        for (std::uint32_t a : property(root_, supported_, XCB_ATOM_ATOM, 4096))
            if (a == feature)
                return true;
        return false;
    }

    std::optional<QMargins> readExtents(xcb_window_t window)
    {
        // Left, right, top, bottom.
        const auto values = property(window, frameExtents_, XCB_ATOM_CARDINAL, 4);
        if (values.size() != 4)
            return std::nullopt;
        // QMargins takes left, top, right, bottom, so the middle values swap: 1, 2, 24, 3 becomes
        // QMargins(1, 24, 2, 3).
        return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                        static_cast<int>(values[3]));
    }

    // Reads events until `done` takes one or the time is up.
    template <class Done> void waitFor(std::chrono::milliseconds timeout, Done done)
    {
        // A fixed end, so that unrelated events do not prolong the wait.
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // The queue is emptied before polling, because xcb may have read events from the
            // socket while fetching a reply, and poll would not report those. Events that `done`
            // refuses are dropped, so only one wait may use the connection at a time.
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool taken = done(event);
                std::free(event);
                if (taken)
                    return;
            }
            // A broken connection brings no more events, and its socket could make poll return at
            // once, over and over.
            if (xcb_connection_has_error(connection_))
                return;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return;
            pollfd pfd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            // The result does not matter: after data, a timeout or a signal, the loop looks at the
            // queue and the clock again.
            poll(&pfd, 1, static_cast<int>(left.count()));
        }
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    // Not destroyed explicitly; the server removes it when the connection closes.
    xcb_window_t stampWindow_ = XCB_WINDOW_NONE;
    xcb_atom_t supportingCheck_ = XCB_ATOM_NONE;
    xcb_atom_t supported_ = XCB_ATOM_NONE;
    xcb_atom_t requestFrameExtents_ = XCB_ATOM_NONE;
    xcb_atom_t frameExtents_ = XCB_ATOM_NONE;
    xcb_atom_t timeStamp_ = XCB_ATOM_NONE;
};

} // namespace

// The window id comes from Qt's connection but holds for this one too, as ids are valid across the
// whole server. Blocks the caller for up to about `timeout` while waiting.
std::optional<QMargins> frameExtents(unsigned long window, std::chrono::milliseconds timeout)
{
    Session* session = Session::get();
    if (!session)
        return std::nullopt;
    return session->frameExtents(static_cast<xcb_window_t>(window), timeout);
}

std::optional<std::uint32_t> serverTime()
{
    Session* session = Session::get();
    return session ? session->serverTime() : std::nullopt;
}

} // namespace platform::window_manager
