/*
 * Exercises PrintQuery::statement, which turns a typed bill code into the Jet statement that feeds
 * the bill template, first as text and then by running it on a real database. Each test inserts
 * bills into vestamar and instalments into vencimientos through exec, addBill and addInstalment.
 * printRows then builds the statement, passes it through the engine's translateJet and returns the
 * records. All tests in one object share one connection named "print" and the m_nextBill counter,
 * so every bill gets a fresh code and earlier rows never match a later bill. main runs the whole
 * class twice, once per engine, and the connection is removed between the runs.
 */
#include "dataset/DatabaseEngine.h"
#include "dataset/DatabaseError.h"
#include "printing/PrintQuery.h"
#include "support/PostgresTestServer.h"
#include "support/SchemaDatabase.h"
#include "support/TestPaths.h"


#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>


namespace {

// The statement for bill 5, item by item as the bill template expects it.
const char *const StatementForBill5 =
    "SELECT "
    "letra.lugar_lib AS lugar_lib,"
    "letra.moneda AS moneda,"
    "letra.fecha_acepto AS fecha_acepto,"
    "letra.expresadoa AS expresado_a,"
    "vencimiento.imp_venc AS importe,"
    "Format(vencimiento.fecha_venc,\"dd\") + \" de \" + Format(vencimiento.fecha_venc,\"mmmm\") + \" del \" + Format(vencimiento.fecha_venc,\"yyyy\") AS fecha_venc,"
    "IIf(isNull(letra.fecha_lib),\" \",Mid$(Format(letra.fecha_lib,\"ddmmyyyy\"),1,1)) AS day1_cfg,"
    "IIf(isNull(letra.fecha_lib),\" \",Mid$(Format(letra.fecha_lib,\"ddmmyyyy\"),2,1)) AS day2_cfg,"
    "IIf(isNull(letra.fecha_lib),\" \",Mid$(Format(letra.fecha_lib,\"ddmmyyyy\"),3,1)) AS month1_cfg,"
    "IIf(isNull(letra.fecha_lib),\" \",Mid$(Format(letra.fecha_lib,\"ddmmyyyy\"),4,1)) AS month2_cfg,"
    "IIf(isNull(letra.fecha_lib),\" \",Mid$(Format(letra.fecha_lib,\"ddmmyyyy\"),5,1)) AS year1_cfg,"
    "IIf(isNull(letra.fecha_lib),\" \",Mid$(Format(letra.fecha_lib,\"ddmmyyyy\"),6,1)) AS year2_cfg,"
    "IIf(isNull(letra.fecha_lib),\" \",Mid$(Format(letra.fecha_lib,\"ddmmyyyy\"),7,1)) AS year3_cfg,"
    "IIf(isNull(letra.fecha_lib),\" \",Mid$(Format(letra.fecha_lib,\"ddmmyyyy\"),8,1)) AS year4_cfg,"
    "IIf(isNull(letra.cod_banco_cliente),\" \",Mid$([letra.cod_banco_cliente],1,1))  AS ent1_cfg,"
    "IIf(isNull(letra.cod_banco_cliente),\" \",Mid$([letra.cod_banco_cliente],2,1)) AS ent2_cfg,"
    "IIf(isNull(letra.cod_banco_cliente),\" \",Mid$([letra.cod_banco_cliente],3,1)) AS ent3_cfg,"
    "IIf(isNull(letra.cod_banco_cliente),\" \",Mid$([letra.cod_banco_cliente],4,1)) AS ent4_cfg,"
    "IIf(isNull(letra.cod_sucursal_cliente),\" \",Mid$([letra.cod_sucursal_cliente],1,1)) AS ofic1_cfg,"
    "IIf(isNull(letra.cod_sucursal_cliente),\" \",Mid$([letra.cod_sucursal_cliente],2,1)) AS ofic2_cfg,"
    "IIf(isNull(letra.cod_sucursal_cliente),\" \",Mid$([letra.cod_sucursal_cliente],3,1)) AS ofic3_cfg,"
    "IIf(isNull(letra.cod_sucursal_cliente),\" \",Mid$([letra.cod_sucursal_cliente],4,1)) AS ofic4_cfg,"
    "IIf(isNull(letra.dc_cliente),\" \",Mid$([letra.dc_cliente],1,1)) AS dc1_cfg,"
    "IIf(isNull(letra.dc_cliente),\" \",Mid$([letra.dc_cliente],2,1)) AS dc2_cfg,"
    "IIf(isNull(letra.numero_cuenta_cliente),\" \",Mid$([letra.numero_cuenta_cliente],1,1)) AS cc1_cfg,"
    "IIf(isNull(letra.numero_cuenta_cliente),\" \",Mid$([letra.numero_cuenta_cliente],2,1)) AS cc2_cfg,"
    "IIf(isNull(letra.numero_cuenta_cliente),\" \",Mid$([letra.numero_cuenta_cliente],3,1)) AS cc3_cfg,"
    "IIf(isNull(letra.numero_cuenta_cliente),\" \",Mid$([letra.numero_cuenta_cliente],4,1)) AS cc4_cfg,"
    "IIf(isNull(letra.numero_cuenta_cliente),\" \",Mid$([letra.numero_cuenta_cliente],5,1)) AS cc5_cfg,"
    "IIf(isNull(letra.numero_cuenta_cliente),\" \",Mid$([letra.numero_cuenta_cliente],6,1)) AS cc6_cfg,"
    "IIf(isNull(letra.numero_cuenta_cliente),\" \",Mid$([letra.numero_cuenta_cliente],7,1)) AS cc7_cfg,"
    "IIf(isNull(letra.numero_cuenta_cliente),\" \",Mid$([letra.numero_cuenta_cliente],8,1)) AS cc8_cfg,"
    "IIf(isNull(letra.numero_cuenta_cliente),\" \",Mid$([letra.numero_cuenta_cliente],9,1)) AS cc9_cfg,"
    "IIf(isNull(letra.numero_cuenta_cliente),\" \",Mid$([letra.numero_cuenta_cliente],10,1)) AS cc10_cfg,"
    "letra.imp_venc_enletras AS importe_letra,"
    "letra.pp AS pp_txt,"
    "letra.domicilio_empresa AS domicilio_lib,"
    "letra.nombre_empresa AS empresa,"
    "letra.provincia_cliente AS provincia_cli,"
    "letra.codpostal_cliente AS cp,"
    "letra.poblacion_cliente AS poblacion_cli,"
    "letra.domicilio_cliente AS domicilio_cli,"
    "letra.nombre_cliente AS nombre_cli,"
    "letra.clausulas AS clausulas,"
    "letra.poblacion_sucursal_cliente AS poblacion_oficina,"
    "letra.nombre_banco_cliente AS nombre_oficina,"
    "letra.nombre_sucursal_cliente AS nombre_entidad,"
    "vencimiento.linea As linea"
    " FROM vestamar AS letra, vencimientos AS vencimiento WHERE (letra.codigo = vencimiento.letra) AND (letra.codigo = "
    "5"
    ") AND (vencimiento.imprimir = TRUE)";

// Builds the box column names for a prefix, numbered from 1: boxes("ent", 4) gives ent1_cfg,
// ent2_cfg, ent3_cfg and ent4_cfg, and a count of 0 gives an empty list.
QStringList boxes(const QString &prefix, int count)
{
    QStringList names;
    for (int k = 1; k <= count; ++k)
        names << prefix + QString::number(k) + QStringLiteral("_cfg");
    return names;
}

// The issue date boxes are named by date part rather than by one prefix and a number, so boxes()
// cannot build them; their order follows the ddmmyyyy text the statement cuts them from.
const QStringList IssueDateBoxes = {
    "day1_cfg", "day2_cfg", "month1_cfg", "month2_cfg", "year1_cfg", "year2_cfg", "year3_cfg", "year4_cfg",
};

} // namespace

