/*
 * Builds once, on first use, the table from each form element's technical name to its caption in
 * the clerk's words, and looks names up in it. The fixed entries name single fields; the digit-box
 * entries are generated, one per box, from a prefix, a caption and a box count.
 */
#include "printing/ElementCaptions.h"

namespace {

QHash<QString, QString> makeCaptions()
{
    QHash<QString, QString> captions{
        {QStringLiteral("linea"), QStringLiteral("Número de vencimiento")},
        {QStringLiteral("lugar_lib"), QStringLiteral("Lugar de libramiento")},
        {QStringLiteral("moneda"), QStringLiteral("Moneda")},
        {QStringLiteral("importe"), QStringLiteral("Importe en cifras")},
        {QStringLiteral("importe_letra"), QStringLiteral("Importe en letra")},
        {QStringLiteral("fecha_venc"), QStringLiteral("Fecha de vencimiento")},
        {QStringLiteral("fecha_acepto"), QStringLiteral("Fecha de aceptación")},
        {QStringLiteral("expresado_a"), QStringLiteral("A la orden de")},
        {QStringLiteral("pp_txt"), QStringLiteral("Por poder (p. p.)")},
        {QStringLiteral("nombre_cli"), QStringLiteral("Nombre del librado")},
        {QStringLiteral("domicilio_cli"), QStringLiteral("Domicilio del librado")},
        {QStringLiteral("cp"), QStringLiteral("Código postal del librado")},
        {QStringLiteral("poblacion_cli"), QStringLiteral("Población del librado")},
        {QStringLiteral("provincia_cli"), QStringLiteral("Provincia del librado")},
        // The print statement fills these two crosswise: the bank's name goes
        // to nombre_oficina and the branch's to nombre_entidad.
        {QStringLiteral("nombre_oficina"), QStringLiteral("Nombre del banco")},
        {QStringLiteral("nombre_entidad"), QStringLiteral("Nombre de la sucursal")},
        {QStringLiteral("poblacion_oficina"), QStringLiteral("Población de la sucursal")},
        {QStringLiteral("empresa"), QStringLiteral("Nombre del librador")},
        {QStringLiteral("domicilio_lib"), QStringLiteral("Domicilio del librador")},
        {QStringLiteral("clausulas"), QStringLiteral("Cláusulas")},
    };
    // Each group yields the names prefix, k and "_cfg" for k from 1 to its box count, captioned
    // with the group's caption and k: the "cc" group gives cc1_cfg to cc10_cfg, captioned Cuenta 1
    // to Cuenta 10. The seven groups add 28 entries to the 20 fixed ones, and since every
    // generated name ends in _cfg, none replaces a fixed entry.
    const struct
    {
        const char *prefix;
        const char *caption;
        int boxes;
    } digitBoxes[] = {
        {"day", "Día de libramiento", 2},  {"month", "Mes de libramiento", 2}, {"year", "Año de libramiento", 4},
        {"ent", "Banco", 4},               {"ofic", "Sucursal", 4},            {"dc", "D.C.", 2},
        {"cc", "Cuenta", 10},
    };
    for (const auto &box : digitBoxes) {
        for (int k = 1; k <= box.boxes; ++k)
            captions.insert(QString::fromLatin1(box.prefix) + QString::number(k) + QStringLiteral("_cfg"),
                            QString::fromUtf8(box.caption) + QLatin1Char(' ') + QString::number(k));
    }
    return captions;
}

} // namespace

const QHash<QString, QString> &ElementCaptions::all()
{
    // A function-local static: built on the first call, with thread-safe initialisation by the
    // language's rules, and shared by every later call.
    static const QHash<QString, QString> captions = makeCaptions();
    return captions;
}

QString ElementCaptions::caption(const QString &technicalName)
{
    // QHash::value returns an empty QString for a name not in the table.
    return all().value(technicalName);
}
