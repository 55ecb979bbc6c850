/*
 * Currency record actions of the main window. Each handler builds a RecordPage for the currency
 * data source, with SetMonedaEditMode as its mode switch and the code editor, then passes it to
 * the shared routine for its action. Hiding the page goes through leaveRecordPage.
 */
#include "app/UVisual.h"

#include "app/RecordActions.h"
#include "data/UdataModule.h"

namespace {

const RecordMessages monedaMessages{
    QStringLiteral("No se pudo agregar una nueva moneda."),
    QStringLiteral("Realmente quiere eliminar la moneda?"),
    QStringLiteral("No se pudo eliminar la moneda seleccionada."),
    QStringLiteral("No se pudo pasar a modo edición con la moneda seleccionada."),
    QStringLiteral("No se pudo guardar los cambios de la moneda."),
    QStringLiteral("No se pudo cancelar la operación o no existía operación en curso."),
    QStringLiteral("Desea guardar los datos de la moneda?"),
};

} // namespace

RecordPage TfrmVestamar::monedaRecords()
{
    // Only four parts are given, so the hook and check slots take their defaults.
    return {dm->DataSourceMoneda, [this](bool editing) { SetMonedaEditMode(editing); },
            pageMonedas.cxDBTextEditCodigoMoneda, monedaMessages};
}

void TfrmVestamar::AddCoinExecute() { addRecord(monedaRecords()); }
void TfrmVestamar::RemoveCoinExecute() { removeRecord(monedaRecords()); }
void TfrmVestamar::EditCoinExecute() { editRecord(monedaRecords()); }
void TfrmVestamar::SaveCoinExecute() { saveRecord(monedaRecords()); }
void TfrmVestamar::CancelCoinExecute() { cancelRecord(monedaRecords()); }
void TfrmVestamar::pageMonedasHide() { leaveRecordPage(monedaRecords()); }
