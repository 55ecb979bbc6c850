#include "data/URegistryTools.h"

#include "data/RegistryError.h"

#include <QSettings>

namespace {

QSettings openStore()
{
#ifdef Q_OS_WIN
    return QSettings(QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Vestamar"), QSettings::NativeFormat);
#else
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vestamar"),
                     QStringLiteral("Vestamar"));
#endif
}

// A store file with lines QSettings cannot parse reports a format error, yet
// the value is written all the same (the unreadable lines are dropped); only
// an access error means that nothing was written.
bool writeValue(QSettings &store, const QString &name, const QString &value)
{
    store.setValue(name, value);
    store.sync();
    return store.status() != QSettings::AccessError;
}

} // namespace

QString ReadRegistryString(const QString &name, const QString &defaultValue)
{
    // The store counts as reachable only when it can be written, its folder or
    // key being created if need be; this holds for reads as well.
    QSettings store = openStore();
    if (!store.isWritable())
        return defaultValue;

    const QVariant stored = store.value(name);
    if (stored.isValid() && stored.typeId() != QMetaType::QString)
        throw RegistryError(QStringLiteral("El valor «%1» de la configuración no es un texto.").arg(name));

    const QString text = stored.toString();
    if (!text.isEmpty())
        return text;
    writeValue(store, name, defaultValue);
    return defaultValue;
}

bool WriteRegistryString(const QString &name, const QString &value)
{
    QSettings store = openStore();
    return store.isWritable() && writeValue(store, name, value);
}
