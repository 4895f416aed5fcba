// The card's "Contacts", "Addresses" and "Lead" pages: a grid each of the
// rows that belong to the chosen customer or prospect.

#include "zarn/cm/ContactEdt.h"

#include "CardPageParts.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/DataControls.h"

#include <QVBoxLayout>

namespace zarn::cm {

using namespace cardparts;

// Makes the grid and opens the table for one of three pages; any other page falls to the default
// and gets nothing. The page must already carry a QVBoxLayout, because the cast does not check it.
void TfrmContactEdt::buildDetailPage(QWidget *page, CardPage p)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    // Columns and labels are paired by position, so EXT takes text 3167 and FAX 3166 although the
    // numbers run the other way. The loop stops at the end of the shorter list, so a surplus
    // column would keep the label it had.
    const auto detailGrid = [&](db::Table &ds, const QString &caption, const QStringList &columns, const QList<int> &labels) {
        auto *grid = makeGrid(&ds, caption, QStringLiteral("grd") + CardPageCaption(p), page);
        // The table is opened before its fields are looked up for their labels; a name that
        // findField does not know is passed over.
        ds.open();
        for (int i = 0; i < columns.size() && i < labels.size(); ++i)
            if (db::Field *f = ds.findField(columns.at(i)))
                f->displayLabel = LoadZarnResString(labels.at(i));
        grid->dataSetModel()->setColumns(columns);
        l->addWidget(grid, 1);
        grids_.insert(int(p), grid);
        // The buttons are refreshed both when the table changes state and when it moves to another
        // row.
        connect(&ds, &db::DataSet::stateChanged, this, [this] { updateButtons(); });
        connect(&ds, &db::DataSet::scrolled, this, [this] { updateButtons(); });
    };
    switch (p) {
    case CardPage::Contacts:
        detailGrid(*contacts_, QStringLiteral("Contacts"),
                   {QStringLiteral("CONTACT"), QStringLiteral("TITLE"), QStringLiteral("PHONE"), QStringLiteral("EXT"),
                    QStringLiteral("FAX")},
                   {3163, 3164, 3165, 3167, 3166});
        break;
    case CardPage::Addresses:
        detailGrid(*shipTo_, QStringLiteral("Addresses"), {QStringLiteral("DESC"), QStringLiteral("ADDR1"), QStringLiteral("CITY")},
                   {3007, 3168, 3169});
        break;
    case CardPage::Lead:
        detailGrid(*leads_, QStringLiteral("Lead"),
                   {QStringLiteral("DATE"), QStringLiteral("SOURCECODE"), QStringLiteral("LEADCODE"), QStringLiteral("CHANNEL"),
                    QStringLiteral("DAY"), QStringLiteral("TIME"), QStringLiteral("AMPM")},
                   {3002, 3139, 3007, 3170, 3171, 3172, 3173});
        // A lead's time of day, hours without a leading zero ("9:30").
        (*leads_)[QStringLiteral("TIME")].editMask = QStringLiteral("!90:00;1;_");
        break;
    default:
        break;
    }
}

} // namespace zarn::cm
