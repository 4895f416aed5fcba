#pragma once
// "IP Adjustment Batch Verification Report": the lines of one adjustment
// batch by kind of stock (roll stock, short ends, new stock, stock write
// offs, product adjustments), with costs, values and totals for users who
// hold common right 3. Lines of a user without a NAMES row, and of other
// item types, are not printed.

#include "zarn/base/KvoRept.h"

#include <memory>

#include <QString>

namespace zarn::ip {

class TAdjustmentReport : public TKvoReport {
public:
    // Raises 6006 naming 215 for a batch that does not exist, 6247 naming
    // 305 for one that is not an adjustment batch. `showCosts` from right 3.
    TAdjustmentReport(const QString &batch, bool showCosts);

    bool ShowCosts() const { return showCosts_; }
    const TWidths &Widths() const;

protected:
    void Header() override;
    bool MakeReport() override;

private:
    QString batch_;
    bool showCosts_ = false;
    bool multiLoc_ = false;
    // The columns, the variance or value column, and their headings.
    struct Columns;
    std::shared_ptr<Columns> cols_;
};

// Print: the report through the output dialog, for the logged-on user.
void PrintAdjustmentReport(const QString &batch);

} // namespace zarn::ip
