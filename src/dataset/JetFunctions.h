#pragma once

struct sqlite3;

// The SQL functions that translated Jet statements call, as Jet's own
// functions behave:
//   jet_plus(a, b)      Jet's +: texts join, numbers add, a text that reads as
//                       a number adds to a number; null if either side is null
//   jet_mid(t, k[, n])  Mid$: n characters from the k-th (1-based); the empty
//                       text past the end; null in, null out
//   jet_format(d, p)    Format of a date 'yyyy-MM-dd...' by a pattern made of
//                       "dd", "mm", "mmmm" (the month's Spanish name) and "yyyy"
// Installs them on one connection; returns SQLite's result code.
int installJetFunctions(sqlite3 *connection);
