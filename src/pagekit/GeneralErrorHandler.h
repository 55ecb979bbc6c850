#pragma once

#include <functional>

// Runs a handler so that no exception crosses the event loop: an error the
// handler did not catch itself is shown in an error box with its message, the
// silent abort shows nothing, and the program goes on.
void runGuarded(const std::function<void()> &handler);

// Runs before every handler that runGuarded runs (the window's check of a
// server connection); nothing when empty. It must not throw.
void setHandlerPreamble(const std::function<void()> &preamble);
