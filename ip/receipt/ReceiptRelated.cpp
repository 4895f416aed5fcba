// Related items: other product lines of a received order moved onto a roll.

#include "zarn/ip/ReceiptRelated.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/ReceiptDialogs.h"
#include "zarn/ip/ReceiptWizardForms.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

// Lets the user move other product lines of an order document onto rolls, and brings the header
// totals in line afterwards. openRelated lists the candidate lines, and both the grid and
// AssignRoll work from that query's current row. AssignRoll rewrites line, cuts and stock in one
// transaction on a cloned connection, then runs the list again. The assigned_ flag it sets makes
// bbnOKClick recompute the cost totals when the dialog closes. AssignRelatedStock runs one such
// dialog for each record number it is given.
QString ri(const char *s)
{
    return QLatin1String(s);
}

QPushButton *riButton(QWidget *parent, const char *name, int caption)
{
    return WizardButton(parent, name, caption);
}

// A row held in edit on `con` (its record lock); `refusal` when another
// holds it.
std::unique_ptr<db::Table> lockRow(const db::ConnectionPtr &con, const char *table, const char *index,
                                   const QVariantList &key, int label)
{
    // The returned table is the lock itself, so the caller has to keep it alive, and in edit, for
    // as long as the row must be held. The label is a message number that names the record in
    // either refusal.
    auto t = std::make_unique<db::Table>(con, QLatin1String(table));
    t->setIndexName(QLatin1String(index));
    t->open();
    if (!t->findKey(key))
        throw EZarnException(6006, {label});
    try {
        t->edit();
    } catch (const db::RecordLockedError &) {
        throw EZarnException(6095, {label});
    }
    return t;
}

} // namespace

// Throws before a widget is built when the order line is missing (6006) or when no other line
// qualifies (SilentAbort). AssignRelatedStock relies on the second to pass over such a line
// without showing a dialog.
TfrmWizard3RelatedItems::TfrmWizard3RelatedItems(TdmSys &sys, const QString &docType, double recordNo,
                                                 const QString &docNumber, QWidget *parent)
    : QDialog(parent ? parent : ui::dialogOwner()), sys_(sys), docType_(docType), docNumber_(docNumber), recordNo_(recordNo)
{
    setObjectName(ri("frmWizard3RelatedItems"));
    setWindowTitle(ri("IP Receipting Wizard - Assign Stock to Related Items"));
    db::Connection &con = *sys.MainCon();
    // The three columns come back by position: line[0] is the item, line[1] the description,
    // line[2] the quantity. DESC is quoted because it is a reserved word in SQL.
    const QVariantList line = con.row(ri("SELECT ITEM, \"DESC\", QTYSHIP FROM OEDet WHERE NUMBER = :N AND TYPE = :T AND "
                                         "RECORDNO = :R"),
                                      {{ri("N"), docNumber}, {ri("T"), docType}, {ri("R"), recordNo}});
    if (line.isEmpty())
        throw EZarnException(6006, {161});
    // Has to run before the grid is made, since the grid takes the raw pointer of the query
    // created here.
    openRelated();
    if (qryRelated_->isEmpty())
        throw db::SilentAbort();

    auto *top = new QVBoxLayout(this);
    auto *info = new QGroupBox(ri("Information"), this);
    auto *grid = new QGridLayout(info);
    const QString t = docType.trimmed();
    const QString typeText = t == QLatin1String("I")   ? LoadZarnResString(7) + ri(" :")
                             : t == QLatin1String("O") ? LoadZarnResString(19) + ri(" :")
                                                       : QString();
    lblType = new QLabel(typeText, info);
    lblNumber = new QLabel(docNumber.trimmed(), info);
    lblNumber->setObjectName(ri("lblNumber"));
    lblItem = new QLabel(line[0].toString().trimmed() + ri(" : ") + line[1].toString().trimmed(), info);
    lblItem->setObjectName(ri("lblItem"));
    lblQty = new QLabel(db::formatValue(db::FieldType::Money, QVariant::fromValue(Money::fromDouble(line[2].toDouble())),
                                        sys.GetPriceDisplayFormat()),
                        info);
    lblQty->setObjectName(ri("lblQty"));
    grid->addWidget(lblType, 0, 0);
    grid->addWidget(lblNumber, 0, 1);
    grid->addWidget(new QLabel(ri("Item :"), info), 1, 0);
    grid->addWidget(lblItem, 1, 1);
    grid->addWidget(new QLabel(ri("Quantity :"), info), 2, 0);
    grid->addWidget(lblQty, 2, 1);
    top->addWidget(info);
    grdRelated = new ui::DBGrid(qryRelated_.get(), ri("Related Items"), this);
    grdRelated->setObjectName(ri("grdRelated"));
    grdRelated->dataSetModel()->setColumns({ri("ITEM"), ri("DESC"), ri("QTY")});
    grdRelated->setMinimumSize(600, 160);
    top->addWidget(grdRelated);
    auto *buttons = new QHBoxLayout;
    bbnHelp = riButton(this, "bbnHelp", 2003);
    bbnHelp->setEnabled(false);
    bbnAssign = riButton(this, "bbnAssign", 2082);
    bbnOK = riButton(this, "bbnOK", 2000);
    buttons->addWidget(bbnHelp);
    buttons->addStretch();
    buttons->addWidget(bbnAssign);
    buttons->addWidget(bbnOK);
    top->addLayout(buttons);
    connect(bbnAssign, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnAssignClick(); }); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    adjustSize();
    CenterFormOnScreen(this);
}

