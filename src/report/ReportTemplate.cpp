/*
 * Converts a report layout to and from a JSON document tagged with a format name and version.
 * Writing walks report, bands and elements, and nests each sub-report's whole report object inside
 * its element. Reading checks every member through Reader, which throws ReportError with a Spanish
 * message naming the file and the member's path. A file is read into a scratch Report and moved
 * into the target only after the whole document parsed, so a failing load leaves the target as it
 * was. load and save wrap the file access around that.
 */
#include "report/ReportTemplate.h"

#include "report/DataTextElement.h"
#include "report/ImageElement.h"
#include "report/LabelElement.h"
#include "report/LineElement.h"
#include "report/RectangleElement.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/SubReportElement.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace {

// Written at the root and required, unchanged, when reading.
const QString FormatName = QStringLiteral("vestamar-report");

// Pairs a JSON name with an enum's integer value; the writer and the reader use the same tables.
struct Names
{
    const char *key;
    int value;
};

// These key strings are what the files contain. Reading accepts only listed names, so renaming a
// key makes files written with the old one fail to load.
constexpr Names BandTypes[] = {
    {"title", int(ReportBand::Type::Title)},
    {"pageHeader", int(ReportBand::Type::PageHeader)},
    {"detail", int(ReportBand::Type::Detail)},
    {"pageFooter", int(ReportBand::Type::PageFooter)},
    {"summary", int(ReportBand::Type::Summary)},
};

constexpr Names ElementKinds[] = {
    {"label", int(ReportElement::Kind::Label)},
    {"dataText", int(ReportElement::Kind::DataText)},
    {"line", int(ReportElement::Kind::Line)},
    {"rectangle", int(ReportElement::Kind::Rectangle)},
    {"image", int(ReportElement::Kind::Image)},
    {"subReport", int(ReportElement::Kind::SubReport)},
};

constexpr Names Alignments[] = {
    {"left", int(TextStyle::Alignment::Left)},
    {"center", int(TextStyle::Alignment::Center)},
    {"right", int(TextStyle::Alignment::Right)},
};

constexpr Names Orientations[] = {
    {"portrait", int(Report::PageOrientation::poPortrait)},
    {"landscape", int(Report::PageOrientation::poLandscape)},
};

template <size_t N>
QString nameOf(const Names (&table)[N], int value)
{
    // An unlisted value gives an empty name, which the reader would reject.
    for (const Names &entry : table) {
        if (entry.value == value)
            return QString::fromLatin1(entry.key);
    }
    return {};
}

// --- writing ---------------------------------------------------------------

QJsonObject styleToJson(const TextStyle &style)
{
    // Alignment is not part of the font object; element writers put it beside it.
    return QJsonObject{{"family", style.family}, {"size", style.pointSize}, {"bold", style.bold}};
}

// Declared ahead because elements and reports nest each other through sub-reports.
QJsonObject reportToJson(const Report &report);

QJsonObject elementToJson(const ReportElement &element)
{
    // Members common to every kind; the switch adds the kind's own.
    QJsonObject json{
        {"type", nameOf(ElementKinds, int(element.kind()))},
        {"userName", element.userName()},
        {"left", element.left()},
        {"top", element.top()},
        {"width", element.width()},
        {"height", element.height()},
    };
    switch (element.kind()) {
    case ReportElement::Kind::Label: {
        const auto &label = static_cast<const LabelElement &>(element);
        json["text"] = label.text();
        json["font"] = styleToJson(label.style());
        json["alignment"] = nameOf(Alignments, int(label.style().alignment));
        break;
    }
    case ReportElement::Kind::DataText: {
        const auto &data = static_cast<const DataTextElement &>(element);
        json["field"] = data.fieldName();
        json["displayFormat"] = data.displayFormat();
        json["font"] = styleToJson(data.style());
        json["alignment"] = nameOf(Alignments, int(data.style().alignment));
        break;
    }
    case ReportElement::Kind::Line:
        json["penWidth"] = static_cast<const LineElement &>(element).penWidth();
        break;
    case ReportElement::Kind::Rectangle:
        json["penWidth"] = static_cast<const RectangleElement &>(element).penWidth();
        break;
    case ReportElement::Kind::Image:
        // Image bytes are stored as base64 text, which JSON can hold.
        json["data"] = QString::fromLatin1(static_cast<const ImageElement &>(element).imageData().toBase64());
        break;
    case ReportElement::Kind::SubReport:
        // The sub-report's whole layout nests here, so its own sub-reports nest further.
        json["report"] = reportToJson(*static_cast<const SubReportElement &>(element).report());
        break;
    }
    return json;
}

