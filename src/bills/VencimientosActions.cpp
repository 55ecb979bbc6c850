#include "app/UVisual.h"

#include "app/Utils.h"
#include "bills/InstalmentSchedule.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/DatabaseError.h"
#include "dataset/Query.h"
#include "dataset/TrimBlanks.h"
#include "dbwidgets/DBGrid.h"

#include <QSqlDatabase>

#include <utility>

namespace {

const QString GenerationFailed = QStringLiteral("Error generando los vencimientos.");

// Throws DatabaseError when the rows cannot be written; the caller rolls the
// whole schedule back.
void writeInstalments(Dataset &lines, const QVariant &letra, const QVariant &amount,
                      const QList<InstalmentSchedule::Instalment> &schedule, const QDateTime &acceptance)
{
    for (const InstalmentSchedule::Instalment &row : schedule) {
        lines.insert();
        lines.setFieldValue(QStringLiteral("letra"), letra);
        lines.setFieldValue(QStringLiteral("linea"), row.linea);
        lines.setFieldValue(QStringLiteral("f_acepto"), acceptance);
        lines.setFieldValue(QStringLiteral("fecha_venc"), row.fechaVenc);
        lines.setFieldValue(QStringLiteral("imp_venc"), amount);
        lines.setFieldValue(QStringLiteral("imprimir"), true);
        lines.setFieldValue(QStringLiteral("m180dias"), row.m180dias);
        lines.post();
    }
}

// The instalment grid is shown the rows once they are all written: following
// every insert would lay the grid out again row after row.
class DetachedGrid
{
public:
    explicit DetachedGrid(DBGrid *grid) : m_grid(grid), m_source(grid->dataSource())
    {
        m_grid->setDataSource(nullptr);
    }
    ~DetachedGrid() { m_grid->setDataSource(m_source); }
    DetachedGrid(const DetachedGrid &) = delete;
    DetachedGrid &operator=(const DetachedGrid &) = delete;

private:
    DBGrid *m_grid;
    DataSource *m_source;
};

} // namespace

// The old schedule is deleted and the new one written in one transaction: a
// failure anywhere leaves the bill with the schedule it had, never with half
// of one, nor with two schedules side by side.
void TfrmVestamar::GenerateVencimientosExecute()
{
    const auto &p = pageLetras;
    Dataset *bill = dm->DataSourceLetra->dataset();
    Dataset *lines = dm->DataSourceVencimiento->dataset();

    if (bill->isEditing()) {
        ShowInfoMessage(QStringLiteral("Usted debe guardar o cancelar los cambios sobre la letra actual primeramente."));
        return;
    }
    const std::pair<QString, QString> entries[] = {
        {p.cxDBLookupComboBoxPeriodicidad->displayText(),
         QStringLiteral("Usted debe especificar primeramente la periodicidad")},
        {p.cxDBTextEditNumeroDeVencimientos->displayText(),
         QStringLiteral("Usted debe especificar primeramente el número de vencimientos")},
        {p.cxDBTextEditImporte->displayText(),
         QStringLiteral("Usted debe especificar primeramente el importe")},
        {p.cxDBDateEditPrimerVencimiento->displayText(),
         QStringLiteral("Usted debe especificar primeramente el la fecha del primer vencimiento")},
        {p.cxDBDateEditAcepto->displayText(),
         QStringLiteral("Usted debe especificar primeramente el la fecha de aceptación")},
    };
    for (const auto &[text, message] : entries) {
        if (trimBlanksAndControls(text).isEmpty()) {
            ShowInfoMessage(message);
            return;
        }
    }

    const bool replacing = lines->recordCount() > 0;
    if (replacing
        && !ConfirmMessage(QStringLiteral("Usted ya genero previamente vencimientos para la letra seleccionada. "
                                          "Si elige generarlos nuevamente los anteriores seran eliminados. "
                                          "Desea generar los vencimientos?")))
        return;

    const QVariant letra = bill->fieldValue(QStringLiteral("codigo"));
    const QDateTime acceptance = bill->fieldValue(QStringLiteral("fecha_acepto")).toDateTime();
    const QDateTime firstDue = bill->fieldValue(QStringLiteral("fecha_venc")).toDateTime();
    const int months = bill->fieldValue(QStringLiteral("periodic")).toInt();
    const int count = bill->fieldValue(QStringLiteral("n_venc")).toInt();
    const QVariant amount = bill->fieldValue(QStringLiteral("imp_venc"));

    QSqlDatabase db = dm->connection();
    // Whatever happened, the grid shows what the table holds afterwards.
    const auto reread = [&] {
        lines->close();
        lines->open();
        p.cxGridVencimientos->viewport()->update();
    };

    if (!db.transaction()) {
        ShowInfoMessage(GenerationFailed);
        return;
    }
    if (replacing) {
        try {
            dm->TempQueries->setSql(QStringLiteral("DELETE * from vencimientos WHERE letra  = %1")
                                        .arg(letra.toLongLong()));
            dm->TempQueries->execute();
            dm->TempQueries->close();
        } catch (const DatabaseError &) {
            db.rollback();
            ShowInfoMessage(QStringLiteral("Los vencimientos existentes no pudieron ser eliminados."));
            reread();
            return;
        }
    }
    bool written = false;
    try {
        const DetachedGrid detached(p.cxGridVencimientos);
        lines->close();
        lines->open();
        writeInstalments(*lines, letra, amount,
                         InstalmentSchedule::instalments(acceptance, firstDue, months, count), acceptance);
        written = db.commit();
    } catch (const DatabaseError &) {
        // The rollback below undoes every row written so far.
    } catch (...) {
        // Any other failure (memory for a runaway count) must not leave the
        // connection inside an open transaction: later saves would go into it.
        db.rollback();
        reread();
        throw;
    }
    if (!written) {
        db.rollback();
        ShowInfoMessage(GenerationFailed);
        reread();
        return;
    }
    p.cxGridVencimientos->viewport()->update();
}
