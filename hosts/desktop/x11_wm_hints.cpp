// The frame's Motif hints on X11; see x11_wm_hints.h. Qt always allows moving and resizing in
// the hints it writes, so the property is written again here after Qt's.
#include "hosts/desktop/x11_wm_hints.h"
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <xcb/xcb.h>

namespace platform {
namespace {
// The _MOTIF_WM_HINTS property: flags, functions, decorations, input mode, status.
constexpr uint32_t kHintsFunctions = 1u << 0, kHintsDecorations = 1u << 1;
// Each bit grants one action. Moving, resizing and minimising have no constant here because the
// frame is never granted them.
constexpr uint32_t kFunctionMaximise = 1u << 4, kFunctionClose = 1u << 5;
constexpr uint32_t kDecorBorder = 1u << 1, kDecorTitle = 1u << 3;

// Null when there is no QGuiApplication or when Qt runs on another platform than X11. The public
// functions that talk to the server test for this before sending anything. The connection belongs
// to Qt and must not be closed here.
xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Each call costs a round trip to the server. The second argument of the request is 0, so an
// unknown name is created; XCB_ATOM_NONE therefore means that the request failed, not that the
// name is new. length leaves out the terminating zero, hence the callers' sizeof - 1.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name, size_t length) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(length), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    // xcb hands the reply over as malloc'd memory, so it goes back with free, not delete.
    std::free(reply);
    return atom;
}

// Takes the first screen the server lists, or XCB_WINDOW_NONE when it lists none.
xcb_window_t RootWindow(xcb_connection_t* connection) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}
} // namespace

bool AskForFixedFrame(QWindow& window, bool allowMaximise) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return false;
    static const char kName[] = "_MOTIF_WM_HINTS";
    const xcb_atom_t atom = Atom(connection, kName, sizeof kName - 1);
    if (atom == XCB_ATOM_NONE) return false;
    // Gives 32 for closing alone and 48 (32 | 16) when maximising is allowed as well.
    const uint32_t functions = kFunctionClose | (allowMaximise ? kFunctionMaximise : 0);
    // The flags word, 3, marks only functions and decorations as meaningful, so the two zeros for
    // input mode and status are ignored. The decorations come to 10 (2 | 8): a border and a
    // caption, with no button bits.
    const uint32_t hints[5] = {kHintsFunctions | kHintsDecorations, functions, kDecorBorder | kDecorTitle, 0, 0};
    // The property's type is the same atom as its name, and it holds five items of 32 bits.
    // Replacing drops the value Qt wrote, so this has to run after Qt has written its own hints.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom, atom, 32, 5, hints);
    // No reply is awaited here, so without the flush the request could sit in xcb's output buffer.
    xcb_flush(connection);
    return true;
}

namespace {
xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection) {
    static const char kName[] = "_NET_FRAME_EXTENTS";
    return Atom(connection, kName, sizeof kName - 1);
}

// The window's _NET_FRAME_EXTENTS, if the window manager has set it.
std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t atom) {
    // The offset 0 and the length 4 count 32-bit units, so this reads at most 16 bytes; the 0
    // after the connection leaves the property in place.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::optional<QMargins> extents;
    uint32_t e[4];   // left, right, top, bottom
    // A property that is not set still brings a reply, with a value length of 0. The length test
    // thus covers both a missing and a short property, and e is read only once it has been filled.
    if (reply && xcb_get_property_value_length(reply) == int(sizeof e)) {
        std::memcpy(e, xcb_get_property_value(reply), sizeof e);
        // QMargins takes left, top, right, bottom, so the middle two change places: 1, 2, 30, 4 in
        // the property becomes QMargins(1, 30, 2, 4).
        extents = QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
    }
    // Also reached with a null reply, which free accepts.
    std::free(reply);
    return extents;
}

// Requests to the window manager go to the root window with these two event masks, because that is
// where a window manager listens. The window meant is named inside the message, so the caller must
// fill message.window.
void SendToRoot(xcb_connection_t* connection, const xcb_client_message_event_t& message) {
    xcb_send_event(connection, 0, RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}
} // namespace

// Reads once and does not wait; AskFrameExtents is the one that requests the value and polls for
// it.
std::optional<QMargins> FrameExtents(QWindow& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return std::nullopt;
    return ReadFrameExtents(connection, xcb_window_t(window.winId()), FrameExtentsAtom(connection));
}

