#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Where every word of a PDF landed, in millimetres, as poppler's
// `pdftotext -bbox` reads it back.
struct PdfText
{
    struct Word
    {
        int page = 0;
        QString text;
        QRectF box;
    };

    QList<QSizeF> pageSizes;
    QList<Word> words;

    // The first word with this text, or none.
    const Word *word(const QString &text) const;
    QStringList texts() const;

    // Empty when the file cannot be read.
    static PdfText read(const QString &fileName);
};
