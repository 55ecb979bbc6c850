#pragma once

#include <QString>

// The program's version, from project() in CMakeLists.txt: the one place it
// is written. The window title, the about box and --version show it.
QString programVersion();
