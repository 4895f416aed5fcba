/*
 * Recomputes the stored amounts of one order document, corrects those that differ and lists the
 * findings in a log dialog. The constructor opens the form's own tables on the document and builds
 * the dialog. Validate() then runs CheckDocument(), which takes the lines first and the header
 * after them, because the header's sums are drawn from the corrected lines. checkAmount()
 * compares, logs and rewrites for both, and leaves its outcome in found_ and correctionTotal_.
 * Validate() reads those two to decide whether the log is shown and what the caller is told.
 */
#include "zarn/orders/InvValidate.h"

#include "PricingSupport.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DocumentTotals.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::orders {

using db::Money;

namespace {


QString textOf(const db::DataSet &ds, const char *field)
{
    return ds[QLatin1String(field)].asString();
}

Money absolute(Money m)
{
    return m < Money() ? -m : m;
}

} // namespace

TfrmInvValidate::TfrmInvValidate(db::DataSet &header, QWidget *parent)
    : QDialog(parent),
      con_(programConnection()),
      tblOE_(con_, QStringLiteral("OE")),
      tblOEDet_(con_, QStringLiteral("OEDet")),
      tblKits_(con_, QStringLiteral("OEDet")),
      tblItem_(con_, QStringLiteral("ITEM")),
      tblGST_(con_, QStringLiteral("GSTRATES"))
{
    setObjectName(QStringLiteral("frmInvValidate"));
    TdmSys *sys = dmSys();
    priceFormat_ = sys ? sys->GetPriceDisplayFormat() : QString();
    // Failing to open or find the document ends as message 6054. An EZarnException passes through
    // unchanged, while another std::exception travels inside the new one as its cause.
    try {
        tblOE_.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
        tblOE_.open();
        if (!tblOE_.findKey({textOf(header, "NUMBER"), textOf(header, "TYPE")}))
            throw EZarnException(6054);
        tblOEDet_.setIndexName(QStringLiteral("FK_NUMBER_TYPE"));
        // The detail rows follow the current row of tblOE_, so the header has to be found before
        // the lines are read.
        tblOEDet_.setMasterSource(&tblOE_, QStringLiteral("NUMBER;TYPE"), QStringLiteral("Number;Type"));
        tblOEDet_.open();
    } catch (const EZarnException &) {
        throw;
    } catch (const std::exception &) {
        throw EZarnException(6054, {}, {}, std::current_exception());
    }
    tblKits_.setIndexName(QStringLiteral("FK_NUMBER_TYPE_PARENTREC"));
    tblKits_.setReadOnly(true);
    tblItem_.setIndexName(QStringLiteral("PK_ITEM"));
    tblItem_.setReadOnly(true);
    tblItem_.open();
    tblGST_.setIndexName(QStringLiteral("PK_ID"));
    tblGST_.setReadOnly(true);
    tblGST_.open();

    setWindowTitle(QStringLiteral("Validating - ") + GetDocName(textOf(tblOE_, "TYPE")) + QStringLiteral(" # ")
                   + textOf(tblOE_, "NUMBER"));
    auto *box = new QGroupBox(QStringLiteral("Log"), this);
    lbDump = new QListWidget(box);
    lbDump->setObjectName(QStringLiteral("lbDump"));
    lbDump->setAccessibleName(QStringLiteral("Log"));
    // log() writes in fixed colours, black among them, so the background is fixed to white too;
    // under a dark desktop palette the plain lines would otherwise vanish.
    QPalette pal = lbDump->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    lbDump->setPalette(pal);
    lbDump->setMinimumSize(420, 320);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(lbDump);
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(box, 1);
    layout->addLayout(buttons);
}

TfrmInvValidate::~TfrmInvValidate()
{
    // An exception between edit and post leaves the row in edit state; the pending change is
    // dropped here.
    if (tblOE_.isActive() && tblOE_.state() != db::DataSetState::Browse)
        tblOE_.cancel();
    if (tblOEDet_.isActive() && tblOEDet_.state() != db::DataSetState::Browse)
        tblOEDet_.cancel();
}

QString TfrmInvValidate::price(Money value) const
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(value), priceFormat_);
}

// Formats the numbered message with one value and appends it to the list. The status is stored
// under Qt::UserRole as well as shown by colour, so it can be read back from the item.
void TfrmInvValidate::log(int message, const QString &value, TOK status)
{
    auto *line = new QListWidgetItem(ZarnFormat(LoadZarnResString(message), {value}), lbDump);
    line->setData(Qt::UserRole, int(status));
    switch (status) {
    case TOK::Fixed:
        line->setForeground(Qt::blue);
        break;
    case TOK::OK:
        line->setForeground(Qt::darkGreen);
        break;
    case TOK::NotOK:
        line->setForeground(Qt::red);
        break;
    case TOK::Plain:
        line->setForeground(Qt::black);
        break;
    }
}

// Compares one stored amount with the computed one and overwrites it when they differ. The
// messages come in threes counted from storedMessage: with 5292, the stored amount is 5292, the
// computed one 5293 and the correction 5294. An equal amount ends after the second.
void TfrmInvValidate::checkAmount(db::DataSet &row, const char *field, int storedMessage, Money computed,
                                  bool counted)
{
    const Money stored = fieldMoney(row, field);
    log(storedMessage, price(stored));
    if (stored == computed) {
        log(storedMessage + 1, price(computed), TOK::OK);
        return;
    }
    found_ = true;
    // Differences are added without sign so that they cannot cancel out: 3.00 too much on one line
    // and 3.00 too little on another count as 6.00.
    if (counted)
        correctionTotal_ += absolute(stored - computed);
    log(storedMessage + 1, price(computed), TOK::NotOK);
    if (TdmSys *sys = dmSys())
        sys->EditRecord(row);
    else
        row.edit();
    row[QLatin1String(field)].setAsMoney(computed);
    // A line is posted at once because the loop moves on to the next row. The header stays in
    // edit, since two of its fields are checked in turn, and CheckDocument() posts it once at the
    // end.
    if (&row != &tblOE_)
        row.post();
    log(storedMessage + 2, price(computed), TOK::Fixed);
}

