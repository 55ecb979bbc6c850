#include "pagekit/GeneralErrorHandler.h"

#include "pagekit/Utils.h"
#include "dataset/OperationAborted.h"
#include "dataset/DatabaseError.h"

namespace {

std::function<void()> &preamble()
{
    static std::function<void()> function;
    return function;
}

} // namespace

void setHandlerPreamble(const std::function<void()> &function)
{
    preamble() = function;
}

void runGuarded(const std::function<void()> &handler)
{
    try {
        if (preamble())
            preamble()();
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
