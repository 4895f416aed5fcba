#include "zarn/charts/ChartColours.h"

#include <QRandomGenerator>

namespace zarn::charts {

TChartColours::TChartColours() : engine_(QRandomGenerator::global()->generate())
{
}

TChartColours::TChartColours(quint32 seed) : engine_(seed)
{
}

void TChartColours::seed(quint32 seed)
{
    engine_.seed(seed);
}

QColor TChartColours::next()
{
    // 255 is never drawn: a part of pure white stays out of every point.
    std::uniform_int_distribution<int> part(0, 254);
    const int r = part(engine_);
    const int g = part(engine_);
    const int b = part(engine_);
    return QColor(r, g, b);
}

} // namespace zarn::charts
