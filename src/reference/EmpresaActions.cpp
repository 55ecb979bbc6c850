/*
 * Company record actions of the main window. Each handler builds a RecordPage for the company data
 * source, with SetEmpresaEditMode as its mode switch and the name editor, and passes it to the
 * shared add, remove, edit, save, cancel or leave routine.
 */
#include "app/UVisual.h"

#include "app/RecordActions.h"
#include "data/UdataModule.h"

namespace {

// Seven messages, given by position; the sixth is for a cancel that fails or finds nothing in
// progress.
const RecordMessages empresaMessages{
    QStringLiteral("No se pudo agregar una nueva empresa."),
    QStringLiteral("Realmente quiere eliminar esta empresa?"),
    QStringLiteral("No se pudo eliminar la empresa seleccionada."),
    QStringLiteral("No se pudo pasar a modo edición en la empresa seleccionada."),
    QStringLiteral("No se pudo guardar los cambios en la empresa."),
    QStringLiteral("No se pudo cancelar la operación o no existía operación en curso."),
    QStringLiteral("Desea guardar los datos de la empresa?"),
};

} // namespace

RecordPage TfrmVestamar::empresaRecords()
{
    return {dm->DataSourceEmpresa, [this](bool editing) { SetEmpresaEditMode(editing); },
            pageEmpresas.cxDBTextEditNombreEmpresa, empresaMessages};
}

void TfrmVestamar::AddEmpresaExecute() { addRecord(empresaRecords()); }
void TfrmVestamar::DelEmpresaExecute() { removeRecord(empresaRecords()); }
void TfrmVestamar::EditEmpresaExecute() { editRecord(empresaRecords()); }
void TfrmVestamar::SaveEmpresaExecute() { saveRecord(empresaRecords()); }
void TfrmVestamar::CancelEmpresaExecute() { cancelRecord(empresaRecords()); }
void TfrmVestamar::PageEmpresasHide() { leaveRecordPage(empresaRecords()); }
