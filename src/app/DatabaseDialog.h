#pragma once

#include "data/DatabaseLocation.h"

#include <QDialog>

#include <memory>

namespace Ui { class DatabaseDialog; }

// Fichero > "Base de datos...": the local file (with its path) or a database
// on a PostgreSQL server (host, port, database, user; never the password),
// and a test of the connection.
class DatabaseDialog : public QDialog
{
    Q_OBJECT

public:
    // Shows stored, what the user chose before; an empty file path there
    // stands for defaultFilePath, the file the program finds by itself.
    DatabaseDialog(const DatabaseLocation &stored, const QString &defaultFilePath, QWidget *parent = nullptr);
    ~DatabaseDialog() override;

    // What the editors say; the default file is kept as an empty path.
    DatabaseLocation chosen() const;

    void accept() override;

private:
    void showChoice();
    void browse();
    void testConnection();
    ServerSettings serverSettings() const;

    std::unique_ptr<Ui::DatabaseDialog> ui;
    QString m_defaultFilePath;
};
