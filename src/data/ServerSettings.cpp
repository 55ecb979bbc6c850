/*
 * Formats the settings as database, host and port; the user is not shown.
 */
#include "data/ServerSettings.h"

QString ServerSettings::description() const
{
    return QStringLiteral("%1 en %2:%3").arg(database, host).arg(port);
}
