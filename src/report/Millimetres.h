#pragma once

#include <cmath>

// Positions and sizes are kept to hundredths of a millimetre: what the format
// stores and the designer shows.
inline double roundToHundredths(double millimetres)
{
    return std::round(millimetres * 100) / 100;
}
