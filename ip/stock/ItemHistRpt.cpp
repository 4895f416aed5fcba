/*
 * Prints the history of one product: the rolls on hand, the committed and sold document lines, and
 * the purchase orders sorted into closed and open for stock, customer and multi orders. A small
 * dialog asks for the item, checks that it is an inventory product and passes its number and
 * description to the report. MakeReport reads rolls, document lines and purchase-order lines into
 * memory with one query each, then picks rows for each section and hands it to Print. The item
 * must keep its padded form from the dialog to the queries, since it is compared as a key.
 */
#include "zarn/ip/ItemHistRpt.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/ui/Prompt.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <map>

namespace zarn::ip {

namespace {

QString ih(const char *s) { return QString::fromLatin1(s); }

// Turns a missing data module into an error, so callers can use the reference without a check.
TdmSys &reportSys()
{
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(6017);
    return *sys;
}


// Quantity times cost in four decimals.
double value4(double qty, double cost) { return std::round(qty * cost * 10000.0) / 10000.0; }

// One purchase-order line of the product with its order's flags.
struct TPOLine {
    // For a multi order the document and customer come from the line itself; for the other kinds
    // they come from the order's header.
    QString number, uofm, kind, poType, poNumber, custId, custName;
    QDate date;
    double qty = 0, cost = 0;
    // A variant, so that a null received quantity stays apart from zero; the tests for closed and
    // open stock lines treat the two differently.
    QVariant qtyRec;
    bool closed = false, received = false, posted = false;
};

} // namespace

// The item is kept untrimmed because it serves as the query parameter; it is trimmed only where it
// is printed.
TItemHistReport::TItemHistReport(QString item, QString description)
    : item_(std::move(item)), description_(std::move(description))
{
    Title = ih("Item History Detail Report.");
    ReportWidth = 100;
}

void TItemHistReport::ReportOption()
{
    AddLine(LoadZarnResString(5021));
    AddLine(QString(4, QLatin1Char(' ')) + ih("Item : ") + item_.trimmed() + ih(" - ") + description_);
    // One separator across the full width. The width goes into a quint8, so it must not exceed
    // 255.
    AddSeparators({quint8(ReportWidth)}, ih("-"));
}

// Lays out one section: title, centred headings, a rule, the rows, the totals rule and the totals.
// A section with no rows prints nothing at all, not even its title. Widths, aligns, headings,
// totals and each row must agree in length, one entry for each column.
void TItemHistReport::Print(const TSection &s)
{
    if (s.rows.isEmpty())
        return;
    // The blank line goes in front of a section and only after one has been printed, so skipped
    // sections leave no gaps.
    if (printedOne_)
        AddLine(QString());
    printedOne_ = true;
    AddLine(s.title);
    AddLine(QString());
    TAligns centred;
    for (qsizetype i = 0; i < s.widths.size(); ++i)
        centred << TAlignment::taCenter;
    AddColsFixedWidths(s.widths, centred, s.headings);
    // A separator string carries one character for each column, so this draws a rule under all of
    // them.
    AddSeparators(s.widths, QString(s.widths.size(), QLatin1Char('=')));
    for (const QStringList &row : s.rows)
        AddColsFixedWidths(s.widths, s.aligns, row);
    // Here the string has blanks for columns without a total. In the on-hand section "  == ="
    // marks the third, fourth and sixth columns: on hand, committed and value.
    AddSeparators(s.widths, s.totalsRule);
    AddColsFixedWidths(s.widths, s.aligns, s.totals);
}

// Gathers the data first and prints afterwards, in a fixed order of sections. The wait message is
// put up before the try block and taken down on each way out, and FillOut is reached only when all
// sections were built without an exception.
bool TItemHistReport::MakeReport()
{
    TdmSys &sys = reportSys();
    const db::ConnectionPtr con = sys.MainCon();
    const QString qtyFmt = sys.GetQtyDisplayFormat(), priceFmt = sys.GetPriceDisplayFormat();
    const auto qtyText = [&](double v) { return db::formatValue(db::FieldType::Double, v, qtyFmt); };
    const auto money = [&](double v) { return db::formatValue(db::FieldType::Double, v, priceFmt); };
    const auto dateText = [](const QDate &d) { return d.toString(db::shortDateFormat()); };
    using enum TAlignment;
    PleaseWait(LoadZarnResString(5000));
    try {
        // Reset so that running the same report object again does not start with a blank line.
        printedOne_ = false;
        PleaseWait(LoadZarnResString(5001));
        const QString roll = QString::number(int(itRollStock));

        // The product's rolls.
        struct TRoll {
            QString item, desc;
            double onHand = 0, cost = 0, committed = 0;
        };
        QList<TRoll> rolls;
        {
            // A roll belongs to the product through PARENTITEM. The type is an integer constant
            // and is put into the text, while the item goes in as a parameter.
            db::Query q(con, ih("SELECT ITEM, [DESC], ONHAND, COST FROM ITEM WHERE PARENTITEM = :P AND TYPE = %1 ORDER BY ITEM").arg(roll));
            q.setParam(ih("P"), item_);
            q.open();
            for (q.first(); !q.eof(); q.next())
                rolls << TRoll{q[ih("ITEM")].asString(), q[ih("DESC")].asString(), q[ih("ONHAND")].asFloat(),
                               q[ih("COST")].asFloat(), 0};
        }
        // Their document lines, with each document's customer.
        struct TDocLine {
            QString item, type, number, custId, custName;
            double qty = 0, cost = 0;
            bool posted = false;
        };
        QList<TDocLine> docLines;
        {
            // The inner join keeps only lines for this product's rolls. The outer joins keep a
            // line even when its document header or customer is not found. All types and both
            // posted states are read here; the two tests below sort them.
            db::Query q(con, ih("SELECT D.[TYPE], D.NUMBER, D.ITEM, D.QTYSHIP, D.COST, O.POSTED, O.ID, C.COMPANY, C.TITLE, "
                                "C.FIRSTNAME, C.BUSRES FROM ((OEDet D INNER JOIN ITEM I ON I.ITEM = D.ITEM) LEFT OUTER JOIN OE O "
                                "ON O.NUMBER = D.NUMBER AND O.[TYPE] = D.[TYPE]) LEFT OUTER JOIN CUST C ON C.ID = O.ID "
                                "WHERE I.PARENTITEM = :P AND I.TYPE = %1 ORDER BY D.ITEM, D.NUMBER, D.[TYPE]")
                                 .arg(roll));
            q.setParam(ih("P"), item_);
            q.open();
            for (q.first(); !q.eof(); q.next())
                docLines << TDocLine{q[ih("ITEM")].asString(),
                                     q[ih("TYPE")].asString().trimmed().toUpper(),
                                     q[ih("NUMBER")].asString(),
                                     q[ih("ID")].asString(),
                                     CustomerReportName(q[ih("COMPANY")].asString(), q[ih("TITLE")].asString(),
                                              q[ih("FIRSTNAME")].asString(), q[ih("BUSRES")].asBoolean()),
                                     q[ih("QTYSHIP")].asFloat(),
                                     q[ih("COST")].asFloat(),
                                     q[ih("POSTED")].asBoolean()};
        }
        const auto committedLine = [](const TDocLine &l) {
            return !l.posted && (l.type == QLatin1String("I") || l.type == QLatin1String("O"));
        };
        // Type C lines count here with the sign their quantity carries.
        const auto soldLine = [](const TDocLine &l) {
            return l.posted && (l.type == QLatin1String("I") || l.type == QLatin1String("C"));
        };
        // Roll number to roll cost, filled before any section is built because the committed
        // section values its lines from it.
        std::map<QString, double> rollCost;
        for (TRoll &r : rolls) {
            // Adds up the roll's committed lines. The numbers are compared untrimmed, as both come
            // from item keys.
            for (const TDocLine &l : docLines)
                if (l.item == r.item && committedLine(l))
                    r.committed += l.qty;
            rollCost[r.item] = r.cost;
        }

        // 1: on hand.
        {
            TSection s{ih("Onhand Stock."),
                       {15, 25, 12, 12, 12, 12},
                       {taRightJustify, taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify},
                       {ih("Item #"), ih("Description"), ih("Onhand"), ih("Committed"), ih("Cost"), ih("Value")},
                       ih("  == ="),
                       {},
                       {}};
            double onHand = 0, committed = 0, value = 0;
            for (const TRoll &r : rolls) {
                // A roll with nothing on hand is still listed when something is committed against
                // it.
                if (r.onHand == 0 && r.committed == 0)
                    continue;
                // Committed stock is valued along with stock on hand: 40 on hand and 10 committed
                // at 2.50 give 50 * 2.50 = 125.
                const double v = value4(r.onHand + r.committed, r.cost);
                s.rows << QStringList{r.item.trimmed(), r.desc, qtyText(r.onHand), qtyText(r.committed), money(r.cost), money(v)};
                onHand += r.onHand;
                committed += r.committed;
                // The total adds values already rounded to four decimals, so it agrees with the
                // sum of the rows. For instance, 3 at 1.23456 is 3.70368 and counts as 3.7037.
                value += v;
            }
            s.totals = {QString(), QString(), qtyText(onHand), qtyText(committed), QString(), money(value)};
            Print(s);
        }
        // 2 and 3: committed and sold lines.
        // The customer column as wide as its heading, "Cust. #".
        const TWidths docW{15, 1, 8, 12, 12, 12, 7, 25};
        const TAligns docA{taRightJustify, taCenter, taRightJustify, taRightJustify, taRightJustify, taRightJustify,
                           taRightJustify, taLeftJustify};
        const QStringList docH{ih("Item #"), ih("T"), ih("Doc. #"), ih("Quantity"), ih("Cost"), ih("Value"), ih("Cust. #"),
                               ih("Customer")};
        // False comes first, so committed lines are printed before sold ones; both use the same
        // columns.
        for (const bool sold : {false, true}) {
            // The rule marks the fourth and sixth columns, quantity and value, and the totals
            // below must be filled in those same places.
            TSection s{sold ? ih("Sold Stock Details") : ih("Committed Stock Details"), docW, docA, docH, ih("   = =  "), {}, {}};
            double qty = 0, value = 0;
            for (const TDocLine &l : docLines) {
                if (sold ? !soldLine(l) : !committedLine(l))
                    continue;
                // Committed stock is valued at the roll's cost, sold stock at the line's.
                const double cost = sold ? l.cost : rollCost[l.item];
                const double v = value4(l.qty, cost);
                s.rows << QStringList{l.item.trimmed(), l.type,         l.number.trimmed(), qtyText(l.qty),
                                      money(cost),      money(v),       l.custId.trimmed(), l.custName};
                qty += l.qty;
                value += v;
            }
            s.totals = {QString(), QString(), QString(), qtyText(qty), QString(), money(value), QString(), QString()};
            Print(s);
        }

        // The product's purchase-order lines, with the customers of their
        // orders and of their own documents; cancelled orders are left out.
        QList<TPOLine> poLines;
        {
            // Two customers are joined: C is the one on the order header, and M is the one on the
            // document the line points to. The line's own PO fields get aliases because the header
            // has fields of the same names. IS NOT TRUE also keeps orders whose cancelled flag is
            // null.
            db::Query q(con, ih("SELECT D.NUMBER, D.QTY, D.QTYREC, D.COST, D.UOfM, D.PONumber LPONUMBER, D.POType LPOTYPE, "
                                "P.[TYPE] PTYPE, P.[DATE] PDATE, P.CLOSED, P.PORECEIPT, P.POSTED, P.CUSTID, P.PONUMBER, P.POTYPE, "
                                "C.COMPANY, C.TITLE, C.FIRSTNAME, C.BUSRES, O.ID OEID, M.COMPANY MCOMPANY, M.TITLE MTITLE, "
                                "M.FIRSTNAME MFIRSTNAME, M.BUSRES MBUSRES "
                                "FROM (((IPDet D INNER JOIN IP P ON P.NUMBER = D.NUMBER) LEFT OUTER JOIN CUST C ON C.ID = P.CUSTID) "
                                "LEFT OUTER JOIN OE O ON O.NUMBER = D.PONumber AND O.[TYPE] = D.POType) "
                                "LEFT OUTER JOIN CUST M ON M.ID = O.ID "
                                "WHERE D.ITEM = :P AND P.CANCELED IS NOT TRUE ORDER BY D.NUMBER, D.zrecno"));
            q.setParam(ih("P"), item_);
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                TPOLine l;
                l.number = q[ih("NUMBER")].asString();
                l.qty = q[ih("QTY")].asFloat();
                // Null is carried over as an invalid variant, since asFloat alone would lose the
                // difference from a received zero.
                l.qtyRec = q[ih("QTYREC")].isNull() ? QVariant() : QVariant(q[ih("QTYREC")].asFloat());
                l.cost = q[ih("COST")].asFloat();
                l.uofm = q[ih("UOfM")].asString();
                l.kind = q[ih("PTYPE")].asString().trimmed().toUpper();
                l.date = q[ih("PDATE")].asDate();
                l.closed = q[ih("CLOSED")].asBoolean();
                l.received = q[ih("PORECEIPT")].asBoolean();
                l.posted = q[ih("POSTED")].asBoolean();
                // A multi order can serve several customers, so each line takes its document and
                // customer from its own link and not from the order header.
                if (l.kind == QLatin1String("M")) {
                    l.poType = q[ih("LPOTYPE")].asString();
                    l.poNumber = q[ih("LPONUMBER")].asString();
                    l.custId = q[ih("OEID")].asString();
                    // With no document found there is no customer to name, so the name stays
                    // empty.
                    if (!q[ih("OEID")].isNull())
                        l.custName = CustomerReportName(q[ih("MCOMPANY")].asString(), q[ih("MTITLE")].asString(),
                                              q[ih("MFIRSTNAME")].asString(), q[ih("MBUSRES")].asBoolean());
                } else {
                    l.poType = q[ih("POTYPE")].asString();
                    l.poNumber = q[ih("PONUMBER")].asString();
                    l.custId = q[ih("CUSTID")].asString();
                    if (!q[ih("CUSTID")].asString().trimmed().isEmpty())
                        l.custName = CustomerReportName(q[ih("COMPANY")].asString(), q[ih("TITLE")].asString(),
                                              q[ih("FIRSTNAME")].asString(), q[ih("BUSRES")].asBoolean());
                }
                poLines << l;
            }
        }
        // A line counts as closed when its order is both closed and received, or when the order is
        // received but not yet closed and something has come in. The second case lets a part
        // receipt show up among the closed lines.
        const auto isClosed = [](const TPOLine &l) {
            return (l.closed && l.received)
                   || (l.received && !l.closed && !l.qtyRec.isNull() && l.qtyRec.toDouble() != 0);
        };
        // A closed order counts in full, one still open only for what was received. With 10
        // ordered and 4 received on an order not yet closed, this gives 4.
        const auto closedQty = [](const TPOLine &l) { return l.closed ? l.qty : l.qtyRec.toDouble(); };
        // Only posted orders can be open. One not received is open as a whole; one received but
        // not closed needs a received quantity to be recorded, from which the rest is worked out.
        const auto isOpenStock = [](const TPOLine &l) {
            return l.posted && (!l.received || (!l.closed && !l.qtyRec.isNull()));
        };
        // An invalid variant converts to 0, so a line with no received quantity counts as less
        // than ordered and stays open as long as the quantity is above zero.
        const auto isOpenCustomer = [](const TPOLine &l) {
            return l.posted && (!l.received || (!l.closed && l.qtyRec.toDouble() < l.qty));
        };
        const TWidths stockW{10, 10, 12, 6, 12, 12};
        const TAligns stockA{taRightJustify, taCenter, taRightJustify, taLeftJustify, taRightJustify, taRightJustify};
        const QStringList stockH{ih("P.O. #"), ih("Date"), ih("Quantity"), ih("Unit"), ih("Cost"), ih("Value")};
        const TWidths custW{10, 10, 1, 8, 12, 12, 12, 7, 25};
        const TAligns custA{taRightJustify, taCenter,       taCenter,       taRightJustify, taRightJustify,
                            taRightJustify, taRightJustify, taRightJustify, taLeftJustify};
        const QStringList custH{ih("P.O. #"), ih("Date"), ih("T"), ih("Doc. #"), ih("Quantity"), ih("Cost"), ih("Value"),
                                ih("Cust. #"), ih("Customer")};
        // The sections in printing order. An empty kind stands for stock orders and matches a
        // blank order type; a line of a kind not named here is printed in no section.
        const struct {
            const char *title;
            const char *kind;
            bool open;
        } poSections[] = {{"Closed Stock Purchase Orders", "", false},    {"Open Stock Purchase Orders", "", true},
                          {"Closed Customer Purchase Orders", "P", false}, {"Open Customer Purchase Orders", "P", true},
                          {"Closed Multi Purchase Orders", "M", false},    {"Open Multi Purchase Orders", "M", true}};
        for (const auto &ps : poSections) {
            // The first character of an empty string is its terminator, so this is true just for
            // the two stock sections, which have neither document nor customer columns.
            const bool stock = *ps.kind == 0;
            // Each rule string fits its own column set: the marks fall on quantity and value, at
            // columns three and six for stock and five and seven for the others.
            TSection s = stock ? TSection{QLatin1String(ps.title), stockW, stockA, stockH, ih("  =  ="), {}, {}}
                               : TSection{QLatin1String(ps.title), custW, custA, custH, ih("    = =  "), {}, {}};
            double qty = 0, value = 0;
            for (const TPOLine &l : poLines) {
                if (l.kind != QLatin1String(ps.kind))
                    continue;
                double q = 0;
                if (!ps.open) {
                    if (!isClosed(l))
                        continue;
                    q = closedQty(l);
                } else if (stock) {
                    if (!isOpenStock(l))
                        continue;
                    // What is still to come on a part receipt: 10 ordered and 4 received leave 6,
                    // while the closed section shows the 4. The same line can therefore appear in
                    // both sections.
                    q = l.received ? l.qty - l.qtyRec.toDouble() : l.qty;
                } else {
                    if (!isOpenCustomer(l))
                        continue;
                    q = l.qty;
                }
                const double v = value4(q, l.cost);
                if (stock)
                    s.rows << QStringList{l.number.trimmed(), dateText(l.date), qtyText(q), l.uofm, money(l.cost), money(v)};
                else
                    s.rows << QStringList{l.number.trimmed(), dateText(l.date), l.poType.trimmed(), l.poNumber.trimmed(),
                                          qtyText(q),         money(l.cost),    money(v),           l.custId.trimmed(),
                                          l.custName};
                qty += q;
                value += v;
            }
            // The layouts differ in length, six columns against nine, so each needs its own totals
            // row.
            s.totals = stock ? QStringList{QString(), QString(), qtyText(qty), QString(), QString(), money(value)}
                             : QStringList{QString(), QString(), QString(), QString(), qtyText(qty),
                                           QString(), money(value), QString(), QString()};
            Print(s);
        }
    } catch (const ui::PromptScriptError &) {
        // This exception is passed on unchanged. Its handler stands ahead of the general one,
        // which would wrap it in message 6005.
        PleaseWaitEnd();
        throw;
    } catch (const std::exception &e) {
        PleaseWaitEnd();
        // The program's own exceptions supply their message; for others the what() text is taken
        // as UTF-8. The original goes along as the cause.
        const auto *z = dynamic_cast<const EZarnException *>(&e);
        throw EZarnException(6005, {}, {z ? z->message() : QString::fromUtf8(e.what())}, std::current_exception());
    }
    PleaseWaitEnd();
    FillOut();
    return true;
}

