#include "platform/automation/office_window.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace Automation {

namespace {

// com.sun.star.lang.SystemDependent.SYSTEM_XWINDOW.
constexpr int system_xwindow = 6;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> reply(T *r) {
    return Reply<T>(r, &std::free);
}

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    const auto r = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(qstrlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// What the X display says of the office's window: whether the office took
// part in a window manager's protocol when it made it (it answers the window
// manager's pings only then), and the screen's size.
struct Probe {
    bool with_window_manager = false;
    WindowRect screen;
};

std::optional<Probe> probe(const QByteArray &display, xcb_window_t window) {
    int screen_number = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(display.constData(), &screen_number),
                                                                    &xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return std::nullopt;
    const xcb_atom_t protocols = atom(c.get(), "WM_PROTOCOLS"), ping = atom(c.get(), "_NET_WM_PING");
    if (protocols == XCB_ATOM_NONE)
        return std::nullopt;
    // The office's top-level window is the first one up from its container
    // window that names its protocols; a window manager's frame may lie above.
    xcb_window_t w = window;
    for (int depth = 0; depth < 16; ++depth) {
        const auto p = reply(xcb_get_property_reply(
            c.get(), xcb_get_property(c.get(), 0, w, protocols, XCB_ATOM_ATOM, 0, 32), nullptr));
        if (!p)
            return std::nullopt;  // the window is gone
        if (p->type == XCB_ATOM_ATOM && p->format == 32) {
            const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(p.get()));
            const int n = xcb_get_property_value_length(p.get()) / 4;
            Probe found;
            for (int k = 0; k < n; ++k)
                found.with_window_manager = found.with_window_manager || (ping != XCB_ATOM_NONE && atoms[k] == ping);
            const auto tree = reply(xcb_query_tree_reply(c.get(), xcb_query_tree(c.get(), w), nullptr));
            if (!tree)
                return std::nullopt;
            const auto root = reply(xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), tree->root), nullptr));
            if (!root)
                return std::nullopt;
            found.screen = {0, 0, root->width, root->height};
            return found;
        }
        const auto tree = reply(xcb_query_tree_reply(c.get(), xcb_query_tree(c.get(), w), nullptr));
        if (!tree || tree->parent == XCB_WINDOW_NONE || tree->parent == tree->root)
            return std::nullopt;
        w = tree->parent;
    }
    return std::nullopt;
}

WindowRect place_of(const Variant &window) {
    const Variant r = window.invoke(QStringLiteral("getPosSize"));
    return {r.get(QStringLiteral("X")).toInt(), r.get(QStringLiteral("Y")).toInt(),
            r.get(QStringLiteral("Width")).toInt(), r.get(QStringLiteral("Height")).toInt()};
}

void give_place(const Variant &window, const WindowRect &r, int flags) {
    window.invoke(QStringLiteral("setPosSize"), {r.x, r.y, r.width, r.height, flags});
}

constexpr int whole_place = place_x | place_y | place_width | place_height;

}  // namespace

bool OfficeWindow::placed_by_office() {
    if (by_office_)
        return *by_office_;
    // A headless office has no X window: its handle is none.
    const Variant handle = window_.invoke(QStringLiteral("getWindowHandle"),
                                          {Variant::array(std::vector<Variant>(16, Variant(0))), system_xwindow});
    const int id = handle.isObject() ? handle.get(QStringLiteral("WindowHandle")).toInt() : 0;
    if (id == 0) {
        by_office_ = false;
        return false;
    }
    // The office's own display: an office the program attached to may show
    // its windows elsewhere.
    const QString display = smgr_.get(QStringLiteral("DefaultContext"))
                                .invoke(QStringLiteral("getValueByName"),
                                            {QStringLiteral("/singletons/com.sun.star.util.theMacroExpander")})
                                .invoke(QStringLiteral("expandMacros"), {QStringLiteral("$DISPLAY")})
                                .toString();
    if (display.isEmpty()) {
        by_office_ = false;
        return false;
    }
    // A display that did not answer now (no connection left, say) is asked
    // again next time: the office's own calls serve only this one.
    const std::optional<Probe> p = probe(display.toLocal8Bit(), xcb_window_t(id));
    if (!p)
        return false;
    screen_ = p->screen;
    by_office_ = !p->with_window_manager;
    return *by_office_;
}

void OfficeWindow::set_visible(bool visible) {
    // A window minimised here stays hidden when shown: it is shown when restored.
    hidden_here_ = visible && state_ == WindowState::minimised;
    if (!hidden_here_)
        window_.invoke(QStringLiteral("setVisible"), {visible});
}

void OfficeWindow::set_state(WindowState state) {
    if (!placed_by_office()) {
        window_.put(QStringLiteral("IsMinimized"), state == WindowState::minimised);
        window_.put(QStringLiteral("IsMaximized"), state == WindowState::maximised);
        return;
    }
    // Only a window hidden for its minimised state is shown here; one the
    // program hid stays hidden until the program shows it.
    if (state != WindowState::minimised && hidden_here_) {
        window_.invoke(QStringLiteral("setVisible"), {true});
        hidden_here_ = false;
    }
    switch (state) {
    case WindowState::maximised:
        if (!restore_)
            restore_ = place_of(window_);
        give_place(window_, screen_, whole_place);
        break;
    case WindowState::normal:
        if (restore_)
            give_place(window_, *restore_, whole_place);
        restore_.reset();
        break;
    case WindowState::minimised:
        // Shown again by the application, it is hidden again.
        if (window_.invoke(QStringLiteral("isVisible")).toBool()) {
            window_.invoke(QStringLiteral("setVisible"), {false});
            hidden_here_ = true;
        }
        break;
    }
    state_ = state;
}

WindowState OfficeWindow::state() {
    if (placed_by_office())
        return state_;
    if (window_.get(QStringLiteral("IsMaximized")).toBool())
        return WindowState::maximised;
    return window_.get(QStringLiteral("IsMinimized")).toBool() ? WindowState::minimised : WindowState::normal;
}

void OfficeWindow::set_place(int flags, const WindowRect &place) {
    if (!flags)
        return;
    if (!restore_) {
        give_place(window_, place, flags);
        return;
    }
    if (flags & place_x)
        restore_->x = place.x;
    if (flags & place_y)
        restore_->y = place.y;
    if (flags & place_width)
        restore_->width = place.width;
    if (flags & place_height)
        restore_->height = place.height;
}

}  // namespace Automation
