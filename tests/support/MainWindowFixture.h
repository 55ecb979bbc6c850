#pragma once

#include "app/UVisual.h"
#include "data/UdataModule.h"
#include "printing/FormPrinting.h"
#include "support/ScriptedResponder.h"

#include <QAction>
#include <QTemporaryDir>

#include <memory>

// A real main window over a fresh database, with its message boxes answered
// by a scripted responder: a file in a temporary folder, or a new database
// on the run's PostgreSQL server (scripts/with-postgres), dropped afterwards,
// so that one test runs a page on both engines.
class MainWindowFixture
{
public:
    enum class Engine { Sqlite, Postgres };

    explicit MainWindowFixture(Engine engine = Engine::Sqlite);
    // The engines a window test runs on, as the rows of its "engine" column.
    static void addEngineRows();
    ~MainWindowFixture();

    Engine engine() const { return m_engine; }
    // The server database's name; empty on SQLite.
    QString serverDatabase() const { return m_serverDatabase; }

    TfrmVestamar &window() { return *m_window; }
    TDataModule2 &dm() { return *m_dm; }
    ScriptedResponder &responder() { return m_responder; }

    template <typename T = QWidget>
    T *find(const QString &name) { return m_window->findChild<T *>(name); }

    // Triggers the named action as its button would; false when the action is
    // missing or disabled (a user could not have run it).
    bool trigger(const QString &actionName);
    // Runs a statement directly on the database (fixture rows), then re-reads
    // every table so the windows see the rows.
    void exec(const QString &sql);
    void reopenTables();

private:
    static std::unique_ptr<TDataModule2> openDataModule(Engine engine, const QString &filePath, QString &serverDatabase);

    Engine m_engine;
    QString m_serverDatabase;
    QTemporaryDir m_dir;
    ScriptedResponder m_responder;
    std::unique_ptr<TDataModule2> m_dm;
    std::unique_ptr<TfrmVestamar> m_window;
};

Q_DECLARE_METATYPE(MainWindowFixture::Engine)
