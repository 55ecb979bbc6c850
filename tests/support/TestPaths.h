#pragma once

#include <QString>

// Files of the source tree that tests read (schema, templates). ctest passes the
// tree's location in VESTAMAR_SOURCE_DIR; a test started by hand falls back to
// the folder the build was configured from.
QString sourceTreePath(const QString &relativePath);