// The print query on a real database, the whole run once on a SQLite file
// and once on the PostgreSQL server: the statement's text, the rows it
// selects and the shape of every column the bill form reads.
class TestPrintQuery : public QObject
{
    Q_OBJECT

public:
    explicit TestPrintQuery(const QString &engine) : m_engine(engine) {}

private:
    // Which engine this run uses; initTestCase compares it with "postgresql", and any other name
    // opens a SQLite file.
    const QString m_engine;
    // Folder for the SQLite file, unused on the PostgreSQL run; QTemporaryDir removes it when the
    // test object is destroyed.
    QTemporaryDir m_folder;
    QSqlDatabase m_db;
    // Next bill code to hand out; it starts at 100 and grows by one per bill, so within a run no
    // two bills share a code and a query for one bill never picks up another test's instalments.
    int m_nextBill = 100;

    // Runs one statement with positional ? placeholders, bound in the order of values. Any failure
    // calls qFatal with the statement and the driver's error, which ends the whole process rather
    // than one test, so no later check runs on rows that were never inserted.
    void exec(const QString &sqlite, const QVariantList &values = {})
    {
        QSqlQuery query(m_db);
        query.prepare(sqlite);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            qFatal("%s\n%s", qPrintable(sqlite), qPrintable(query.lastError().text()));
    }

