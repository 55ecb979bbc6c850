/*
 * Fills a bill's snapshot fields from the rows its client, company and currency codes point at,
 * spells out the amount and stamps the issue moment. The three copy helpers share the data
 * module's TempQueries scratch query: each look-up closes it, runs its own SELECT and reads the
 * row, so one helper's row is gone once the next one runs. take calls them in a fixed order
 * because the currency helper returns the grammatical gender that NumToLetra needs for the amount
 * in words.
 */
#include "bills/BillSnapshot.h"

#include "bills/BillDefaults.h"
#include "bills/UNumToLetra.h"
#include "data/URegistryTools.h"
#include "data/UdataModule.h"
#include "dataset/Field.h"
#include "dataset/JetDialect.h"
#include "dataset/Money.h"
#include "dataset/Query.h"
#include "dataset/Table.h"

#include <QDateTime>

namespace {

using namespace AmountWords;

// Runs a look-up on the scratch query; true when it found a row.
bool lookUp(Query &query, const QString &statement)
{
    // The scratch query is shared, so it is closed first to drop whatever row an earlier look-up
    // left open.
    query.close();
    query.setSql(statement);
    query.open();
    // Right after opening, eof means the SELECT matched no row; callers then copy nothing.
    return !query.eof();
}

// Each pair is a column of the scratch query's current row and the bill field it goes to, both
// given as Latin-1 names.
void copyColumns(const Query &from, Dataset &bill, const QList<std::pair<const char *, const char *>> &columns)
{
    for (const auto &[source, target] : columns)
        bill.setFieldValue(QString::fromLatin1(target), from.fieldValue(QString::fromLatin1(source)));
}

void copyClient(TDataModule2 &dm, Dataset &bill)
{
    // A bill with no client keeps whatever client fields it already had; nothing is cleared.
    const QVariant client = dm.ADOTableLetracod_cliente->value();
    if (client.isNull())
        return;
    Query &query = *dm.TempQueries;
    if (!lookUp(query, QStringLiteral("SELECT * from clientes WHERE codigo = %1").arg(jetNumberText(client))))
        return;
    // The bill's name is cleared only when the client has neither.
    const QString name = BillSnapshot::clientName(query.fieldValue(QStringLiteral("nombre")),
                                                  query.fieldValue(QStringLiteral("apellidos")));
    // For example, a client with name "A" and surnames "B C" gives "A B C"; with both missing, the
    // field is set to null rather than to an empty text.
    bill.setFieldValue(QStringLiteral("nombre_cliente"), name.isEmpty() ? QVariant() : QVariant(name));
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
    // With no company code, there is no look-up, no registry write and no copy.
    const QVariant company = dm.ADOTableLetracod_empresa->value();
    if (company.isNull())
        return;
    Query &query = *dm.TempQueries;
    const QString code = jetNumberText(company);
    if (!lookUp(query, QStringLiteral("SELECT * from empresas WHERE codigo = %1").arg(code)))
        return;
    // The registry gets the same number text the SELECT used, and only once the look-up has found
    // the company.
    WriteRegistryString(BillDefaults::LastCompanySetting, code);
    copyColumns(query, bill,
                {{"nombre", "nombre_empresa"},
                 {"domicilio", "domicilio_empresa"},
                 {"poblacion", "poblacion_empresa"},
                 {"provincia", "provincia_empresa"},
                 {"cod_pos", "cod_pos_empresa"},
                 {"cif", "cif_empresa"}});
    // The "P.P" text is set only alongside a company that was found.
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
    // The registry write comes before the look-up, so an unknown currency code is still proposed
    // for the next bill.
    WriteRegistryString(BillDefaults::LastCurrencySetting, code);
    Query &query = *dm.TempQueries;
    if (!lookUp(query, QStringLiteral("SELECT * from monedas WHERE codigo = \"") + escapeJetText(code)
                           + QStringLiteral("\"")))
        return Masculine;
    bill.setFieldValue(QStringLiteral("moneda"), query.fieldValue(QStringLiteral("concepto")));
    const QVariant gender = query.fieldValue(QStringLiteral("genero"));
    // Only a stored "M" gives Masculine; a null or any other value gives Feminine. A missing or
    // unknown currency gives Masculine through the early returns above.
    return !gender.isNull() && gender.toString() == u"M" ? Masculine : Feminine;
}

} // namespace

void BillSnapshot::take(TDataModule2 &dm, Dataset &bill)
{
    // Order matters: each helper replaces the scratch query's row, and the gender is only known
    // once the currency helper has run.
    copyClient(dm, bill);
    copyCompany(dm, bill);
    const qint16 gender = copyCurrency(dm, bill);
    const QVariant amount = dm.ADOTableLetraimp_venc->value();
    // A null amount leaves the amount-in-words field as it was.
    if (!amount.isNull())
        dm.ADOTableLetraimp_venc_enletras->setValue(NumToLetra(Spanish, gender, amount.value<Money>()));
    // Every take overwrites the issue moment, so a bill that is saved again gets a new one.
    dm.ADOTableLetraf_emision->setValue(QDateTime::currentDateTime());
}

QString BillSnapshot::clientName(const QVariant &name, const QVariant &surnames)
{
    QStringList parts;
    // Null and empty parts are both skipped. For example, (null, "B") gives "B", and two empty
    // parts give an empty text.
    for (const QVariant &part : {name, surnames}) {
        if (!part.isNull() && !part.toString().isEmpty())
            parts.append(part.toString());
    }
    return parts.join(u' ');
}