QJsonObject bandToJson(const ReportBand &band)
{
    QJsonArray elements;
    for (int i = 0; i < band.elementCount(); ++i)
        elements.append(elementToJson(*band.element(i)));
    QJsonObject json{
        {"type", nameOf(BandTypes, int(band.type()))},
        {"height", band.height()},
        {"newPagePerRow", band.newPagePerRow()},
        {"elements", elements},
    };
    // Written only when there is a background; reading treats an absent member as no background.
    if (!band.backgroundImageData().isEmpty())
        json["backgroundImage"] = QString::fromLatin1(band.backgroundImageData().toBase64());
    return json;
}

QJsonObject reportToJson(const Report &report)
{
    QJsonArray bands;
    // Only existing bands are written, in type order.
    for (const ReportBand *band : report.bands())
        bands.append(bandToJson(*band));
    // The pipeline, owner, template file name, title and prepared pages are not part of the file.
    return QJsonObject{
        {"paper", QJsonObject{{"width", report.paperWidth()}, {"height", report.paperHeight()}}},
        {"margins", QJsonObject{{"top", report.marginTop()},
                                {"left", report.marginLeft()},
                                {"bottom", report.marginBottom()},
                                {"right", report.marginRight()}}},
        {"orientation", nameOf(Orientations, int(report.orientation()))},
        {"pageLimit", report.pageLimit()},
        {"deviceType", report.deviceType()},
        {"pdfFileName", report.pdfFileName()},
        {"bands", bands},
    };
}

// --- reading ---------------------------------------------------------------

// Reads members of one JSON object, naming its place in the file ("report.bands[0]")
// in every complaint.
class Reader
{
public:
    // The place is the member's path, such as "report.bands[0].elements[2]", and each complaint
    // quotes it.
    Reader(const QString &fileName, const QJsonObject &object, const QString &place)
        : m_fileName(fileName), m_object(object), m_place(place)
    {
    }

    // Always throws, so callers need no code after a failed check.
    [[noreturn]] void fail(const QString &problem) const
    {
        throw ReportError(QStringLiteral("No se pudo cargar la plantilla de informe \"%1\": %2.")
                              .arg(m_fileName, problem));
    }

    QString place() const { return m_place; }
    bool has(const char *key) const { return m_object.contains(QLatin1String(key)); }
    QString fileName() const { return m_fileName; }