    // A bill with the given columns set (the rest null) and one printable
    // instalment due on 7 January 2025. Returns its code.
    int addBill(const QVariantMap &columns)
    {
        const int code = m_nextBill++;
        QStringList names = {QStringLiteral("codigo")};
        QVariantList values = {code};
        // Names and values are appended in the same loop, so each column stays paired with its
        // value, with codigo always first.
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            values << it.value();
        }
        // For {"moneda": "EUROS"} this builds INSERT INTO vestamar (codigo,moneda) VALUES (?,?),
        // bound to the new code and "EUROS"; columns not named stay null.
        exec(QStringLiteral("INSERT INTO vestamar (%1) VALUES (%2)")
                 .arg(names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
             values);
        addInstalment(code, 1, QStringLiteral("2025-01-07 00:00:00"), 10000000, true);
        return code;
    }

    // Adds one instalment of a bill; print is stored as 1 or 0 in imprimir, which the statement
    // compares with TRUE. f_acepto and m180dias are fixed because the statement selects neither.
    void addInstalment(int bill, int line, const QVariant &due, qint64 amount, bool print)
    {
        exec(QStringLiteral("INSERT INTO vencimientos (letra, linea, f_acepto, fecha_venc, imp_venc, imprimir, m180dias)"
                            " VALUES (?, ?, '2024-12-01 00:00:00', ?, ?, ?, 0)"),
             {bill, line, due, amount, print ? 1 : 0});
    }

    // Returns every record the print statement yields for the bill, in whatever order the engine
    // gives; the statement has no ORDER BY, so callers that need an order sort the rows
    // themselves. A failing statement ends the process through qFatal.
    QList<QSqlRecord> printRows(int bill)
    {
        QSqlQuery query(m_db);
        // The code goes in as text, the way it would be typed, and the Jet text is then translated
        // for the engine behind m_db before it runs.
        const QString jet = PrintQuery::statement(QString::number(bill));
        if (!query.exec(DatabaseEngine::of(m_db).translateJet(jet)))
            qFatal("%s", qPrintable(query.lastError().text()));
        QList<QSqlRecord> rows;
        while (query.next())
            rows << query.record();
        return rows;
    }

private slots:
    void initTestCase()
    {
        qInfo("engine: %s", qPrintable(m_engine));
        // A PostgreSQL run with no server available fails here with the reason instead of being
        // skipped.
        if (m_engine == u"postgresql") {
            const QString missing = PostgresTestServer::missingReason();
            QVERIFY2(missing.isEmpty(), qPrintable(missing));
            m_db = PostgresTestServer::schemaDatabase(QStringLiteral("print"));
            return;
        }
        QVERIFY(m_folder.isValid());
        // The SQLite database is a new file in the temporary folder, so each run starts from an
        // empty schema file.
        m_db = openSchemaDatabase(QStringLiteral("print"), m_folder.filePath(QStringLiteral("vestamar.db")));
    }

    void cleanupTestCase()
    {
        // m_db is emptied before removeDatabase because Qt warns that the connection is still in
        // use while any QSqlDatabase copy refers to it; the next engine's run opens the same name
        // "print" again.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("print"));
    }

