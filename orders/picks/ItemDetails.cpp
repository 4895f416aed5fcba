/*
 * Builds a group box of caption and value labels for the rows the caller asks for, then fills the
 * values from one query on a single item. The constructor decides which rows exist and keeps both
 * labels of each in two maps keyed by row. Hiding, clearing and filling all go through those maps,
 * so a row that was not asked for is skipped. The item key and type are kept beside the labels and
 * are reset before each lookup.
 */
#include "zarn/orders/ItemDetails.h"

#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/ui/ValueLabel.h"

#include <QGridLayout>
#include <QLabel>

namespace zarn::orders {

namespace {

const char *caption(TItemDetails::Row row)
{
    // Indexed directly by the row's value, so the order must follow the Row enumeration and a new
    // row needs its caption at the same position.
    static const char *const captions[] = {"Item # :", "Description :", "Vendor :", "Class :", "Subclass :", "Family :",
                                           "Colour :", "Tax :", "Unit :", "On Hand :", "On Order :", "Reserved :",
                                           "Dye Batch :", "Roll # :", "Bin :", "Price :", "Price List :"};
    return captions[row];
}

// Rows that take the whole width.
bool wide(TItemDetails::Row row)
{
    return row == TItemDetails::Desc || row == TItemDetails::Vendor;
}

} // namespace

TItemDetails::TItemDetails(const QList<Row> &rows, QWidget *parent) : QGroupBox(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    int r = 0, c = 0;
    for (Row row : rows) {
        auto *cap = new QLabel(QLatin1String(caption(row)), this);
        QLabel *val = ui::newValueLabel(this);
        cap->setBuddy(val);
        if (wide(row)) {
            if (c != 0) {
                ++r;
                c = 0;
            }
            grid->addWidget(cap, r, 0);
            grid->addWidget(val, r, 1, 1, 3);
            ++r;
        } else {
            grid->addWidget(cap, r, c);
            grid->addWidget(val, r, c + 1);
            c += 2;
            if (c == 4) {
                c = 0;
                ++r;
            }
        }
        values_.insert(row, val);
        captions_.insert(row, cap);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void TItemDetails::HideRow(Row row)
{
    SetRowVisible(row, false);
}

void TItemDetails::SetRowVisible(Row row, bool visible)
{
    // A row not in the panel gives null from both maps. isHidden() tells the label's own state
    // even while the panel itself is not on screen, which isVisible() would not.
    for (QLabel *l : {values_.value(row), captions_.value(row)})
        if (l && l->isHidden() == visible)
            l->setVisible(visible);
}

void TItemDetails::Clear()
{
    type_ = -1;
    item_.clear();
    for (QLabel *l : std::as_const(values_))
        l->clear();
}

// The connection must be owned by a shared pointer, since the query takes a share of it. On false
// the item and type are reset but the labels keep their text until Clear().
bool TItemDetails::ShowItem(db::Connection &con, const QString &item, const TOutputSettings &settings)
{
    db::Query q(con.shared_from_this(),
                QStringList{
                    QStringLiteral("SELECT I.ITEM, I.[DESC], I.TYPE, I.UOFMSALES, I.ONHAND, I.ONORDER, I.SUPPLYLOT, I.LOCALREFNO,"),
                    QStringLiteral("I.BinLocation, I.SORTKEY, I.SORTCOLOUR, I.POPUP, I.USEXL, I.XLPRICELST, V.COMPANY VEND_DSP,"),
                    QStringLiteral("G.TAXDESC TAX_DSP, C.CLASSDESC CLASS_DSP, S.CLASSDESC SUBCLASS_DSP,"),
                    QStringLiteral("(SELECT SUM(R.QUANTITY) FROM IPReserve R WHERE R.ITEM = I.ITEM) RESERVED"),
                    QStringLiteral("FROM (((ITEM I LEFT OUTER JOIN VEND V ON V.ID = I.VENDOR) LEFT OUTER JOIN GSTRATES G ON G.ID = I.TAXABLE)"),
                    QStringLiteral("LEFT OUTER JOIN ITEMCLASS C ON C.CLASS = I.CLASS) LEFT OUTER JOIN SUBCLASS S ON S.SUBCLASS = I.SUBCLASS"),
                    QStringLiteral("WHERE I.ITEM = :Item")}
                    .join(QLatin1Char('\n')));
    q.setParam(QStringLiteral("Item"), item);
    q.open();
    type_ = -1;
    item_.clear();
    if (q.isEmpty())
        return false;
    item_ = q[QStringLiteral("ITEM")].asString();
    type_ = q[QStringLiteral("TYPE")].asInteger();
    const auto text = [&](const char *f) { return q[QLatin1String(f)].asString(); };
    const auto qty = [&](const char *f) { return FormatQty(q[QLatin1String(f)].asFloat(), settings.QtyFormat); };
    const QString list = text("XLPRICELST").trimmed();
    // Texts are made for every row, and the loop below picks those that have a label. POPUP is
    // tested before USEXL, so an item with both set shows message 5041.
    const QMap<Row, QString> shown{
        {Item, item_.trimmed()},
        {Desc, text("DESC")},
        {Vendor, text("VEND_DSP")},
        {Class, text("CLASS_DSP")},
        {SubClass, text("SUBCLASS_DSP")},
        {Family, text("SORTKEY")},
        {Colour, text("SORTCOLOUR").trimmed()},
        {Tax, text("TAX_DSP")},
        {Unit, text("UOFMSALES")},
        {OnHand, qty("ONHAND")},
        {OnOrder, qty("ONORDER")},
        {Reserved, qty("RESERVED")},
        {DyeBatch, text("SUPPLYLOT")},
        {Roll, text("LOCALREFNO")},
        {Bin, text("BinLocation")},
        {PriceType, LoadZarnResString(q[QStringLiteral("POPUP")].asBoolean()  ? 5041
                                      : q[QStringLiteral("USEXL")].asBoolean() ? 5042
                                                                               : 5043)},
        {PriceList, list.isEmpty() ? LoadZarnResString(5090) : list},
    };
    for (auto it = values_.begin(); it != values_.end(); ++it)
        it.value()->setText(shown.value(it.key()));
    return true;
}

} // namespace zarn::orders
