#include "app/UVisual.h"

#include "app/Utils.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/DatabaseError.h"
#include "dataset/JetDialect.h"
#include "dataset/Query.h"
#include "dataset/TrimBlanks.h"
#include "report/DesignerWindow.h"
#include "report/ReportDesigner.h"
#include "report/ReportError.h"

namespace {

// Statements carry their numbers with a point whatever the program's own
// decimal separator is.
QString statementNumber(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

QString TfrmVestamar::currentFormatCode() const
{
    const Dataset *formats = dm->DataSourceFormat->dataset();
    const QVariant code = formats && formats->isActive() && !formats->isEmpty()
                              ? formats->fieldValue(QStringLiteral("codigo"))
                              : QVariant();
    if (code.isNull())
        throw DatabaseError(QStringLiteral("No hay ningún formato de impresión seleccionado."));
    return QString::number(code.toLongLong());
}

// Names are looked up in the whole report the band belongs to, so a format
// can place elements of any band; a name the layout lacks is passed over.
void TfrmVestamar::ApplyFormatPositions(ReportBand *band)
{
    if (!band)
        return;
    Query *positions = dm->TempQueries;
    positions->close();
    positions->setSql(QString());
    positions->setSql(QStringLiteral("SELECT * FROM posicionelementos WHERE formato = %1").arg(currentFormatCode()));
    positions->open();
    Report *report = band->report();
    for (positions->first(); !positions->eof(); positions->next()) {
        const QString name = trimBlanksAndControls(positions->fieldValue(QStringLiteral("objeto")).toString());
        ReportElement *element = name.isEmpty() ? nullptr : report->findElement(name);
        if (!element)
            continue;
        element->setLeft(positions->fieldValue(QStringLiteral("x")).toFloat());
        element->setTop(positions->fieldValue(QStringLiteral("y")).toFloat());
        element->setWidth(positions->fieldValue(QStringLiteral("width")).toFloat());
        element->setHeight(positions->fieldValue(QStringLiteral("height")).toFloat());
    }
    positions->close();
}

void TfrmVestamar::DeleteFormatPositions()
{
    Query *statement = dm->TempQueries;
    statement->setSql(QString());
    statement->setSql(QStringLiteral("DELETE * FROM posicionelementos WHERE formato = %1").arg(currentFormatCode()));
    statement->execute();
}

// The format's rows are replaced as a whole by the elements of the designer's
// first band. There is no transaction: a failed insert keeps the rows written
// before it and stores none after it.
void TfrmVestamar::SaveFormatPositions()
{
    DeleteFormatPositions();
    const Report *report = ppDesigner1->report();
    const ReportBand *band = report ? report->firstBand() : nullptr;
    if (!band)
        throw ReportError(QStringLiteral("El informe del diseñador no tiene ninguna banda cuyos elementos guardar."));
    const QString format = currentFormatCode();
    const int count = band->elementCount();
    Query *statement = dm->TempQueries;
    for (int i = 0; i < count; ++i) {
        statement->setSql(QString());
        const ReportElement *element = band->element(i);
        statement->setSql(
            QStringLiteral("INSERT INTO posicionelementos (formato,objeto,x,y,height,width) VALUES(%1,\"%2\",%3,%4,%5,%6);")
                .arg(format, escapeJetText(element->userName()), statementNumber(element->left()),
                     statementNumber(element->top()), statementNumber(element->height()),
                     statementNumber(element->width())));
        try {
            statement->execute();
        } catch (const DatabaseError &) {
            ShowErrorMessage(QStringLiteral("Error al registrar los datos\nSQL string =\n") + statement->sql());
            break;
        }
    }
}
