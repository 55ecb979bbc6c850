#pragma once

#include <functional>

class QObject;

// Runs a handler so that no exception crosses the event loop: an error the
// handler did not catch itself is shown in an error box with its message, the
// silent abort shows nothing, and the program goes on.
void runGuarded(const std::function<void()> &handler);

// Runs before every handler that runGuarded runs, for as long as owner lives
// (a window's check of its server connection); it must not throw. Each
// window of the process has its own.
void addHandlerPreamble(QObject *owner, const std::function<void()> &preamble);
