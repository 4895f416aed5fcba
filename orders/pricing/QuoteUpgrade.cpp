/*
 * Lets the user choose an option item to replace one line of a stored document and works out what
 * the swap adds to or takes off the price. The constructor loads the document's tax mode, price
 * code and top-level lines, then builds the dialog around them. Typing, picking or leaving the
 * item box leads to OptionItemExit, which checks the code and brings in description and notes;
 * accept runs that check once more. ExecuteQuoteUpgrade reads the result through GetUpgrade after
 * the dialog is accepted and before it is destroyed, because the answers live in the widgets.
 */
#include "zarn/orders/QuoteUpgrade.h"

#include "PricingSupport.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::orders {

using db::Money;

namespace {

// a x b exactly, then to `decimals` places: halves away from zero, or to
// even for the held four-decimal values.
Money exactTimes(Money a, Money b, int decimals, bool halvesToEven)
{
    // Two raw values with four decimals each multiply to eight decimals. That can outgrow 64 bits,
    // so the product is kept in 128 until it has been scaled back.
    const __int128 p = __int128(a.raw()) * b.raw(); // scale 10^8
    __int128 unit = 1;
    // The divisor that leaves the wanted places: 10^4 for four decimals, 10^6 for two.
    for (int i = decimals; i < 8; ++i)
        unit *= 10;
    __int128 q = p / unit;
    // Integer division cuts toward zero, so the remainder carries the sign of the product. Its
    // size is doubled and compared with the unit, which finds an exact half without fractions.
    const __int128 r = p % unit;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const bool up = twice > unit || (twice == unit && (!halvesToEven || q % 2 != 0));
    if (up)
        q += p < 0 ? -1 : 1;
    // Brings a shorter result back to the four-decimal raw scale. For 3 x 0.335 at two places, p
    // is 100500000, q is 100 with a remainder of exactly half, q becomes 101, and 101 x 100 gives
    // raw 10100, which is 1.01.
    __int128 back = 1;
    for (int i = decimals; i < 4; ++i)
        back *= 10;
    return Money::fromRaw(std::int64_t(q * back));
}

// Ties go to the even last digit: 1.0001 x 0.5 is held as 0.5000, while 1.0003 x 0.5 becomes
// 0.5002.
Money held(Money a, Money b) { return exactTimes(a, b, 4, true); }
Money r2(Money a, Money b) { return exactTimes(a, b, 2, false); }

// 1 + rate / 100, exact to four decimals for the rates tax codes carry.
Money taxFactor(Money rate)
{
    // The raw rate already has four decimals, so dividing it by 100 turns percent into a fraction:
    // rate 5 is raw 50000, becomes raw 500, and the factor is 1.05.
    return Money(1) + Money::fromRaw(rate.raw() / 100);
}

} // namespace

// Returns the new extension less the old one, so a dearer option gives a positive amount. Without
// a rate both sides are compared as they stand, whatever taxIncl says.
Money QuoteUpgradeDifference(Money qty, Money linePrice, Money lineRounding, Money optionPrice, bool taxIncl,
                             std::optional<Money> rate)
{
    Money oldExt, newExt;
    if (taxIncl && rate) {
        // Tax goes into each unit price before the quantity. The old unit price also gives up the
        // line's stored rounding, and the new one is brought to cents first. With quantity 2,
        // prices 10.00 and 12.60, rate 5 and no rounding, that is 21.00 against 26.46, a
        // difference of 5.46.
        const Money f = taxFactor(*rate);
        oldExt = r2(qty, held(linePrice, f) - lineRounding);
        newExt = r2(qty, RoundTo2DP(held(optionPrice, f)));
    } else {
        oldExt = r2(qty, linePrice);
        newExt = r2(qty, optionPrice);
    }
    Money diff = newExt - oldExt;
    // For tax-exclusive documents the tax is put once on the difference, not on each side:
    // quantity 2 at 10.00 against 12.50 differs by 5.00, which becomes 5.25 at rate 5.
    if (!taxIncl && rate)
        diff = RoundTo2DP(held(diff, taxFactor(*rate)));
    return diff;
}