TfrmWizard3RelatedItems::~TfrmWizard3RelatedItems() = default;

// The first call builds the query, later ones close and reopen the same object. The grid's pointer
// therefore stays valid across a refresh.
void TfrmWizard3RelatedItems::openRelated()
{
    if (!qryRelated_) {
        // A line qualifies when the item it holds now is of the product type, its POStatus is
        // empty or NULL, and it is not the line the dialog was opened for. Once a line has been
        // moved it is judged by the roll's type. The order by RecordNo gives GoToRelated a fixed
        // sequence to count in.
        qryRelated_ = std::make_unique<db::Query>(
            sys_.MainCon(), ri("SELECT D.Item, D.\"Desc\", D.QtyShip Qty, D.RecordNo FROM OEDet D INNER JOIN Item I ON "
                               "D.Item = I.Item WHERE D.Type = :T AND D.Number = :N AND I.Type = :K AND "
                               "((D.POStatus = '') OR (D.POStatus IS NULL)) AND D.RecordNo <> :R ORDER BY D.RecordNo"));
        qryRelated_->setParam(ri("T"), docType_);
        qryRelated_->setParam(ri("N"), docNumber_);
        qryRelated_->setParam(ri("K"), ITToString(itProduct).toInt());
        qryRelated_->setParam(ri("R"), recordNo_);
        qryRelated_->setReadOnly(true);
    } else {
        qryRelated_->close();
    }
    qryRelated_->open();
    (*qryRelated_)[ri("ITEM")].displayLabel = LoadZarnResString(3008);
    (*qryRelated_)[ri("ITEM")].onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
    (*qryRelated_)[ri("DESC")].displayLabel = LoadZarnResString(3007);
    (*qryRelated_)[ri("QTY")].displayLabel = LoadZarnResString(3038);
    (*qryRelated_)[ri("QTY")].displayFormat = sys_.GetPriceDisplayFormat();
    (*qryRelated_)[ri("ITEM")].displayWidth = 15;
    (*qryRelated_)[ri("DESC")].displayWidth = 30;
    (*qryRelated_)[ri("QTY")].displayWidth = 10;
    qryRelated_->first();
}

int TfrmWizard3RelatedItems::RelatedCount() const
{
    return qryRelated_->recordCount();
}

// Counts from zero: index 2 steps twice and stands on the third row. An index past the end leaves
// the query at eof.
void TfrmWizard3RelatedItems::GoToRelated(int index)
{
    qryRelated_->first();
    for (int i = 0; i < index && !qryRelated_->eof(); ++i)
        qryRelated_->next();
}

