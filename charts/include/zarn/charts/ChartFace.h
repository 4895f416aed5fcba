#pragma once
// The turn of a report dialog from its parameters to its chart: the
// parameter panel hidden, the chart panel shown, the border made sizeable
// (with a maximise button), the client size and the minimum size the
// caller's, the dialog centred with the kit's centring. One way: the dialog
// stays on its chart face.

#include <QSize>

class QWidget;

namespace zarn::charts {

// The sizes most chart dialogs take; the lead reports take 650 x 450.
inline constexpr QSize kChartClientSize{610, 428};
inline constexpr QSize kChartMinimumSize{600, 400};

void ShowChartFace(QWidget *dialog, QWidget *parameterPanel, QWidget *chartPanel,
                   QSize clientSize = kChartClientSize, QSize minimumSize = kChartMinimumSize);

} // namespace zarn::charts