TfrmQuoteUpgrade::TfrmQuoteUpgrade(TDocType docType, const QString &docNumber, QWidget *parent)
    : QDialog(parent), docType_(docType)
{
    setObjectName(s("frmQuoteUpgrade"));
    setWindowTitle(s("Quote Options"));
    const db::ConnectionPtr con = programConnection();
    // The left join keeps the document when its customer is not found; the price code is then
    // empty and GetUpgrade falls back to level A.
    const QVariantList head = con->row(s("SELECT o.TAXINCL, c.PRICE_CODE FROM OE o LEFT JOIN CUST c ON c.ID = o.ID "
                                         "WHERE o.NUMBER = :N AND o.TYPE = :T"),
                                       {{s("N"), docNumber}, {s("T"), sDocType(docType)}});
    // Thrown before any widget is built, so the caller gets an exception and no dialog.
    if (head.isEmpty())
        throw EZarnException(6006, {}, {GetDocName(docType)});
    taxIncl_ = head.at(0).toBool();
    priceCode_ = head.at(1).toString().trimmed().toUpper();

    // Quotes are priced on the ordered quantity, other documents on the shipped one.
    const bool quote = docType == dtQuote || docType == dtQuoteGroup || docType == dtGroupQuote;
    db::Query lines(con, s("SELECT ITEM, \"DESC\", TAXABLE, QTYSHIP, QTYORDER, PRICE, ROUNDING FROM OEDET "
                           "WHERE NUMBER = :N AND TYPE = :T AND PARENTREC IS NULL ORDER BY LISTORDER, RECORDNO"));
    lines.setParam(s("N"), docNumber);
    lines.setParam(s("T"), sDocType(docType));
    lines.open();
    for (lines.first(); !lines.eof(); lines.next())
        lines_ << Line{lines.fieldByName(s("ITEM")).asString(), lines.fieldByName(s("DESC")).asString(),
                       lines.fieldByName(s("TAXABLE")).asString().trimmed(),
                       fieldMoneyOrZero(lines.fieldByName(quote ? s("QTYORDER") : s("QTYSHIP"))),
                       fieldMoneyOrZero(lines.fieldByName(s("PRICE"))), fieldMoneyOrZero(lines.fieldByName(s("ROUNDING")))};

    auto *lay = new QHBoxLayout(this);
    auto *boxes = new QVBoxLayout;
    lay->addLayout(boxes);
    auto *gbLines = new QGroupBox(s("Detail Line"), this);
    auto *linesLay = new QVBoxLayout(gbLines);
    dbgLines = new QTableWidget(int(lines_.size()), 3, gbLines);
    dbgLines->setObjectName(s("dbgLines"));
    dbgLines->setHorizontalHeaderLabels({LoadZarnResString(3008), LoadZarnResString(3007), LoadZarnResString(3038)});
    dbgLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLines->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLines->verticalHeader()->hide();
    dbgLines->setColumnWidth(1, 220);
    // Table row i shows lines_[i], and pick and GetUpgrade index lines_ by the current row.
    // Sorting or filtering the table would break that link.
    for (int i = 0; i < lines_.size(); ++i) {
        dbgLines->setItem(i, 0, new QTableWidgetItem(lines_.at(i).Item.trimmed()));
        dbgLines->setItem(i, 1, new QTableWidgetItem(lines_.at(i).Desc.trimmed()));
        auto *qty = new QTableWidgetItem(priceText(lines_.at(i).Qty));
        qty->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbgLines->setItem(i, 2, qty);
    }
    // Gives the dialog a current row from the start, which GetUpgrade needs in order to fill
    // anything in.
    if (!lines_.isEmpty())
        dbgLines->selectRow(0);
    linesLay->addWidget(dbgLines);
    boxes->addWidget(gbLines);

    auto *gbOptions = new QGroupBox(s("Options"), this);
    auto *grid = new QGridLayout(gbOptions);
    auto *lbItem = new QLabel(s("Item # :"), gbOptions);
    auto *lbDesc = new QLabel(s("Description :"), gbOptions);
    auto *lbNotes = new QLabel(s("Notes :"), gbOptions);
    edItem = new QLineEdit(gbOptions);
    edItem->setObjectName(s("edItem"));
    edItem->setMaxLength(15);
    edDesc = new QLineEdit(gbOptions);
    edDesc->setObjectName(s("edDesc"));
    edDesc->setMaxLength(35);
    mmNotes = new QPlainTextEdit(gbOptions);
    mmNotes->setObjectName(s("mmNotes"));
    grid->addWidget(lbItem, 0, 0);
    grid->addWidget(edItem, 0, 1);
    grid->addWidget(lbDesc, 1, 0);
    grid->addWidget(edDesc, 1, 1);
    grid->addWidget(lbNotes, 2, 0, Qt::AlignTop);
    grid->addWidget(mmNotes, 2, 1);
    boxes->addWidget(gbOptions);
    // Without a line to replace nothing can be offered: only Cancel ends it.
    for (QWidget *w : std::initializer_list<QWidget *>{lbItem, lbDesc, edItem, edDesc})
        w->setEnabled(!lines_.isEmpty());

    auto *buttons = new QVBoxLayout;
    const auto button = [&](const char *name, int text) {
        auto *b = new QPushButton(LoadZarnResString(text), this);
        b->setObjectName(s(name));
        buttons->addWidget(b);
        return b;
    };
    bbnOk = button("bbnOk", 2000);
    bbnCancel = button("bbnCancel", 2001);
    bbnHelp = button("bbnHelp", 2003);
    // Buttons are laid out in the order they are created, so the stretch pushes the pick button to
    // the bottom.
    buttons->addStretch();
    bbnPick = button("bbnPick", 2002);
    lay->addLayout(buttons);
    bbnOk->setEnabled(false);
    bbnPick->setEnabled(false);
    // The pick works on the item box, which keeps the focus.
    bbnPick->setFocusPolicy(Qt::NoFocus);

    edItem->installEventFilter(this);
    connect(edItem, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(edDesc, &QLineEdit::textChanged, this, [this] { updateOk(); });
    // Enter moves on as Tab does, and the focus-out that follows runs the item lookup.
    connect(edItem, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { pick(); });
    // accept is virtual, so this connection reaches the override below with its item check.
    connect(bbnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 420);
}

bool TfrmQuoteUpgrade::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edItem) {
        // The pick button is usable only while the item box has the focus. Focus lost to another
        // window or a popup is not counted as leaving the box; otherwise a message window opened
        // by the lookup could start the lookup again.
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut &&
                 static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason &&
                 static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            bbnPick->setEnabled(false);
            OptionItemExit();
        } else if (event->type() == QEvent::MouseButtonDblClick)
            pick();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmQuoteUpgrade::updateOk()
{
    bbnOk->setEnabled(!lines_.isEmpty() && !edItem->text().trimmed().isEmpty() && !edDesc->text().trimmed().isEmpty());
}