std::optional<QMargins> AskFrameExtents(QWindow& window, std::chrono::milliseconds wait) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return std::nullopt;
    static const char kName[] = "_NET_REQUEST_FRAME_EXTENTS";
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = Atom(connection, kName, sizeof kName - 1);
    SendToRoot(connection, message);
    // The answer is a property change that Qt's event reader takes; asking for the property
    // every millisecond costs a round trip each and answers within a millisecond of the window
    // manager.
    const xcb_atom_t atom = FrameExtentsAtom(connection);
    // The steady clock keeps the wait at its length when the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Reading comes before the deadline test, so a wait of zero still gets one read, and an
        // answer that arrives during the last sleep is not missed. Extents already set on the
        // window are returned at once.
        if (std::optional<QMargins> extents = ReadFrameExtents(connection, message.window, atom)) return extents;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool MaximisingRefused(QWindow& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return false;
    static const char kName[] = "_NET_WM_ALLOWED_ACTIONS", kHorz[] = "_NET_WM_ACTION_MAXIMIZE_HORZ",
                      kVert[] = "_NET_WM_ACTION_MAXIMIZE_VERT";
    const xcb_atom_t horz = Atom(connection, kHorz, sizeof kHorz - 1), vert = Atom(connection, kVert, sizeof kVert - 1);
    // Reads up to 64 atoms, the length again being in 32-bit units.
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, xcb_window_t(window.winId()), Atom(connection, kName, sizeof kName - 1), XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool refused = false;
    // A property that is not set has the type XCB_ATOM_NONE, so a silent window manager leaves
    // refused false. A list that is present but empty does count as a refusal, since none_of is
    // true for an empty range.
    if (reply && reply->type == XCB_ATOM_ATOM) {
        const auto* actions = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        // One direction is enough to count as allowed: a list with only the horizontal action
        // gives false.
        refused = std::none_of(actions, actions + count, [&](xcb_atom_t a) { return a == horz || a == vert; });
    }
    std::free(reply);
    return refused;
}

std::optional<QRect> FrameOnScreen(QWindow& window) {
    xcb_connection_t* connection = X11Connection();
    const std::optional<QMargins> extents = FrameExtents(window);
    if (!connection || !extents) return std::nullopt;
    const xcb_window_t id = xcb_window_t(window.winId());
    // Both requests are sent before either reply is read, so the server works on them together and
    // the two cost about one round trip instead of two.
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, id);
    // The geometry's own x and y are relative to the parent, which is usually the window manager's
    // frame. Translating the window's corner (0, 0) to the root gives its place on the screen
    // instead.
    const xcb_translate_coordinates_cookie_t placeCookie =
        xcb_translate_coordinates(connection, id, RootWindow(connection), 0, 0);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, geometryCookie, nullptr);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(connection, placeCookie, nullptr);
    std::optional<QRect> frame;
    // Adding margins grows the rectangle outwards. A window at (101, 130) of 800 x 600 with
    // margins of 1 left, 30 top, 1 right and 1 bottom gives a frame at (100, 100) of 802 x 631.
    if (geometry && place) frame = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height) + *extents;
    std::free(geometry);
    std::free(place);
    return frame;
}

// Only sends the request and returns; the window manager acts on it later, or not at all, so the
// caller cannot take the window to be maximised afterwards.
void AskToMaximise(QWindow& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return;
    static const char kState[] = "_NET_WM_STATE", kVert[] = "_NET_WM_STATE_MAXIMIZED_VERT",
                      kHorz[] = "_NET_WM_STATE_MAXIMIZED_HORZ";
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = Atom(connection, kState, sizeof kState - 1);
    message.data.data32[0] = 1;   // add
    // One message can carry two states, so both directions change in a single step and the window
    // does not pass through a half-maximised size.
    message.data.data32[1] = Atom(connection, kVert, sizeof kVert - 1);
    message.data.data32[2] = Atom(connection, kHorz, sizeof kHorz - 1);
    message.data.data32[3] = 1;   // from an application
    SendToRoot(connection, message);
}

namespace {
// Tests for presence only. One 32-bit unit is requested, so a property with any content of that
// size gives exactly 4 bytes, while one that is missing gives 0. XCB_ATOM_ANY accepts whatever
// type it was stored with.
bool RootHasProperty(const char* name, size_t length) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return false;
    const xcb_atom_t atom = Atom(connection, name, length);
    if (atom == XCB_ATOM_NONE) return false;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, RootWindow(connection), atom, XCB_ATOM_ANY, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    const bool has = reply && xcb_get_property_value_length(reply) >= 4;
    std::free(reply);
    return has;
}
} // namespace

bool WindowManagerRuns() {
    static const char kName[] = "_NET_SUPPORTING_WM_CHECK";
    return RootHasProperty(kName, sizeof kName - 1);
}

bool WorkAreaPublished() {
    static const char kName[] = "_NET_WORKAREA";
    return RootHasProperty(kName, sizeof kName - 1);
}

} // namespace platform
