/*
 * Copies the program's two print templates into a temporary folder and points the window's
 * printing at that folder, so a run reads and writes only there. addBill and addPosition then
 * write test data with plain SQL through the inherited exec. The folder, and any PDF a test writes
 * into it, goes away with the fixture.
 */
#pragma once

#include "support/MainWindowFixture.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QTemporaryDir>

// The real main window with the program's two templates in a folder of
// their own, and bill 5 of three instalments of its amount (1.234,50), the
// first and the third marked for printing.
class BillFixture : public MainWindowFixture
{
public:
    explicit BillFixture(Engine engine = Engine::Sqlite) : MainWindowFixture(engine)
    {
        for (const char *name : {"design.rtm", "formato.rtm"}) {
            const QString fileName = QString::fromLatin1(name);
            QFile::copy(sourceTreePath(QStringLiteral("src/printing/templates/") + fileName),
                        templates.filePath(fileName));
        }
        // Set after the copies, so the folder already holds both templates when printing reads it.
        window().printing().setTemplateFolder(templates.path());
    }

    void addBill()
    {
        // imp_venc is stored in ten-thousandths: 12345000 / 10000 gives the 1.234,50 the tests
        // look for.
        exec(QStringLiteral(
            "INSERT INTO vestamar (codigo, nombre_cliente, lugar_lib, moneda, fecha_lib, fecha_acepto, imp_venc,"
            " imp_venc_enletras, cod_banco_cliente, cod_sucursal_cliente, dc_cliente, numero_cuenta_cliente,"
            " nombre_empresa) VALUES (5, 'Talleres Ruiz', 'Madrid', 'EUROS', '2008-03-05 00:00:00',"
            " '2008-03-01 00:00:00', 12345000, 'MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA', '0049',"
            " '1500', '12', '1234567890', 'Vestamar SL')"));
        exec(QStringLiteral(
            "INSERT INTO vencimientos (letra, linea, f_acepto, fecha_venc, imp_venc, imprimir, m180dias) VALUES"
            " (5, 1, '2008-03-01 00:00:00', '2008-04-07 00:00:00', 12345000, 1, 0),"
            " (5, 2, '2008-03-01 00:00:00', '2008-05-07 00:00:00', 12345000, 0, 0),"
            " (5, 3, '2008-03-01 00:00:00', '2008-06-07 00:00:00', 12345000, 1, 0)"));
    }

    // A row of element positions for a format.
    void addPosition(int format, const QString &name, double x, double y, double width, double height)
    {
        // The numbers go in through QString::number, which always writes a dot, so 100.25 reaches
        // SQL as 100.25 whatever the locale.
        exec(QStringLiteral("INSERT INTO posicionelementos (formato, objeto, x, y, width, height)"
                            " VALUES (%1, '%2', %3, %4, %5, %6)")
                 .arg(QString::number(format), name, QString::number(x), QString::number(y),
                      QString::number(width), QString::number(height)));
    }

    QTemporaryDir templates;
};