void TfrmQuoteUpgrade::pick()
{
    const int row = dbgLines->currentRow();
    QString item;
    PickItem(row >= 0 ? lines_.at(row).Item : QString(), TItemTypes{itProduct, itLabour, itNonInventory, itStockItem}, false, false, QString(), item);
    // An empty result leaves the box and the description as they were.
    if (item.isEmpty())
        return;
    edItem->setText(item);
    // The item box is left for the description.
    edDesc->setFocus();
    bbnPick->setEnabled(false);
    OptionItemExit();
}

// Checks the typed item and fills in its description and notes. An empty box counts as valid here,
// since updateOk already keeps OK disabled for it. False means the code was not found.
bool TfrmQuoteUpgrade::OptionItemExit()
{
    if (edItem->text().trimmed().isEmpty())
        return true;
    // The query compares codes exactly, so the text is first brought to one form: trimmed, upper
    // case and right-justified to 15. The box keeps that form, which GetUpgrade later uses as its
    // key.
    const QString code = RightJustify(edItem->text().trimmed().toUpper(), 15);
    edItem->setText(code);
    const QVariantList item = programConnection()->row(s("SELECT \"DESC\", COMMENTS FROM ITEM WHERE ITEM = :I"),
                                                      {{s("I"), code}});
    if (item.isEmpty()) {
        // The rejected code stays selected in the box, so the next keystroke replaces it.
        edItem->selectAll();
        edItem->setFocus();
        ui::showError(EZarnException(6006, {139}));
        return false;
    }
    edDesc->setText(item.at(0).toString().trimmed());
    mmNotes->setPlainText(item.at(1).toString());
    return true;
}

