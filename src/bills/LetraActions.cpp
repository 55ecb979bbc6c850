#include "app/UVisual.h"

#include "app/RecordActions.h"
#include "app/Utils.h"
#include "bills/UNumToLetra.h"
#include "data/URegistryTools.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/Field.h"
#include "dataset/JetDialect.h"
#include "dataset/Money.h"
#include "dataset/Query.h"
#include "dataset/Table.h"

#include <QDateTime>

namespace {

const RecordMessages letraMessages{
    QStringLiteral("No se pudo agregar una nueva letra."),
    QStringLiteral("Realmente quiere eliminar la letra con todos sus vencimientos?"),
    QStringLiteral("No se pudo eliminar la letra seleccionada."),
    QStringLiteral("No se pudo pasar a modo edición con la letra seleccionada."),
    // The save appends the reason to this text.
    QStringLiteral("No se pudo guardar los cambios de la letra. "),
    QStringLiteral("No se pudo cancelar la operación o no existía operación en curso."),
    QStringLiteral("Desea guardar los datos de la letra?"),
};

const QString LastCompanySetting = QStringLiteral("LASTEMPRESA");
const QString LastCurrencySetting = QStringLiteral("LASTCODMONEDA");

constexpr qint16 Spanish = 1;
constexpr qint16 Masculine = 1;
constexpr qint16 Feminine = 2;

// A code as a statement reads a number. The company code lives in a money
// column: a whole code is written without decimals ("3", not "3,0000"), so
// that it also reads back as the same code from the settings.
QString numberText(const QVariant &code)
{
    if (code.metaType() == QMetaType::fromType<Money>())
        return code.value<Money>().toEditString().replace(u',', u'.');
    return QString::number(code.toLongLong());
}

// Runs a look-up on the scratch query; true when it found a row.
bool lookUp(Query &query, const QString &statement)
{
    query.close();
    query.setSql(statement);
    query.open();
    return !query.eof();
}

void copyColumns(const Query &from, Dataset &bill, const QList<std::pair<const char *, const char *>> &columns)
{
    for (const auto &[source, target] : columns)
        bill.setFieldValue(QString::fromLatin1(target), from.fieldValue(QString::fromLatin1(source)));
}

// A client known by one name only (a firm has no surname) keeps that name on
// the bill; the bill's name is cleared only when the client has neither.
QVariant fullName(const QVariant &name, const QVariant &surname)
{
    QStringList parts;
    for (const QVariant &part : {name, surname}) {
        if (!part.isNull() && !part.toString().isEmpty())
            parts.append(part.toString());
    }
    return parts.isEmpty() ? QVariant() : QVariant(parts.join(u' '));
}

void copyClient(TDataModule2 &dm, Dataset &bill)
{
    const QVariant client = dm.ADOTableLetracod_cliente->value();
    if (client.isNull())
        return;
    Query &query = *dm.TempQueries;
    if (!lookUp(query, QStringLiteral("SELECT * from clientes WHERE codigo = %1").arg(numberText(client))))
        return;
    bill.setFieldValue(QStringLiteral("nombre_cliente"),
                       fullName(query.fieldValue(QStringLiteral("nombre")), query.fieldValue(QStringLiteral("apellidos"))));
    copyColumns(query, bill,
                {{"domicilio", "domicilio_cliente"},
                 {"poblacion", "poblacion_cliente"},
                 {"cod_pos", "codpostal_cliente"},
                 {"provincia", "provincia_cliente"},
                 {"entidad", "cod_banco_cliente"},
                 {"nombre_entidad", "nombre_banco_cliente"},
                 {"oficina", "cod_sucursal_cliente"},
                 {"nombre_oficina", "nombre_sucursal_cliente"},
                 {"dc", "dc_cliente"},
                 {"cc", "numero_cuenta_cliente"},
                 {"poblacion_sucursal", "poblacion_sucursal_cliente"}});
}

// Only a company that exists is remembered for the next bill.
void copyCompany(TDataModule2 &dm, Dataset &bill)
{
    const QVariant company = dm.ADOTableLetracod_empresa->value();
    if (company.isNull())
        return;
    Query &query = *dm.TempQueries;
    const QString code = numberText(company);
    if (!lookUp(query, QStringLiteral("SELECT * from empresas WHERE codigo = %1").arg(code)))
        return;
    WriteRegistryString(LastCompanySetting, code);
    copyColumns(query, bill,
                {{"nombre", "nombre_empresa"},
                 {"domicilio", "domicilio_empresa"},
                 {"poblacion", "poblacion_empresa"},
                 {"provincia", "provincia_empresa"},
                 {"cod_pos", "cod_pos_empresa"},
                 {"cif", "cif_empresa"}});
    bill.setFieldValue(QStringLiteral("pp"), QStringLiteral("P.P"));
}

// The currency code is remembered even when the currency is unknown; the
// words of the amount agree with the currency's name, masculine unless the
// currency says otherwise.
qint16 copyCurrency(TDataModule2 &dm, Dataset &bill)
{
    const QVariant currency = dm.ADOTableLetracod_moneda->value();
    if (currency.isNull())
        return Masculine;
    const QString code = currency.toString();
    WriteRegistryString(LastCurrencySetting, code);
    Query &query = *dm.TempQueries;
    if (!lookUp(query, QStringLiteral("SELECT * from monedas WHERE codigo = \"") + escapeJetText(code)
                           + QStringLiteral("\"")))
        return Masculine;
    bill.setFieldValue(QStringLiteral("moneda"), query.fieldValue(QStringLiteral("concepto")));
    const QVariant gender = query.fieldValue(QStringLiteral("genero"));
    return !gender.isNull() && gender.toString() == u"M" ? Masculine : Feminine;
}

} // namespace