void TfrmWizard3RelatedItems::bbnAssignClick()
{
    if (qryRelated_->isEmpty())
        return;
    int itemLoc = 0;
    QString roll;
    // The whole shipped quantity of the line goes to one roll, so the picker is given it along
    // with the product.
    const Money qty = (*qryRelated_)[ri("QTY")].asMoney();
    if (!PickRollItemWithQty(sys_.MainCon(), (*qryRelated_)[ri("ITEM")].asString(), sys_.MultiLoc(), itemLoc, roll,
                             sys_.MultiAcct(), qty)
        || roll.trimmed().isEmpty())
        return;
    AssignRoll(roll, itemLoc);
}

// Works on the current row of qryRelated_. For a line of 12.50 and a roll with 40.00 on hand, the
// line and its cuts change to the roll, the roll drops to 27.50 and the product's on-hand figure
// rises by 12.50. An exception before the commit leaves assigned_ and the list as they were.
void TfrmWizard3RelatedItems::AssignRoll(const QString &roll, int itemLoc)
{
    db::Connection &main = *sys_.MainCon();
    // Taken as copies, because openRelated at the end closes the query they come from.
    const QString product = (*qryRelated_)[ri("ITEM")].asString();
    const double lineRec = (*qryRelated_)[ri("RECORDNO")].asFloat();
    const Money qty = (*qryRelated_)[ri("QTY")].asMoney();
    const bool multiLoc = sys_.MultiLoc();
    // What the user is told at once; checked again below on the locked rows.
    const QVariantList r = main.row(ri("SELECT PARENTITEM FROM ITEM WHERE ITEM = :I"), {{ri("I"), roll}});
    if (r.isEmpty())
        throw EZarnException(6006, {143});
    if (main.row(ri("SELECT ITEM FROM ITEM WHERE ITEM = :I"), {{ri("I"), product}}).isEmpty())
        throw EZarnException(6006, {142});
    // The roll must name the product as its parent. Both sides are compared as stored, without
    // trimming.
    if (r[0].toString() != product)
        throw EZarnException(6336, {143, 142});
    // The location's name serves the message raised when the roll has no row there.
    QString locName;
    if (multiLoc) {
        const QVariantList loc = main.row(ri("SELECT FullName FROM ItemLocations WHERE ID = :L"), {{ri("L"), itemLoc}});
        if (loc.isEmpty())
            throw EZarnException(6006, {516});
        locName = loc[0].toString().trimmed();
    }

    // A connection of its own keeps this unit of work apart from whatever the main connection has
    // open.
    auto con = main.clone();
    con->setUserName(ri("Program"));
    db::Transaction tx(*con);
    // The guard below is declared after the transaction and this list, so on an exception it runs
    // first and cancels the edits while tables and transaction still exist. On the normal path the
    // rows have been cancelled before the commit, and its state test passes over them.
    std::vector<std::unique_ptr<db::Table>> held;
    struct Release {
        std::vector<std::unique_ptr<db::Table>> &rows;
        ~Release()
        {
            for (auto &t : rows)
                if (t->isActive() && t->state() != db::DataSetState::Browse)
                    t->cancel();
        }
    } release{held};
    // The roll has to be the first entry: held.front() is read below for its stock and costs. The
    // locks are taken in a fixed order: roll, its location row, product.
    held.push_back(lockRow(con, "ITEM", "PK_ITEM", {roll}, 143));
    if (multiLoc) {
        // With several locations the stock at the chosen one decides, not the roll's total.
        auto det = std::make_unique<db::Table>(con, ri("ItemDet"));
        det->setIndexName(ri("PK_ITEM_ITEMLOC"));
        det->open();
        if (!det->findKey({roll, itemLoc}))
            throw EZarnException(6349, {}, {roll.trimmed(), locName});
        try {
            det->edit();
        } catch (const db::RecordLockedError &) {
            throw EZarnException(6095, {143});
        }
        // Read from the row in edit, so the figure cannot be an earlier reading. A quantity equal
        // to the stock passes: 12.50 wanted of 12.50 is enough.
        if ((*det)[ri("ONHAND")].asMoney() < qty)
            throw EZarnException(6345, {143});
        held.push_back(std::move(det));
    } else if ((*held.front())[ri("ONHAND")].asMoney() < qty) {
        throw EZarnException(6345, {143});
    }
    // Nothing is compared on the product, but its ONHAND is changed below, so its row is held as
    // well.
    held.push_back(lockRow(con, "ITEM", "PK_ITEM", {product}, 142));
    // The reference is to the table, not to the vector's slot, so it does not depend on where the
    // vector keeps its pointers.
    const db::Table &rollRow = *held.front();
    db::Params line{{ri("R"), roll},
                    {ri("C"), QVariant::fromValue(rollRow[ri("COST")].asMoney())},
                    {ri("B"), QVariant::fromValue(rollRow[ri("BUFFCOST")].asMoney())},
                    {ri("N"), docNumber_},
                    {ri("T"), docType_},
                    {ri("P"), product},
                    {ri("No"), lineRec}};
    // The location column and its parameter are added together, so that the statement has no
    // placeholder without a value and ItemLoc stays untouched where locations are not kept.
    QString set = ri("UPDATE OEDet SET Item = :R, ");
    if (multiLoc) {
        set += ri("ItemLoc = :L, ");
        line.insert(ri("L"), itemLoc);
    }
    try {
        // The old item is part of the condition. If the line has been given another item since the
        // list was read, no row matches and the count other than 1 stops the move.
        if (con->execute(set + ri("COST = :C, SALESCOST = :B WHERE Number = :N AND Type = :T AND ITEM = :P AND RECORDNO = :No"),
                         line)
            != 1)
            throw EZarnException(6346, {135}, {ri("0 rows")});
    } catch (const db::DbError &e) {
        throw EZarnException(6346, {135}, {e.message()});
    }
    try {
        // The cuts follow their line through PARENTREC. The count is not tested, as a line may
        // have no cuts.
        con->execute(ri("UPDATE ITEMCUTS SET ITEM = :R WHERE NUMBER = :N AND TYPE = :T AND ITEM = :P AND PARENTREC = :No"),
                     {{ri("R"), roll}, {ri("N"), docNumber_}, {ri("T"), docType_}, {ri("P"), product}, {ri("No"), lineRec}});
    } catch (const db::DbError &e) {
        throw EZarnException(6346, {322}, {e.message()});
    }
    const db::Params q{{ri("Q"), QVariant::fromValue(qty)}, {ri("R"), roll}, {ri("L"), itemLoc}, {ri("P"), product}};
    if (multiLoc)
        con->execute(ri("UPDATE ItemDet SET Onhand = ROUND(COALESCE(Onhand, 0) - :Q, 2) WHERE Item = :R AND ItemLoc = :L"), q);
    // The roll's total falls in both modes; the location row above is an additional figure.
    // COALESCE counts a NULL stock as zero.
    con->execute(ri("UPDATE ITEM SET ONHAND = ROUND(COALESCE(ONHAND, 0) - :Q, 2) WHERE ITEM = :R"), q);
    con->execute(ri("UPDATE ITEM SET ONHAND = ROUND(COALESCE(ONHAND, 0) + :Q, 2) WHERE ITEM = :P"), q);
    // The locks go before the commit makes the rows another's to take.
    for (auto &t : held)
        t->cancel();
    tx.commit();
    // Set after the commit, so that OK recomputes the totals only for a move that was stored.
    assigned_ = true;
    openRelated();
    grdRelated->dataSetModel()->reload();
    bbnAssign->setEnabled(!qryRelated_->isEmpty());
}

