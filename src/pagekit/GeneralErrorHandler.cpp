/*
 * Keeps one process-wide list of preambles, each tied to its owner through a QPointer. runGuarded
 * runs every live preamble and then the handler inside one try block, and turns any exception that
 * escapes into a message box.
 */
#include "pagekit/GeneralErrorHandler.h"

#include "pagekit/Utils.h"
#include "dataset/OperationAborted.h"
#include "dataset/DatabaseError.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace {

struct Preamble
{
    QPointer<QObject> owner;
    std::function<void()> function;
};

QList<Preamble> &preambles()
{
    static QList<Preamble> list;
    return list;
}

void runPreambles()
{
    // Entries whose owner was destroyed are removed here, when a handler next runs, not when the
    // owner dies.
    preambles().removeIf([](const Preamble &preamble) { return preamble.owner.isNull(); });
    // A copy: a preamble may open or close a window.
    const QList<Preamble> current = preambles();
    for (const Preamble &preamble : current) {
        if (preamble.owner)
            preamble.function();
    }
}

} // namespace

void addHandlerPreamble(QObject *owner, const std::function<void()> &preamble)
{
    preambles().append({owner, preamble});
}

void runGuarded(const std::function<void()> &handler)
{
    try {
        runPreambles();
        // A preamble that throws anyway is caught like the handler's own error, and then the
        // handler does not run.
        handler();
    } catch (const OperationAborted &) {
        // The user already knows, or there is nothing to say.
    } catch (const DatabaseError &error) {
        ShowErrorMessage(error.message());
    } catch (const std::exception &error) {
        ShowErrorMessage(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorMessage(QStringLiteral("Se ha producido un error inesperado."));
    }
}
