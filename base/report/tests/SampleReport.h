/*
 * Builds a report whose text is known in advance, so that tests can compare output against fixed
 * values. The constructor sets the titles, takes its width from the shared column widths and
 * adopts the parameter form; the lines come later, when making the report calls MakeReport. A test
 * changes the outcome through the public members, which it must set before that call.
 */
#pragma once
// A small report with a parameter form, column captions and amounts, shared
// by the report tests.

#include "zarn/base/KvoRept.h"
#include "zarn/test/Artifacts.h"
#include "zarn/reportcontrols/KvoRptCom.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::test {

using namespace zarn::reportcontrols;

// A parameter control with a fixed choice.
class FixedChoice : public TKvoRptGroupBox {
public:
    FixedChoice(QWidget *parent, const QString &label, const QString &choice)
        : TKvoRptGroupBox(parent), choice_(choice)
    {
        DisplayLabel = label;
    }
    QString GetFooterStr() const override { return DisplayLabel + QStringLiteral(" : ") + choice_; }

private:
    QString choice_;
};

inline std::unique_ptr<TKvoRptForm> sampleForm()
{
    auto form = std::make_unique<TKvoRptForm>();
    // The form owns its controls as their parent, so the bare new leaks nothing.
    new FixedChoice(form.get(), QStringLiteral("Dates"), QStringLiteral("01/03/2024 to 31/03/2024"));
    auto *customer = new TKvoRptNVC(form.get());
    customer->DisplayLabel = QStringLiteral("Customer");
    customer->OnGetFooter = [](QObject *, QString &text) { text = QStringLiteral("All"); };
    return form;
}

inline const TWidths &sampleWidths()
{
    static const TWidths widths{10, 40, 12};
    return widths;
}

class SampleReport : public TKvoReport {
public:
    // `body` adds the lines; by default `rows` item rows and FillOut.
    explicit SampleReport(int rows = 0, bool withForm = true) : rows_(rows)
    {
        Title = QStringLiteral("Sample Sales Report");
        Company = QStringLiteral("Halvorn Floors");
        ReportWidth = CalcWidth(sampleWidths());
        if (withForm)
            AdoptForm(sampleForm());
    }

    // When set, it replaces the item rows and FillOut too, so it must add all the lines itself.
    std::function<void(SampleReport &)> body;
    // What MakeReport returns; set it to false to play a report that fails.
    bool result = true;
    QString shownSpreadsheet;

    void itemRow(int i)
    {
        // Row 7 gives ITEM0007, Carpet tile 7 and 7.00; each fifth row has the bracketed amount
        // (12.50) instead.
        AddCols(sampleWidths(), {TAlignment::taLeftJustify, TAlignment::taLeftJustify, TAlignment::taRightJustify},
                {QStringLiteral("ITEM%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Carpet tile %1").arg(i),
                 i % 5 == 0 ? QStringLiteral("(12.50)") : QStringLiteral("%1.00").arg(i)});
    }

protected:
    bool MakeReport() override
    {
        if (body) {
            body(*this);
        } else {
            for (int i = 1; i <= rows_; ++i)
                itemRow(i);
            FillOut();
        }
        return result;
    }
    // Keeps the path for the test to check and opens nothing.
    void ShowSpreadsheet(const QString &path) override { shownSpreadsheet = path; }

private:
    int rows_;
};

} // namespace zarn::test
