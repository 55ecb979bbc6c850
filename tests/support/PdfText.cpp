/*
 * Runs pdftotext with bounding boxes on a PDF and parses its XHTML output into page sizes and
 * positioned words, converting points to millimetres. Each word records the index of the page tag
 * seen most recently before it. The lookup methods search the resulting list.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace {

// A point is 1/72 inch, so 72 pt becomes 25.4 mm.
constexpr double MmPerPoint = 25.4 / 72;

// pdftotext writes a word as XHTML text: a printed quote or ampersand comes
// back as its entity.
QString unescaped(QString text)
{
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // &amp; is replaced last, so text printed as "&lt;" comes back as "&lt;" rather than becoming
    // "<".
    return text.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

} // namespace

const PdfText::Word *PdfText::word(const QString &text) const
{
    // Returns the first word with exactly this text. The pointer refers into words and is valid
    // only while that list is unchanged.
    for (const Word &w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

QStringList PdfText::texts() const
{
    QStringList out;
    for (const Word &w : words)
        out << w.text;
    return out;
}

PdfText PdfText::read(const QString &fileName)
{
    PdfText out;
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
    // A run that fails to start, takes more than 30 seconds or exits non-zero yields an empty
    // result instead of an error.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return out;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
                       R"re(xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto match = tag.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        // Only the page alternative fills group 1, so a non-empty group 1 marks a page tag and the
        // word groups 3 to 7 are empty.
        if (!m.captured(1).isEmpty()) {
            out.pageSizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) * MmPerPoint);
            continue;
        }
        const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
        // A word before any page tag would get page index -1.
        out.words.append(Word{int(out.pageSizes.size()) - 1, unescaped(m.captured(7)),
                              QRectF(topLeft * MmPerPoint, bottomRight * MmPerPoint)});
    }
    return out;
}
