#pragma once

#include "data/ServerSettings.h"

#include <QString>

#include <optional>

class QWidget;

// The password of the server's user, asked at start-up when the user's
// password file has none the server accepts; kept in memory only. Nothing
// when the user cancels. failure, when given, is why the last one failed.
std::optional<QString> askServerPassword(const ServerSettings &settings, const QString &failure, QWidget *parent = nullptr);
