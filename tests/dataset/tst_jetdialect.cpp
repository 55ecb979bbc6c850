/*
 * Checks the translation of Jet-dialect SQL by running each translated statement on a live
 * connection and comparing its result, or its failure, with what Jet gives. main builds one
 * TestJetDialect per engine name and runs the whole list of slots on each. initTestCase opens the
 * connection named "jet" in a temporary folder, and every slot then shares m_db and whatever rows
 * earlier slots left in it. run hands back the error text so a slot can decide how to fail, while
 * runChecked ends the whole process on any error.
 */
#include "dataset/DatabaseEngine.h"
#include "dataset/DatabaseError.h"
#include "dataset/JetDialect.h"
#include "support/SchemaDatabase.h"
#include "support/TestPaths.h"


#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>


// Statements in the Jet dialect run, through the translation, on a real
// database built from the program's schema: the whole run once on a SQLite
// file and once on the PostgreSQL server.
class TestJetDialect : public QObject
{
    Q_OBJECT

public:
    // The engine name is fixed for the object's life; main builds a new object for each engine
    // rather than reusing one.
    explicit TestJetDialect(const QString &engine) : m_engine(engine) {}

private:
    const QString m_engine;
    // Gives the folder passed to openEngineSchemaDatabase; QTemporaryDir removes it with its
    // contents when the test object is destroyed, which happens after cleanupTestCase.
    QTemporaryDir m_folder;
    // Shared by every slot, so rows inserted by one slot are still there for the slots declared
    // after it.
    QSqlDatabase m_db;

    // Asks DatabaseEngine for the engine behind m_db on each call, so the same Jet text can become
    // different SQL for SQLite and for PostgreSQL.
    QString translate(const QString &jet) const { return DatabaseEngine::of(m_db).translateJet(jet); }

    // Runs one Jet statement; on failure returns the database's message.
    QString run(QSqlQuery &query, const QString &jet)
    {
        // Success is reported as an empty string, so callers read isEmpty as "the statement ran".
        if (query.exec(translate(jet)))
            return {};
        return query.lastError().text();
    }

    // For setup and for statements that must work: qFatal stops the whole test process, not only
    // the current slot, after printing the Jet text and the database's error. The returned query
    // sits before its first row.
    QSqlQuery runChecked(const QString &jet)
    {
        QSqlQuery query(m_db);
        const QString error = run(query, jet);
        if (!error.isEmpty())
            qFatal("%s\n%s", qPrintable(jet), qPrintable(error));
        return query;
    }

    // Builds plain SQL and runs it without translation, so the checks after a Jet DELETE do not
    // depend on the translation under test; %1 takes the table and %2 the condition.
    int count(const QString &sqliteWhere, const QString &table)
    {
        QSqlQuery query(m_db);
        query.exec(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, sqliteWhere));
        query.next();
        return query.value(0).toInt();
    }

