/*
 * Builds the SQL that feeds the bill print, with one row per instalment, joining vestamar as the
 * bill and vencimientos as its instalments. The issue date and the client's bank account are split
 * into one character per form box. statement(billCode) selects the instalments of one bill that
 * are marked imprimir, and statement(instalments) selects a given list ordered by due date, bill
 * and line. Both share the column list from selectItems and build their fixed text once.
 */
#include "printing/PrintQuery.h"

#include "dataset/DatabaseError.h"
#include "dataset/TrimBlanks.h"

#include <QStringList>

namespace {

// The boxes of the form that take one character each, by source column.
struct CharacterBoxes
{
    const char *column;
    const char *alias;  // numbered from 1: ent1_cfg, ent2_cfg, ...
    int count;
};

// This gives 20 account boxes in all: ent1_cfg to ent4_cfg, ofic1_cfg to ofic4_cfg, dc1_cfg and
// dc2_cfg, and cc1_cfg to cc10_cfg.
constexpr CharacterBoxes AccountBoxes[] = {
    {"cod_banco_cliente", "ent", 4},
    {"cod_sucursal_cliente", "ofic", 4},
    {"dc_cliente", "dc", 2},
    {"numero_cuenta_cliente", "cc", 10},
};

// The issue date written "ddmmyyyy", one digit per box.
constexpr const char *IssueDateBoxes[] = {
    "day1_cfg", "day2_cfg", "month1_cfg", "month2_cfg",
    "year1_cfg", "year2_cfg", "year3_cfg", "year4_cfg",
};

QStringList selectItems()
{
    QStringList items = {
        QStringLiteral("letra.lugar_lib AS lugar_lib"),
        QStringLiteral("letra.moneda AS moneda"),
        QStringLiteral("letra.fecha_acepto AS fecha_acepto"),
        QStringLiteral("letra.expresadoa AS expresado_a"),
        QStringLiteral("vencimiento.imp_venc AS importe"),
        QStringLiteral("Format(vencimiento.fecha_venc,\"dd\") + \" de \" + Format(vencimiento.fecha_venc,\"mmmm\")"
                       " + \" del \" + Format(vencimiento.fecha_venc,\"yyyy\") AS fecha_venc"),
    };
    // position runs from 1 to 8 over the ddmmyyyy text, so month1_cfg takes character 3. A null
    // issue date puts a single blank in every box.
    int position = 1;
    for (const char *alias : IssueDateBoxes) {
        items << QStringLiteral("IIf(isNull(letra.fecha_lib),\" \",Mid$(Format(letra.fecha_lib,\"ddmmyyyy\"),")
                     + QString::number(position++) + QStringLiteral(",1)) AS ") + QLatin1String(alias);
    }
    for (const CharacterBoxes &boxes : AccountBoxes) {
        const QLatin1String column(boxes.column);
        for (int k = 1; k <= boxes.count; ++k) {
            // The first box has two blanks before AS: the statement text stays
            // exactly as it has always been sent, and a user may see it.
            const bool firstBox = &boxes == AccountBoxes && k == 1;
            // For cod_sucursal_cliente and k = 2 this gives Mid$([letra.cod_sucursal_cliente],2,1)
            // AS ofic2_cfg, which is a blank when the column is null.
            items << QStringLiteral("IIf(isNull(letra.") + column + QStringLiteral("),\" \",Mid$([letra.") + column
                         + QStringLiteral("],") + QString::number(k) + QStringLiteral(",1))") + (firstBox ? QLatin1String("  AS ") : QLatin1String(" AS "))
                         + QLatin1String(boxes.alias) + QString::number(k) + QStringLiteral("_cfg");
        }
    }
    items << QStringLiteral("letra.imp_venc_enletras AS importe_letra")
          << QStringLiteral("letra.pp AS pp_txt")
          << QStringLiteral("letra.domicilio_empresa AS domicilio_lib")
          << QStringLiteral("letra.nombre_empresa AS empresa")
          << QStringLiteral("letra.provincia_cliente AS provincia_cli")
          << QStringLiteral("letra.codpostal_cliente AS cp")
          << QStringLiteral("letra.poblacion_cliente AS poblacion_cli")
          << QStringLiteral("letra.domicilio_cliente AS domicilio_cli")
          << QStringLiteral("letra.nombre_cliente AS nombre_cli")
          << QStringLiteral("letra.clausulas AS clausulas")
          << QStringLiteral("letra.poblacion_sucursal_cliente AS poblacion_oficina")
          << QStringLiteral("letra.nombre_banco_cliente AS nombre_oficina")
          << QStringLiteral("letra.nombre_sucursal_cliente AS nombre_entidad")
          << QStringLiteral("vencimiento.linea As linea");
    return items;
}

bool isWholeNumber(const QString &text)
{
    // Accepts an optional leading minus followed only by ASCII digits: "-" and "12a" fail, and
    // "007" passes.
    const qsizetype firstDigit = text.startsWith(u'-') ? 1 : 0;
    if (text.size() == firstDigit)
        return false;
    for (qsizetype i = firstDigit; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    bool fits = false;
    // toLongLong reports false when the digits overflow 64 bits, so a twenty-digit code is
    // refused.
    text.toLongLong(&fits);
    return fits;
}

} // namespace

QString PrintQuery::statement(const QList<InstalmentKey> &instalments)
{
    // The head is built once, on the first call; only the chosen instalments differ between calls.
    static const QString head = QStringLiteral("SELECT ") + selectItems().join(u',')
        + QStringLiteral(" FROM vestamar AS letra, vencimientos AS vencimiento WHERE (letra.codigo = vencimiento.letra) AND (");
    QStringList chosen;
    chosen.reserve(instalments.size());
    for (const InstalmentKey &key : instalments) {
        chosen << QStringLiteral("(vencimiento.letra = %1 AND vencimiento.linea = %2)")
                      .arg(QString::number(key.bill), QString::number(key.line));
    }
    // With no instalments the condition becomes FALSE, which keeps the statement valid and returns
    // no rows.
    if (chosen.isEmpty())
        chosen << QStringLiteral("FALSE");
    return head + chosen.join(QStringLiteral(" OR "))
        + QStringLiteral(") ORDER BY vencimiento.fecha_venc, vencimiento.letra, vencimiento.linea");
}

QString PrintQuery::statement(const QString &billCode)
{
    static const QString head = QStringLiteral("SELECT ") + selectItems().join(u',')
        + QStringLiteral(" FROM vestamar AS letra, vencimientos AS vencimiento"
                         " WHERE (letra.codigo = vencimiento.letra) AND (letra.codigo = ");
    static const QString tail = QStringLiteral(") AND (vencimiento.imprimir = TRUE)");

    // Only a trimmed whole number is pasted after letra.codigo =; anything else throws
    // DatabaseError with the trimmed text.
    const QString code = trimBlanksAndControls(billCode);
    if (!isWholeNumber(code))
        throw DatabaseError(QStringLiteral("El código de letra \"%1\" no es un número entero.").arg(code));
    return head + code + tail;
}
