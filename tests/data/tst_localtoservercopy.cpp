/*
 * Tests LocalToServerCopy::copy, which moves every table of a local database file into a
 * PostgreSQL database that holds only the schema. Before each case, init makes a new file and a
 * new schema database under the connection name "server", and cleanup drops both, so no case sees
 * another case's rows. Helpers read whole tables as lists of strings tagged by declared column
 * kind and ordered by the engine's row key, so a source-to-server comparison catches any change of
 * value, kind or order. contentsOf snapshots every copied table, which shows whether a refused,
 * failed or cancelled copy left the server untouched. Two cases run a second connection on a
 * thread that holds a transaction open while the copy starts.
 */
#include "data/DatabaseFile.h"
#include "data/LocalToServerCopy.h"
#include "data/SchemaMigration.h"
#include "dataset/DatabaseEngine.h"
#include "dataset/DatabaseError.h"
#include "dataset/OperationAborted.h"
#include "support/PostgresTestServer.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <future>
#include <limits>
#include <memory>
#include <utility>

namespace {

using TableRows = QList<QStringList>;

// A stored value as it must come back, read by the column's declared kind
// (the server hands a domain's value over as text): an amount exact to the
// unit, a REAL to its last bit, a text to its last character.
QString exact(const QVariant &value, const QString &declaredType)
{
    // NULL gets its own marker, so it never equals an empty text, which comes out as "t " with
    // nothing after it.
    if (value.isNull())
        return QStringLiteral("NULL");
    const QString type = declaredType.toUpper();
    bool ok = false;
    // Integer-like kinds compare as 64-bit numbers. The prefix letter keeps the kind in the
    // string, so a value that comes back as another kind no longer matches. A value that does not
    // convert is shown with "? ": for example, "cinco" in an INTEGER column gives "? cinco".
    if (type == u"INTEGER" || type == u"MONEY" || type == u"BOOLEAN") {
        const qlonglong number = value.toLongLong(&ok);
        return ok ? QStringLiteral("i ") + QString::number(number) : QStringLiteral("? ") + value.toString();
    }
    if (type == u"REAL") {
        const double number = value.toDouble(&ok);
        // Seventeen significant digits are enough to tell any two doubles apart. For example,
        // 1.0/3 prints as 0.33333333333333331, so a one-bit difference changes the string.
        return ok ? QStringLiteral("r ") + QString::number(number, 'g', 17) : QStringLiteral("? ") + value.toString();
    }
    // Text, dates and any other declared type compare as their text form.
    return QStringLiteral("t ") + value.toString();
}

// A failed QVERIFY2 here records the failure against the running case and returns from this helper
// only. The caller goes on.
void exec(const QSqlDatabase &connection, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query(connection);
    // Values bind by position, in the order of the list, to the statement's "?" marks.
    QVERIFY2(query.prepare(statement), qPrintable(query.lastError().text()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    // The statement goes into the failure message, so a failure inside a long fill shows which
    // insert failed.
    QVERIFY2(query.exec(), qPrintable(statement + u' ' + query.lastError().text()));
}

// Returns the first column of the first row. On failure it returns the error as text, so a
// comparison shows the server's error rather than an empty value.
QVariant scalar(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery query(connection);
    if (!query.exec(statement) || !query.next())
        return QStringLiteral("<failed: %1>").arg(query.lastError().text());
    return query.value(0);
}

// The columns of a table and their declared types, as the file has them.
QVector<DeclaredColumn> columnsOf(const QSqlDatabase &connection, const QString &table)
{
    // The declared types come from whichever engine the connection belongs to, file or server.
    return DatabaseEngine::of(connection).tableColumns(connection, table);
}

// Every row of a table in the order the datasets page it on that engine.
TableRows rowsOf(const QSqlDatabase &connection, const QString &table, const QVector<DeclaredColumn> &columns)
{
    const DatabaseEngine &engine = DatabaseEngine::of(connection);
    // Rows are ordered by the key the engine gives for the table's own columns. The selected
    // columns and their kinds come from the caller, so the server can be read with the file's
    // declared kinds.
    const QString key = engine.rowKey(engine.tableColumns(connection, table));
    QStringList names;
    for (const DeclaredColumn &column : columns)
        names.append(column.name);
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(names.join(u','), table, key)))
        return {{QStringLiteral("<failed: %1>").arg(query.lastError().text())}};
    TableRows rows;
    while (query.next()) {
        QStringList row;
        for (int column = 0; column < columns.size(); ++column)
            row.append(exact(query.value(column), columns[column].type));
        rows.append(row);
    }
    return rows;
}

// Every table of a database, to tell that a refused copy left it as it was.
QHash<QString, TableRows> contentsOf(const QSqlDatabase &connection, const QSqlDatabase &columnSource)
{
    QHash<QString, TableRows> contents;
    // Columns come from columnSource, so the server is read by the same kinds both before and
    // after a copy attempt.
    for (const QString &table : LocalToServerCopy::tables())
        contents.insert(table, rowsOf(connection, table, columnsOf(columnSource, table)));
    return contents;
}

// The extremes of a 64-bit amount, stored in both money and code columns to show nothing is
// narrowed on the way.
constexpr qint64 Largest = std::numeric_limits<qint64>::max();
constexpr qint64 Smallest = std::numeric_limits<qint64>::min();

} // namespace

