/*
 * Resolves a path under the source tree, preferring VESTAMAR_SOURCE_DIR over the compiled-in
 * fallback.
 */
#include "support/TestPaths.h"

#include <QDir>

QString sourceTreePath(const QString &relativePath)
{
    QString root = qEnvironmentVariable("VESTAMAR_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(VESTAMAR_SOURCE_DIR_FALLBACK);
    return QDir(root).filePath(relativePath);
}
