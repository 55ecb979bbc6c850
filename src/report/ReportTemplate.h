#pragma once

#include <QByteArray>
#include <QString>

class Report;

// The template files (.rtm): UTF-8 JSON holding a report's whole layout, with
// a format name and version so that a foreign or newer file is refused rather
// than half read.
class ReportTemplate
{
public:
    static constexpr int FormatVersion = 1;

    // Replaces the layout of the report with the file's. On any error the
    // report is left as it was and a ReportError names the file and the fault.
    static void load(const QString &fileName, Report &report);
    static void save(const Report &report, const QString &fileName);

    static QByteArray toJson(const Report &report);
    // sourceName only names the source in error messages.
    static void fromJson(const QByteArray &json, const QString &sourceName, Report &report);
};