    // An explicit JSON null is not undefined, so it passes here and fails the later type check
    // instead.
    QJsonValue required(const char *key) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            fail(QStringLiteral("falta el miembro \"%1\" en %2").arg(QLatin1String(key), m_place));
        return value;
    }

    double number(const char *key) const { return checkedNumber(key, required(key)); }
    // The fallback applies only to an absent member; a present one of the wrong type still fails.
    double number(const char *key, double fallback) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        return value.isUndefined() ? fallback : checkedNumber(key, value);
    }

    // A whole number in the range of int: a larger one would not convert.
    int integer(const char *key, int fallback) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        const double number = checkedNumber(key, value);
        constexpr double lowest = std::numeric_limits<int>::min();
        constexpr double highest = std::numeric_limits<int>::max();
        // The range and fraction checks reject values like 2.5 or 3e10 before the int conversion,
        // where they could not be represented. Negative whole numbers pass.
        if (!(number >= lowest && number <= highest) || std::trunc(number) != number)
            wrongType(key, QStringLiteral("un número entero entre %1 y %2").arg(lowest, 0, 'f', 0).arg(highest, 0, 'f', 0));
        return int(number);
    }

    QString text(const char *key) const { return checkedText(key, required(key)); }
    QString text(const char *key, const QString &fallback) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        return value.isUndefined() ? fallback : checkedText(key, value);
    }

    bool flag(const char *key, bool fallback) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        // Only true JSON booleans pass; 0 or 1 are rejected.
        if (!value.isBool())
            wrongType(key, QStringLiteral("un valor lógico"));
        return value.toBool();
    }

    QJsonObject object(const char *key) const { return checkedObject(key, required(key)); }
    QJsonObject object(const char *key, bool &present) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        // Lets the caller tell an absent object from an empty one.
        present = !value.isUndefined();
        return present ? checkedObject(key, value) : QJsonObject();
    }
    // An absent member reads as an empty object.
    QJsonObject optionalObject(const char *key) const
    {
        // An empty object makes every number(key, fallback) read through it give its fallback.
        bool present = false;
        return object(key, present);
    }

    QJsonArray array(const char *key) const
    {
        // A required list with no fallback; an empty list is accepted.
        const QJsonValue value = required(key);
        if (!value.isArray())
            wrongType(key, QStringLiteral("una lista"));
        return value.toArray();
    }

    template <size_t N>
    int choice(const char *key, const Names (&table)[N]) const
    {
        // The member must be present, must be a string and must match a table name exactly, letter
        // case included.
        return checkedChoice(key, text(key), table);
    }

    template <size_t N>
    int choice(const char *key, const Names (&table)[N], int fallback) const
    {
        // Absence gives the fallback; a present but unknown name still fails.
        if (m_object.value(QLatin1String(key)).isUndefined())
            return fallback;
        return checkedChoice(key, text(key), table);
    }

    QByteArray base64(const char *key) const
    {
        const QString encoded = text(key);
        // Invalid base64 fails instead of being skipped. Characters outside Latin-1 become '?' in
        // toLatin1 and so fail too.
        const auto decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(QStringLiteral("el miembro \"%1\" de %2 no está en base64").arg(QLatin1String(key), m_place));
        return *decoded;
    }

    Reader child(const QJsonObject &object, const QString &place) const
    {
        // Children share the file name, so nested messages name the same file.
        return Reader(m_fileName, object, place);
    }

private:
    [[noreturn]] void wrongType(const char *key, const QString &expected) const
    {
        fail(QStringLiteral("el miembro \"%1\" de %2 no es %3").arg(QLatin1String(key), m_place, expected));
    }

    double checkedNumber(const char *key, const QJsonValue &value) const
    {
        // isDouble holds for every JSON number, whole ones included.
        if (!value.isDouble())
            wrongType(key, QStringLiteral("un número"));
        return value.toDouble();
    }

    QString checkedText(const char *key, const QJsonValue &value) const
    {
        if (!value.isString())
            wrongType(key, QStringLiteral("un texto"));
        return value.toString();
    }

    QJsonObject checkedObject(const char *key, const QJsonValue &value) const
    {
        if (!value.isObject())
            wrongType(key, QStringLiteral("un objeto"));
        return value.toObject();
    }

    template <size_t N>
    int checkedChoice(const char *key, const QString &name, const Names (&table)[N]) const
    {
        for (const Names &entry : table) {
            if (name == QLatin1String(entry.key))
                return entry.value;
        }
        // fail does not return, so no value follows the loop.
        fail(QStringLiteral("el valor \"%1\" del miembro \"%2\" de %3 no es válido")
                 .arg(name, QLatin1String(key), m_place));
    }

    QString m_fileName;
    QJsonObject m_object;
    QString m_place;
};

void readReport(const Reader &in, Report &report);

// The font object and each of its members are optional; absent ones keep TextStyle's defaults.
// Alignment is read from the element object itself, not from the font.
TextStyle readStyle(const Reader &in)
{
    TextStyle style;
    bool present = false;
    const QJsonObject font = in.object("font", present);
    if (present) {
        // The font's path gets ".font" appended, such as "report.bands[0].elements[1].font".
        const Reader fontIn = in.child(font, in.place() + QStringLiteral(".font"));
        style.family = fontIn.text("family", style.family);
        style.pointSize = fontIn.number("size", style.pointSize);
        style.bold = fontIn.flag("bold", style.bold);
    }
    style.alignment = TextStyle::Alignment(in.choice("alignment", Alignments, int(style.alignment)));
    return style;
}