private slots:
    // The connection name "jet" must match the one closeEngineSchemaDatabase receives in
    // cleanupTestCase.
    void initTestCase()
    {
        qInfo("engine: %s", qPrintable(m_engine));
        QVERIFY(m_folder.isValid());
        m_db = openEngineSchemaDatabase(m_engine, QStringLiteral("jet"), m_folder.path());
    }

    void cleanupTestCase()
    {
        // Dropping this last handle first lets the named connection be closed while no
        // QSqlDatabase still refers to it.
        m_db = QSqlDatabase();
        closeEngineSchemaDatabase(QStringLiteral("jet"));
    }

    // Each row is one Jet expression placed after SELECT and the value expected in the first
    // column of the first row; a null QVariant means SQL NULL. Example: "10 - 2 + 3" must fold
    // left as (10 - 2) + 3 = 11, not 10 - (2 + 3) = 5.
    void expressions_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QVariant>("expected");

        // A default QVariant is null; for these rows expressions compares only whether the result
        // is null.
        const QVariant null;
        QTest::newRow("texts join") << R"("a" + "b")" << QVariant("ab");
        // + joins when both sides are text, even text that looks like a number: "1" + "2" gives
        // "12", while "1" + 2 below adds to 3.
        QTest::newRow("texts that look like numbers still join") << R"("1" + "2")" << QVariant("12");
        QTest::newRow("numbers add") << "1 + 2" << QVariant(3);
        QTest::newRow("fractions add") << "1.5 + 1" << QVariant(2.5);
        QTest::newRow("numeric text adds to a number") << R"("1" + 2)" << QVariant(3);
        QTest::newRow("null joined is null") << R"(Null + "x")" << null;
        QTest::newRow("joined to null is null") << R"("x" + Null)" << null;
        QTest::newRow("chain") << R"("a" + "b" + "c" + "d")" << QVariant("abcd");
        QTest::newRow("product binds tighter") << "2 + 3 * 4" << QVariant(14);
        QTest::newRow("minus then plus folds left") << "10 - 2 + 3" << QVariant(11);
        QTest::newRow("plus then minus folds left") << "10 + 2 - 3" << QVariant(9);
        QTest::newRow("unary signs") << "-1 + -5 * 2" << QVariant(-11);
        // Must read as 1 minus -1 = 2; in standard SQL the -- would start a comment and drop the
        // rest of the line.
        QTest::newRow("minus a negative number") << "1--1" << QVariant(2);
        QTest::newRow("parentheses") << R"("a" + ("b" + "c"))" << QVariant("abc");
        QTest::newRow("comparison ends the operand") << R"(IIf("a" + "b" = "ab", 1, 0))" << QVariant(1);
        // NOT takes the whole sum 1 + -1 = 0, giving NOT 0 = 1; binding NOT to the first 1 alone
        // would give (NOT 1) + -1 = -1.
        QTest::newRow("NOT takes the whole sum") << "NOT 1 + -1" << QVariant(1);
        QTest::newRow("sum inside a call") << R"(Mid$("x" + "yz", 1 + 1, 5))" << QVariant("yz");

        QTest::newRow("IIf true") << R"(IIf(1 = 1, "y", "n"))" << QVariant("y");
        // A Null condition is not true, so IIf takes the else branch instead of giving Null.
        QTest::newRow("IIf null condition takes the else") << R"(IIf(Null, "y", "n"))" << QVariant("n");
        QTest::newRow("IIf condition with AND") << R"(iif(1 = 1 AND 2 = 3, "y", "n"))" << QVariant("n");
        QTest::newRow("isNull of null") << "isNull(Null)" << QVariant(1);
        QTest::newRow("isNull of empty text") << R"(ISNULL(""))" << QVariant(0);
        QTest::newRow("isNull of a null sum") << R"(IsNull(1 + Null))" << QVariant(1);
        // Null OR 1 is true, so isNull gives 0; cutting the argument at OR, as isNull(Null) OR 1,
        // would give 1.
        QTest::newRow("isNull of OR keeps its operand whole") << "isNull(Null OR 1)" << QVariant(0);

        // Positions count from 1: position 2 with length 3 of "abcdef" gives "bcd"; a length
        // running past the end is cut, and a start past the end gives empty text.
        QTest::newRow("Mid$ middle") << R"(Mid$("abcdef", 2, 3))" << QVariant("bcd");
        QTest::newRow("Mid$ cut at the end") << R"(Mid$("abc", 3, 5))" << QVariant("c");
        QTest::newRow("Mid$ past the end") << R"(Mid$("abc", 4, 1))" << QVariant("");
        QTest::newRow("Mid$ of null") << "Mid$(Null, 1, 1)" << null;
        QTest::newRow("Mid$ without length") << R"(mid$("abc", 2))" << QVariant("bc");
        // Positions count characters, not UTF-8 bytes: in "ñandú" characters 4 and 5 are "dú".
        QTest::newRow("Mid counts characters") << QString::fromUtf8(R"(MID("ñandú", 4, 2))") << QVariant(QString::fromUtf8("dú"));
        QTest::newRow("Mid$ of a number") << "Mid$(12345, 2, 2)" << QVariant("23");

        // Format reads a year-month-day hour:minute:second text and a day, month or year pattern;
        // the month name expected for "mmmm" is Spanish, and yyyy keeps four digits even for year
        // 999.
        QTest::newRow("Format ddmmyyyy") << R"(Format("2008-03-05 00:00:00", "ddmmyyyy"))" << QVariant("05032008");
        QTest::newRow("Format dd") << R"(Format("2008-03-05 13:45:00", "dd"))" << QVariant("05");
        QTest::newRow("Format mmmm") << R"(Format("2025-09-30 00:00:00", "mmmm"))" << QVariant("septiembre");
        QTest::newRow("Format yyyy") << R"(format("0999-12-31 00:00:00", "yyyy"))" << QVariant("0999");
        QTest::newRow("Format upper-case pattern") << R"(FORMAT("2008-03-05 00:00:00", "DD"))" << QVariant("05");
        QTest::newRow("Format of null") << R"(Format(Null, "dd"))" << null;
        // Text that does not read wholly as a date comes back unchanged instead of failing: a
        // letter in place of a digit, or words after the time, keep the input as it was, while a T
        // separator and a fraction of a second are accepted.
        QTest::newRow("Format of a text that is no date") << R"(Format("mañana", "dd"))" << QVariant(QString::fromUtf8("mañana"));
        QTest::newRow("Format of a date with a letter for a digit")
            << R"(Format("2O25-01-31 00:00:00", "yyyy"))" << QVariant("2O25-01-31 00:00:00");
        QTest::newRow("Format of a date with text after the time")
            << R"(Format("2025-01-31 00:00:00 hoy", "dd"))" << QVariant("2025-01-31 00:00:00 hoy");
        QTest::newRow("Format of a date with a fraction of a second")
            << R"(Format("2025-01-31T10:00:00.250", "ddmmyyyy"))" << QVariant("31012025");

        // Any nonzero number is a true condition and zero a false one; (1 - 1) is 0, so the else
        // branch is taken.
        QTest::newRow("a number as the condition") << R"(IIf(2, "y", "n"))" << QVariant("y");
        QTest::newRow("zero as the condition") << R"(IIf(0, "y", "n"))" << QVariant("n");
        QTest::newRow("a number in parentheses as the condition") << R"(IIf((1 - 1), "y", "n"))" << QVariant("n");
        QTest::newRow("TRUE as the condition") << R"(IIf(TRUE, "y", "n"))" << QVariant("y");
        QTest::newRow("NOT of zero") << "NOT 0" << QVariant(1);
        QTest::newRow("NOT NOT of a number") << "NOT NOT 7" << QVariant(1);
        // Three-valued logic: Null AND 0 is false because 0 alone settles it, while Null OR 0 and
        // NOT Null stay Null.
        QTest::newRow("null AND zero is false") << "Null AND 0" << QVariant(0);
        QTest::newRow("null OR zero is null") << "Null OR 0" << null;
        QTest::newRow("NOT null is null") << "NOT Null" << null;
        // The AND inside BETWEEN belongs to it: 5 BETWEEN 1 AND 9 is true, and a further AND 0
        // makes the whole false.
        QTest::newRow("BETWEEN keeps its AND") << R"(IIf(5 BETWEEN 1 AND 9, "y", "n"))" << QVariant("y");
        QTest::newRow("BETWEEN then AND a number") << R"(IIf(5 BETWEEN 1 AND 9 AND 0, "y", "n"))" << QVariant("n");
        // A number beside a test under OR still counts as a condition: Null IS NOT NULL is false
        // and 3 is true, so the OR is true; in the next row 1 = 2 is false and 1 + 1 = 2 is true.
        QTest::newRow("IS NOT NULL beside a number") << R"(IIf(Null IS NOT NULL OR 3, "y", "n"))" << QVariant("y");
        QTest::newRow("comparison beside a number") << R"(IIf(1 = 2 OR 1 + 1, "y", "n"))" << QVariant("y");

        // Sums that begin with a parenthesis, before and after WHERE: (1) + 1 gives 2, and (2) + 1
        // = 3 keeps the single row.
        QTest::newRow("a sum after WHERE") << "(1) + 1 WHERE (2) + 1 = 3" << QVariant(2);

        // TRUE and false, in either case, come back as 1 and 0 once expressions has turned a
        // boolean into an integer.
        QTest::newRow("TRUE") << "TRUE" << QVariant(1);
        QTest::newRow("false") << "false" << QVariant(0);
    }

    // Uses run rather than runChecked so a failing expression fails only this data row, showing
    // the database's message.
    void expressions()
    {
        QFETCH(QString, jet);
        QFETCH(QVariant, expected);
        QSqlQuery query(m_db);
        const QString error = run(query, QStringLiteral("SELECT ") + jet);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(query.next());
        QVariant value = query.value(0);
        // The server answers a condition with a boolean where SQLite gives 1 or 0.
        if (value.metaType().id() == QMetaType::Bool && !value.isNull())
            value = QVariant(value.toInt());
        // Results are compared as text after the nullness check, so an integer must print as "3"
        // and a fraction as "2.5"; the column type itself is not compared.
        QCOMPARE(value.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(value.toString(), expected.toString());
    }

    // Expressions that must fail on both engines: text that is no number or is a date plus a
    // number, Mid$ from position 0 or with a negative length, and the hh and mmm Format patterns.
    void refusedExpressions_data()
    {
        QTest::addColumn<QString>("jet");

        QTest::newRow("text that is no number plus a number") << R"("a" + 1)";
        QTest::newRow("date text plus days") << R"("2008-03-05 00:00:00" + 1)";
        QTest::newRow("Mid$ from position 0") << R"(Mid$("abc", 0, 1))";
        QTest::newRow("Mid$ negative length") << R"(Mid$("abc", 1, -1))";
        QTest::newRow("Format time pattern") << R"(Format("2008-03-05 10:00:00", "hh"))";
        QTest::newRow("Format abbreviated month") << R"(Format("2008-03-05 10:00:00", "mmm"))";
    }

    // Where Jet raises an error, the statement fails here too rather than
    // giving a value Jet would not give.
    void refusedExpressions()
    {
        QFETCH(QString, jet);
        QSqlQuery query(m_db);
        // Failure is accepted either when the statement runs or when its first row is fetched.
        const bool ran = query.exec(translate(QStringLiteral("SELECT ") + jet)) && query.next();
        QVERIFY(!ran);
    }

    void numbersAsConditions_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("lines");

        QTest::newRow("column") << "imprimir" << "1,3";
        QTest::newRow("NOT column") << "NOT imprimir" << "2";
        QTest::newRow("column OR column") << "imprimir OR m180dias" << "1,2,3";
        QTest::newRow("comparison AND column") << "linea > 1 AND imprimir" << "3";
        QTest::newRow("column in parentheses") << "(imprimir) AND NOT (m180dias)" << "1";
        QTest::newRow("nested groups") << "((imprimir OR m180dias) AND linea < 3)" << "1,2";
        // IIf gives linea where imprimir is nonzero and 0 elsewhere: 1, 0, 3 and 0, of which only
        // 3 is above 1.
        QTest::newRow("IIf of a column") << "IIf(imprimir, linea, 0) > 1" << "3";
        QTest::newRow("sum of columns") << "imprimir + m180dias - 1" << "3";
    }

    // The program keeps yes/no as 0 and 1, and Jet takes any number as a
    // condition: so does the translation, on both engines. A row whose
    // column is Null is selected neither by the column nor by its negation.
    void numbersAsConditions()
    {
        QFETCH(QString, condition);
        QFETCH(QString, lines);
        // Removing letra 90 first lets each data row start from the same four rows, since rows
        // stay in the shared database between runs of this slot.
        runChecked(QStringLiteral("DELETE FROM vencimientos WHERE letra = 90"));
        runChecked(QStringLiteral("INSERT INTO vencimientos (letra, linea, imprimir, m180dias) VALUES "
                                  "(90, 1, 1, 0), (90, 2, 0, 1), (90, 3, 2, 1), (90, 4, Null, Null)"));
        QSqlQuery query = runChecked(QStringLiteral("SELECT linea FROM vencimientos WHERE letra = 90 AND (%1) ORDER BY linea")
                                         .arg(condition));
        QStringList selected;
        while (query.next())
            selected.append(query.value(0).toString());
        QCOMPARE(selected.join(u','), lines);

        // A number as a condition inside HAVING: max(imprimir) over letra 90 is 2, so the group is
        // kept.
        QSqlQuery grouped = runChecked(QStringLiteral("SELECT letra FROM vencimientos GROUP BY letra HAVING letra = 90 AND max(imprimir)"));
        QVERIFY(grouped.next());
        QCOMPARE(grouped.value(0).toInt(), 90);

        // A number as a condition inside a join's ON: rows 1 and 3 have a nonzero imprimir and row
        // 4's Null is not true, so the join of each row with itself counts 2.
        QSqlQuery joined = runChecked(QStringLiteral("SELECT count(*) FROM vencimientos v INNER JOIN vencimientos w "
                                                     "ON v.imprimir AND w.letra = v.letra AND w.linea = v.linea "
                                                     "WHERE v.letra = 90"));
        QVERIFY(joined.next());
        QCOMPARE(joined.value(0).toInt(), 2);
    }

    // The ON of an index names its table: no condition there.
    void indexOnIsNoCondition()
    {
        // Here ON names the table, so the column list must be left as it is and imprimir not
        // treated as a condition; the index is dropped straight away so later slots find the table
        // as before.
        runChecked(QStringLiteral("CREATE INDEX idx_prueba ON vencimientos (imprimir)"));
        runChecked(QStringLiteral("DROP INDEX idx_prueba"));
    }

    // Jet's + between a text column and a number column adds when the text
    // reads as a number, and refuses otherwise.
    void textColumnPlusNumberColumn()
    {
        // Any rows with these codes are removed first so the inserts below cannot clash with them.
        runChecked(QStringLiteral("DELETE FROM clientes WHERE codigo IN (40, 41)"));
        runChecked(QStringLiteral("INSERT INTO clientes (codigo, nombre, cod_pos) VALUES (40, 'Ana', '28001'), (41, 'Luis', '1.5')"));
        // Both orders must add: '28001' + 40 = 28041, and below '1.5' + 41 = 42.5, so the text is
        // read as a number with its fraction.
        QSqlQuery sum = runChecked(QStringLiteral("SELECT cod_pos + codigo, codigo + cod_pos FROM clientes WHERE codigo = 40"));
        QVERIFY(sum.next());
        QCOMPARE(sum.value(0).toDouble(), 28041.0);
        QCOMPARE(sum.value(1).toDouble(), 28041.0);
        QSqlQuery fraction = runChecked(QStringLiteral("SELECT cod_pos + codigo FROM clientes WHERE codigo = 41"));
        QVERIFY(fraction.next());
        QCOMPARE(fraction.value(0).toDouble(), 42.5);
        // The same rule for another pair of columns, text '2' and 0.5, giving 2.5 in either order.
        runChecked(QStringLiteral("INSERT INTO formatos (codigo, concepto, mleft) VALUES (40, '2', 0.5)"));
        QSqlQuery mixed = runChecked(QStringLiteral("SELECT concepto + mleft, mleft + concepto FROM formatos WHERE codigo = 40"));
        QVERIFY(mixed.next());
        QCOMPARE(mixed.value(0).toDouble(), 2.5);
        QCOMPARE(mixed.value(1).toDouble(), 2.5);

        // 'Ana' does not read as a number, so the sum must fail, either when the statement runs or
        // when the row is fetched.
        QSqlQuery refused(m_db);
        QVERIFY(!(refused.exec(translate(QStringLiteral("SELECT nombre + codigo FROM clientes WHERE codigo = 40"))) && refused.next()));
    }

    // Each literal must come back with exactly its text: nothing inside quotes is translated,
    // neither quotes, brackets, keywords, function names nor comment marks. A doubled double quote
    // stands for one double quote, and a single-quoted literal keeps SQLite's rule where '' stands
    // for one single quote.
    void literalsKeepTheirText_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("value");

        QTest::newRow("doubled quote") << R"("say ""hi""")" << R"(say "hi")";
        QTest::newRow("single quote") << "\"it's\"" << "it's";
        QTest::newRow("brackets and dots") << R"("[letra.codigo] + [x]")" << "[letra.codigo] + [x]";
        QTest::newRow("keywords and functions") << R"j("DELETE * FROM t WHERE TRUE; IIf(a,b,c) Mid$(x,1,1)")j"
                                                << "DELETE * FROM t WHERE TRUE; IIf(a,b,c) Mid$(x,1,1)";
        QTest::newRow("comment marks") << "\"--x /* y\"" << "--x /* y";
        QTest::newRow("SQLite literal passes through") << R"('a "b" ''c''')" << R"(a "b" 'c')";
        QTest::newRow("empty") << R"("")" << "";
    }

    void literalsKeepTheirText()
    {
        QFETCH(QString, jet);
        QFETCH(QString, value);
        QSqlQuery query = runChecked(QStringLiteral("SELECT ") + jet);
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), value);
    }

    // A statement without Jet-only syntax reaches the engine as it was written.
    void nativeTextPassesUnchanged()
    {
        // The text must come back identical, case, spacing and single-quoted literal included, not
        // merely as equivalent SQL.
        const QString native = QStringLiteral("SELECT codigo, count(*) FROM monedas WHERE codigo <> 'x' GROUP BY codigo ORDER BY 1");
        QCOMPARE(translate(native), native);
        QCOMPARE(translate(QStringLiteral("SELECT * from clientes WHERE codigo = 5")),
                 QStringLiteral("SELECT * from clientes WHERE codigo = 5"));
    }

    // The look-ups, deletions and position statements that the program sends,
    // exactly as it writes them.
    void programStatements()
    {
        runChecked(QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES (5, 'Ana')"));
        runChecked(QStringLiteral("INSERT INTO empresas (codigo, nombre) VALUES (3, 'Talleres')"));
        // A monedas row whose codigo is the text "codigo", used below to tell a double-quoted
        // value from the column of that name: read as a column, "codigo" would match every row.
        runChecked(QStringLiteral("INSERT INTO monedas (codigo, concepto, genero) VALUES ('codigo', 'TRAMPA', 'F')"));
        for (int letra : {7, 8})
            for (int linea : {1, 2, 3})
                runChecked(QStringLiteral("INSERT INTO vencimientos (letra, linea, imprimir) VALUES (%1, %2, 1)").arg(letra).arg(linea));
        for (int formato : {1, 2})
            runChecked(QStringLiteral("INSERT INTO posicionelementos (formato, objeto) VALUES (%1, 'Label1')").arg(formato));

        QSqlQuery client = runChecked(QStringLiteral("SELECT * from clientes WHERE codigo = 5"));
        QVERIFY(client.next());
        QCOMPARE(client.value("nombre").toString(), QStringLiteral("Ana"));
        QVERIFY(!client.next());

        QSqlQuery company = runChecked(QStringLiteral("SELECT * from empresas WHERE codigo = 3"));
        QVERIFY(company.next());
        QCOMPARE(company.value("nombre").toString(), QStringLiteral("Talleres"));

        // The EUR row with concepto EUROS is not inserted by this slot; it must already be in the
        // database that initTestCase opened.
        QSqlQuery currency = runChecked(QStringLiteral("SELECT * from monedas WHERE codigo = \"EUR\""));
        QVERIFY(currency.next());
        QCOMPARE(currency.value("concepto").toString(), QStringLiteral("EUROS"));
        QVERIFY(!currency.next());
        // A double-quoted text is a value, never the column of that name.
        QSqlQuery named = runChecked(QStringLiteral("SELECT * from monedas WHERE codigo = \"codigo\""));
        QVERIFY(named.next());
        QCOMPARE(named.value("concepto").toString(), QStringLiteral("TRAMPA"));
        QVERIFY(!named.next());

        // DELETE * is Jet syntax, written with the program's double space; count then checks, with
        // untranslated SQL, that only letra 7 went and letra 8 kept its three rows.
        runChecked(QStringLiteral("DELETE * from vencimientos WHERE letra  = 7"));
        QCOMPARE(count("letra = 7", "vencimientos"), 0);
        QCOMPARE(count("letra = 8", "vencimientos"), 3);

        runChecked(QStringLiteral("DELETE * FROM posicionelementos WHERE formato = 1"));
        QCOMPARE(count("formato = 1", "posicionelementos"), 0);
        QCOMPARE(count("formato = 2", "posicionelementos"), 1);
        // With no space between * and from the statement must still read as DELETE * FROM.
        runChecked(QStringLiteral("delete *from posicionelementos where formato = 2"));
        QCOMPARE(count("formato = 2", "posicionelementos"), 0);

        // Numbers with two decimals and double-quoted texts, ended by a semicolon; -0.50 below
        // checks that the sign survives.
        runChecked(QStringLiteral("INSERT INTO posicionelementos (formato,objeto,x,y,height,width) VALUES(7,\"Label1\",10.00,20.00,5.00,30.00);"));
        runChecked(QStringLiteral("INSERT INTO posicionelementos (formato,objeto,x,y,height,width) VALUES(7,\"Label2\",3.14,-0.50,5.00,30.00);"));
        QSqlQuery positions = runChecked(QStringLiteral("SELECT * FROM posicionelementos WHERE formato = 7"));
        QVERIFY(positions.next());
        QCOMPARE(positions.value("objeto").toString(), QStringLiteral("Label1"));
        QCOMPARE(positions.value("x").toDouble(), 10.0);
        QCOMPARE(positions.value("y").toDouble(), 20.0);
        QCOMPARE(positions.value("height").toDouble(), 5.0);
        QCOMPARE(positions.value("width").toDouble(), 30.0);
        QVERIFY(positions.next());
        QCOMPARE(positions.value("x").toDouble(), 3.14);
        QCOMPARE(positions.value("y").toDouble(), -0.5);
        QVERIFY(!positions.next());
    }

    // Jet reads a bracketed name whatever its case, and [a.b] as the column
    // b of a.
    void bracketedNames()
    {
        // Only the EUR row is kept, so the query must return exactly one row.
        runChecked(QStringLiteral("DELETE FROM monedas WHERE codigo <> 'EUR'"));
        // Names differ in case from the table's, and [monedas.concepto] must read as the column
        // concepto of monedas; the alias [Nombre] is then read back as "nombre".
        QSqlQuery query = runChecked(QStringLiteral("SELECT [Monedas].[Codigo], [monedas.concepto] AS [Nombre] "
                                                    "FROM [MONEDAS] WHERE [monedas].codigo = \"EUR\""));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("EUR"));
        QCOMPARE(query.value("nombre").toString(), QStringLiteral("EUROS"));
        QVERIFY(!query.next());
    }

    // Values typed by the user go between double quotes; with their quotes
    // doubled they can neither break the statement nor widen what it selects.
    void quotedValues_data()
    {
        // Each value goes through escapeJetText into a double-quoted literal. Unescaped, the
        // "attempt to widen" row would close the quote and add OR "1"="1 to the WHERE; "%1 %2"
        // must survive the arg calls that build the statements.
        QTest::addColumn<QString>("value");

        QTest::newRow("plain") << "USD";
        QTest::newRow("quote inside") << "U\"SD";
        QTest::newRow("quote at the end") << "USD\"";
        QTest::newRow("attempt to widen") << R"(x" OR "1"="1)";
        QTest::newRow("brackets and percent") << "[a.b] %1 %2";
    }

    void quotedValues()
    {
        QFETCH(QString, value);
        // Only EUR stays in monedas and posicionelementos is emptied, so each data row finds
        // exactly the one row it inserts.
        runChecked(QStringLiteral("DELETE FROM monedas WHERE codigo <> 'EUR'"));
        runChecked(QStringLiteral("DELETE FROM posicionelementos"));

        runChecked(QStringLiteral("INSERT INTO monedas (codigo, concepto) VALUES (\"%1\", \"elegida\")").arg(escapeJetText(value)));
        // Selecting by the same escaped value must find the inserted row and nothing else, hence
        // the failing next() after it.
        QSqlQuery currency = runChecked(QStringLiteral("SELECT * from monedas WHERE codigo = \"%1\"").arg(escapeJetText(value)));
        QVERIFY(currency.next());
        QCOMPARE(currency.value("codigo").toString(), value);
        QCOMPARE(currency.value("concepto").toString(), QStringLiteral("elegida"));
        QVERIFY(!currency.next());

        // The same value as objeto in a position statement with formato 9 and four numbers; a
        // width of 4 shows that the fields after the value still land in their own columns.
        runChecked(QStringLiteral("INSERT INTO posicionelementos (formato,objeto,x,y,height,width) VALUES(%1,\"%2\",%3,%4,%5,%6);")
                       .arg(QStringLiteral("9"), escapeJetText(value), QStringLiteral("1.00"), QStringLiteral("2.00"),
                            QStringLiteral("3.00"), QStringLiteral("4.00")));
        QSqlQuery position = runChecked(QStringLiteral("SELECT * FROM posicionelementos WHERE formato = 9"));
        QVERIFY(position.next());
        QCOMPARE(position.value("objeto").toString(), value);
        QCOMPARE(position.value("width").toDouble(), 4.0);
        QVERIFY(!position.next());
    }

    // escapeJetText doubles each double quote and changes nothing else: a"b"" becomes a""b"""",
    // one quote and then two doubled.
    void escapeLeavesOrdinaryValuesAlone()
    {
        QCOMPARE(escapeJetText(QStringLiteral("EUR")), QStringLiteral("EUR"));
        QCOMPARE(escapeJetText(QStringLiteral("a\"b\"\"")), QStringLiteral("a\"\"b\"\"\"\""));
    }

    // registerJetFunctions throws DatabaseError both for a default QSqlDatabase and for a QSQLITE
    // connection that was added but never opened. The inner block ends the handle before
    // removeDatabase, so no handle still refers to the connection when it is removed.
    void registeringNeedsAnOpenSqliteConnection()
    {
        QVERIFY_THROWS_EXCEPTION(DatabaseError, registerJetFunctions(QSqlDatabase()));
        {
            QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closed"));
            QVERIFY_THROWS_EXCEPTION(DatabaseError, registerJetFunctions(closed));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("closed"));
    }
};

// Runs the full list of slots once per engine, each with a fresh object and so a fresh folder and
// connection. QTest::qExec returns the number of failed tests, so the exit code is zero only when
// both runs pass.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    int failed = 0;
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
        TestJetDialect test(engine);
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}
#include "tst_jetdialect.moc"
