#pragma once

#include <QString>

// The per-user settings: text values under HKEY_CURRENT_USER\SOFTWARE\Vestamar
// on Windows, and in the user's settings file of organisation and application
// "Vestamar" elsewhere (both in QSettings' native format). Nothing is cached:
// each call opens the store, does its work and closes it, so two copies of the
// program share the values and the last write wins.

// The value `name`, or `defaultValue` when it is missing or empty; in that case
// the default is also stored under `name`. A store that cannot be opened for
// writing gives the default and stores nothing. Throws RegistryError when the
// value exists but is not text.
QString ReadRegistryString(const QString &name, const QString &defaultValue);

// Stores `value` under `name`; false when the store cannot be opened or the
// write fails. Never reports anything to the user.
bool WriteRegistryString(const QString &name, const QString &value);
