/*
 * Asks for the PostgreSQL password in a masked input dialog. A previous failure message, if any,
 * is shown above the question. It returns nullopt when the clerk cancels and the typed text
 * otherwise.
 */
#include "app/ServerPasswordDialog.h"

#include <QInputDialog>
#include <QLineEdit>

std::optional<QString> askServerPassword(const ServerSettings &settings, const QString &failure, QWidget *parent)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ContrasenaServidor"));
    dialog.setWindowTitle(QStringLiteral("Contraseña del servidor"));
    // With no user in the settings, the question names the session's user instead.
    const QString user = settings.user.isEmpty() ? QStringLiteral("de la sesión") : settings.user;
    QString text = QStringLiteral("Contraseña del usuario %1 en el servidor PostgreSQL (%2):").arg(user, settings.description());
    if (!failure.isEmpty())
        text = failure + QStringLiteral("\n\n") + text;
    dialog.setLabelText(text);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty entry comes back as an empty string, not as nullopt.
    return dialog.textValue();
}
