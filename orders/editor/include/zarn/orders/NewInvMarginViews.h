#pragma once
// The views of the Details page's lines grid that the Margins button steps
// through: plain prices, margin, commission and cost. The button's caption
// (a message number) names the view shown next; which views a user reaches
// depends on rights 53 (commission) and 3 (costs).

#include <QStringList>

namespace zarn::orders {

enum class TMarginView { Plain, Margin, Commission, Cost };

struct TMarginStep {
    TMarginView view;  // the view the press makes
    int nextCaption;   // the button's caption after it
};

// The plain view's caption: 2101 with "Use Margins for Cost+ Pricing", else 2102.
int PlainMarginCaption(bool useMargins);
// The step a press of the button takes from `caption`.
TMarginStep MarginStep(int caption, bool commissionRight, bool costRight, bool useMargins);
// The grid's columns in `view`: the view's columns added at the end when
// missing, the others removed.
QStringList MarginViewColumns(QStringList columns, TMarginView view);

} // namespace zarn::orders
