#pragma once

#include "platform/automation/variant.h"

#include <optional>

// A document's window of the office as the application window of Word or
// Excel: its state (normal, maximised, minimised) and its place on the screen.
//
// An office that found no window manager when it started on an X display
// places its windows itself, and its own restore of a maximised or minimised
// window gives the window an undefined size (one pixel wide, say), on which
// it soon aborts with an X error. Such an office never gets the state through
// its own calls: a maximised window is sized to the screen here, and given its
// former place back when it is restored; a minimised one is hidden, as a
// window manager unmaps an icon, and shown again. The office does not take in
// a window manager that starts later, so this holds for its whole life.
namespace Automation {

enum class WindowState { normal, maximised, minimised };

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Flags of com.sun.star.awt.PosSize: which of x, y, width, height a place sets.
inline constexpr int place_x = 1, place_y = 2, place_width = 4, place_height = 8;

class OfficeWindow {
public:
    // `window`: the frame's container window; `smgr`: the office's service manager.
    OfficeWindow(Variant window, Variant smgr) : window_(std::move(window)), smgr_(std::move(smgr)) {}

    void set_state(WindowState state);
    // The program's own showing and hiding: a window it hid stays hidden
    // whatever state is set, until it shows it.
    void set_visible(bool visible);
    // Where this window keeps a state of its own, that state; else the
    // office's own answer is the state.
    WindowState state();
    // The values `flags` names, in pixels. A window maximised here takes them
    // as the place it is given back when restored.
    void set_place(int flags, const WindowRect &place);

    // Whether the office places this window itself, without a window manager.
    bool placed_by_office();

private:
    Variant window_;
    Variant smgr_;
    std::optional<bool> by_office_;  // once the office's display answered
    WindowRect screen_;
    WindowState state_ = WindowState::normal;  // kept here where the office places the window itself
    std::optional<WindowRect> restore_;          // the place before it was maximised here
    bool hidden_here_ = false;                   // hidden for a minimised state, not by the program
};

}  // namespace Automation