    void statementText()
    {
        // The code is spliced into the text between "letra.codigo = " and ")" with no placeholder,
        // so comparing whole strings pins down both the column list and where the code lands.
        QCOMPARE(PrintQuery::statement(QStringLiteral("5")), QString::fromLatin1(StatementForBill5));
        // The code is taken as typed, without the blanks and control characters around it.
        QCOMPARE(PrintQuery::statement(QStringLiteral(" \t5\r\n")), QString::fromLatin1(StatementForBill5));
    }

    // Each row is text that must make statement() throw DatabaseError. Since the code goes
    // straight into the statement text, "1) OR (1=1" would otherwise close the parenthesis and add
    // a condition true for every bill. The other rows cover blanks, stray text, decimal
    // separators, signs, an inner blank, hexadecimal, a twenty-digit number and a digit outside 0
    // to 9.
    void codeMustBeAWholeNumber_data()
    {
        QTest::addColumn<QString>("code");

        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("widening") << "1) OR (1=1";
        QTest::newRow("trailing text") << "5a";
        QTest::newRow("fraction") << "1.5";
        QTest::newRow("decimal comma") << "1,5";
        QTest::newRow("double sign") << "--1";
        QTest::newRow("inner blank") << "1 2";
        QTest::newRow("hexadecimal") << "0x10";
        QTest::newRow("too large") << "99999999999999999999";
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0661");
    }