void TfrmQuoteUpgrade::accept()
{
    // Enter can get here while the item box still has the focus and its code is unchecked, hence
    // the second lookup.
    if (!bbnOk->isEnabled() || !OptionItemExit())
        return;
    QDialog::accept();
}

void TfrmQuoteUpgrade::GetUpgrade(TQuoteUpgradeRec &upgrade) const
{
    // With no usable row the caller's record is left untouched.
    const int row = dbgLines->currentRow();
    if (row < 0 || row >= lines_.size())
        return;
    const Line &line = lines_.at(row);
    const db::ConnectionPtr con = programConnection();
    // The level is the first letter of the customer's price code, A to E, and A otherwise. Codes
    // compare as text: "DX" gives D, but "EX" sorts after "E" and gives A. A column name cannot be
    // a bound parameter, so it is put together from this one letter.
    const QString level = !priceCode_.isEmpty() && priceCode_ >= s("A") && priceCode_ <= s("E") ? priceCode_.left(1) : s("A");
    const QString column = s("PRICE_") + level;
    const QString option = edItem->text();
    // A special running today prices the option, even at 0.
    const QDate today = QDate::currentDate();
    QVariantList price = con->row(s("SELECT %1 FROM SALE WHERE UPPER(ITEM) = UPPER(:I) AND STARTDT <= :D AND ENDDT >= :D")
                                      .arg(column),
                                  {{s("I"), option}, {s("D"), today}});
    // The item's own price is read only when no special row was found. A special row with a null
    // price therefore counts as 0.
    if (price.isEmpty())
        price = con->row(s("SELECT %1 FROM ITEM WHERE ITEM = :I").arg(column), {{s("I"), option}});
    const Money optionPrice = price.isEmpty() || price.at(0).isNull() ? Money() : Money::fromDouble(price.at(0).toDouble());
    // Stays unset for an untaxed line or an unknown tax code, and then no tax enters the
    // difference.
    std::optional<Money> rate;
    if (!line.Taxable.isEmpty()) {
        const QVariantList r = con->row(s("SELECT RATE FROM GSTRATES WHERE ID = :ID"), {{s("ID"), line.Taxable}});
        if (!r.isEmpty())
            rate = Money::fromDouble(r.at(0).toDouble());
    }
    upgrade.LineItem = line.Item.left(15);
    upgrade.ItemReplaced = line.Desc.left(35);
    upgrade.OptionItem = option.left(15);
    upgrade.ReplacementItem = edDesc->text().left(35);
    upgrade.PriceDifference = QuoteUpgradeDifference(line.Qty, line.Price, line.Rounding, optionPrice, taxIncl_, rate);
    upgrade.Notes = mmNotes->toPlainText();
}

// On cancel it returns false and does not touch the record. The constructor's exception for a
// document that is not found passes through to the caller.
bool ExecuteQuoteUpgrade(TDocType docType, const QString &docNumber, TQuoteUpgradeRec &upgrade)
{
    TfrmQuoteUpgrade dlg(docType, docNumber, ui::dialogOwner());
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    dlg.GetUpgrade(upgrade);
    return true;
}

} // namespace zarn::orders
