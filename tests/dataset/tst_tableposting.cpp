#include "dataset/DatabaseBusy.h"
#include "dataset/DatabaseError.h"
#include "dataset/Table.h"
#include "support/SchemaDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// A table counts its rows without reading every key, and posts new rows
// without reading the rows it holds again: the count, the rows' order and
// the current row must stay what reading everything again would give. Each
// case runs once per engine, on the program's bills and instalments.
class TestTablePosting : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static QSqlDatabase db(const QString &engine) { return QSqlDatabase::database(engine); }

    static void addBills(QSqlDatabase connection, int count)
    {
        QVERIFY(connection.transaction());
        for (int bill = 1; bill <= count; ++bill)
            execOrFail(connection, QStringLiteral("INSERT INTO vestamar (codigo, nombre_cliente) VALUES (?, ?)"),
                 {bill, QStringLiteral("cliente %1").arg(bill)});
        QVERIFY(connection.commit());
    }

    static void addLines(QSqlDatabase connection, int bill, int count)
    {
        QVERIFY(connection.transaction());
        for (int line = 1; line <= count; ++line)
            execOrFail(connection, QStringLiteral("INSERT INTO vencimientos (letra, linea) VALUES (?, ?)"), {bill, line});
        QVERIFY(connection.commit());
    }

    static QList<int> walkedLines(Table &lines)
    {
        QList<int> walked;
        for (lines.first(); !lines.eof(); lines.next())
            walked.append(lines.fieldValue(QStringLiteral("linea")).toInt());
        return walked;
    }

    static QList<int> numbered(int from, int to)
    {
        QList<int> numbers;
        for (int n = from; n <= to; ++n)
            numbers.append(n);
        return numbers;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")})
            openEngineSchemaDatabase(engine, engine, m_dir.path());
    }

    void cleanupTestCase()
    {
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")})
            closeEngineSchemaDatabase(engine);
    }

    void init()
    {
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
            for (const char *name : {"vestamar", "vencimientos"})
                execOrFail(db(engine), QStringLiteral("DELETE FROM %1").arg(QLatin1String(name)));
        }
    }

    // More bills than the first read of keys holds: the count comes from the
    // database and follows the dataset's own inserts and removals.
    void countFollowsInsertsAndRemovals_data() { addEngineRows(); }

    void countFollowsInsertsAndRemovals()
    {
        QFETCH(QString, engine);
        constexpr int Bills = 1500;
        addBills(db(engine), Bills);
        Table bills(db(engine), QStringLiteral("vestamar"));
        bills.open();
        QCOMPARE(bills.recordCount(), Bills);
        QVERIFY(!bills.isEmpty());

        bills.insert();
        QCOMPARE(bills.recordCount(), Bills + 1);
        bills.setFieldValue(QStringLiteral("codigo"), 5000);
        bills.post();
        QCOMPARE(bills.recordCount(), Bills + 1);
        QCOMPARE(bills.currentRow(), Bills);
        QCOMPARE(bills.fieldValue(QStringLiteral("codigo")).toInt(), 5000);

        bills.moveTo(10);
        bills.remove();
        QCOMPARE(bills.recordCount(), Bills);
        QCOMPARE(bills.fieldValue(QStringLiteral("codigo")).toInt(), 12);

        int walked = 0;
        for (bills.first(); !bills.eof(); bills.next())
            ++walked;
        QCOMPARE(walked, Bills);
        QCOMPARE(bills.recordCount(), Bills);
        bills.last();
        QCOMPARE(bills.currentRow(), Bills - 1);
        QCOMPARE(bills.fieldValue(QStringLiteral("codigo")).toInt(), 5000);
    }

    // Another copy of the program removes bills after this one counted them:
    // the last bill is one that is still there.
    void lastAfterRowsRemovedElsewhere_data() { addEngineRows(); }

    void lastAfterRowsRemovedElsewhere()
    {
        QFETCH(QString, engine);
        constexpr int Bills = 300;
        addBills(db(engine), Bills);
        Table bills(db(engine), QStringLiteral("vestamar"));
        bills.open();
        QCOMPARE(bills.recordCount(), Bills);

        QSqlDatabase other = QSqlDatabase::cloneDatabase(db(engine), QStringLiteral("other"));
        QVERIFY2(other.open(), qPrintable(other.lastError().text()));
        execOrFail(other, QStringLiteral("DELETE FROM vestamar WHERE codigo > ?"), {Bills - 10});
        other.close();

        bills.last();
        QCOMPARE(bills.fieldValue(QStringLiteral("codigo")).toInt(), Bills - 10);
        QCOMPARE(bills.currentRow(), Bills - 11);
        QCOMPARE(bills.recordCount(), Bills - 10);
    }

    // New instalments posted one after another as a schedule is written:
    // each new row is started before the current one and, once posted,
    // stands in key order and is the current row.
    void postedDetailRowsKeepOrderAndCurrentRow_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("existing");
        QTest::addColumn<bool>("startAtFirst");
        QTest::addColumn<int>("posted");
        for (const char *engine : {"sqlite", "postgresql"}) {
            const QString name = QString::fromLatin1(engine);
            QTest::addRow("%s: a new schedule", engine) << name << 0 << false << 5;
            QTest::addRow("%s: after a few rows, started at the first", engine) << name << 3 << true << 4;
            QTest::addRow("%s: after more rows than a read of keys", engine) << name << 150 << false << 3;
            QTest::addRow("%s: after more rows, started at the first", engine) << name << 150 << true << 2;
        }
    }

    void postedDetailRowsKeepOrderAndCurrentRow()
    {
        QFETCH(QString, engine);
        QFETCH(int, existing);
        QFETCH(bool, startAtFirst);
        QFETCH(int, posted);
        addBills(db(engine), 3);
        addLines(db(engine), 1, 2);
        addLines(db(engine), 2, existing);
        addLines(db(engine), 3, 2);
        Table bills(db(engine), QStringLiteral("vestamar"));
        Table lines(db(engine), QStringLiteral("vencimientos"));
        lines.setMasterLink(&bills, QStringLiteral("codigo"), QStringLiteral("letra"));
        bills.open();
        lines.open();
        bills.next();
        QCOMPARE(lines.recordCount(), existing);
        if (existing > 0 && !startAtFirst)
            lines.last();

        for (int i = 1; i <= posted; ++i) {
            const int line = existing + i;
            lines.insert();
            lines.setFieldValue(QStringLiteral("linea"), line);
            lines.post();
            QCOMPARE(lines.currentRow(), line - 1);
            QCOMPARE(lines.fieldValue(QStringLiteral("linea")).toInt(), line);
            QCOMPARE(lines.fieldValue(QStringLiteral("letra")).toInt(), 2);
            QCOMPARE(lines.recordCount(), line);
            if (line > 1)
                QCOMPARE(lines.value(line - 2, QStringLiteral("linea")).toInt(), line - 1);
        }
        const QList<int> expected = numbered(1, existing + posted);
        QCOMPARE(walkedLines(lines), expected);

        Table reread(db(engine), QStringLiteral("vencimientos"));
        Table rereadBills(db(engine), QStringLiteral("vestamar"));
        reread.setMasterLink(&rereadBills, QStringLiteral("codigo"), QStringLiteral("letra"));
        rereadBills.open();
        reread.open();
        QVERIFY(rereadBills.locateKey(2));
        QCOMPARE(walkedLines(reread), expected);
        bills.next();
        QCOMPARE(walkedLines(lines), numbered(1, 2));
    }

    // An instalment refused by the database (its line is taken) stays
    // pending; with another line the same prepared insert stores it, and the
    // rows read before are still those of the table.
    void refusedInsertStaysPending_data() { addEngineRows(); }

    void refusedInsertStaysPending()
    {
        QFETCH(QString, engine);
        addBills(db(engine), 1);
        addLines(db(engine), 1, 3);
        Table bills(db(engine), QStringLiteral("vestamar"));
        Table lines(db(engine), QStringLiteral("vencimientos"));
        lines.setMasterLink(&bills, QStringLiteral("codigo"), QStringLiteral("letra"));
        bills.open();
        lines.open();
        lines.last();
        lines.insert();
        lines.setFieldValue(QStringLiteral("linea"), 4);
        lines.post();
        lines.insert();
        lines.setFieldValue(QStringLiteral("linea"), 2);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, lines.post());
        QCOMPARE(lines.state(), Dataset::State::Insert);
        QCOMPARE(lines.recordCount(), 5);
        lines.setFieldValue(QStringLiteral("linea"), 5);
        lines.post();
        QCOMPARE(lines.currentRow(), 4);
        QCOMPARE(lines.fieldValue(QStringLiteral("linea")).toInt(), 5);
        QCOMPARE(walkedLines(lines), numbered(1, 5));
    }

    // Another copy of the program writing the same file past the busy wait:
    // the new row is refused as busy, stays pending, and posts once the
    // other copy is done.
    void insertIntoBusyFileStaysPending()
    {
        QSqlDatabase theirs = QSqlDatabase::cloneDatabase(db(QStringLiteral("sqlite")), QStringLiteral("theirs"));
        QSqlDatabase mine = QSqlDatabase::cloneDatabase(db(QStringLiteral("sqlite")), QStringLiteral("mine"));
        for (QSqlDatabase *connection : {&theirs, &mine}) {
            connection->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
            QVERIFY2(connection->open(), qPrintable(connection->lastError().text()));
        }
        {
            Table bills(mine, QStringLiteral("vestamar"));
            bills.open();
            execOrFail(theirs, QStringLiteral("BEGIN IMMEDIATE"));
            bills.insert();
            bills.setFieldValue(QStringLiteral("codigo"), 41);
            QVERIFY_THROWS_EXCEPTION(DatabaseBusy, bills.post());
            QCOMPARE(bills.state(), Dataset::State::Insert);
            execOrFail(theirs, QStringLiteral("COMMIT"));
            bills.post();
            QCOMPARE(bills.recordCount(), 1);
            QCOMPARE(bills.fieldValue(QStringLiteral("codigo")).toInt(), 41);
        }
        theirs.close();
        mine.close();
        QSqlDatabase::removeDatabase(QStringLiteral("theirs"));
        QSqlDatabase::removeDatabase(QStringLiteral("mine"));
    }

    // A table name goes into the question about its columns as a literal:
    // quotes and backslashes in it ask for a table of that name, no more.
    void tableNameIsOnlyAName_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        for (const char *engine : {"sqlite", "postgresql"}) {
            const QString name = QString::fromLatin1(engine);
            QTest::addRow("%s: quote", engine) << name << QStringLiteral("vestamar' OR '1' = '1");
            QTest::addRow("%s: backslash and quote", engine) << name << QStringLiteral("vestamar\\' OR true --");
        }
    }

    void tableNameIsOnlyAName()
    {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        Table table(db(engine), name);
        try {
            table.open();
            QFAIL("a table that does not exist opened");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(), QStringLiteral("Falta la tabla %1 en la base de datos.").arg(name));
        }
        QVERIFY(!table.isActive());
    }

    // A posted row that names another bill leaves the detail: the rows and
    // the count are as before, and the row where it was started is current.
    void postedRowOfAnotherMasterLeaves_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("existing");
        for (const char *engine : {"sqlite", "postgresql"}) {
            const QString name = QString::fromLatin1(engine);
            QTest::addRow("%s: a few rows", engine) << name << 3;
            QTest::addRow("%s: more rows than a read of keys", engine) << name << 150;
        }
    }

    void postedRowOfAnotherMasterLeaves()
    {
        QFETCH(QString, engine);
        QFETCH(int, existing);
        addBills(db(engine), 2);
        addLines(db(engine), 1, existing);
        Table bills(db(engine), QStringLiteral("vestamar"));
        Table lines(db(engine), QStringLiteral("vencimientos"));
        lines.setMasterLink(&bills, QStringLiteral("codigo"), QStringLiteral("letra"));
        bills.open();
        lines.open();
        lines.moveTo(1);
        lines.insert();
        lines.setFieldValue(QStringLiteral("letra"), 2);
        lines.setFieldValue(QStringLiteral("linea"), 1);
        lines.post();
        QCOMPARE(lines.recordCount(), existing);
        QCOMPARE(lines.currentRow(), 1);
        QCOMPARE(lines.fieldValue(QStringLiteral("linea")).toInt(), 2);
        QCOMPARE(walkedLines(lines), numbered(1, existing));
        bills.next();
        QCOMPARE(walkedLines(lines), numbered(1, 1));
    }
};

QTEST_GUILESS_MAIN(TestTablePosting)
#include "tst_tableposting.moc"
