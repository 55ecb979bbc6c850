#include "app/BillPdfCommand.h"

#include "app/ReportDialogRouting.h"
#include "data/UdataModule.h"
#include "dataset/DatabaseError.h"
#include "dataset/Table.h"
#include "pagekit/Utils.h"
#include "printing/FormPrinting.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QWidget>

#include <cstdio>

namespace {

void writeLine(FILE *stream, const QString &text)
{
    std::fputs((text + u'\n').toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

qint64 countOf(TDataModule2 &dataModule, const QString &statement, qint64 billCode)
{
    QSqlQuery query(dataModule.connection());
    query.prepare(statement);
    query.addBindValue(billCode);
    return query.exec() && query.next() ? query.value(0).toLongLong() : 0;
}

// Puts the console in place of the boxes for as long as it lives.
class ConsoleMessages
{
public:
    ConsoleMessages()
    {
        setMessageResponder([](MessageKind kind, const QString &text) {
            writeLine(kind == MessageKind::Error || kind == MessageKind::Confirmation ? stderr : stdout, text);
            return false;
        });
        setFileNameResponder([](const QString &) { return QString(); });
        // The stamp duty summary before printing is shown, and printing goes on.
        setChoiceResponder([](const QString &text, const QStringList &) {
            writeLine(stdout, text);
            return 0;
        });
    }
    ~ConsoleMessages()
    {
        setMessageResponder({});
        setFileNameResponder({});
        setChoiceResponder({});
    }
    ConsoleMessages(const ConsoleMessages &) = delete;
    ConsoleMessages &operator=(const ConsoleMessages &) = delete;
};

} // namespace

int printBillToPdf(TDataModule2 &dataModule, qint64 billCode, const QString &pdfFileName)
{
    const ConsoleMessages console;
    routeReportDialogs();
    const QString code = QString::number(billCode);
    if (countOf(dataModule, QStringLiteral("SELECT count(*) FROM vestamar WHERE codigo = ?"), billCode) == 0) {
        writeLine(stderr, QStringLiteral("No existe la letra %1.").arg(code));
        return 1;
    }
    if (countOf(dataModule, QStringLiteral("SELECT count(*) FROM vencimientos WHERE letra = ? AND imprimir = 1"), billCode)
        == 0) {
        writeLine(stderr, QStringLiteral("La letra %1 no tiene vencimientos marcados para imprimir.").arg(code));
        return 1;
    }

    // Printing reads the bill's own row and instalments (currency, dates,
    // the stamp duty) from where the bills page would show them.
    Dataset &bills = *dataModule.ADOTableLetra;
    for (bills.first(); !bills.eof(); bills.next()) {
        if (bills.fieldValue(QStringLiteral("codigo")).toLongLong() == billCode)
            break;
    }

    // The PDF is written beside its target and takes its place only when
    // complete, so a failed print leaves an earlier file of that name intact.
    const QFileInfo target(pdfFileName);
    QTemporaryFile partial(QDir(target.absolutePath()).filePath(QStringLiteral(".vestamar-XXXXXX.pdf")));
    if (!partial.open()) {
        writeLine(stderr, QStringLiteral("No se puede escribir en la carpeta %1.")
                              .arg(QDir::toNativeSeparators(target.absolutePath())));
        return 1;
    }
    partial.close();
    try {
        QWidget window;
        FormPrinting printing(&dataModule, &window);
        printing.PrintLetras(FormPrinting::PdfFile, code, partial.fileName());
    } catch (const std::exception &error) {
        writeLine(stderr, QString::fromUtf8(error.what()));
        return 1;
    }
    if (QFileInfo(partial.fileName()).size() == 0
        || (target.exists() && !QFile::remove(target.absoluteFilePath()))
        || !partial.rename(target.absoluteFilePath())) {
        writeLine(stderr, QStringLiteral("No se pudo escribir el archivo %1.")
                              .arg(QDir::toNativeSeparators(target.absoluteFilePath())));
        return 1;
    }
    partial.setAutoRemove(false);
    return 0;
}