// Rebuilds the header's cost figures from all lines of the document instead of adjusting them, so
// running it twice gives the same result.
void RecalcRelatedCostTotals(db::Connection &con, const QString &docType, const QString &docNumber)
{
    db::Table oe(con.shared_from_this(), ri("OE"));
    oe.setIndexName(ri("PK_NUMBER_TYPE"));
    oe.open();
    // The key is number first, then type, the reverse of this function's parameters.
    if (!oe.findKey({docNumber, docType}))
        throw EZarnException(6006, {135});
    try {
        // The header is held before the lines are read and until the post, so two recalculations
        // cannot overwrite each other's totals.
        oe.edit();
    } catch (const db::RecordLockedError &) {
        throw EZarnException(6095, {135});
    }
    Money cost, sales, install, installB, comm, commB, costTax, salesTax;
    // The outer joins keep lines whose item or tax rate has no row; an inner join would drop their
    // cost from the totals.
    db::Query q(con.shared_from_this(),
                ri("SELECT D.COST, D.SALESCOST, D.QTYSHIP, G.RATE, I.PAYCOMM, I.TYPE FROM OEDet D LEFT OUTER JOIN ITEM I "
                   "ON I.ITEM = D.ITEM LEFT OUTER JOIN GSTRates G ON G.ID = D.TAXABLE WHERE D.NUMBER = :N AND D.TYPE = :T"));
    q.setParam(ri("N"), docNumber);
    q.setParam(ri("T"), docType);
    q.setReadOnly(true);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const double qty = db::roundHalfAway(q[ri("QTYSHIP")].asFloat(), 4);
        // The rate is a percentage: 5 becomes 0.05.
        const double rate = q[ri("RATE")].asFloat() != 0 ? q[ri("RATE")].asFloat() * 0.01 : 0;
        const Money c = q[ri("COST")].asMoney(), b = q[ri("SALESCOST")].asMoney();
        // Each line is rounded before it is added, so the header equals the sum of the rounded
        // lines. A cost of 1.25 for 3.333 units adds 4.17.
        const Money lc = RoundTo2DP(c.multipliedBy(qty)), lb = RoundTo2DP(b.multipliedBy(qty));
        cost += lc;
        sales += lb;
        // Tax is worked from the unrounded product of cost, quantity and rate, not from the
        // rounded line: 10.00 for 2 units at 5 percent adds 1.00.
        costTax += RoundTo2DP(c.multipliedBy(qty * rate));
        salesTax += RoundTo2DP(b.multipliedBy(qty * rate));
        // Labour lines stay out of the INSTALL figures but count in the overall cost. The
        // commission test below is separate, so one line can add to both groups.
        if (!IsLabour(GetItemType(q[ri("TYPE")].asInteger()))) {
            install += lc;
            installB += lb;
        }
        if (q[ri("PAYCOMM")].asBoolean()) {
            comm += lc;
            commB += lb;
        }
    }
    oe[ri("COST")].setAsMoney(cost);
    oe[ri("SALESCOST")].setAsMoney(sales);
    oe[ri("INSTALL_TC")].setAsMoney(install);
    oe[ri("INSTALL_BC")].setAsMoney(installB);
    oe[ri("COMM_TC")].setAsMoney(comm);
    oe[ri("COMM_BC")].setAsMoney(commB);
    oe[ri("COSTFEDTAX")].setAsMoney(costTax);
    oe[ri("BUFFFEDTAX")].setAsMoney(salesTax);
    oe.post();
}

void TfrmWizard3RelatedItems::bbnOKClick()
{
    // If the recalculation throws, done is not reached and the dialog stays open.
    if (assigned_)
        RecalcRelatedCostTotals(*sys_.MainCon(), docType_, docNumber_);
    done(mrOk);
}

void AssignRelatedStock(TdmSys &sys, const QString &docType, const QString &docNumber, const QList<double> &recordNos)
{
    // Each line is handled by itself: a failure is shown and the loop goes on with the next
    // record. The SilentAbort handler has to stand first, since handlers are tried in order.
    for (double rec : recordNos) {
        try {
            TfrmWizard3RelatedItems dialog(sys, docType, rec, docNumber);
            ui::prompter().runModal(dialog);
        } catch (const db::SilentAbort &) {
            // no related line: nothing to offer
        } catch (const std::exception &e) {
            ui::showError(e);
        }
    }
}

} // namespace zarn::ip