std::unique_ptr<ReportElement> readElement(const Reader &in)
{
    std::unique_ptr<ReportElement> element;
    // The type is read first, and an unknown name fails before anything is built. choice returns
    // only table values, so the switch sets element for every outcome.
    switch (ReportElement::Kind(in.choice("type", ElementKinds))) {
    case ReportElement::Kind::Label: {
        auto label = std::make_unique<LabelElement>();
        label->setText(in.text("text"));
        label->setStyle(readStyle(in));
        element = std::move(label);
        break;
    }
    case ReportElement::Kind::DataText: {
        auto data = std::make_unique<DataTextElement>();
        data->setFieldName(in.text("field"));
        data->setDisplayFormat(in.text("displayFormat", QString()));
        data->setStyle(readStyle(in));
        element = std::move(data);
        break;
    }
    case ReportElement::Kind::Line: {
        auto line = std::make_unique<LineElement>();
        line->setPenWidth(in.number("penWidth", line->penWidth()));
        element = std::move(line);
        break;
    }
    case ReportElement::Kind::Rectangle: {
        auto rectangle = std::make_unique<RectangleElement>();
        rectangle->setPenWidth(in.number("penWidth", rectangle->penWidth()));
        element = std::move(rectangle);
        break;
    }
    case ReportElement::Kind::Image: {
        auto image = std::make_unique<ImageElement>();
        image->setImageData(in.base64("data"));
        element = std::move(image);
        break;
    }
    case ReportElement::Kind::SubReport: {
        auto subReport = std::make_unique<SubReportElement>();
        // The sub-report reads into its element's own report, with ".report" added to the path, so
        // errors deep inside still locate themselves.
        readReport(in.child(in.object("report"), in.place() + QStringLiteral(".report")), *subReport->report());
        element = std::move(subReport);
        break;
    }
    }
    // The name and all four geometry members are required for every kind.
    element->setUserName(in.text("userName"));
    element->setGeometry(in.number("left"), in.number("top"), in.number("width"), in.number("height"));
    return element;
}

void readBand(const Reader &in, Report &report)
{
    // A second band of one type is rejected. The scratch report starts empty, so only bands
    // earlier in this same file count.
    const auto type = ReportBand::Type(in.choice("type", BandTypes));
    if (report.band(type))
        in.fail(QStringLiteral("la banda \"%1\" aparece más de una vez en %2")
                    .arg(nameOf(BandTypes, int(type)), in.place()));
    const double height = in.number("height");
    const bool newPagePerRow = in.flag("newPagePerRow", false);
    const QJsonArray elements = in.array("elements");
    ReportBand *band = report.addBand(type);
    band->setHeight(height);
    band->setNewPagePerRow(newPagePerRow);
    // Each entry must be an object; its path becomes, for example, "report.bands[1].elements[0]".
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QString place = in.place() + QStringLiteral(".elements[%1]").arg(i);
        if (!elements.at(i).isObject())
            in.fail(QStringLiteral("%1 no es un objeto").arg(place));
        band->addElement(readElement(in.child(elements.at(i).toObject(), place)));
    }
    // A present background must be base64 text; absence leaves the band without one.
    if (in.has("backgroundImage"))
        band->setBackgroundImageData(in.base64("backgroundImage"));
}

