/*
 * Ties the main window's format buttons to the shared record actions. Each action builds the
 * format page's record description afresh, with its data source, edit-mode switch, name field,
 * messages and the defaults for a new row.
 */
#include "app/UVisual.h"

#include "app/RecordActions.h"
#include "data/UdataModule.h"
#include "dataset/Dataset.h"

namespace {

// The sixth text is shown when a cancel fails, and the empty seventh means nothing is asked on
// leaving.
const RecordMessages formatoMessages{
    QStringLiteral("No se pudo agregar el nuevo formato."),
    QStringLiteral("Desea eliminar el formato seleccionado?"),
    QStringLiteral("No se pudo eliminar el formato seleccionado."),
    QStringLiteral("No se pudo pasar a modo edición con el formato seleccionado."),
    QStringLiteral("No se pudo guardar los cambios del formato."),
    QStringLiteral("No se pudo cancelar la operación o no existía operación en curso."),
    QString(), // the formats page asks nothing when left
};

} // namespace

// A new format starts portrait with no margins.
RecordPage TfrmVestamar::formatoRecords()
{
    return {dm->DataSourceFormat, [this](bool editing) { SetFormatoEditMode(editing); },
            pageFormato.DBTextNombreDelFormato, formatoMessages,
            [](Dataset &format) {
                // Zero in posicion is read as portrait by ApplyFormatPageSetup.
                for (const char *column : {"posicion", "mleft", "mtop", "mbottom", "mright"})
                    format.setFieldValue(QString::fromLatin1(column), 0);
            }};
}

void TfrmVestamar::AddFormatoExecute() { addRecord(formatoRecords()); }
void TfrmVestamar::RemoveFormatoExecute() { removeRecord(formatoRecords()); }
void TfrmVestamar::EditFormatoExecute() { editRecord(formatoRecords()); }
void TfrmVestamar::SaveFormatoExecute() { saveRecord(formatoRecords()); }
void TfrmVestamar::CancelFormatoExecute() { cancelRecord(formatoRecords()); }