// The local file copied to an empty server database: every table, every
// value exactly, auto-numbers that continue, and a server left as it was
// when the copy is refused, fails or is cancelled.
class TestLocalToServerCopy : public QObject
{
    Q_OBJECT

private:
    // Holds every case's local file for the whole run. m_made numbers them local1.db, local2.db
    // and so on, so each case starts from a new file.
    QTemporaryDir m_dir;
    QString m_sourceName;
    QString m_serverDatabase;
    int m_made = 0;

    // The file's connection is looked up by the name DatabaseFile::addConnection returned in init.
    QSqlDatabase source() const { return QSqlDatabase::database(m_sourceName); }
    static QSqlDatabase server() { return QSqlDatabase::database(QStringLiteral("server")); }

    // Rows in every table, with what is hard to carry over: quotes, accents,
    // control characters, empty texts beside NULLs, the extreme amounts,
    // REALs that do not round well; the reference rows changed too.
    void fillEveryTable()
    {
        const QSqlDatabase db = source();
        // provincia gets an empty text and cod_pos a typed NULL, side by side, so the copy must
        // keep the two apart. Code 3 makes empresas continue at 4.
        exec(db, QStringLiteral("INSERT INTO empresas (codigo, nombre, domicilio, poblacion, provincia, cod_pos, cif) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {3, QStringLiteral("Peña & Hijos, S.L. \"La Única\""), QStringLiteral("C/ d'Ànec, 5 — 2º"),
              QStringLiteral("A Coruña"), QString(""), QVariant(QMetaType(QMetaType::QString)), QStringLiteral("B12345678")});
        // cif carries a newline, a tab and two control characters. domicilio carries a backslash
        // and doubled quotes.
        exec(db, QStringLiteral("INSERT INTO clientes (codigo, nombre, apellidos, cif, domicilio) VALUES (?, ?, ?, ?, ?)"),
             {7, QStringLiteral("O'Brien"), QStringLiteral("Müller Ñúñez 😀"), QStringLiteral("línea1\nlínea2\ttab\x01\x1b"),
              QStringLiteral("\\ barra inversa '' \"\"")});
        // A client with code 42 and an explicit NULL name, which makes clientes continue at 43.
        exec(db, QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES (42, NULL)"));
        // The largest amount, plus a leap-day date that a strict date reading would have to
        // accept.
        exec(db, QStringLiteral("INSERT INTO vestamar (codigo, cod_cliente, nombre_cliente, cod_empresa, imp_venc, "
                                "fecha_lib, fecha_venc, periodic, n_venc, clausulas, cod_moneda) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {1, 7, QStringLiteral("O'Brien"), 3, Largest, QStringLiteral("2024-02-29 00:00:00"),
              QStringLiteral("2025-12-31 23:59:59"), 1, 3, QStringLiteral("Sin gastos"), QStringLiteral("EUR")});
        // The smallest amount, put into both the amount and a company code.
        exec(db, QStringLiteral("INSERT INTO vestamar (codigo, imp_venc, cod_empresa) VALUES (?, ?, ?)"),
             {2, Smallest, Smallest});
        // The highest bill code, which makes vestamar continue at 100001.
        exec(db, QStringLiteral("INSERT INTO vestamar (codigo) VALUES (100000)"));
        for (int line = 1; line <= 3; ++line) {
            exec(db, QStringLiteral("INSERT INTO vencimientos (letra, linea, f_acepto, fecha_venc, imp_venc, imprimir, "
                                    "m180dias, impreso) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {1, line, QStringLiteral("2024-02-29 00:00:00"), QStringLiteral("2025-0%1-28 00:00:00").arg(line),
                  Largest - line, line % 2, 0,
                  line == 1 ? QVariant(QStringLiteral("2024-03-01 10:11:12")) : QVariant(QMetaType(QMetaType::QString))});
        }
        exec(db, QStringLiteral("INSERT INTO vencimientos (letra, linea, imp_venc) VALUES (2, 1, ?)"), {Smallest});
        // This changes a row the schema itself inserted. The copy must carry the change rather
        // than keep the server's own version.
        exec(db, QStringLiteral("UPDATE monedas SET concepto = 'EUROS ''de siempre''' WHERE codigo = 'EUR'"));
        exec(db, QStringLiteral("INSERT INTO monedas (codigo, concepto, genero, simbolo, decimales) "
                                "VALUES ('JPY', 'YENES', 'M', '¥', 0)"));
        // The bank codes have leading zeros, so they stay texts only if the key is copied as text.
        exec(db, QStringLiteral("INSERT INTO bancos (codigo, nombre) VALUES ('0049', 'Banco d''Espanya'), "
                                "('2100', 'Caixa')"));
        exec(db, QStringLiteral("INSERT INTO sucursales (banco, codigo, nombre, telefono1, fax, poblacion) "
                                "VALUES ('0049', '0001', 'Oficina «Central»', '+34 900 000 000', NULL, 'Málaga')"));
        // REALs that do not round well: 0.1 has no exact binary form, 1e-300 is tiny and the last
        // value is the largest double.
        exec(db, QStringLiteral("INSERT INTO formatos (codigo, concepto, posicion, mleft, mright, mtop, mbottom) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {5, QStringLiteral("Apaisado"), 1, 0.1, -2.5, 1e-300, 1.7976931348623157e308});
        // y is a typed NULL double and height an integer zero in a REAL column.
        exec(db, QStringLiteral("INSERT INTO posicionelementos (formato, objeto, x, y, width, height) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
             {5, QStringLiteral("imp_venc"), 12.345678901234567, QVariant(QMetaType(QMetaType::Double)), 1.0 / 3, 0});
        // Row for format 1, the format the schema made, with an integer written into a REAL
        // column.
        exec(db, QStringLiteral("INSERT INTO posicionelementos (formato, objeto, x) VALUES (1, 'fecha_venc', 7)"));
        exec(db, QStringLiteral("INSERT INTO periodicidades (meses, descripcion) VALUES (24, 'Bienal')"));
        exec(db, QStringLiteral("UPDATE generos SET descripcion = 'Femenino (ñ)' WHERE codigo = 'F'"));
        // A reference clause deleted from the file must be missing on the server as well. Code 9
        // makes clausulas continue at 10.
        exec(db, QStringLiteral("DELETE FROM clausulas WHERE codigo = 4"));
        exec(db, QStringLiteral("INSERT INTO clausulas (codigo, texto) VALUES (9, 'Con ''comillas'' y \"dobles\"')"));
    }

    // Enough instalments for the copy to send them in more than one batch.
    void addInstalments(int count)
    {
        // One transaction for the whole loop, so the rows are committed together instead of one at
        // a time.
        QSqlDatabase db = source();
        QVERIFY(db.transaction());
        QSqlQuery insert(db);
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO vencimientos (letra, linea, imp_venc) VALUES (?, ?, ?)")));
        // Bill 500 keeps these lines apart from bills 1 and 2 of fillEveryTable, and each amount
        // is the line number times 10000.
        for (int line = 1; line <= count; ++line) {
            insert.addBindValue(500);
            insert.addBindValue(line);
            insert.addBindValue(qint64(line) * 10000);
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        QVERIFY(db.commit());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A non-empty reason fails the run at its start, with the reason as the message.
        const QString missing = PostgresTestServer::missingReason();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // A new local file made by the program and a new server database holding
    // the schema, for every case.
    void init()
    {
        ++m_made;
        // A new file name for each case, so no file is reused. The returned name is the connection
        // that source() and cleanup use.
        m_sourceName = DatabaseFile::addConnection(m_dir.filePath(QStringLiteral("local%1.db").arg(m_made)));
        DatabaseFile::open(m_sourceName);
        // The database's name is kept so cleanup can drop it after closing the connection.
        const QSqlDatabase db = PostgresTestServer::schemaDatabase(QStringLiteral("server"));
        m_serverDatabase = db.databaseName();
    }

    void cleanup()
    {
        DatabaseFile::removeConnection(m_sourceName);
        // The connection is looked up without being opened and closed before removal, since
        // PostgreSQL will not drop a database while a session is still connected to it.
        QSqlDatabase::database(QStringLiteral("server"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("server"));
        PostgresTestServer::dropDatabase(m_serverDatabase);
    }

    void copiesEveryRowExactly()
    {
        fillEveryTable();
        // Per table, the last (done, total) pair the copy reported.
        QHash<QString, std::pair<qint64, qint64>> lastProgress;
        const QList<CopiedTable> counts = LocalToServerCopy::copy(source(), server(),
            [&](const QString &table, qint64 done, qint64 total) {
                lastProgress.insert(table, {done, total});
                return true;
            });

        // One count for each table the copy handles.
        QCOMPARE(counts.size(), LocalToServerCopy::tables().size());
        for (const CopiedTable &count : counts) {
            const QVector<DeclaredColumn> columns = columnsOf(source(), count.table);
            const TableRows expected = rowsOf(source(), count.table, columns);
            // fillEveryTable puts rows in every table. An empty table here means the table list
            // and the fill no longer match, and the case would prove nothing for that table.
            QVERIFY2(!expected.isEmpty(), qPrintable(count.table + QStringLiteral(" has no row to copy")));
            // The server is read with the file's column kinds, so a value stored as another kind
            // shows up as a difference.
            QCOMPARE(rowsOf(server(), count.table, columns), expected);
            QCOMPARE(count.sourceRows, qint64(expected.size()));
            QCOMPARE(count.serverRows, count.sourceRows);
            // The last report for each table must show every row done out of a total equal to the
            // row count.
            QCOMPARE(lastProgress.value(count.table), std::make_pair(count.sourceRows, count.sourceRows));
        }
        // The file is no longer held by the copy's reading.
        exec(source(), QStringLiteral("INSERT INTO clientes (nombre) VALUES ('Después')"));
    }

    // A code typed by nobody follows the highest copied one, in every table
    // whose rows are numbered automatically.
    void autoNumbersContinue_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<qint64>("expected");
        // Each expected code is one above the highest code fillEveryTable leaves in that table:
        // 100000, 42, 3, 5 and 9.
        QTest::newRow("bills") << "vestamar" << "codigo" << "nombre_cliente" << qint64(100001);
        QTest::newRow("clients") << "clientes" << "codigo" << "nombre" << qint64(43);
        QTest::newRow("companies") << "empresas" << "codigo" << "nombre" << qint64(4);
        QTest::newRow("formats") << "formatos" << "codigo" << "concepto" << qint64(6);
        QTest::newRow("clauses") << "clausulas" << "codigo" << "texto" << qint64(10);
    }

    void autoNumbersContinue()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(qint64, expected);
        fillEveryTable();
        LocalToServerCopy::copy(source(), server());
        // Only the text column is given, so the key comes from the server's automatic numbering.
        exec(server(), QStringLiteral("INSERT INTO %1 (%2) VALUES ('nuevo')").arg(table, column));
        QCOMPARE(scalar(server(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'nuevo'").arg(key, table, column)).toLongLong(),
                 expected);
    }

    // A table the file leaves empty numbers its first row 1.
    void emptyTableStartsAtOne()
    {
        exec(source(), QStringLiteral("DELETE FROM formatos"));
        LocalToServerCopy::copy(source(), server());
        // The schema's own format row is gone because the file had none.
        QCOMPARE(scalar(server(), QStringLiteral("SELECT count(*) FROM formatos")).toInt(), 0);
        exec(server(), QStringLiteral("INSERT INTO formatos (concepto) VALUES ('nuevo')"));
        // Numbering starts at 1 even though the schema database had made format 1 before the copy.
        QCOMPARE(scalar(server(), QStringLiteral("SELECT codigo FROM formatos")).toLongLong(), 1);
    }

    // A server database with anything but the schema's own rows is someone's
    // work: refused, and left exactly as it was.
    void nonEmptyTargetRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("table");
        // Each change leaves the server with something other than the schema's own rows: an added
        // row, a changed reference row or a removed one. The copy's message names that table.
        QTest::newRow("a client") << "INSERT INTO clientes (nombre) VALUES ('Ana')" << "clientes";
        QTest::newRow("an instalment") << "INSERT INTO vencimientos (letra, linea) VALUES (1, 1)" << "vencimientos";
        QTest::newRow("a changed format") << "UPDATE formatos SET mleft = 5 WHERE codigo = 1" << "formatos";
        QTest::newRow("a removed clause") << "DELETE FROM clausulas WHERE codigo = 2" << "clausulas";
    }

    void nonEmptyTargetRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, table);
        fillEveryTable();
        exec(server(), change);
        // The snapshot is taken after the change and before the copy, so it proves the refusal
        // wrote nothing.
        const QHash<QString, TableRows> before = contentsOf(server(), source());
        try {
            LocalToServerCopy::copy(source(), server());
            // Reached only if the copy did not throw.
            QFAIL("a database with rows of its own was filled");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("ya tiene datos (en la tabla %1)").arg(table)),
                     qPrintable(error.message()));
        }
        QCOMPARE(contentsOf(server(), source()), before);
    }

    // A clerk saving a client on the server while the copy starts: the copy
    // waits for the save, then finds the database no longer empty, rather
    // than mixing the two.
    void waitsForAClerkSavingMeanwhile()
    {
        fillEveryTable();
        std::promise<void> saving;
        std::future<void> started = saving.get_future();
        // The name is copied by value for the thread. Its connection "clerk" is made inside the
        // thread, because a Qt SQL connection is used only in the thread that made it.
        const QString database = m_serverDatabase;
        std::unique_ptr<QThread> clerk(QThread::create([&saving, database] {
            {
                QSqlDatabase other = PostgresTestServer::connection(QStringLiteral("clerk"), database);
                other.open();
                QSqlQuery(other).exec(QStringLiteral("BEGIN"));
                QSqlQuery(other).exec(QStringLiteral("INSERT INTO clientes (nombre) VALUES ('Del otro')"));
                // Signalled only once the client is inserted but not yet committed.
                saving.set_value();
                // Holds the uncommitted client for a second, then commits it. The copy, waiting on
                // that transaction, then finds the table no longer empty.
                QThread::msleep(1000);
                QSqlQuery(other).exec(QStringLiteral("COMMIT"));
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("clerk"));
        }));
        clerk->start();
        // The copy starts only after the clerk's insert is pending.
        started.wait();
        try {
            LocalToServerCopy::copy(source(), server());
            QFAIL("the copy went through beside another clerk's client");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("ya tiene datos (en la tabla clientes)")),
                     qPrintable(error.message()));
        }
        QVERIFY(clerk->wait(10000));
        // One client, the clerk's, and no bills, so nothing of the copy stayed.
        QCOMPARE(scalar(server(), QStringLiteral("SELECT count(*) FROM clientes")).toInt(), 1);
        QCOMPARE(scalar(server(), QStringLiteral("SELECT count(*) FROM vestamar")).toInt(), 0);
    }

    // A clerk whose change stays open gives the copy up after a short wait,
    // with words a clerk understands.
    void givesUpOnAChangeLeftOpen()
    {
        fillEveryTable();
        std::promise<void> saving;
        std::future<void> started = saving.get_future();
        // A second promise keeps the clerk's transaction open until the copy has returned, so it
        // is the copy that must give up.
        std::promise<void> copyDone;
        std::future<void> finished = copyDone.get_future();
        const QString database = m_serverDatabase;
        std::unique_ptr<QThread> clerk(QThread::create([&saving, &finished, database] {
            {
                QSqlDatabase other = PostgresTestServer::connection(QStringLiteral("clerk"), database);
                other.open();
                QSqlQuery(other).exec(QStringLiteral("BEGIN"));
                QSqlQuery(other).exec(QStringLiteral("INSERT INTO clientes (nombre) VALUES ('Del otro')"));
                saving.set_value();
                finished.wait();
                // The clerk's client is rolled back, so the server keeps only its schema rows.
                QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("clerk"));
        }));
        clerk->start();
        started.wait();
        QString message;
        try {
            LocalToServerCopy::copy(source(), server());
        } catch (const DatabaseError &error) {
            message = error.message();
        }
        // The clerk is released whether the copy threw or not. If it did not throw, message stays
        // empty and the comparison below fails.
        copyDone.set_value();
        QVERIFY(clerk->wait(10000));
        QCOMPARE(message, QStringLiteral("Otro usuario está modificando la base de datos del servidor; inténtelo de "
                                         "nuevo en unos momentos."));
        QCOMPARE(scalar(server(), QStringLiteral("SELECT count(*) FROM vestamar")).toInt(), 0);
    }

    // Whatever stops the copy half way, nothing of it stays on the server:
    // the reference rows are there as the schema made them, no other row,
    // and auto-numbers start where they did.
    void failureLeavesTargetAsItWas_data()
    {
        QTest::addColumn<QString>("badRow");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        // Each source row is bad in a different way. The cancel row has no bad row, and its
        // message goes unused because a cancel throws OperationAborted instead.
        QTest::newRow("a row the server refuses")
            << "INSERT INTO bancos (codigo, nombre) VALUES (NULL, 'Sin código')" << false
            << "el servidor no admite las filas de la tabla bancos";
        QTest::newRow("text in a number column")
            << "INSERT INTO posicionelementos (formato, objeto) VALUES ('cinco', 'x')" << false
            << "tiene en la columna formato el valor «cinco», que no es un número entero";
        QTest::newRow("fraction in an amount")
            << "INSERT INTO vencimientos (letra, linea, imp_venc) VALUES (9, 1, 12.5)" << false
            << "tiene en la columna imp_venc el valor «12.5», que no es un número entero";
        QTest::newRow("null character in a text")
            << "INSERT INTO clausulas (codigo, texto) VALUES (20, 'antes' || char(0) || 'después')" << false
            << "un texto con un carácter nulo";
        QTest::newRow("cancelled") << "" << true << "";
    }

    void failureLeavesTargetAsItWas()
    {
        QFETCH(QString, badRow);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        fillEveryTable();
        // With 1200 extra lines, vencimientos is still being sent when the cancel case stops it
        // after its first report.
        addInstalments(1200);
        if (!badRow.isEmpty())
            exec(source(), badRow);
        const QHash<QString, TableRows> before = contentsOf(server(), source());
        // Returns false, which stops the copy, only in the cancel case and only once vencimientos
        // has reported done > 0. Every other call lets the copy go on.
        const auto stopInInstalments = [cancel](const QString &table, qint64 done, qint64) {
            return !(cancel && table == u"vencimientos" && done > 0);
        };
        if (cancel) {
            QVERIFY_THROWS_EXCEPTION(OperationAborted, LocalToServerCopy::copy(source(), server(), stopInInstalments));
        } else {
            try {
                LocalToServerCopy::copy(source(), server(), stopInInstalments);
                QFAIL("the copy went through");
            } catch (const DatabaseError &error) {
                QVERIFY2(error.message().contains(message), qPrintable(error.message()));
                // Every failure message must end by saying the server was not changed.
                QVERIFY2(error.message().endsWith(QStringLiteral("La base de datos del servidor no se ha modificado.")),
                         qPrintable(error.message()));
            }
        }
        QCOMPARE(contentsOf(server(), source()), before);
        exec(server(), QStringLiteral("INSERT INTO clientes (nombre) VALUES ('primero')"));
        // Automatic numbering still starts at 1, so nothing copied moved it.
        QCOMPARE(scalar(server(), QStringLiteral("SELECT codigo FROM clientes")).toLongLong(), 1);
    }

    // A file of another schema version is refused before anything is read.
    void otherVersionRefused()
    {
        // One above the version the program's own steps reach.
        const int newer = SchemaMigration::currentVersion(SchemaMigration::programSteps()) + 1;
        // The file's schema version is kept in SQLite's user_version.
        exec(source(), QStringLiteral("PRAGMA user_version = %1").arg(newer));
        const QHash<QString, TableRows> before = contentsOf(server(), source());
        try {
            LocalToServerCopy::copy(source(), server());
            QFAIL("a file of another version was copied");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("versión %1").arg(newer)), qPrintable(error.message()));
        }
        QCOMPARE(contentsOf(server(), source()), before);
    }
};

// Runs the cases without a GUI application object.
QTEST_GUILESS_MAIN(TestLocalToServerCopy)
#include "tst_localtoservercopy.moc"
