#pragma once
// "Inventory Stocktake Variance Report.": the lines of a count batch with the
// system's on hand, the count and the variance, and for users who may see
// costs (common right 3) the value of each variance, with totals. The total
// rule and line are printed even for a batch without lines.

#include "zarn/base/KvoRept.h"

#include <memory>

namespace zarn::ip {

class TVarianceReport : public TKvoReport {
public:
    TVarianceReport(const QString &batch, bool showCosts);
    const QStringList &Captions() const;

protected:
    void Header() override;
    bool MakeReport() override;

private:
    QString batch_;
    bool showCosts_ = false, multiLoc_ = false;
    // The columns, the variance or value column, and their headings.
    struct Columns;
    std::shared_ptr<Columns> cols_;
};

// The report for the logged-on user through the output dialog; `form` the
// stock-take form whose controls make the options block (may be null).
void PrintVarianceReport(const QString &batch, class TKvoRptForm *form);

} // namespace zarn::ip
