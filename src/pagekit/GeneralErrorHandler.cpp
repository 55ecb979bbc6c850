#include "pagekit/GeneralErrorHandler.h"

#include "pagekit/Utils.h"
#include "dataset/OperationAborted.h"
#include "dataset/DatabaseError.h"

void runGuarded(const std::function<void()> &handler)
{
    try {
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
