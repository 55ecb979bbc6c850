/*
 * Lets the user pick a local database file or a PostgreSQL server and returns the choice as a
 * DatabaseLocation. The constructor loads the stored location into a pair of radio buttons, a path
 * box and the server fields, then wires the buttons. showChoice enables only the editors of the
 * checked side. accept refuses a server that lacks a host or a database name, and chosen reads the
 * editors back, storing the default file as an empty path. testConnection checks the server fields
 * without closing the dialog.
 */
#include "app/DatabaseDialog.h"

#include "data/DatabaseServer.h"
#include "pagekit/Utils.h"
#include "ui_DatabaseDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

DatabaseDialog::DatabaseDialog(const DatabaseLocation &stored, const QString &defaultFilePath, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::DatabaseDialog>()), m_defaultFilePath(defaultFilePath)
{
    ui->setupUi(this);
    // The button texts are set explicitly so that OK and Cancel read in Spanish.
    ui->Botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    ui->Botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    const ServerSettings server = stored.serverSettings();
    ui->ServidorPostgreSQL->setChecked(stored.isServer());
    ui->ArchivoLocal->setChecked(!stored.isServer());
    ui->RutaArchivo->setText(QDir::toNativeSeparators(
        stored.isServer() || stored.filePath().isEmpty() ? defaultFilePath : stored.filePath()));
    ui->Servidor->setText(server.host);
    ui->Puerto->setValue(server.port);
    ui->BaseServidor->setText(server.database);
    ui->Usuario->setText(server.user);
    connect(ui->ArchivoLocal, &QRadioButton::toggled, this, &DatabaseDialog::showChoice);
    connect(ui->Examinar, &QPushButton::clicked, this, &DatabaseDialog::browse);
    connect(ui->ProbarConexion, &QPushButton::clicked, this, &DatabaseDialog::testConnection);
    connect(ui->Botones, &QDialogButtonBox::accepted, this, &DatabaseDialog::accept);
    connect(ui->Botones, &QDialogButtonBox::rejected, this, &DatabaseDialog::reject);
    // The toggled signal fires only on a change, so this call makes the enabled state match the
    // initial radio button.
    showChoice();
}

DatabaseDialog::~DatabaseDialog() = default;

DatabaseLocation DatabaseDialog::chosen() const
{
    // When the server radio button is checked, whatever is typed in the path box is ignored.
    if (ui->ServidorPostgreSQL->isChecked())
        return DatabaseLocation::server(serverSettings());
    const QString typed = ui->RutaArchivo->text().trimmed();
    // A relative path is made absolute against the current directory, while an empty box stays
    // empty.
    const QString path = typed.isEmpty() ? QString() : QFileInfo(QDir::fromNativeSeparators(typed)).absoluteFilePath();
    // The default file stays the default: an installed program may move it.
    return DatabaseLocation::file(path == QFileInfo(m_defaultFilePath).absoluteFilePath() ? QString() : path);
}

void DatabaseDialog::accept()
{
    if (ui->ServidorPostgreSQL->isChecked()) {
        const ServerSettings server = serverSettings();
        // Only the host and the database name are required. Focus goes to the host when it is
        // empty, otherwise to the database name.
        if (server.host.isEmpty() || server.database.isEmpty()) {
            ShowInfoMessage(QStringLiteral("Escriba el servidor y el nombre de la base de datos."));
            (server.host.isEmpty() ? ui->Servidor : ui->BaseServidor)->setFocus();
            return;
        }
    }
    QDialog::accept();
}

void DatabaseDialog::showChoice()
{
    const bool file = ui->ArchivoLocal->isChecked();
    for (QWidget *editor : {static_cast<QWidget *>(ui->RutaArchivo), static_cast<QWidget *>(ui->Examinar)})
        editor->setEnabled(file);
    for (QWidget *editor : {static_cast<QWidget *>(ui->Servidor), static_cast<QWidget *>(ui->Puerto),
                            static_cast<QWidget *>(ui->BaseServidor), static_cast<QWidget *>(ui->Usuario),
                            static_cast<QWidget *>(ui->ProbarConexion)})
        editor->setEnabled(!file);
}

void DatabaseDialog::browse()
{
    // The file dialog opens in the folder of the path currently typed.
    const QString folder = QFileInfo(QDir::fromNativeSeparators(ui->RutaArchivo->text())).absolutePath();
    const QString path = AskOpenFileName(QStringLiteral("Base de datos"), folder,
                                         QStringLiteral("Bases de datos de Vestamar (*.db);;Todos los archivos (*)"));
    // A cancelled file dialog returns an empty path, which leaves the typed path unchanged.
    if (!path.isEmpty())
        ui->RutaArchivo->setText(QDir::toNativeSeparators(path));
}

void DatabaseDialog::testConnection()
{
    const ServerSettings server = serverSettings();
    try {
        // Success is reported only when no DatabaseServerError is thrown. Any other exception type
        // is not caught here.
        DatabaseServer::tryConnection(server);
    } catch (const DatabaseServerError &error) {
        ShowErrorMessage(error.message());
        return;
    }
    ShowInfoMessage(QStringLiteral("La conexión con el servidor funciona: %1.").arg(server.description()));
}

ServerSettings DatabaseDialog::serverSettings() const
{
    // Every text field is trimmed, so a host typed as " srv " is read as "srv".
    ServerSettings server;
    server.host = ui->Servidor->text().trimmed();
    server.port = ui->Puerto->value();
    server.database = ui->BaseServidor->text().trimmed();
    server.user = ui->Usuario->text().trimmed();
    return server;
}
