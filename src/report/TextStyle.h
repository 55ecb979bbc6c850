#pragma once

#include <QString>

// How a text element writes: font family, size in points, weight and the
// horizontal alignment inside its box. Text always starts at the box's top.
struct TextStyle
{
    enum class Alignment { Left, Center, Right };

    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    Alignment alignment = Alignment::Left;

    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};
