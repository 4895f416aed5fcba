#pragma once
// Point colours drawn at random: red, green and blue each from 0 to 254. A
// seed gives a repeatable sequence (tests); without one each run differs.

#include <QColor>
#include <random>

namespace zarn::charts {

class TChartColours {
public:
    TChartColours();
    explicit TChartColours(quint32 seed);
    void seed(quint32 seed);
    QColor next();

private:
    std::mt19937 engine_;
};

} // namespace zarn::charts
