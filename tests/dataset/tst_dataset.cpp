/*
 * Exercises the Table and Query datasets against a throwaway database, and main runs the whole
 * suite once per engine. Before every case, init drops and recreates items, lines and codes and
 * seeds items with the rows a, b and c, so no case sees another case's changes. The helpers run
 * raw SQL on the same connection the datasets use, so a case can compare what a dataset shows with
 * what was really stored. Tables are written in SQLite's dialect and converted for the server, and
 * continueAutoNumbers must follow every insert that sets ids by hand.
 */
#include "data/PostgresSchema.h"
#include "dataset/DatabaseError.h"
#include "dataset/Field.h"
#include "dataset/Money.h"
#include "dataset/Query.h"
#include "dataset/Table.h"
#include "support/PostgresTestServer.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using State = Dataset::State;

// A small database of items with one column of each kind, their lines, and a
// table keyed by text: the whole run once on a real SQLite file and once on a
// database of the run's PostgreSQL server.
class TestDataset : public QObject
{
    Q_OBJECT

public:
    // The engine string picks the backend, and only "postgresql" selects the server, so any other
    // value runs on a SQLite file.
    explicit TestDataset(const QString &engine) : m_engine(engine) {}

private:
    const QString m_engine;
    // Holds the SQLite file for this object's run; it is removed when the object is destroyed at
    // the end of each loop in main.
    QTemporaryDir m_dir;
    // The connection is named "test", and every helper and every dataset in the cases shares it.
    QSqlDatabase m_db;
    // Name of the database created on the server in initTestCase. It stays empty on SQLite, which
    // is how cleanupTestCase knows there is nothing to drop.
    QString m_serverDatabase;
    int m_round = 0;

    bool onServer() const { return m_engine == u"postgresql"; }

    void createTable(const QString &sqliteStatement)
    {
        // Every schema is written once, in SQLite form, and on the server it is passed through
        // PostgresSchema before it runs.
        exec(onServer() ? PostgresSchema::createTableStatement(sqliteStatement) : sqliteStatement);
    }

    // Rows given their ids by hand, as a copied database has them: the
    // server's next auto-number follows them, as SQLite's does by itself.
    void continueAutoNumbers()
    {
        // The sequence is set to the largest id, so the next row without an id gets max + 1.
        // HAVING count(*) > 0 makes the SELECT return no row on an empty table, so setval is never
        // called with a null maximum. Example: after fillItems(2000) the ids end at 20000, and the
        // next auto-number is 20001.
        if (onServer())
            exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('items', 'id'), max(id)) FROM items HAVING count(*) > 0"));
    }

    void exec(const QString &statement)
    {
        QSqlQuery query(m_db);
        // On failure QVERIFY2 returns only from exec, so the calling case keeps running, but the
        // test is already marked failed and the statement text is its message.
        QVERIFY2(query.exec(statement), qPrintable(statement));
    }

    QVariant scalar(const QString &statement)
    {
        QSqlQuery query(m_db);
        // An error or an empty result gives the text "<failed>" instead of failing here. Any
        // comparison against it then fails and shows that value.
        if (!query.exec(statement) || !query.next())
            return QVariant(QStringLiteral("<failed>"));
        return query.value(0);
    }

    // Reads straight from the database in id order, not through a dataset. A null name gives an
    // empty entry, so a row posted without a name appears as a trailing comma, as in "a,b,c,". An
    // empty table gives an empty string.
    QString storedNames()
    {
        QSqlQuery query(m_db);
        query.exec(QStringLiteral("SELECT name FROM items ORDER BY id"));
        QStringList names;
        while (query.next())
            names.append(query.value(0).toString());
        return names.join(u',');
    }

    // Each call opens a fresh Table that the caller owns, so reading after a post shows what the
    // database holds, not an earlier dataset's buffer.
    std::unique_ptr<Table> items()
    {
        auto table = std::make_unique<Table>(m_db, QStringLiteral("items"));
        table->setObjectName(QStringLiteral("items"));
        table->open();
        return table;
    }

    // Replaces all rows with count rows. Row i gets id i*10, the name "item i" and an amount of
    // i*10000 ten-thousandths, which is i units. Example: i = 4 gives id 40, "item 4" and 40000,
    // which is 4 units.
    void fillItems(int count)
    {
        exec(QStringLiteral("DELETE FROM items"));
        // All the inserts go in a single transaction rather than one commit per row. The result of
        // each insert is not checked here.
        m_db.transaction();
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("INSERT INTO items (id, name, amount) VALUES (?, ?, ?)"));
        for (int i = 1; i <= count; ++i) {
            query.addBindValue(i * 10);
            query.addBindValue(QStringLiteral("item %1").arg(i));
            query.addBindValue(qint64(i) * 10000);
            query.exec();
        }
        m_db.commit();
        // The ids were given by hand, so on the server the auto-number must be moved past the
        // largest one.
        continueAutoNumbers();
    }

