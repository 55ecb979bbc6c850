/*
 * Splits SQL text into statements in one pass over its characters. It also reads the schema script
 * built into the program's resources, registering those resources first.
 */
#include "data/SqlScript.h"

#include "dataset/DatabaseError.h"

#include <QFile>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initDataResources()
{
    Q_INIT_RESOURCE(data);
}

QStringList SqlScript::statements(const QString &script)
{
    QStringList result;
    QString current;
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        // A -- comment runs to the end of its line and becomes a single newline, so the text on
        // either side never joins.
        if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            while (i < n && script.at(i) != u'\n')
                ++i;
            current += u'\n';
            continue;
        }
        if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            current += u' ';
            continue;
        }
        // Quoted text and bracketed or backquoted names are copied whole up to their closing
        // character, so a semicolon inside them does not cut. A doubled quote, as in 'it''s',
        // works because the second quote starts a new quoted run. An unclosed one runs to the end.
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype end = i + 1;
            while (end < n && script.at(end) != close)
                ++end;
            current += script.mid(i, end - i + 1);
            i = end;
            continue;
        }
        // Only statements with text are kept, so ";;" or a trailing semicolon yields no empty
        // entry.
        if (c == u';') {
            if (!current.trimmed().isEmpty())
                result.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        result.append(current.trimmed());
    return result;
}

QString SqlScript::programSchema()
{
    initDataResources();
    QFile file(QStringLiteral(":/data/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("No se encuentra la definición de la base de datos del programa."));
    return QString::fromUtf8(file.readAll());
}
