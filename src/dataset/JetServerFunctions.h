#pragma once

#include <QStringList>

// The functions translated Jet statements call, as a PostgreSQL server makes
// them (made once with the schema). They give what JetFunctions gives on
// SQLite: "+" joins two texts and adds numbers, Mid$ counts characters from
// 1, Format writes a stored date with Spanish month names.
QStringList jetServerFunctionStatements();