private slots:
    // Runs once per engine. On the server the whole run fails with the stated reason when no
    // server is available, and otherwise a fresh database is created. On SQLite a file named
    // test.db is opened in the temporary directory.
    void initTestCase()
    {
        qInfo("engine: %s", qPrintable(m_engine));
        if (onServer()) {
            const QString missing = PostgresTestServer::missingReason();
            QVERIFY2(missing.isEmpty(), qPrintable(missing));
            m_serverDatabase = PostgresTestServer::createDatabase(QStringLiteral("dataset"));
            m_db = PostgresTestServer::connection(QStringLiteral("test"), m_serverDatabase);
            QVERIFY2(m_db.open(), qPrintable(m_db.lastError().text()));
            // Dropping a table that is not there yet is no news.
            exec(QStringLiteral("SET client_min_messages = warning"));
            // The domains are created once per run, before init creates the tables whose columns
            // use them.
            for (const QString &domain : PostgresSchema::domainStatements())
                exec(domain);
            // The server path ends here, so it skips the SQLite connection below.
            return;
        }
        QVERIFY(m_dir.isValid());
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("test.db")));
        QVERIFY(m_db.open());
        // The fixture is rebuilt for every case; waiting for the disk would
        // only slow the suite down.
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
    }

    // Runs before every case. It drops and recreates all three tables, then seeds items with ids 1
    // to 3 that have only a name; every other column is null.
    void init()
    {
        exec(QStringLiteral("DROP TABLE IF EXISTS items"));
        exec(QStringLiteral("DROP TABLE IF EXISTS lines"));
        exec(QStringLiteral("DROP TABLE IF EXISTS codes"));
        createTable(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, amount MONEY, due DATETIME, "
                                   "flag BOOLEAN, qty INTEGER, ratio REAL)"));
        createTable(QStringLiteral("CREATE TABLE lines (item INTEGER, n INTEGER, note TEXT)"));
        createTable(QStringLiteral("CREATE TABLE codes (code TEXT PRIMARY KEY, label TEXT)"));
        exec(QStringLiteral("INSERT INTO items (id, name) VALUES (1, 'a'), (2, 'b'), (3, 'c')"));
        // The seeded ids were given by hand, so the server's next auto-number must become 4, the
        // id autoNumberAfterPost expects.
        continueAutoNumbers();
    }

    void cleanupTestCase()
    {
        m_db.close();
        // The handle is dropped before removeDatabase, because Qt warns when a connection is
        // removed while a QSqlDatabase still refers to it.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("test"));
        if (!m_serverDatabase.isEmpty())
            PostgresTestServer::dropDatabase(m_serverDatabase);
    }

    // An open table with no rows is active and in Browse, with row -1 and eof set. Reading a field
    // gives null instead of throwing, while edit and remove throw. A null bookmark, and going to
    // one, change nothing.
    void emptyTable()
    {
        exec(QStringLiteral("DELETE FROM items"));
        auto table = items();
        QVERIFY(table->isActive());
        QCOMPARE(table->state(), State::Browse);
        QCOMPARE(table->recordCount(), 0);
        QVERIFY(table->eof());
        QCOMPARE(table->currentRow(), -1);
        QVERIFY(table->fieldValue(QStringLiteral("name")).isNull());
        table->first();
        QVERIFY(table->eof());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->edit());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->remove());
        QVERIFY(table->bookmark().isNull());
        table->gotoBookmark(QVariant());
        QCOMPARE(table->state(), State::Browse);
    }

    // A table that was never opened reports Inactive, zero rows and eof without throwing, but
    // moves and writes throw.
    void closedTable()
    {
        Table table(m_db, QStringLiteral("items"));
        QVERIFY(!table.isActive());
        QCOMPARE(table.state(), State::Inactive);
        QCOMPARE(table.recordCount(), 0);
        QVERIFY(table.eof());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table.first());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table.insert());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table.setFieldValue(QStringLiteral("name"), QStringLiteral("x")));
    }

    // Opening an unknown table throws an error whose message names the table, and the table stays
    // inactive.
    void missingTable()
    {
        Table table(m_db, QStringLiteral("nowhere"));
        try {
            table.open();
            QFAIL("a missing table opened");
        } catch (const DatabaseError &error) {
            QVERIFY(error.message().contains(QStringLiteral("nowhere")));
        }
        QVERIFY(!table.isActive());
    }

    // Codes inserted as ZZ, AA, MM read back sorted by their text primary key.
    void rowsInKeyOrder()
    {
        exec(QStringLiteral("INSERT INTO codes (code, label) VALUES ('ZZ', 'last'), ('AA', 'first'), ('MM', 'middle')"));
        Table codes(m_db, QStringLiteral("codes"));
        codes.open();
        QStringList seen;
        for (codes.first(); !codes.eof(); codes.next())
            seen.append(codes.fieldValue(QStringLiteral("code")).toString());
        QCOMPARE(seen, QStringList({"AA", "MM", "ZZ"}));

        // A new code takes its place in the order once posted.
        codes.insert();
        codes.setFieldValue(QStringLiteral("code"), QStringLiteral("BB"));
        codes.post();
        // BB sorts between AA and MM, so after the post the dataset stands on it at row 1, and the
        // count rises to 4.
        QCOMPARE(codes.currentRow(), 1);
        QCOMPARE(codes.value(1, QStringLiteral("code")).toString(), QStringLiteral("BB"));
        QCOMPARE(codes.recordCount(), 4);

        // Changing the key moves the row, and the dataset stays on it.
        codes.edit();
        codes.setFieldValue(QStringLiteral("code"), QStringLiteral("ZZZ"));
        codes.post();
        // The order is now AA, MM, ZZ, ZZZ, so the edited row moved from row 1 to row 3. Its label
        // is null because the insert never set it.
        QCOMPARE(codes.currentRow(), 3);
        QCOMPARE(codes.fieldValue(QStringLiteral("label")), QVariant());
        QCOMPARE(codes.value(0, QStringLiteral("code")).toString(), QStringLiteral("AA"));
    }

    // Walks far past the first block of rows and the first chunk of keys.
    void walkingManyRows()
    {
        const int count = 1000;
        fillItems(count);
        auto table = items();
        int walked = 0;
        for (table->first(); !table->eof(); table->next()) {
            ++walked;
            // fillItems gave the n-th row the id n*10, so the walk must meet the ids in that order
            // with none skipped.
            QCOMPARE(table->fieldValue(QStringLiteral("id")).toLongLong(), qint64(walked) * 10);
        }
        QCOMPARE(walked, count);
        QCOMPARE(table->currentRow(), count - 1);
        QCOMPARE(table->recordCount(), count);

        table->moveTo(517);
        // Rows count from zero, so row 517 is the 518th row.
        QCOMPARE(table->fieldValue(QStringLiteral("name")).toString(), QStringLiteral("item 518"));
        // value reads another row without moving: row 3 is "item 4", with 40000 ten-thousandths,
        // which is 4 units.
        QCOMPARE(table->value(3, QStringLiteral("amount")).value<Money>(), Money::fromUnits(4));
        QCOMPARE(table->currentRow(), 517);
        // count is one past the last row index, so the move throws.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->moveTo(count));
        table->last();
        QCOMPARE(table->currentRow(), count - 1);
    }

    // A new row posted before the keys have all been read lands at the end.
    void insertIntoLargeTable()
    {
        // With 2000 rows the largest id is 20000, so the posted row gets 20001 and lands at row
        // 2000, after all the others.
        fillItems(2000);
        auto table = items();
        table->insert();
        table->setFieldValue(QStringLiteral("name"), QStringLiteral("new"));
        table->post();
        QCOMPARE(table->currentRow(), 2000);
        QCOMPARE(table->fieldValue(QStringLiteral("id")).toLongLong(), qint64(20001));
        QCOMPARE(table->recordCount(), 2001);
        table->first();
        QCOMPARE(table->fieldValue(QStringLiteral("id")).toLongLong(), qint64(10));
    }

    // Each row starts a case from a setup (plain browse, edit or insert, with the name changed or
    // not) followed by one operation. It gives the expected state, the zero-based current row and
    // the names stored afterwards.
    void operationInState_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<State>("stateAfter");
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<QString>("stored");

        // Start: rows a, b, c on row 0 (a). "edit*" changes a to x, "insert*"
        // sets the new row's name to n (it stands before a).
        const struct {
            const char *setup;
            const char *operation;
            State state;
            int row;
            const char *stored;
        } cases[] = {
            {"browse", "next", State::Browse, 1, "a,b,c"},
            {"editClean", "next", State::Browse, 1, "a,b,c"},
            {"editChanged", "next", State::Browse, 1, "x,b,c"},
            {"insertClean", "next", State::Browse, 1, "a,b,c"},
            {"insertChanged", "next", State::Browse, 3, "a,b,c,n"},
            {"browse", "moveTo2", State::Browse, 2, "a,b,c"},
            {"editChanged", "moveTo2", State::Browse, 2, "x,b,c"},
            {"insertChanged", "moveTo2", State::Browse, 1, "a,b,c,n"},
            {"insertClean", "moveTo2", State::Browse, 1, "a,b,c"},
            {"editChanged", "first", State::Browse, 0, "x,b,c"},
            {"insertChanged", "first", State::Browse, 0, "a,b,c,n"},
            {"browse", "insert", State::Insert, 0, "a,b,c"},
            {"editChanged", "insert", State::Insert, 0, "x,b,c"},
            {"insertChanged", "insert", State::Insert, 3, "a,b,c,n"},
            {"insertClean", "insert", State::Insert, 0, "a,b,c"},
            {"browse", "edit", State::Edit, 0, "a,b,c"},
            {"editChanged", "edit", State::Edit, 0, "a,b,c"},
            {"insertChanged", "edit", State::Insert, 0, "a,b,c"},
            {"browse", "post", State::Browse, 0, "a,b,c"},
            {"editClean", "post", State::Browse, 0, "a,b,c"},
            {"editChanged", "post", State::Browse, 0, "x,b,c"},
            {"insertClean", "post", State::Browse, 3, "a,b,c,"},
            {"insertChanged", "post", State::Browse, 3, "a,b,c,n"},
            {"browse", "cancel", State::Browse, 0, "a,b,c"},
            {"editChanged", "cancel", State::Browse, 0, "a,b,c"},
            {"insertChanged", "cancel", State::Browse, 0, "a,b,c"},
            {"browse", "remove", State::Browse, 0, "b,c"},
            {"editChanged", "remove", State::Browse, 0, "b,c"},
            {"insertChanged", "remove", State::Browse, 0, "a,b,c"},
            {"editChanged", "bookmark2", State::Browse, 2, "x,b,c"},
            {"insertChanged", "bookmark2", State::Browse, 2, "a,b,c,n"},
        };
        for (const auto &c : cases) {
            // Each row is named after its setup and operation, for example "editChanged post".
            QTest::addRow("%s %s", c.setup, c.operation)
                << QString::fromLatin1(c.setup) << QString::fromLatin1(c.operation) << c.state << c.row
                << QString::fromLatin1(c.stored);
        }
    }

    void operationInState()
    {
        QFETCH(QString, setup);
        QFETCH(QString, operation);
        QFETCH(State, stateAfter);
        QFETCH(int, rowAfter);
        QFETCH(QString, stored);

        auto table = items();
        table->moveTo(2);
        // The mark is taken on c at row 2 before any setup, so bookmark2 returns to a row whose
        // place the setup may have shifted.
        const QVariant mark = table->bookmark();
        table->first();
        if (setup.startsWith(u"edit"))
            table->edit();
        if (setup.startsWith(u"insert"))
            table->insert();
        if (setup == u"editChanged")
            table->setFieldValue(QStringLiteral("name"), QStringLiteral("x"));
        if (setup == u"insertChanged")
            table->setFieldValue(QStringLiteral("name"), QStringLiteral("n"));

        if (operation == u"next")
            table->next();
        else if (operation == u"moveTo2")
            table->moveTo(2);
        else if (operation == u"first")
            table->first();
        else if (operation == u"insert")
            table->insert();
        else if (operation == u"edit")
            table->edit();
        else if (operation == u"post")
            table->post();
        else if (operation == u"cancel")
            table->cancel();
        else if (operation == u"remove")
            table->remove();
        else if (operation == u"bookmark2")
            table->gotoBookmark(mark);

        QCOMPARE(table->state(), stateAfter);
        QCOMPARE(table->currentRow(), rowAfter);
        QCOMPARE(storedNames(), stored);
        // A pending insert is a row of the dataset but not yet of the database. Example:
        // insertChanged then insert stores four names, and the new pending row makes the count 5.
        const int pending = table->state() == State::Insert ? 1 : 0;
        // Splitting keeps the trailing empty entry, so "a,b,c," counts as 4 rows.
        QCOMPARE(table->recordCount(), int(stored.split(u',').size()) + pending);
    }

    // Each row writes an input into one column of row a and gives the value the dataset must then
    // hold. Money is kept in ten-thousandths, so "12,50" gives 125000 and 0.1 gives 1000. A date
    // without a time reads as midnight.
    void writeConverts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("expected");

        // Builds the expected Money value from a count of ten-thousandths.
        const auto money = [](qint64 tenThousandths) { return QVariant::fromValue(Money::fromTenThousandths(tenThousandths)); };
        const QDateTime midnight(QDate(2025, 1, 31), QTime(0, 0));
        QTest::newRow("money from comma text") << "amount" << QVariant("12,50") << money(125000);
        QTest::newRow("money from point text") << "amount" << QVariant("12.50") << money(125000);
        QTest::newRow("money from integer") << "amount" << QVariant(12) << money(120000);
        QTest::newRow("money from double") << "amount" << QVariant(0.1) << money(1000);
        QTest::newRow("money from Money") << "amount" << money(-1) << money(-1);
        // 922337203685477,5807 is the largest qint64, 9223372036854775807 ten-thousandths, written
        // as units with four decimals.
        QTest::newRow("money largest") << "amount" << QVariant("922337203685477,5807")
                                       << money(std::numeric_limits<qint64>::max());
        QTest::newRow("money empty text is null") << "amount" << QVariant("") << QVariant();
        QTest::newRow("date from QDate") << "due" << QVariant(QDate(2025, 1, 31)) << QVariant(midnight);
        QTest::newRow("date from Spanish text") << "due" << QVariant("31/01/2025") << QVariant(midnight);
        QTest::newRow("date and time from text") << "due" << QVariant("31/1/2025 10:30")
                                                 << QVariant(QDateTime(QDate(2025, 1, 31), QTime(10, 30)));
        QTest::newRow("date drops milliseconds") << "due" << QVariant(QDateTime(QDate(2025, 1, 31), QTime(10, 30, 5, 999)))
                                                 << QVariant(QDateTime(QDate(2025, 1, 31), QTime(10, 30, 5)));
        QTest::newRow("integer from text") << "qty" << QVariant(" 42 ") << QVariant(qint64(42));
        QTest::newRow("integer from whole double") << "qty" << QVariant(7.0) << QVariant(qint64(7));
        QTest::newRow("boolean from text") << "flag" << QVariant("Sí") << QVariant(true);
        QTest::newRow("boolean from number") << "flag" << QVariant(0) << QVariant(false);
        QTest::newRow("real from comma text") << "ratio" << QVariant("1,5") << QVariant(1.5);
        QTest::newRow("text from number") << "name" << QVariant(12) << QVariant("12");
        // Money written into a text column keeps a comma as the decimal mark and drops the
        // trailing zero.
        QTest::newRow("text from Money") << "name" << money(125000) << QVariant("12,5");
        QTest::newRow("null clears") << "name" << QVariant() << QVariant();
    }

    // The value is checked twice: in the edit buffer right after the write, and in a freshly
    // opened table after the post. The conversion on write and the stored form must agree.
    void writeConverts()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, input);
        QFETCH(QVariant, expected);

        auto table = items();
        table->edit();
        table->setFieldValue(field, input);
        QCOMPARE(table->fieldValue(field), expected);
        table->post();
        // What was stored reads back the same.
        auto reread = items();
        QCOMPARE(reread->fieldValue(field), expected);
    }

    // Inputs that setFieldValue must refuse. 3000000000 is beyond 32 bits, and
    // 922337203685477,5808 is one step past the largest money value. "1.234,50" is refused even
    // though "12.50" is accepted.
    void writeRefuses_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("input");

        QTest::newRow("text into integer") << "qty" << QVariant("doce");
        QTest::newRow("fraction into integer") << "qty" << QVariant(2.5);
        QTest::newRow("integer beyond 32 bits") << "qty" << QVariant(qint64(3000000000));
        QTest::newRow("unparsable date") << "due" << QVariant("31/02/2025");
        QTest::newRow("words as a date") << "due" << QVariant("mañana");
        QTest::newRow("date with other digits in the time")
            << "due" << QVariant(QString::fromUtf8("31/01/2025 \u0661\u0660:\u0663\u0660"));
        QTest::newRow("amount over the money range") << "amount" << QVariant("922337203685477,5808");
        QTest::newRow("double over the money range") << "amount" << QVariant(1e20);
        QTest::newRow("text as amount") << "amount" << QVariant("12a");
        QTest::newRow("amount with thousands") << "amount" << QVariant("1.234,50");
        QTest::newRow("yes/no from words") << "flag" << QVariant("quizá");
        QTest::newRow("text into real") << "ratio" << QVariant("uno");
        QTest::newRow("date into money") << "amount" << QVariant(QDate(2025, 1, 1));
    }

    // Checks that a refused write leaves no trace: the old value stays, the state stays Edit,
    // nothing is modified, no signal is emitted, and posting stores nothing new.
    void writeRefuses()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, input);

        // Every column gets a known value first, so `before` is never null and a refused write
        // that cleared the field would be noticed.
        exec(QStringLiteral("UPDATE items SET amount = 10000, due = '2025-01-01 00:00:00', qty = 5, flag = 1, ratio = 2.0"));
        auto table = items();
        table->edit();
        const QVariant before = table->fieldValue(field);
        QSignalSpy changed(table.get(), &Dataset::fieldValueChanged);
        try {
            table->setFieldValue(field, input);
            QFAIL("the value was accepted");
        } catch (const DatabaseError &error) {
            // The error message must name the field that refused the value.
            QVERIFY(error.message().contains(field));
        }
        QCOMPARE(table->fieldValue(field), before);
        QCOMPARE(table->state(), State::Edit);
        QVERIFY(!table->isModified());
        QCOMPARE(changed.count(), 0);
        table->post();
        QCOMPARE(scalar(QStringLiteral("SELECT amount FROM items WHERE id = 1")).toLongLong(), qint64(10000));
    }

    // What other programs may have stored in a date column: only a text that
    // reads whole is a date; anything else is an error naming where it lies.
    void storedDates_data()
    {
        // Stored texts, with the value each must read as. An invalid QDateTime marks a text whose
        // every read must throw.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("expected");

        const QDateTime unreadable;
        QTest::newRow("date") << "2025-01-31" << QDateTime(QDate(2025, 1, 31), QTime(0, 0));
        QTest::newRow("date and time") << "2025-01-31 10:30:05" << QDateTime(QDate(2025, 1, 31), QTime(10, 30, 5));
        QTest::newRow("T and a fraction") << "2025-01-31T10:30:05.250" << QDateTime(QDate(2025, 1, 31), QTime(10, 30, 5));
        QTest::newRow("letter O for a zero") << "2O25-01-31 00:00:00" << unreadable;
        QTest::newRow("negative year") << "-001-01-31 00:00:00" << unreadable;
        QTest::newRow("text after the time") << "2025-01-31 00:00:00 hoy" << unreadable;
        QTest::newRow("text after the date") << "2025-01-31x" << unreadable;
        QTest::newRow("point without a fraction") << "2025-01-31 00:00:00." << unreadable;
        QTest::newRow("no such day") << "2025-02-30 00:00:00" << unreadable;
        QTest::newRow("no such hour") << "2025-01-31 24:00:00" << unreadable;
        QTest::newRow("short month") << "2025-1-31" << unreadable;
        QTest::newRow("other digits") << QString::fromUtf8("\u0662\u0660\u0662\u0665-01-31") << unreadable;
        QTest::newRow("typed form") << "31/01/2025" << unreadable;
    }

    void storedDates()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, expected);

        // The raw text goes straight into row id 2, bypassing the dataset's own conversion.
        QSqlQuery update(m_db);
        update.prepare(QStringLiteral("UPDATE items SET due = ? WHERE id = 2"));
        update.addBindValue(stored);
        QVERIFY(update.exec());
        auto table = items();
        // Moves to row 1, which is id 2, the row holding the text.
        table->next();
        Query query(m_db);
        query.setObjectName(QStringLiteral("dueQuery"));
        query.setSql(QStringLiteral("SELECT name, due FROM items WHERE id = 2"));
        query.open();

        if (expected.isValid()) {
            QCOMPARE(table->fieldValue(QStringLiteral("due")), QVariant(expected));
            QCOMPARE(query.fieldValue(QStringLiteral("due")), QVariant(expected));
            return;
        }
        try {
            table->fieldValue(QStringLiteral("due"));
            QFAIL("an unreadable date was read");
        } catch (const DatabaseError &error) {
            // The message must contain each of these literal parts, the stored text among them.
            for (const QString &part : {QStringLiteral("tabla items"), QStringLiteral("registro 2"), QStringLiteral("due"), stored})
                QVERIFY2(error.message().contains(part), qPrintable(error.message()));
        }
        // Reading the bad row through value, through displayText or through the query throws as
        // well.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->value(1, QStringLiteral("due")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->field(QStringLiteral("due"))->displayText());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.fieldValue(QStringLiteral("due")));
        // Only the bad column fails; the other columns of the same row still read.
        QCOMPARE(query.fieldValue(QStringLiteral("name")).toString(), QStringLiteral("b"));
        // Row 0 has a null date and is not affected by its neighbour's bad text.
        QVERIFY(table->value(0, QStringLiteral("due")).isNull());

        // The rest of the row can be changed; the stored text stays until a
        // date is written over it.
        table->edit();
        table->setFieldValue(QStringLiteral("name"), QStringLiteral("b2"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->fieldValue(QStringLiteral("due")));
        table->post();
        // Posting the name change leaves the unread date text exactly as it was stored.
        QCOMPARE(scalar(QStringLiteral("SELECT due FROM items WHERE id = 2")).toString(), stored);
        table->edit();
        table->setFieldValue(QStringLiteral("due"), QDate(2025, 1, 31));
        table->post();
        // Dates are stored as "yyyy-MM-dd HH:mm:ss" text, with the zero time written out.
        QCOMPARE(scalar(QStringLiteral("SELECT due FROM items WHERE id = 2")).toString(), QStringLiteral("2025-01-31 00:00:00"));
    }

    // An empty stored text reads as null, unlike the other unreadable texts, which throw.
    void anEmptyStoredDateIsNoDate()
    {
        exec(QStringLiteral("UPDATE items SET due = '' WHERE id = 1"));
        auto table = items();
        QVERIFY(table->fieldValue(QStringLiteral("due")).isNull());
    }

    // In Browse a write throws and stores nothing. An unknown field name throws even when only
    // reading.
    void writeNeedsEditing()
    {
        auto table = items();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->setFieldValue(QStringLiteral("name"), QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->fieldValue(QStringLiteral("nonexistent")));
        QCOMPARE(storedNames(), QStringLiteral("a,b,c"));
    }

    // The ends of the qint64 range, plus 9007199254740993, which is 2^53 + 1 and cannot be held
    // exactly in a double, so any path through a double would change it.
    void moneyRoundTrip_data()
    {
        QTest::addColumn<qint64>("tenThousandths");
        QTest::newRow("smallest step") << qint64(1);
        QTest::newRow("negative") << qint64(-123456789);
        QTest::newRow("largest") << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min();
        QTest::newRow("beyond a double's precision") << qint64(9007199254740993);
    }

    // The value must come back unchanged three ways: as the raw stored integer, with the column
    // type each engine is expected to report, and after the table is closed and read again.
    void moneyRoundTrip()
    {
        QFETCH(qint64, tenThousandths);
        auto table = items();
        table->edit();
        table->setFieldValue(QStringLiteral("amount"), QVariant::fromValue(Money::fromTenThousandths(tenThousandths)));
        table->post();
        QCOMPARE(scalar(QStringLiteral("SELECT amount FROM items WHERE id = 1")).toLongLong(), tenThousandths);
        // On the server the column has a domain type from the schema; on SQLite it is stored with
        // the integer storage class.
        if (onServer())
            QCOMPARE(scalar(QStringLiteral("SELECT pg_typeof(amount)::text FROM items WHERE id = 1")).toString(), QStringLiteral("vestamar_money"));
        else
            QCOMPARE(scalar(QStringLiteral("SELECT typeof(amount) FROM items WHERE id = 1")).toString(), QStringLiteral("integer"));
        table->close();
        table->open();
        QCOMPARE(table->fieldValue(QStringLiteral("amount")).value<Money>().tenThousandths(), tenThousandths);
    }

    // A date is stored as text with a zero time, and true is stored as the integer 1.
    void storedForms()
    {
        auto table = items();
        table->edit();
        table->setFieldValue(QStringLiteral("due"), QDate(2025, 3, 1));
        table->setFieldValue(QStringLiteral("flag"), true);
        table->post();
        QCOMPARE(scalar(QStringLiteral("SELECT due FROM items WHERE id = 1")).toString(), QStringLiteral("2025-03-01 00:00:00"));
        QCOMPARE(scalar(QStringLiteral("SELECT flag FROM items WHERE id = 1")).toLongLong(), qint64(1));
    }

    // text gives back what was typed, and displayText gives it formatted with a thousands mark and
    // two decimals. Setting an empty text makes the field null.
    void fieldText()
    {
        auto table = items();
        Field *amount = table->field(QStringLiteral("amount"));
        QCOMPARE(amount->kind(), FieldKind::Money);
        QCOMPARE(table->field(QStringLiteral("id"))->kind(), FieldKind::AutoNumber);
        table->edit();
        amount->setText(QStringLiteral("1234,5"));
        QCOMPARE(amount->displayText(), QStringLiteral("1.234,50"));
        QCOMPARE(amount->text(), QStringLiteral("1234,5"));
        amount->setText(QString());
        QVERIFY(amount->isNull());

        QString seen;
        // A text setter replaces the field's own parsing: it receives the typed text and writes
        // through setAsText. So "typed", which is not money, ends as 7 units.
        amount->setTextSetter([&seen](Field &field, const QString &text) {
            seen = text;
            field.setAsText(QStringLiteral("7"));
        });
        amount->setText(QStringLiteral("typed"));
        QCOMPARE(seen, QStringLiteral("typed"));
        QCOMPARE(amount->value().value<Money>(), Money::fromUnits(7));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->field(QStringLiteral("nonexistent")));
    }

    // A Field declared before open, with its own kind, is the one open uses, and it is kept across
    // a close and a reopen. Example: qty is an integer column declared as Money, so "2,5" is
    // stored as 25000 ten-thousandths.
    void declaredFieldDrivesConversion()
    {
        Table table(m_db, QStringLiteral("items"));
        auto *qty = new Field(&table, QStringLiteral("qty"), FieldKind::Money);
        table.open();
        QCOMPARE(table.field(QStringLiteral("qty")), qty);
        table.edit();
        qty->setText(QStringLiteral("2,5"));
        table.post();
        QCOMPARE(scalar(QStringLiteral("SELECT qty FROM items WHERE id = 1")).toLongLong(), qint64(25000));
        table.close();
        table.open();
        QCOMPARE(table.field(QStringLiteral("qty")), qty);

        Table missing(m_db, QStringLiteral("items"));
        // A declared field with no matching column makes open throw.
        new Field(&missing, QStringLiteral("absent"), FieldKind::Text);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, missing.open());
    }

    void autoNumberAfterPost()
    {
        auto table = items();
        table->insert();
        // A new row has no id until it is posted; the auto-number (4 after the seed) is read back
        // from the database.
        QVERIFY(table->fieldValue(QStringLiteral("id")).isNull());
        table->setFieldValue(QStringLiteral("name"), QStringLiteral("d"));
        table->post();
        QCOMPARE(table->fieldValue(QStringLiteral("id")).toLongLong(), qint64(4));
        QCOMPARE(table->fieldValue(QStringLiteral("name")).toString(), QStringLiteral("d"));
    }

    // A duplicate id 2 makes the post fail with a message containing "UNIQUE", matched
    // case-insensitively. The row stays pending in Insert with the typed values, and nothing is
    // stored.
    void failedPostKeepsTheRow()
    {
        auto table = items();
        table->insert();
        table->setFieldValue(QStringLiteral("id"), 2);
        table->setFieldValue(QStringLiteral("name"), QStringLiteral("dup"));
        try {
            table->post();
            QFAIL("a duplicate key was posted");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive), qPrintable(error.message()));
        }
        QCOMPARE(table->state(), State::Insert);
        QCOMPARE(table->fieldValue(QStringLiteral("name")).toString(), QStringLiteral("dup"));
        QCOMPARE(storedNames(), QStringLiteral("a,b,c"));
        // A move cannot leave the failed row behind either.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->next());
        QCOMPARE(table->state(), State::Insert);
        // With id 9 the same pending row posts, and it sorts last.
        table->setFieldValue(QStringLiteral("id"), 9);
        table->post();
        QCOMPARE(storedNames(), QStringLiteral("a,b,c,dup"));
    }

    // The row being edited is deleted by a separate statement, so the post fails, the dataset
    // reads its rows again, and it returns to Browse with one row fewer.
    void rowDeletedBehindTheDataset()
    {
        auto table = items();
        table->edit();
        table->setFieldValue(QStringLiteral("name"), QStringLiteral("x"));
        const int rows = table->recordCount();
        exec(QStringLiteral("DELETE FROM items WHERE id = 1"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->post());
        // Nothing is left to save the change to: the rows are read again.
        QCOMPARE(table->state(), State::Browse);
        QCOMPARE(table->recordCount(), rows - 1);
    }

    // A pending insert is shown as a real row. At row 1 it emits rowInserted(1), raises the count
    // to 4 and pushes b to row 2. Cancel emits rowRemoved and leaves the dataset on b at row 1
    // again.
    void pendingInsertIsARow()
    {
        auto table = items();
        table->moveTo(1);
        QSignalSpy inserted(table.get(), &Dataset::rowInserted);
        QSignalSpy removed(table.get(), &Dataset::rowRemoved);
        table->insert();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.at(0).at(0).toInt(), 1);
        QCOMPARE(table->currentRow(), 1);
        QCOMPARE(table->recordCount(), 4);
        table->setFieldValue(QStringLiteral("name"), QStringLiteral("n"));
        QCOMPARE(table->value(1, QStringLiteral("name")).toString(), QStringLiteral("n"));
        QCOMPARE(table->value(2, QStringLiteral("name")).toString(), QStringLiteral("b"));
        table->cancel();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(table->currentRow(), 1);
        QCOMPARE(table->fieldValue(QStringLiteral("name")).toString(), QStringLiteral("b"));
    }

    // Writing the same value twice emits fieldValueChanged only once. edit emits afterEdit and one
    // state change to Edit, and post emits a second change back to Browse.
    void signalsFollowChanges()
    {
        auto table = items();
        QSignalSpy states(table.get(), &Dataset::stateChanged);
        QSignalSpy rows(table.get(), &Dataset::currentRowChanged);
        QSignalSpy fields(table.get(), &Dataset::fieldValueChanged);
        QSignalSpy afterEdit(table.get(), &Dataset::afterEdit);
        table->next();
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.at(0).at(0).toInt(), 1);
        table->edit();
        QCOMPARE(afterEdit.count(), 1);
        QCOMPARE(states.count(), 1);
        QCOMPARE(states.at(0).at(0).value<State>(), State::Edit);
        table->setFieldValue(QStringLiteral("name"), QStringLiteral("x"));
        table->setFieldValue(QStringLiteral("name"), QStringLiteral("x"));
        QCOMPARE(fields.count(), 1);
        QCOMPARE(fields.at(0).at(0).toString(), QStringLiteral("name"));
        table->post();
        QCOMPARE(states.count(), 2);
        QCOMPARE(states.at(1).at(0).value<State>(), State::Browse);
    }

    // A mark follows its row as other rows shift, and it becomes invalid once freed or once its
    // row is removed.
    void bookmarks()
    {
        auto table = items();
        table->moveTo(1);
        const QVariant mark = table->bookmark();
        QVERIFY(table->bookmarkValid(mark));
        table->last();
        table->gotoBookmark(mark);
        QCOMPARE(table->fieldValue(QStringLiteral("name")).toString(), QStringLiteral("b"));

        // A row posted before the marked one does not lose the mark.
        table->first();
        table->insert();
        // Id 0 sorts before every seeded id. Going to the mark posts the pending row, so b moves
        // from row 1 to row 2.
        table->setFieldValue(QStringLiteral("id"), 0);
        table->setFieldValue(QStringLiteral("name"), QStringLiteral("zero"));
        table->gotoBookmark(mark);
        QCOMPARE(table->fieldValue(QStringLiteral("name")).toString(), QStringLiteral("b"));
        QCOMPARE(table->currentRow(), 2);

        table->freeBookmark(mark);
        QVERIFY(!table->bookmarkValid(mark));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->gotoBookmark(mark));

        const QVariant gone = table->bookmark();
        table->remove();
        QVERIFY(!table->bookmarkValid(gone));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table->gotoBookmark(gone));
    }

    // The detail shows only the lines whose item equals the master's current id, and it follows
    // the master as it moves. A line inserted in the detail takes the master's id, and moving the
    // master posts that pending line.
    void masterDetail()
    {
        exec(QStringLiteral("INSERT INTO lines (item, n, note) VALUES (1, 1, 'a1'), (1, 2, 'a2'), (3, 1, 'c1'), (2, 1, 'b1')"));
        auto master = items();
        Table detail(m_db, QStringLiteral("lines"));
        detail.setMasterLink(master.get(), QStringLiteral("id"), QStringLiteral("item"));
        detail.open();
        QCOMPARE(detail.recordCount(), 2);
        QCOMPARE(detail.fieldValue(QStringLiteral("note")).toString(), QStringLiteral("a1"));

        master->next();
        QCOMPARE(detail.recordCount(), 1);
        QCOMPARE(detail.fieldValue(QStringLiteral("note")).toString(), QStringLiteral("b1"));

        // A new line takes the master's key; moving the master posts it.
        detail.insert();
        QCOMPARE(detail.fieldValue(QStringLiteral("item")).toLongLong(), qint64(2));
        detail.setFieldValue(QStringLiteral("note"), QStringLiteral("b2"));
        master->next();
        // Item 2 now has b1 and the posted b2.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM lines WHERE item = 2")).toInt(), 2);
        QCOMPARE(detail.recordCount(), 1);
        QCOMPARE(detail.fieldValue(QStringLiteral("note")).toString(), QStringLiteral("c1"));

        // A master row without lines, and a new master row, show none.
        master->insert();
        QCOMPARE(detail.recordCount(), 0);
        QVERIFY(detail.eof());
        master->setFieldValue(QStringLiteral("name"), QStringLiteral("d"));
        master->post();
        QCOMPARE(detail.recordCount(), 0);
        detail.insert();
        QCOMPARE(detail.fieldValue(QStringLiteral("item")).toLongLong(), qint64(4));
        detail.cancel();

        // Closing and opening the detail reads the table again.
        exec(QStringLiteral("INSERT INTO lines (item, n) VALUES (4, 1)"));
        // A line added behind the detail's back is not seen until the detail is closed and opened
        // again.
        QCOMPARE(detail.recordCount(), 0);
        detail.close();
        detail.open();
        QCOMPARE(detail.recordCount(), 1);

        // Closing the master leaves the detail with no rows.
        master->close();
        QCOMPARE(detail.recordCount(), 0);
    }

    // A Query reads columns by their kind: amount as Money, due as a date and flag as a boolean. A
    // computed column such as twice comes back as a plain integer, 250000. It refuses edit and
    // insert.
    void readOnlyQuery()
    {
        exec(QStringLiteral("UPDATE items SET amount = 125000, due = '2025-01-31 00:00:00', flag = 1 WHERE id = 2"));
        Query query(m_db);
        query.setSql(QStringLiteral("SELECT name, amount, due, flag, amount * 2 AS twice FROM items WHERE id >= 2 ORDER BY id"));
        query.open();
        QCOMPARE(query.recordCount(), 2);
        QCOMPARE(query.fieldValue(QStringLiteral("amount")).value<Money>(), Money::fromTenThousandths(125000));
        QCOMPARE(query.fieldValue(QStringLiteral("due")).toDateTime(), QDateTime(QDate(2025, 1, 31), QTime(0, 0)));
        QCOMPARE(query.fieldValue(QStringLiteral("flag")), QVariant(true));
        QCOMPARE(query.fieldValue(QStringLiteral("twice")).toLongLong(), qint64(250000));
        query.next();
        QCOMPARE(query.fieldValue(QStringLiteral("name")).toString(), QStringLiteral("c"));
        query.next();
        QVERIFY(query.eof());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.edit());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.insert());

        // Setting new SQL closes the query. execute runs a statement that returns no rows and
        // gives the count it changed: b and c, so 2.
        query.setSql(QStringLiteral("DELETE FROM items WHERE id > 1"));
        QVERIFY(!query.isActive());
        QCOMPARE(query.execute(), 2);
        QCOMPARE(storedNames(), QStringLiteral("a"));

        // A statement on an unknown table throws on open with the table's name in the message, and
        // the query stays inactive.
        query.setSql(QStringLiteral("SELECT x FROM nowhere"));
        try {
            query.open();
            QFAIL("a broken statement opened");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("nowhere")), qPrintable(error.message()));
        }
        QVERIFY(!query.isActive());
    }
};

// Runs the whole suite once per engine with the same arguments. The exit code is the sum of both
// runs' failure counts, so it is 0 only when both pass.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    int failed = 0;
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
        // A fresh object per engine, so each run starts with no connection or temporary directory
        // left from the previous run.
        TestDataset test(engine);
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}
#include "tst_dataset.moc"
