/*
 * Runs the command that copies a local database file into the server database. run checks that no
 * table is being edited, then asks for the file and a confirmation. copyFile opens the file under
 * its own connection and calls LocalToServerCopy::copy, whose progress callback drives a
 * cancellable dialog. If the copy succeeds, the tables are closed and opened again so they show
 * the new rows, and a per-table summary of row counts is shown; cancellation and database errors
 * are reported through message boxes.
 */
#include "app/ServerCopyCommand.h"

#include "data/DatabaseFile.h"
#include "data/LocalToServerCopy.h"
#include "data/UdataModule.h"
#include "dataset/DatabaseError.h"
#include "dataset/OperationAborted.h"
#include "dataset/SpanishLocale.h"
#include "dataset/Table.h"
#include "pagekit/Utils.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

const QString Title = QStringLiteral("Copiar datos locales al servidor");
const QString FileFilter = QStringLiteral("Bases de datos de Vestamar (*.db);;Todos los archivos (*)");
// The bar counts the rows of the table being copied in thousandths.
constexpr int BarSteps = 1000;

QString rows(qint64 count)
{
    // The counts in every message are written with spanishLocale()'s number formatting.
    return spanishLocale().toString(count);
}

QString summary(const QList<CopiedTable> &counts)
{
    QStringList lines;
    for (const CopiedTable &count : counts)
        lines.append(QStringLiteral("%1: %2 de %3").arg(count.table, rows(count.serverRows), rows(count.sourceRows)));
    return QStringLiteral("Se han copiado los datos locales al servidor (filas copiadas de las que tiene el archivo "
                          "local):\n%1")
        .arg(lines.join(u'\n'));
}

// The local file is opened as the program opens its own: an older one is
// brought up to date first (keeping its copy), one it cannot use is refused.
QList<CopiedTable> copyFile(const QString &path, const QSqlDatabase &server, QWidget *parent)
{
    // The connection is added before the try so that both the normal path and the catch can remove
    // it.
    const QString connectionName = DatabaseFile::addConnection(path);
    try {
        DatabaseFile::open(connectionName);
        QProgressDialog dialog(QStringLiteral("Preparando la copia..."), QStringLiteral("Cancelar"), 0, BarSteps, parent);
        dialog.setObjectName(QStringLiteral("ServerCopyProgress"));
        dialog.setWindowTitle(Title);
        dialog.setWindowModality(Qt::WindowModal);
        // Shown at once, with no delay. With auto reset and close off, the dialog does not reset
        // or hide when one table's bar reaches the end while more tables follow.
        dialog.setMinimumDuration(0);
        dialog.setAutoReset(false);
        dialog.setAutoClose(false);
        dialog.setValue(0);
        const QList<CopiedTable> counts = LocalToServerCopy::copy(
            QSqlDatabase::database(connectionName, false), server,
            [&dialog](const QString &table, qint64 done, qint64 total) {
                dialog.setLabelText(QStringLiteral("Copiando %1: %2 de %3 filas").arg(table, rows(done), rows(total)));
                // done * BarSteps is computed in qint64 before dividing. A table with no rows
                // (total 0) shows a full bar rather than dividing by zero.
                dialog.setValue(total > 0 ? int(done * BarSteps / total) : BarSteps);
                // Returns false once Cancelar is pressed, which is how the copy is told to stop.
                return !dialog.wasCanceled();
            });
        // The connection is removed before returning, so no named connection is left behind.
        DatabaseFile::removeConnection(connectionName);
        return counts;
    } catch (...) {
        DatabaseFile::removeConnection(connectionName);
        // Any exception first removes the connection, then passes on unchanged for run to report.
        throw;
    }
}

} // namespace

// Takes only the module's direct Table children, in the order findChildren returns them;
// reopenTables relies on that order.
ServerCopyCommand::ServerCopyCommand(TDataModule2 &dataModule, QWidget *parent)
    : ServerCopyCommand(dataModule.connection(),
                        dataModule.findChildren<Table *>(QString(), Qt::FindDirectChildrenOnly), parent)
{
}

ServerCopyCommand::ServerCopyCommand(const QSqlDatabase &server, const QList<Table *> &tables, QWidget *parent)
    : m_server(server), m_tables(tables), m_parent(parent)
{
}

bool ServerCopyCommand::isAvailable(const QSqlDatabase &connection)
{
    // Available only when the connection uses Qt's PostgreSQL driver.
    return connection.driverName() == u"QPSQL";
}

// The tables are closed and opened again after the copy: a pending change
// is settled by the clerk first, never dropped by the command.
void ServerCopyCommand::run()
{
    // Checked before any dialog is shown, so a single table in editing mode stops the command with
    // nothing asked.
    for (const Table *table : std::as_const(m_tables)) {
        if (table->isEditing()) {
            ShowErrorMessage(QStringLiteral("Guarde o cancele el cambio pendiente antes de copiar los datos locales "
                                            "al servidor."));
            return;
        }
    }
    const QString path = AskOpenFileName(Title, DatabaseFile::defaultPath(), FileFilter);
    // An empty path means the file dialog was cancelled, so the command ends silently.
    if (path.isEmpty())
        return;
    const QString shownPath = QDir::toNativeSeparators(path);
    // isFile rejects both missing paths and folders.
    if (!QFileInfo(path).isFile()) {
        ShowErrorMessage(QStringLiteral("No existe el archivo %1.").arg(shownPath));
        return;
    }
    if (!ConfirmMessage(QStringLiteral("¿Desea copiar los datos del archivo %1 a la base de datos %2 del servidor %3? "
                                       "Solo se copian a una base de datos vacía, y si la copia no termina, la base de "
                                       "datos del servidor queda como estaba.")
                            .arg(shownPath, m_server.databaseName(), m_server.hostName())))
        return;
    QList<CopiedTable> counts;
    // Only a cancellation or a DatabaseError is turned into a message here; the server is named as
    // unchanged only in the cancellation case.
    try {
        counts = copyFile(path, m_server, m_parent);
    } catch (const OperationAborted &) {
        ShowInfoMessage(QStringLiteral("Se ha cancelado la copia. La base de datos del servidor no se ha modificado."));
        return;
    } catch (const DatabaseError &error) {
        ShowErrorMessage(error.message());
        return;
    }
    // Reading the tables again is handled apart from the copy, so a failure here still tells the
    // clerk that the data did arrive.
    try {
        reopenTables();
    } catch (const DatabaseError &error) {
        ShowErrorMessage(QStringLiteral("Los datos se han copiado, pero no se pudieron volver a leer: %1")
                             .arg(error.message()));
        return;
    }
    ShowInfoMessage(summary(counts));
}

// Details close before their masters and open after them, so that a detail
// opens on its master's current row.
void ServerCopyCommand::reopenTables()
{
    // Only tables that were open are closed and reopened; closed ones stay closed.
    QList<Table *> open;
    for (Table *table : std::as_const(m_tables)) {
        if (table->isActive())
            open.append(table);
    }
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        (*it)->close();
    // Reopened in list order, the reverse of closing.
    for (Table *table : std::as_const(open))
        table->open();
}
