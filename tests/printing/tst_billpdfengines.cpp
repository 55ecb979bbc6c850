#include "BillFixture.h"

#include "dataset/Table.h"
#include "dataset/Field.h"
#include "dataset/Money.h"
#include "dataset/Query.h"
#include "reportwidgets/ReportDialogs.h"
#include "support/PdfText.h"

#include <QDateTime>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

// A bill saved through its page and printed to PDF is the same document
// whichever database holds it: every word in the same place, the amounts,
// the amount in words, the dates, the account and the stamps to load; the
// print statement's columns read as the same kinds of field.
class TestBillPdfEngines : public QObject
{
    Q_OBJECT

    struct Printed
    {
        QStringList messages;
        PdfText pdf;
        // The print statement's columns as "name kind", in its order.
        QStringList columns;
    };

    // A bill of 1.234,50 a month in three monthly instalments, saved and its
    // schedule generated on the page, then printed to PDF.
    static Printed print(MainWindowFixture::Engine engine, const QString &pdfName)
    {
        BillFixture app(engine);
        app.exec(QStringLiteral("INSERT INTO empresas (codigo, nombre, domicilio, poblacion, provincia, cod_pos, cif) "
                                "VALUES (3, 'Gamma SA', 'Av. del Sol 3', 'Dos Hermanas', 'Sevilla', '41700', 'A33333333')"));
        app.exec(QStringLiteral("INSERT INTO clientes (codigo, nombre, apellidos, domicilio, poblacion, cod_pos, provincia, "
                                "entidad, nombre_entidad, oficina, nombre_oficina, dc, cc, poblacion_sucursal) VALUES "
                                "(5, 'Ana', 'García O''Neill', 'C/ Luna 5', 'Talavera', '45600', 'Toledo', '0049', "
                                "'Banco Santander', '1500', 'Oficina Centro', '12', '0123456789', 'Toledo')"));
        Printed printed;
        if (!app.trigger(QStringLiteral("GoVestamar")) || !app.trigger(QStringLiteral("AddLetra")))
            return printed;
        Dataset &bill = *app.dm().ADOTableLetra;
        bill.setFieldValue(QStringLiteral("cod_cliente"), 5);
        bill.setFieldValue(QStringLiteral("cod_empresa"), 3);
        bill.setFieldValue(QStringLiteral("cod_moneda"), QStringLiteral("EUR"));
        bill.setFieldValue(QStringLiteral("lugar_lib"), QStringLiteral("Málaga"));
        bill.setFieldValue(QStringLiteral("imp_venc"), QVariant::fromValue(Money::fromTenThousandths(12345000)));
        bill.setFieldValue(QStringLiteral("periodic"), 1);
        bill.setFieldValue(QStringLiteral("n_venc"), 3);
        bill.setFieldValue(QStringLiteral("fecha_lib"), QDateTime(QDate(2026, 1, 28), QTime()));
        bill.setFieldValue(QStringLiteral("fecha_acepto"), QDateTime(QDate(2026, 2, 1), QTime()));
        bill.setFieldValue(QStringLiteral("fecha_venc"), QDateTime(QDate(2026, 3, 10), QTime()));
        if (!app.trigger(QStringLiteral("SaveLetra")) || !app.trigger(QStringLiteral("GenerateVencimientos")))
            return printed;
        const QString pdf = app.templates.filePath(pdfName);
        app.responder().nextFileName(pdf);
        app.responder().answerYes();
        if (!app.trigger(QStringLiteral("PDF1")))
            return printed;
        printed.messages = app.responder().texts();
        printed.pdf = PdfText::read(pdf);
        for (const Field *field : app.dm().ADOQueryVencimientosToPrint->fields())
            printed.columns.append(field->fieldName() + u' ' + kindName(field->kind()));
        return printed;
    }

    // A computed text column has no declared type on SQLite (untyped) and
    // text's on the server: both give the same QString.
    static QString kindName(FieldKind kind)
    {
        switch (kind) {
        case FieldKind::AutoNumber:
        case FieldKind::Integer:
            return QStringLiteral("integer");
        case FieldKind::Money:
            return QStringLiteral("money");
        case FieldKind::DateTime:
            return QStringLiteral("datetime");
        case FieldKind::Boolean:
            return QStringLiteral("boolean");
        case FieldKind::Real:
            return QStringLiteral("real");
        case FieldKind::Text:
        case FieldKind::Untyped:
            break;
        }
        return QStringLiteral("text");
    }

    static QString placed(const PdfText::Word &word)
    {
        return QStringLiteral("%1 %2 (%3, %4) %5x%6")
            .arg(QString::number(word.page), word.text, QString::number(word.box.left(), 'f', 2),
                 QString::number(word.box.top(), 'f', 2), QString::number(word.box.width(), 'f', 2),
                 QString::number(word.box.height(), 'f', 2));
    }

    static QStringList placedWords(const PdfText &pdf)
    {
        QStringList words;
        for (const PdfText::Word &word : pdf.words)
            words.append(placed(word));
        return words;
    }

    QTemporaryDir m_settingsDir;

private slots:
    // Saving a bill remembers its company and currency in the user's settings.
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    }

    void cleanup() { ReportDialogs::setPrintQuestion({}); }

    void serverPrintsTheFilesPdf()
    {
        const Printed file = print(MainWindowFixture::Engine::Sqlite, QStringLiteral("fichero.pdf"));
        const Printed server = print(MainWindowFixture::Engine::Postgres, QStringLiteral("servidor.pdf"));

        // What the file prints is the bill itself, so the server's copy is
        // compared with something worth comparing.
        QCOMPARE(file.pdf.pageSizes.size(), 3);
        QCOMPARE(file.messages.size(), 3);
        QVERIFY2(file.messages.at(1).startsWith(QStringLiteral("Cargue en la impresora, en este orden: 3 efectos de ")),
                 qPrintable(file.messages.at(1)));
        QVERIFY(!file.messages.at(1).contains(QStringLiteral("no calculado")));
        const QStringList words = file.pdf.texts();
        QCOMPARE(words.count(QStringLiteral("1.234,50")), 3);
        QCOMPARE(words.count(QStringLiteral("TREINTA")), 3);
        QCOMPARE(words.count(QStringLiteral("CINCUENTA")), 3);
        QCOMPARE(words.count(QStringLiteral("01/02/2026")), 3);
        for (const QString &month : {QStringLiteral("marzo"), QStringLiteral("abril"), QStringLiteral("mayo")})
            QCOMPARE(words.count(month), 1);
        QCOMPARE(words.count(QStringLiteral("Málaga")), 3);
        QCOMPARE(words.count(QStringLiteral("O'Neill")), 3);
        QCOMPARE(words.count(QStringLiteral("Santander")), 3);

        QVERIFY(file.columns.contains(QStringLiteral("importe money")));
        QVERIFY(file.columns.contains(QStringLiteral("fecha_acepto datetime")));
        QVERIFY(file.columns.contains(QStringLiteral("linea integer")));

        QCOMPARE(server.columns, file.columns);
        QCOMPARE(server.messages, file.messages);
        QCOMPARE(server.pdf.pageSizes, file.pdf.pageSizes);
        QCOMPARE(placedWords(server.pdf), placedWords(file.pdf));
    }
};

QTEST_MAIN(TestBillPdfEngines)
#include "tst_billpdfengines.moc"
