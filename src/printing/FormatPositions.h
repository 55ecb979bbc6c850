#pragma once

#include <QString>

class Query;
class ReportBand;

// Where a print format puts the elements of a layout: one row of
// posicionelementos per element, by the element's user name, in millimetres.
class FormatPositions
{
public:
    // Names are looked up in the whole report the band belongs to, so a format
    // can place elements of any band; a name the layout lacks is passed over.
    // Does nothing without a band.
    static void apply(Query &scratch, const QString &formatCode, ReportBand *band);
    static void remove(Query &scratch, const QString &formatCode);
    // Replaces the format's rows by the band's elements, all or nothing: a
    // name that cannot go into a statement is refused before anything is
    // deleted, and a failed insert brings the old rows back and throws
    // DatabaseError naming the statement.
    static void save(Query &scratch, const QString &formatCode, const ReportBand &band);
};