// A new bill proposes the company and currency of the last bill saved; with
// no company remembered, the companies page's current company.
RecordPage TfrmVestamar::letraRecords()
{
    return {dm->DataSourceLetra, [this](bool editing) { SetLetraEditMode(editing); },
            pageLetras.cxDBLookupComboBoxCliente, letraMessages, [this](Dataset &) {
                const QString company = ReadRegistryString(LastCompanySetting, QString());
                if (!company.isEmpty()) {
                    dm->ADOTableLetracod_empresa->setValue(company);
                } else {
                    Dataset &companies = *dm->DataSourceEmpresa->dataset();
                    if (companies.recordCount() > 0) {
                        if (companies.eof())
                            companies.first();
                        dm->ADOTableLetracod_empresa->setValue(companies.fieldValue(QStringLiteral("codigo")));
                    }
                }
                dm->ADOTableLetracod_moneda->setValue(ReadRegistryString(LastCurrencySetting, QStringLiteral("EUR")));
                dm->ADOTableLetraperiodic->setValue(1);
                dm->ADOTableLetran_venc->setValue(1);
            }};
}

void TfrmVestamar::AddLetraExecute() { addRecord(letraRecords()); }
void TfrmVestamar::EditLetraExecute() { editRecord(letraRecords()); }
void TfrmVestamar::CancelLetraExecute() { cancelRecord(letraRecords()); }

// Before a bill is stored it takes a copy of its client, company and
// currency as they stand now, so that it keeps printing what it was saved
// with. A failure leaves the bill pending with whatever was copied so far.
void TfrmVestamar::SaveLetraExecute()
{
    try {
        Dataset &bill = *dm->ADOTableLetra;
        if (!bill.isEditing()) {
            SetLetraEditMode(false);
            return;
        }
        if (pageLetras.cxDBLookupComboBoxCliente->displayText().isEmpty()
            || pageLetras.cxDBLookupComboBoxEmpresa->displayText().isEmpty()) {
            ShowInfoMessage(QStringLiteral(
                "Usted debe al menos especificar los datos del cliente y la empresa para guardar la letra"));
            return;
        }
        copyClient(*dm, bill);
        copyCompany(*dm, bill);
        const qint16 gender = copyCurrency(*dm, bill);
        const QVariant amount = dm->ADOTableLetraimp_venc->value();
        if (!amount.isNull())
            dm->ADOTableLetraimp_venc_enletras->setValue(NumToLetra(Spanish, gender, amount.value<Money>()));
        dm->ADOTableLetraf_emision->setValue(QDateTime::currentDateTime());
        bill.post();
        SetLetraEditMode(false);
    } catch (const std::exception &error) {
        ShowErrorMessage(letraMessages.saveFailed + QString::fromUtf8(error.what()));
    }
}

// The instalments go first. The bill is removed even when they could not
// be; the user has been told.
void TfrmVestamar::RemoveLetraExecute()
{
    if (!ConfirmMessage(letraMessages.removeQuestion))
        return;
    try {
        Dataset &bill = *dm->ADOTableLetra;
        if (dm->DataSourceVencimiento->dataset()->recordCount() > 0) {
            try {
                Query &query = *dm->TempQueries;
                query.setSql(QStringLiteral("DELETE * from vencimientos WHERE letra  = %1")
                                 .arg(numberText(dm->ADOTableLetracodigo->value())));
                query.execute();
            } catch (const std::exception &) {
                ShowInfoMessage(QStringLiteral("Los vencimientos existentes no pudieron ser eliminados."));
            }
        }
        bill.remove();
    } catch (const std::exception &) {
        ShowErrorMessage(letraMessages.removeFailed);
    }
    SetLetraEditMode(false);
}

// Leaving the page with a bill pending runs the whole save (its checks and
// messages included) on Yes, and drops the change otherwise.
void TfrmVestamar::pageLetrasHide()
{
    if (!dm->ADOTableLetra->isEditing())
        return;
    if (ConfirmMessage(letraMessages.leaveQuestion))
        SaveLetraExecute();
    else
        CancelLetraExecute();
}