void TfrmInvValidate::CheckDocument()
{
    const QString type = textOf(tblOE_, "TYPE");
    // Posted documents and type G are left untouched, with nothing logged.
    if (tblOE_[QStringLiteral("POSTED")].asBoolean() || type.trimmed() == QLatin1String("G"))
        return;
    // The document is rewritten under its record lock, as every edit of it
    // is (the editor's own session holds it already); held elsewhere, the
    // validation is refused with the holder named before anything is written.
    if (TdmSys *sys = dmSys())
        sys->EditRecord(tblOE_);
    else
        tblOE_.edit();
    db::Transaction tx(*con_);
    const bool taxInclusive = tblOE_[QStringLiteral("TAXINCL")].asBoolean();
    const char *qtyField = CountsQtyShip(GetDocType(type)) ? "QTYSHIP" : "QTYORDER";
    TDocumentTotalsWalk totals(tblOEDet_, tblKits_, tblItem_, tblGST_);
    // FindItem() also places tblItem_ on the line's item, which the kit test reads next, so it has
    // to come first in the condition. A line with ParentRec set skips that test and is checked
    // like a plain line.
    for (tblOEDet_.first(); !tblOEDet_.eof(); tblOEDet_.next()) {
        // A kit line counts through its components: its own extension and
        // tax are neither kept nor summed, so they are not checked.
        if (tblOEDet_[QStringLiteral("ParentRec")].isNull() && totals.FindItem(textOf(tblOEDet_, "ITEM"))
            && IsKit(tblItem_[QStringLiteral("TYPE")].asInteger()))
            continue;
        const double q = tblOEDet_[QLatin1String(qtyField)].asFloat();
        const Money unit = fieldMoney(tblOEDet_, "PRICE");
        const QString code = textOf(tblOEDet_, "TAXABLE");
        // The percentage becomes a fraction at the precision of Money, so a RATE of 5 gives 0.05.
        // A blank code or one without a rate row gives zero.
        const double r = !code.trimmed().isEmpty() && tblGST_.findKey({code})
            ? Money::fromDouble(tblGST_[QStringLiteral("RATE")].asFloat() / 100).toDouble()
            : 0.0;
        log(5291, textOf(tblOEDet_, "DESC"));
        // For example, 1.3 units at 9.99 make 12.987, which is compared as 12.99.
        checkAmount(tblOEDet_, "EXTEND", 5292, RoundTo2DP(unit.multipliedBy(q)), true);
        if (!code.trimmed().isEmpty()) {
            double t;
            if (taxInclusive) {
                // Builds the price with tax, less the line's ROUNDING, then takes the tax share
                // back out. With price 10.00, quantity 2, rate 0.05 and no rounding, g is 10.50
                // and t is 0.05 * 2 * 10.50 / 1.05 = 1.00.
                const double g = Money::fromDouble(unit.toDouble() * (1 + r) - tblOEDet_[QStringLiteral("ROUNDING")].asFloat()).toDouble();
                t = Money::fromDouble(r * q * g / (1 + r)).toDouble();
            } else {
                t = Money::fromDouble(r * q * unit.toDouble()).toDouble();
            }
            // The line's tax is logged for information; no stored field is compared with it.
            log(5295, price(Money::fromDouble(RoundTo2DP(t))));
        }
    }
    log(5296, textOf(tblOE_, "NUMBER").trimmed());

    // Sub-total and tax by the totals rule, from the extensions just mended.
    const TDocumentTotals sums = totals.Walk(taxInclusive, type, nullptr);
    // A sub-total difference is mended but does not count in the corrections.
    checkAmount(tblOE_, "SUBTOTAL", 5297, sums.subTotal, false);
    checkAmount(tblOE_, "FEDTAX", 5300, sums.tax, true);
    if (tblOE_.state() != db::DataSetState::Browse)
        tblOE_.post();
    tx.commit();
    lbDump->setCurrentRow(lbDump->count() - 1);
}

// Returns true when nothing differed or the counted corrections stay within the limit, and the
// dialog is then not shown. A difference in SUBTOTAL alone sets found_ but adds nothing to
// correctionTotal_, so it is corrected silently. Above the limit the result is false however the
// user closes the dialog, although the corrections are already committed.
bool TfrmInvValidate::Validate()
{
    CheckDocument();
    if (!found_)
        return true;
    if (correctionTotal_ > Money(5)) {
        ui::prompter().runModal(*this);
        return false;
    }
    return true;
}

bool ExecuteDocumentValidation(db::DataSet &header, db::DataSet &lines)
{
    bool ok;
    {
        // The form writes through its own tables, so the caller's datasets still hold the old
        // amounts afterwards. The inner block destroys the form before they are refreshed.
        TfrmInvValidate form(header, QApplication::activeWindow());
        ok = form.Validate();
    }
    header.refresh();
    lines.refresh();
    return ok;
}

} // namespace zarn::orders
