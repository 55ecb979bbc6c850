#pragma once

#include <QList>
#include <QSqlDatabase>

class QWidget;
class TDataModule2;
class Table;

// Fichero → "Copiar datos locales al servidor...": the clerk picks a local
// vestamar.db, confirms, follows the copy in a progress dialog that can
// cancel it (LocalToServerCopy), and reads how many rows of each table
// arrived; the tables are read again so the copied rows show.
class ServerCopyCommand
{
public:
    // Over the data module's connection and its tables.
    ServerCopyCommand(TDataModule2 &dataModule, QWidget *parent);
    // Over a server connection and the tables that show its rows.
    ServerCopyCommand(const QSqlDatabase &server, const QList<Table *> &tables, QWidget *parent);

    // Only a program running on a server has somewhere to copy to.
    static bool isAvailable(const QSqlDatabase &connection);

    // Every outcome is told through the message boxes; nothing is thrown.
    void run();

private:
    void reopenTables();

    QSqlDatabase m_server;
    QList<Table *> m_tables;
    QWidget *m_parent;
};
