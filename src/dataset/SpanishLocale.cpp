/*
 * Built once on its first call and then shared by every caller.
 */
#include "dataset/SpanishLocale.h"

const QLocale &spanishLocale()
{
    static const QLocale locale(QLocale::Spanish, QLocale::Spain);
    return locale;
}