// ---- the dialog ---------------------------------------------------------------------

TfrmItemHistRpt::TfrmItemHistRpt(QWidget *parent) : QDialog(parent)
{
    // Builds the controls and connects them. OK starts disabled because the field is empty, and
    // edItemChange enables it once there is text.
    setObjectName(ih("frmItemHistRpt"));
    setWindowTitle(ih("Item History Detail Report"));
    gbItem = new QGroupBox(ih("Item"), this);
    auto *row = new QHBoxLayout(gbItem);
    row->addWidget(new QLabel(ih("Item # :"), gbItem));
    edItem = new QLineEdit(gbItem);
    edItem->setObjectName(ih("edItem"));
    // Matches the 15 characters to which edItemExit pads the number, so the padded form always
    // fits back into the field.
    edItem->setMaxLength(15);
    // Focus changes and double clicks on the field arrive through eventFilter, so the line edit
    // needs no subclass.
    edItem->installEventFilter(this);
    row->addWidget(edItem);
    const auto button = [this](int text, const char *name) {
        auto *b = new QPushButton(LoadZarnResString(text), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    bbnPick = button(2002, "bbnPick");
    bbnOK = button(2000, "bbnOK");
    bbnCancel = button(2001, "bbnCancel");
    bbnHelp = button(2003, "bbnHelp");
    // No help pages are shipped.
    bbnHelp->setEnabled(false);
    bbnPick->setEnabled(false);
    bbnOK->setEnabled(false);
    // Enter can press OK while the focus is still in the field, which is why bbnOKClick runs the
    // item check itself.
    bbnOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bbnPick);
    buttons->addStretch();
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    auto *root = new QVBoxLayout(this);
    root->addWidget(gbItem);
    root->addLayout(buttons);
    connect(edItem, &QLineEdit::textChanged, this, [this] { edItemChange(); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPickClick(); }); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { bbnOKClick(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    CenterFormOnScreen(this);
}

// Watches the item field: entering it strips the padding, leaving it checks the item, and a double
// click opens the pick list. The event is always passed on to the base class, so the field keeps
// its normal behaviour.
bool TfrmItemHistRpt::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edItem) {
        if (event->type() == QEvent::FocusIn)
            edItemEnter();
        else if (event->type() == QEvent::FocusOut && !checking_)
            edItemExit();
        else if (event->type() == QEvent::MouseButtonDblClick)
            ui::runGuarded([this] { bbnPickClick(); });
    }
    return QDialog::eventFilter(watched, event);
}

// Strips the padding that edItemExit adds, so the user edits the bare number.
void TfrmItemHistRpt::edItemEnter()
{
    bbnPick->setEnabled(true);
    edItem->setText(edItem->text().trimmed());
}

void TfrmItemHistRpt::edItemChange() { bbnOK->setEnabled(!edItem->text().trimmed().isEmpty()); }

// Brings the text to key form and looks it up, returning false after a message when the item is
// unknown or is no inventory product. Empty text returns true, so the user may leave the field
// blank; bbnOKClick tests for that separately.
bool TfrmItemHistRpt::edItemExit()
{
    bbnPick->setEnabled(false);
    const QString text = edItem->text().trimmed();
    if (text.isEmpty())
        return true;
    // Upper case and right-justified to 15, the form in which the key is looked up: "ab12" becomes
    // eleven spaces and "AB12".
    const QString item = RightJustify(text.toUpper(), 15);
    edItem->setText(item);
    // Cleared before the lookup, so a refused item cannot keep the description of the one before.
    description_.clear();
    // Shows the message, puts the user back in the field with the text selected and returns false,
    // so that callers can return its result directly.
    const auto refuse = [this](int number, const QString &message) {
        ui::showMessage(ui::MessageKind::Error, number, message);
        checking_ = true;
        edItem->setFocus();
        edItem->selectAll();
        checking_ = false;
        return false;
    };
    db::Query q(reportSys().MainCon(), ih("SELECT [DESC], TYPE FROM ITEM WHERE ITEM = :I"));
    q.setParam(ih("I"), item);
    q.open();
    if (q.eof())
        return refuse(6006, LoadZarnResString(6006, {139}));
    // The item exists but may be of another type. The report looks for rolls below a product, so
    // anything else is refused here.
    if (!IsInvProduct(q[ih("TYPE")].asInteger()))
        return refuse(6332, LoadZarnResString(6332, {139, 142}));
    // Kept for the report's heading, which ShowItemHistoryReport takes from the form along with
    // the item.
    description_ = q[ih("DESC")].asString();
    return true;
}

void TfrmItemHistRpt::bbnPickClick()
{
    QString item;
    orders::PickItem(edItem->text().trimmed(), TItemTypes{itProduct}, false, true, QString(), item);
    // An empty result leaves the typed text alone. A picked number goes through edItemChange,
    // which enables OK, and is still checked when the field is left or OK is pressed.
    if (!item.isEmpty())
        edItem->setText(item);
}

bool TfrmItemHistRpt::bbnOKClick()
{
    // Repeats the check even if leaving the field has already made it. This also pads the text
    // again, so the accepted item is in key form.
    if (!edItemExit())
        return false;
    if (edItem->text().trimmed().isEmpty())
        return false;
    accept();
    return true;
}

void ShowItemHistoryReport()
{
    TfrmItemHistRpt form(ui::dialogOwner());
    // Nothing is printed unless the dialog was accepted, which bbnOKClick does only for an item
    // that passed the check. The form is still alive below, so its item and description can be
    // read after the dialog has closed.
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return;
    TItemHistReport report(form.Item(), form.Description());
    report.RunReportB();
}

void InstallItemHistoryReport()
{
    // Registers the report under a name, so it can be started without the caller knowing this
    // dialog. The text is the lookup key and must stay the same as the one used to call it.
    RegisterShellRoutine(ih("RunItemHistoryDetails"), std::function<void()>([] { ShowItemHistoryReport(); }));
}

} // namespace zarn::ip
