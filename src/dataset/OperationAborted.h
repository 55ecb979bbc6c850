#pragma once

#include <exception>

// The silent abort: an operation gave up on purpose. The general error handler
// shows nothing for it; a caller that reports its own failure may append what().
class OperationAborted : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};