void readReport(const Reader &in, Report &report)
{
    // Paper is required; the margins object and each margin are optional, defaulting to 0.
    const Reader paper = in.child(in.object("paper"), in.place() + QStringLiteral(".paper"));
    report.setPaperSize(paper.number("width"), paper.number("height"));
    const Reader margins = in.child(in.optionalObject("margins"), in.place() + QStringLiteral(".margins"));
    report.setMarginTop(margins.number("top", 0));
    report.setMarginLeft(margins.number("left", 0));
    report.setMarginBottom(margins.number("bottom", 0));
    report.setMarginRight(margins.number("right", 0));
    // Orientation defaults to portrait.
    report.setOrientation(Report::PageOrientation(
        in.choice("orientation", Orientations, int(Report::PageOrientation::poPortrait))));
    // An absent page limit gives 0, which prints every page.
    report.setPageLimit(in.integer("pageLimit", 0));
    // The device type defaults to the screen and is not checked against the three known names.
    report.setDeviceType(in.text("deviceType", Report::DeviceScreen));
    report.setPdfFileName(in.text("pdfFileName", QString()));
    // The bands list is required even when empty. Bands are stored by type, so the order in the
    // file does not change print order.
    const QJsonArray bands = in.array("bands");
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const QString place = in.place() + QStringLiteral(".bands[%1]").arg(i);
        if (!bands.at(i).isObject())
            in.fail(QStringLiteral("%1 no es un objeto").arg(place));
        readBand(in.child(bands.at(i).toObject(), place), report);
    }
}

} // namespace

QByteArray ReportTemplate::toJson(const Report &report)
{
    // Version and format go beside the report, so a reader can refuse a file before reading any
    // layout.
    const QJsonObject root{
        {"format", FormatName},
        {"version", FormatVersion},
        {"report", reportToJson(report)},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void ReportTemplate::fromJson(const QByteArray &json, const QString &sourceName, Report &report)
{
    // This reader holds no object; it serves only to word failures about the whole file.
    const Reader file(sourceName, {}, {});
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A parse failure reports Qt's error text and the byte offset where parsing stopped.
    if (document.isNull())
        file.fail(QStringLiteral("el contenido no es JSON válido (%1, en la posición %2)")
                      .arg(error.errorString())
                      .arg(error.offset));
    if (!document.isObject())
        file.fail(QStringLiteral("el contenido no es una plantilla de informe"));
    const Reader root = file.child(document.object(), QStringLiteral("el documento"));
    // The format name must match exactly; any other JSON object is refused as not a report
    // template.
    if (root.text("format") != FormatName)
        file.fail(QStringLiteral("el contenido no es una plantilla de informe"));
    const double version = root.number("version");
    // Only the exact version is accepted; older and newer versions are both refused.
    if (version != FormatVersion)
        file.fail(QStringLiteral("la versión de formato %1 no es conocida (se admite la %2)")
                      .arg(version)
                      .arg(FormatVersion));

    // Everything parses into this scratch report first. takeLayoutFrom runs only after that
    // succeeded, so any throw leaves the target report untouched.
    Report loaded;
    readReport(file.child(root.object("report"), QStringLiteral("report")), loaded);
    report.takeLayoutFrom(loaded);
}

void ReportTemplate::load(const QString &fileName, Report &report)
{
    // An empty name is refused before any file access.
    if (fileName.isEmpty())
        throw ReportError(QStringLiteral("No se pudo cargar la plantilla de informe: no se indicó el archivo."));
    QFile file(fileName);
    // Existence is checked apart from opening so a missing file gets its own message; other open
    // failures report Qt's error text.
    if (!QFileInfo::exists(fileName))
        throw ReportError(QStringLiteral("No se pudo cargar la plantilla de informe \"%1\": el archivo no existe.")
                              .arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("No se pudo cargar la plantilla de informe \"%1\": %2.")
                              .arg(fileName, file.errorString()));
    // The whole file is read into memory, then parsed with the file name as the message source.
    fromJson(file.readAll(), fileName, report);
}

void ReportTemplate::save(const Report &report, const QString &fileName)
{
    if (fileName.isEmpty())
        throw ReportError(QStringLiteral("No se pudo guardar la plantilla de informe: no se indicó el archivo."));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the existing template as it was. The checks short-circuit: a failed open skips
    // the write, and a failed write skips the commit.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(toJson(report)) < 0 || !file.commit())
        throw ReportError(QStringLiteral("No se pudo guardar la plantilla de informe \"%1\": %2.")
                              .arg(fileName, file.errorString()));
}