    void codeMustBeAWholeNumber()
    {
        QFETCH(QString, code);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, PrintQuery::statement(code));
    }

    // The names are compared in order, not as a set: 6 leading columns, 8 date boxes, 4, 4, 2 and
    // 10 account boxes, and 14 text columns, 48 in all.
    void columnsInTemplateOrder()
    {
        // addBill({}) leaves every optional column null, so the names must come through even when
        // no value does.
        const int bill = addBill({});
        const QList<QSqlRecord> rows = printRows(bill);
        QCOMPARE(rows.size(), 1);
        QStringList expected = {"lugar_lib", "moneda", "fecha_acepto", "expresado_a", "importe", "fecha_venc"};
        expected << IssueDateBoxes << boxes("ent", 4) << boxes("ofic", 4) << boxes("dc", 2) << boxes("cc", 10);
        expected << QStringList{"importe_letra", "pp_txt", "domicilio_lib", "empresa", "provincia_cli", "cp",
                                "poblacion_cli", "domicilio_cli", "nombre_cli", "clausulas", "poblacion_oficina",
                                "nombre_oficina", "nombre_entidad", "linea"};
        QStringList names;
        for (int i = 0; i < rows[0].count(); ++i)
            names << rows[0].fieldName(i);
        QCOMPARE(names, expected);
    }

    // Only the instalments of the asked bill that are marked for printing,
    // each with its own line, amount and due date.
    void rowsMarkedForPrinting()
    {
        // This bill is inserted directly, without addBill, so its only instalments are the three
        // added below.
        const int bill = m_nextBill++;
        exec(QStringLiteral("INSERT INTO vestamar (codigo, fecha_acepto) VALUES (?, '2024-12-01 00:00:00')"), {bill});
        addInstalment(bill, 1, QStringLiteral("2025-01-31 00:00:00"), 10000000, true);
        addInstalment(bill, 2, QStringLiteral("2025-02-28 00:00:00"), 10000000, false);
        addInstalment(bill, 3, QStringLiteral("2025-03-28 00:00:00"), 12345, true);
        const int other = addBill({});
        addInstalment(other, 2, QStringLiteral("2025-05-01 00:00:00"), 1, true);

        QList<QSqlRecord> rows = printRows(bill);
        QCOMPARE(rows.size(), 2);
        // Sorted by line because the statement fixes no row order and the engines may return the
        // two rows either way round.
        std::sort(rows.begin(), rows.end(), [](const QSqlRecord &a, const QSqlRecord &b) {
            return a.value("linea").toInt() < b.value("linea").toInt();
        });
        QCOMPARE(rows[0].value("linea").toInt(), 1);
        QCOMPARE(rows[0].value("importe").toLongLong(), 10000000);
        // 2025-01-31 is written out through Format's dd, mmmm and yyyy parts joined with " de "
        // and " del ", which gives 31 de enero del 2025.
        QCOMPARE(rows[0].value("fecha_venc").toString(), QStringLiteral("31 de enero del 2025"));
        QCOMPARE(rows[1].value("linea").toInt(), 3);
        QCOMPARE(rows[1].value("importe").toLongLong(), 12345);
        QCOMPARE(rows[1].value("fecha_venc").toString(), QStringLiteral("28 de marzo del 2025"));
        QCOMPARE(rows[1].value("fecha_acepto").toString(), QStringLiteral("2024-12-01 00:00:00"));

        // With no instalment left marked, the join yields no row at all rather than a bill row
        // with empty instalment columns.
        exec(QStringLiteral("UPDATE vencimientos SET imprimir = 0 WHERE letra = ?"), {bill});
        QCOMPARE(printRows(bill).size(), 0);
    }

    // Every text column comes from the bill's own copy of the client's,
    // company's and currency's data, under the aliases the template reads.
    void billColumns()
    {
        // Most stored names differ from the aliases read back, e.g. expresadoa comes out as
        // expresado_a and codpostal_cliente as cp; the values carry accents, an ñ and double
        // quotes, which must arrive unchanged on both engines.
        const int bill = addBill({
            {"lugar_lib", "Vigo"},
            {"moneda", "EUROS"},
            {"expresadoa", "euros"},
            {"imp_venc_enletras", "MIL"},
            {"pp", "P.P"},
            {"domicilio_empresa", "Rúa Nova 1"},
            {"nombre_empresa", "Talleres Miño"},
            {"provincia_cliente", "Pontevedra"},
            {"codpostal_cliente", "36201"},
            {"poblacion_cliente", "Vigo"},
            {"domicilio_cliente", "Calle Príncipe 3"},
            {"nombre_cliente", "Ana \"la\" Pérez"},
            {"clausulas", "Sin gastos"},
            {"poblacion_sucursal_cliente", "Cangas"},
            {"nombre_banco_cliente", "Banco Atlántico"},
            {"nombre_sucursal_cliente", "Oficina Puerto"},
        });
        const QList<QSqlRecord> rows = printRows(bill);
        QCOMPARE(rows.size(), 1);
        const QSqlRecord &row = rows[0];
        const QList<std::pair<const char *, QString>> expected = {
            {"lugar_lib", "Vigo"}, {"moneda", "EUROS"}, {"expresado_a", "euros"}, {"importe_letra", "MIL"},
            {"pp_txt", "P.P"}, {"domicilio_lib", "Rúa Nova 1"}, {"empresa", "Talleres Miño"},
            {"provincia_cli", "Pontevedra"}, {"cp", "36201"}, {"poblacion_cli", "Vigo"},
            {"domicilio_cli", "Calle Príncipe 3"}, {"nombre_cli", "Ana \"la\" Pérez"}, {"clausulas", "Sin gastos"},
            {"poblacion_oficina", "Cangas"},
            // The bank's name goes under nombre_oficina and the branch's under nombre_entidad.
            {"nombre_oficina", "Banco Atlántico"}, {"nombre_entidad", "Oficina Puerto"},
        };
        // Read by alias, so a value stored in the right column but returned under the wrong name
        // fails here.
        for (const auto &[alias, value] : expected)
            QCOMPARE(row.value(alias).toString(), value);
        // The amount is the stored count of ten-thousandths; the report writes it.
        QCOMPARE(row.value("importe").toLongLong(), 10000000);
        QCOMPARE(row.value("linea").toInt(), 1);
    }

    // Each row stores one column and reads the boxes cut from it. A null column gives a single
    // blank " " in every box, a value shorter than the boxes gives empty text in the boxes past
    // its end, and a longer value fills the boxes from its start and drops the rest.
    void characterBoxes_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");

        const QVariant null;
        const QStringList ent = boxes("ent", 4);
        const QStringList cc = boxes("cc", 10);
        // 2008-03-05 10:30:00 formats as ddmmyyyy to 05032008, one character per box; the time of
        // day is not part of it.
        QTest::newRow("issue date") << "fecha_lib" << QVariant("2008-03-05 10:30:00") << IssueDateBoxes
                                    << QStringList{"0", "5", "0", "3", "2", "0", "0", "8"};
        QTest::newRow("null issue date") << "fecha_lib" << null << IssueDateBoxes << QStringList(8, " ");
        QTest::newRow("bank code") << "cod_banco_cliente" << QVariant("0049") << ent << QStringList{"0", "0", "4", "9"};
        QTest::newRow("three-character bank code") << "cod_banco_cliente" << QVariant("004") << ent
                                                   << QStringList{"0", "0", "4", ""};
        QTest::newRow("null bank code") << "cod_banco_cliente" << null << ent << QStringList(4, " ");
        // An empty code is not null, so its boxes are empty text rather than blanks.
        QTest::newRow("empty bank code") << "cod_banco_cliente" << QVariant("") << ent << QStringList(4, "");
        QTest::newRow("branch code") << "cod_sucursal_cliente" << QVariant("1234") << boxes("ofic", 4)
                                     << QStringList{"1", "2", "3", "4"};
        QTest::newRow("null branch code") << "cod_sucursal_cliente" << null << boxes("ofic", 4) << QStringList(4, " ");
        QTest::newRow("check digits") << "dc_cliente" << QVariant("56") << boxes("dc", 2) << QStringList{"5", "6"};
        QTest::newRow("account number") << "numero_cuenta_cliente" << QVariant("0123456789") << cc
                                        << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        // 123456789012 has twelve characters; the ten boxes take the first ten, so the last box
        // shows 0 and the final two characters are dropped.
        QTest::newRow("twelve-character account") << "numero_cuenta_cliente" << QVariant("123456789012") << cc
                                                  << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
        QTest::newRow("short account") << "numero_cuenta_cliente" << QVariant("12") << cc
                                       << (QStringList{"1", "2"} + QStringList(8, ""));
        QTest::newRow("null account") << "numero_cuenta_cliente" << null << cc << QStringList(10, " ");
    }

    void characterBoxes()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        const int bill = addBill({{column, value}});
        const QList<QSqlRecord> rows = printRows(bill);
        QCOMPARE(rows.size(), 1);
        QStringList boxValues;
        for (const QString &name : names) {
            // No box may be null, not even for a null column; the box's name is printed to tell
            // which one failed.
            QVERIFY2(!rows[0].value(name).isNull(), qPrintable(name));
            boxValues << rows[0].value(name).toString();
        }
        QCOMPARE(boxValues, expected);
    }

    void dueDateWrittenOut_data()
    {
        QTest::addColumn<QVariant>("due");
        QTest::addColumn<QVariant>("expected");

        const char *const months[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                      "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
        // One row per month, the month padded to two digits: month 3 gives due 2024-03-07 00:00:00
        // and expected 07 de marzo del 2024, the day keeping its leading zero.
        for (int month = 1; month <= 12; ++month) {
            QTest::addRow("%s", months[month - 1])
                << QVariant(QStringLiteral("2024-%1-07 00:00:00").arg(month, 2, 10, QLatin1Char('0')))
                << QVariant(QStringLiteral("07 de %1 del 2024").arg(QLatin1String(months[month - 1])));
        }
        // A due time of 23:59:59 on the last day of the year still writes that day and that year.
        QTest::newRow("time of day ignored") << QVariant("1999-12-31 23:59:59") << QVariant("31 de diciembre del 1999");
        // Jet's + gives null when a part is null.
        QTest::newRow("no due date") << QVariant() << QVariant();
    }

    void dueDateWrittenOut()
    {
        QFETCH(QVariant, due);
        QFETCH(QVariant, expected);
        // This bill stores only its code, so fecha_venc depends on the instalment's due date
        // alone.
        const int bill = m_nextBill++;
        exec(QStringLiteral("INSERT INTO vestamar (codigo) VALUES (?)"), {bill});
        addInstalment(bill, 1, due, 1, true);
        const QList<QSqlRecord> rows = printRows(bill);
        QCOMPARE(rows.size(), 1);
        // Both nullness and text are compared, because a null value and an empty string give the
        // same toString.
        QCOMPARE(rows[0].value("fecha_venc").isNull(), expected.isNull());
        QCOMPARE(rows[0].value("fecha_venc").toString(), expected.toString());
    }
};

// Runs the whole class once per engine with a new object each time, so m_nextBill and the
// temporary folder start over; the exit code is the sum of what qExec returned for both runs.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    int failed = 0;
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
        TestPrintQuery test(engine);
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}
#include "tst_printquery.moc"
