#pragma once

#include <QHash>
#include <QString>

// What each element of the bill's form prints, in the clerk's words, by the
// element's technical name: the designer shows it beside that name.
class ElementCaptions
{
public:
    static const QHash<QString, QString> &all();
    // Empty for a name the form does not have.
    static QString caption(const QString &technicalName);
};
