#pragma once

#include <QString>
#include <exception>
#include <functional>

// Runs what a user started (a click, a key); an exception that leaves it is
// shown with its message in the error dialog and the program goes on, so that
// no exception reaches Qt's event loop.
void run_guarded(const std::function<void()> &action);

// The text shown for an exception: its message (UTF-8) or a general one.
QString exception_text(std::exception_ptr e);
