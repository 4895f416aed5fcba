/*
 * Checks a contractor's AP invoice line against the labour on the job's invoices and orders, and
 * keeps the extra charges that make up the difference. TWorkOrderRules holds all state: it loads
 * the candidate documents once, and choosing one reloads its lines and its saved charges. One
 * charge at a time is open for editing in a separate copy and reaches the tables through Post;
 * posting, deleting and adjusting all go through write(), which stores the whole list in one
 * transaction and reads it back. The dialog below keeps no figures of its own: it passes input to
 * the rules object and then redraws from it.
 */
#include "InvText.h"
#include "zarn/ap/WorkOrderCheck.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace zarn::ap {

using invtext::cents;
using invtext::moneyOf;
using invtext::res;
using invtext::rs;

namespace {

// Text numbers. Post() turns the item, description, quantity and cost ones into captions for its
// list of missing fields; the item and labour ones are also passed as arguments of the errors
// SetItem() throws.
constexpr int kItemLabel = 139, kLabourLabel = 145, kDescLabel = 162, kQtyLabel = 302, kCostLabel = 316;
// Item codes are compared in this right-justified width, so a typed code has to be brought to it
// before the lookup in SetItem() can match.
constexpr int kItemWidth = 15;

// Tries a plain number first and falls back to the money parser, so text that only the latter
// understands still gives a value. Returns nullopt when neither can read it.
std::optional<double> typedNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        if (const auto m = db::typedMoney(text.trimmed()))
            return m->toDouble();
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

// Rounded per line, so the work order total is a sum of rounded amounts: 3 shipped at 12.50 gives
// 37.50.
db::Money TWorkOrderRules::TDocLine::Extend() const { return cents(cost.multipliedBy(qtyShip)); }

// The sign comes from ship, since SetCost() refuses negative costs: ship -1 with cost 15.00 counts
// as -15.00.
db::Money TWorkOrderRules::TCharge::Total() const
{
    // A half-filled row has no quantity or cost yet and counts as zero.
    if (ship.isNull() || cost.isNull())
        return {};
    return cents(moneyOf(cost).multipliedBy(ship.toDouble()));
}

// Loads the invoice header, the invoice line and the candidate documents, in that order, because
// the document query binds the job and contractor found by the first two. SelectDocument() comes
// last since it uses the contractor and the finished list.
TWorkOrderRules::TWorkOrderRules(TdmSys &sys, const QString &reference, qint64 detailId)
    : sys_(sys), detailId_(detailId)
{
    db::Connection &con = *sys_.MainCon();
    // The left join keeps batch and contractor number even when the vendor record is absent; the
    // name is then empty.
    const QVariantList inv = con.row(rs("SELECT A.BATCH, A.ID, V.COMPANY FROM APBatch A LEFT JOIN Vend V ON V.ID = A.ID "
                                        "WHERE A.REFERENCE = :R"),
                                     {{rs("R"), reference}});
    batch_ = inv.value(0).toString();
    contractor_ = inv.value(1).toString();
    contractorName_ = inv.value(2).toString();
    const QVariantList line = con.row(rs("SELECT L.AMOUNT, L.JOBNO, J.[DESC] FROM APBtchDT L "
                                         "LEFT JOIN Jobs J ON J.JOBNO = L.JOBNO WHERE L.DetailID = :D"),
                                      {{rs("D"), detailId}});
    amount_ = moneyOf(line.value(0));
    jobNo_ = line.value(1).toString();
    jobDesc_ = line.value(2).toString();
    // The job's invoices and orders with a line this contractor lays; job
    // and contractor bound, never spliced.
    db::Query q(sys_.MainCon(),
                rs("SELECT DISTINCT O.ID, O.Type, O.Number, O.SalesMan, O.[Date], O.SubTotal, O.FedTax "
                   "FROM OE O INNER JOIN OEDet D ON O.Number = D.Number AND O.Type = D.Type "
                   "INNER JOIN Item I ON D.Item = I.Item "
                   "WHERE O.JobNo = :J AND D.ParentVend = :V AND O.Type IN ('I', 'O') ORDER BY O.Number, O.Type"));
    q.setParam(rs("J"), jobNo_);
    q.setParam(rs("V"), contractor_);
    // The join yields a row for each matching detail line, and DISTINCT folds them: an invoice
    // with three lines for this contractor is listed once.
    q.open();
    for (; !q.eof(); q.next())
        documents_.append({q[rs("ID")].asString(), q[rs("Type")].asString(), q[rs("Number")].asString(),
                           q[rs("SalesMan")].asString(), q[rs("Date")].asDate(), q[rs("SubTotal")].asMoney(),
                           q[rs("FedTax")].asMoney()});
    // The first document is chosen at the start; -1 means that there is none, and the charge
    // methods then do nothing.
    SelectDocument(documents_.isEmpty() ? -1 : 0);
}

// Takes -1 or a valid index into documents_; the index is not checked further. Everything that
// belongs to the previous document is reset first, and a charge still open for editing is dropped
// without being saved.
void TWorkOrderRules::SelectDocument(int index)
{
    document_ = index;
    docLines_.clear();
    workOrder_ = {};
    line_ = -1;
    editRow_ = -1;
    if (index >= 0) {
        const TDocument &d = documents_[index];
        db::Query q(sys_.MainCon(), rs("SELECT D.Item, D.[Desc], D.QtyShip, D.Cost, D.PONumber, I.TYPE "
                                       "FROM OEDet D LEFT OUTER JOIN Item I ON D.Item = I.Item "
                                       "WHERE D.Number = :N AND D.Type = :T AND D.ParentVend = :V ORDER BY D.RecordNo"));
        q.setParam(rs("N"), d.number);
        q.setParam(rs("T"), d.type);
        q.setParam(rs("V"), contractor_);
        q.open();
        for (; !q.eof(); q.next()) {
            TDocLine l;
            l.item = q[rs("Item")].asString();
            l.desc = q[rs("Desc")].asString();
            l.qtyShip = q[rs("QtyShip")].asFloat();
            l.cost = q[rs("Cost")].asMoney();
            l.poNumber = q[rs("PONumber")].asString();
            // -1 marks a line whose item has no type, for example because the left join found no
            // Item record. Such a line is not treated as labour.
            l.itemType = q[rs("TYPE")].isNull() ? -1 : int(q[rs("TYPE")].asInteger());
            l.labour = l.itemType >= 0 && IsLabour(l.itemType);
            // Only labour goes into the work order total. With labour lines of 200.00 and 150.00
            // and a material line of 80.00, workOrder_ becomes 350.00.
            if (l.labour)
                workOrder_ += l.Extend();
            docLines_ << l;
        }
        if (!docLines_.isEmpty())
            line_ = 0;
    }
    // Runs even when no document is chosen, because it also clears the charges of the previous
    // one.
    readCharges();
}

// Refills header_ and charges_ from the database for the current document and this invoice line.
// write() depends on both: an empty header_ tells it to create a header, a filled one to replace
// the rows under it.
void TWorkOrderRules::readCharges()
{
    charges_.clear();
    header_.clear();
    if (document_ < 0)
        return;
    const TDocument &d = documents_[document_];
    db::Connection &con = *sys_.MainCon();
    // MIN returns one row even when nothing matches; its null becomes an empty string, which
    // stands for "no header yet". Should several headers match, the lowest number is used.
    header_ = con.scalar(rs("SELECT MIN(Number) FROM APBtchDtOE WHERE NumberFrom = :N AND TypeFrom = :T "
                            "AND APDetailID = :D AND Type = 'I'"),
                         {{rs("N"), d.number}, {rs("T"), d.type}, {rs("D"), detailId_}})
                  .toString();
    if (header_.isEmpty())
        return;
    // The fixed order matters beyond display: write() compares a fresh read with the earlier one
    // position by position. It also means that a saved charge can appear at another row than the
    // one it was typed in.
    db::Query q(sys_.MainCon(), rs("SELECT C.Item, C.ItemDesc, C.Ship, C.Cost, C.ItemLoc, I.TYPE FROM APBtchDtOEDet C "
                                   "LEFT JOIN Item I ON I.Item = C.Item WHERE C.Number = :N AND C.Type = 'I' "
                                   "ORDER BY C.Item, C.Ship, C.Cost"));
    q.setParam(rs("N"), header_);
    q.open();
    for (; !q.eof(); q.next()) {
        TCharge c;
        c.item = q[rs("Item")].asString();
        c.itemDesc = q[rs("ItemDesc")].asString();
        // Kept as a variant so that a null quantity stays distinct from zero; the grid shows null
        // as blank.
        c.ship = q[rs("Ship")].value();
        c.cost = q[rs("Cost")].isNull() ? QVariant() : QVariant::fromValue(q[rs("Cost")].asMoney());
        // Not shown or edited here, but carried along because write() deletes and reinserts the
        // rows and would otherwise lose it.
        c.itemLoc = q[rs("ItemLoc")].value();
        c.itemType = q[rs("TYPE")].isNull() ? -1 : int(q[rs("TYPE")].asInteger());
        charges_ << c;
    }
}

// While a row is open the whole sum reads as zero, saved rows included, and the dialog's extra
// charges figure with it.
db::Money TWorkOrderRules::ExtrasTotal() const
{
    // A row being edited counts only once it is posted.
    if (editRow_ >= 0)
        return {};
    db::Money sum;
    for (const TCharge &c : charges_)
        sum += c.Total();
    return sum;
}

// Extra charges make sense only while invoice line and labour differ: 500.00 against 450.00 turns
// them on, 500.00 against 500.00 turns them off.
bool TWorkOrderRules::ChargesOn() const { return document_ >= 0 && amount_ != workOrder_; }

// An adjustment is based on the current document line, so that line has to exist and be labour.
bool TWorkOrderRules::AdjustOn() const
{
    return ChargesOn() && line_ >= 0 && line_ < docLines_.size() && docLines_[line_].labour;
}

// Without charges a difference is accepted as it stands; once there are charges they must close it
// exactly. For an invoice line of 500.00 and labour of 450.00, charges of 30.00 give false and
// charges of 50.00 give true.
bool TWorkOrderRules::OkOn() const
{
    // An open row does not block closing here, because Close() posts it and then asks again.
    if (editRow_ >= 0)
        return true;
    return charges_.isEmpty() || amount_ == workOrder_ + ExtrasTotal();
}

void TWorkOrderRules::Append()
{
    if (!ChargesOn())
        return;
    // One past the last saved row marks a new charge. Post() and the grid tell new from existing
    // by this.
    editRow_ = int(charges_.size());
    editing_ = {};
}

// Works on a copy, so charges_ keeps the saved values until write() succeeds.
void TWorkOrderRules::Edit(int row)
{
    if (row < 0 || row >= charges_.size())
        return;
    editRow_ = row;
    editing_ = charges_[row];
}

// Nothing needs to be undone: typed values live in editing_, which the next Append() or Edit()
// overwrites.
void TWorkOrderRules::Cancel() { editRow_ = -1; }

// Validates the code before touching editing_, so a refused item leaves the open row as it was. A
// blank text clears item and type but keeps description, quantity and cost.
void TWorkOrderRules::SetItem(const QString &text)
{
    const QString item = text.trimmed().isEmpty() ? QString() : RightJustify(text.trimmed().toUpper(), kItemWidth);
    if (item.isEmpty()) {
        editing_.item.clear();
        editing_.itemType = -1;
        return;
    }
    const QVariantList r = sys_.MainCon()->row(rs("SELECT [DESC], DISCONTD, TYPE FROM ITEM WHERE ITEM = :I"),
                                               {{rs("I"), item}});
    // The checks run from unknown to discontinued to not labour, and the first that fails decides
    // the message.
    if (r.isEmpty())
        throw EZarnException(6006, {kItemLabel});
    if (r.value(1).toBool())
        throw EZarnException(6356, {kItemLabel});
    if (!IsLabour(r.value(2).toInt()))
        throw EZarnException(6332, {kItemLabel, kLabourLabel});
    editing_.item = item;
    editing_.itemDesc = r.value(0).toString().left(35);
    editing_.itemType = r.value(2).toInt();
    // An accepted item resets the quantity to 1 and replaces the description, even if the row
    // already had others.
    editing_.ship = 1;
}

void TWorkOrderRules::SetDesc(const QString &text) { editing_.itemDesc = text.left(35); }

// Only 1 and -1 are allowed: the amount belongs in the cost, and the quantity just says whether it
// is added or deducted. Returns false, leaving the row unchanged, when no item has been entered.
bool TWorkOrderRules::SetShip(const QString &text)
{
    if (editing_.item.trimmed().isEmpty())
        return false;
    const auto v = typedNumber(text);
    if (!v || (*v != 1.0 && *v != -1.0))
        throw EZarnException(6525);
    editing_.ship = *v;
    return true;
}

// Zero passes here, but Post() reports it as a missing cost.
void TWorkOrderRules::SetCost(const QString &text)
{
    const auto v = db::typedMoney(text.trimmed());
    if (!v)
        throw EZarnException(6097);
    if (*v < db::Money())
        throw EZarnException(6198);
    editing_.cost = QVariant::fromValue(*v);
}

// Does nothing when no row is open, which lets Close() and the Enter key call it unconditionally.
// If a check or write() throws, editRow_ is still set and the row stays open with its typed
// values.
void TWorkOrderRules::Post()
{
    if (editRow_ < 0)
        return;
    // A new row nothing was typed into is dropped, not refused.
    if (editRow_ == charges_.size() && editing_.item.isEmpty() && editing_.itemDesc.isEmpty() &&
        editing_.ship.isNull() && editing_.cost.isNull()) {
        editRow_ = -1;
        return;
    }
    QStringList missing;
    if (editing_.item.trimmed().isEmpty())
        missing << res(kItemLabel);
    if (editing_.itemDesc.trimmed().isEmpty())
        missing << res(kDescLabel);
    if (editing_.ship.isNull() || editing_.ship.toDouble() == 0)
        missing << res(kQtyLabel);
    if (editing_.cost.isNull() || moneyOf(editing_.cost).isZero())
        missing << res(kCostLabel);
    if (!missing.isEmpty()) {
        // Each caption gets a line break in front and a comma behind, and the final comma gives
        // way to a full stop: captions X and Y become "\rX,\rY.".
        QString list;
        for (const QString &m : missing)
            list += QLatin1Char('\r') + m + QLatin1Char(',');
        list.chop(1);
        throw EZarnException(6009, {}, {list + QLatin1Char('.')});
    }
    // The change is made on a copy, so charges_ still matches the stored rows when write()
    // compares them.
    QList<TCharge> rows = charges_;
    if (editRow_ < rows.size())
        rows[editRow_] = editing_;
    else
        rows << editing_;
    write(rows);
    editRow_ = -1;
}

// Takes the index of a saved charge and stores the remaining ones. Removing the last charge leaves
// the header in place, so later charges reuse its number.
void TWorkOrderRules::Delete(int row)
{
    if (row < 0 || row >= charges_.size())
        return;
    QList<TCharge> rows = charges_;
    rows.removeAt(row);
    write(rows);
    editRow_ = -1;
}

// Replaces the stored charges with rows, creating the header when there is none. A document must
// be selected. rows must not be charges_ itself, because that list is reloaded halfway through,
// before rows is inserted.
void TWorkOrderRules::write(const QList<TCharge> &rows)
{
    db::Connection &con = *sys_.MainCon();
    const TDocument &d = documents_[document_];
    // A new header's number is taken before the unit: the counter keeps its
    // own lock.
    QString number = header_;
    if (number.isEmpty())
        number = TSysNumbers(sys_).NextInvoiceNumber(8);
    // readCharges() overwrites both members, so their earlier values are kept for the comparison
    // and for putting them back.
    const QList<TCharge> before = charges_;
    const QString had = header_;
    db::Transaction tx(con);
    if (had.isEmpty()) {
        // Another session may have made the header meanwhile.
        if (!con.scalar(rs("SELECT MIN(Number) FROM APBtchDtOE WHERE NumberFrom = :N AND TypeFrom = :T "
                           "AND APDetailID = :D AND Type = 'I'"),
                        {{rs("N"), d.number}, {rs("T"), d.type}, {rs("D"), detailId_}})
                 .toString()
                 .isEmpty())
            throw EZarnException(8081, {}, {res(3036) + QLatin1Char(' ') + d.number.trimmed()});
        // Tied to the invoice line only: the posting reads a header with an
        // invoice reference as a charge of the whole invoice.
        con.execute(rs("INSERT INTO APBtchDtOE (Number, Type, NumberFrom, TypeFrom, Batch, APDetailID) "
                       "VALUES (:X, 'I', :N, :T, :B, :D)"),
                    {{rs("X"), number}, {rs("N"), d.number}, {rs("T"), d.type}, {rs("B"), batch_},
                     {rs("D"), detailId_}});
    } else {
        // The header's rows are replaced as a whole: the header is locked
        // first, and what is stored must still be what this window shows.
        if (con.execute(rs("UPDATE APBtchDtOE SET Batch = Batch WHERE Number = :X AND Type = 'I'"),
                        {{rs("X"), had}}) == 0)
            throw EZarnException(8081, {}, {res(3036) + QLatin1Char(' ') + d.number.trimmed()});
        readCharges();
        // Compares in order, which works because both lists come from the same sorted query.
        const auto same = [](const QList<TCharge> &a, const QList<TCharge> &b) {
            if (a.size() != b.size())
                return false;
            for (int i = 0; i < a.size(); ++i)
                if (a[i].item != b[i].item || a[i].Total() != b[i].Total() || a[i].itemDesc != b[i].itemDesc)
                    return false;
            return true;
        };
        if (!same(charges_, before)) {
            // Puts back what the window showed before the reload, so the refused save does not
            // swap its rows unnoticed.
            charges_ = before;
            header_ = had;
            throw EZarnException(8081, {}, {res(3036) + QLatin1Char(' ') + d.number.trimmed()});
        }
        con.execute(rs("DELETE FROM APBtchDtOEDet WHERE Number = :X AND Type = 'I'"), {{rs("X"), had}});
    }
    for (const TCharge &c : rows)
        con.execute(rs("INSERT INTO APBtchDtOEDet (Number, Type, Item, ItemDesc, Ship, Cost, ParentVend, Batch, ItemLoc) "
                       "VALUES (:X, 'I', :I, :D, :S, :C, :V, :B, :L)"),
                    {{rs("X"), number}, {rs("I"), c.item}, {rs("D"), c.itemDesc}, {rs("S"), c.ship},
                     {rs("C"), QVariant::fromValue(moneyOf(c.cost))}, {rs("V"), contractor_}, {rs("B"), batch_},
                     {rs("L"), c.itemLoc}});
    // Optional hook that runs after the last statement; if it throws, the commit is not reached.
    if (beforeCommit)
        beforeCommit();
    tx.commit();
    // Reads the result back to pick up a new header number and the stored row order.
    readCharges();
}

// Takes the new total for the current labour line, not a unit cost, and adds the difference to the
// present amount as a further charge. The document line itself is not changed.
void TWorkOrderRules::Adjust(const QString &typed)
{
    if (!AdjustOn())
        return;
    const auto v = db::typedMoney(typed.trimmed());
    if (!v)
        throw EZarnException(6097);
    if (*v <= db::Money())
        throw EZarnException(6198);
    const TDocLine &l = docLines_[line_];
    // With 3 at 10.00 the line stands at 30.00. Typing 45.00 gives 15.00, stored as ship 1 and
    // cost 15.00; typing 25.00 gives -5.00, stored as ship -1 and cost 5.00.
    const db::Money c = cents(*v) - cents(l.cost.multipliedBy(l.qtyShip));
    TCharge row;
    row.item = l.item;
    row.itemDesc = l.desc.left(35);
    row.itemType = l.itemType;
    row.ship = c >= db::Money() ? 1.0 : -1.0;
    row.cost = QVariant::fromValue(c >= db::Money() ? c : -c);
    QList<TCharge> rows = charges_;
    rows << row;
    write(rows);
    editRow_ = -1;
}

// The first test refuses saved charges that do not add up. An open row passes it, is posted, and
// is then judged with the others, so a true result means that nothing is left open.
bool TWorkOrderRules::Close()
{
    if (!OkOn())
        return false;
    Post();
    return OkOn();
}

// ---- the dialog -----------------------------------------------------------------------

namespace {

// Table items are editable by default, so the flag is removed unless asked for. The table takes
// ownership once the item is set.
QTableWidgetItem *cell(const QString &text, bool editable = false, bool grey = false)
{
    auto *i = new QTableWidgetItem(text);
    if (!editable)
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    if (grey)
        i->setForeground(Qt::gray);
    return i;
}

// Window over a TWorkOrderRules object. Handlers call the rules first and refresh() afterwards, so
// the grids show what was accepted rather than what was typed.
class TfrmAPWorkOrderCheck : public QDialog {
public:
    TfrmAPWorkOrderCheck(TWorkOrderRules &rules, QWidget *parent) : QDialog(parent), rules_(rules)
    {
        setObjectName(rs("frmAPWorkOrderCheck"));
        setWindowTitle(rs("Check Work Order"));
        auto *top = new QVBoxLayout(this);
        auto *info = new QGridLayout;
        // Places a caption and, one column to its right, an empty value label, which it returns
        // for filling in.
        const auto label = [&](int row, int col, const QString &caption, const char *name) {
            info->addWidget(new QLabel(caption), row, col);
            auto *l = new QLabel;
            l->setObjectName(QLatin1String(name));
            info->addWidget(l, row, col + 1);
            return l;
        };
        label(0, 0, rs("Contractor # :"), "lblContractorID")->setText(rules.ContractorId().trimmed());
        label(1, 0, rs("Contractor :"), "lblContractor")->setText(rules.ContractorName().trimmed());
        label(2, 0, rs("Job # :"), "lblJobNo")->setText(rules.JobNo().trimmed());
        label(3, 0, rs("Job :"), "lblJob")->setText(rules.JobDesc().trimmed());
        amount_ = label(0, 2, rs("AP Invoice :"), "lblAmount");
        workOrder_ = label(1, 2, rs("Work Order :"), "lblWorkOrder");
        extras_ = label(2, 2, rs("Extra Charges :"), "lblExtras");
        difference_ = label(3, 2, rs("Difference :"), "lblDifference");
        top->addLayout(info);

        auto *docsBox = new QGroupBox(rs("Invoices"));
        auto *docsLay = new QVBoxLayout(docsBox);
        docs_ = new QTableWidget(0, 5);
        docs_->setObjectName(rs("grdInvoices"));
        docs_->setHorizontalHeaderLabels({res(3026), res(3036), res(3082), res(3002), res(3023)});
        docs_->setSelectionBehavior(QAbstractItemView::SelectRows);
        docs_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        docsLay->addWidget(docs_);
        top->addWidget(docsBox);

        auto *linesBox = new QGroupBox(rs("Invoice Work Order"));
        auto *linesLay = new QVBoxLayout(linesBox);
        lines_ = new QTableWidget(0, 7);
        lines_->setObjectName(rs("grdWorkOrder"));
        lines_->setHorizontalHeaderLabels({res(3008), QString(), res(3007), res(3035), res(3038), res(3039), res(3023)});
        lines_->setSelectionBehavior(QAbstractItemView::SelectRows);
        lines_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        linesLay->addWidget(lines_);
        top->addWidget(linesBox);

        auto *chargesBox = new QGroupBox(rs("Extra Charges"));
        auto *chargesLay = new QVBoxLayout(chargesBox);
        charges_ = new QTableWidget(0, 6);
        charges_->setObjectName(rs("grdExtras"));
        charges_->setHorizontalHeaderLabels({res(3008), QString(), res(3007), res(3038), res(3039), res(3023)});
        charges_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        // Needed for the Enter key handling in eventFilter().
        charges_->installEventFilter(this);
        chargesLay->addWidget(charges_);
        top->addWidget(chargesBox);

        auto *buttons = new QDialogButtonBox;
        const auto button = [&](int text, const char *name) {
            auto *b = buttons->addButton(res(text), QDialogButtonBox::ActionRole);
            b->setObjectName(QLatin1String(name));
            // Push buttons in a dialog are auto-default; without this, Enter could press one of
            // them while a grid is being filled in.
            b->setAutoDefault(false);
            return b;
        };
        ok_ = button(2000, "btnOK");
        adjust_ = button(2068, "btnAdjust");
        add_ = button(2006, "btnAdd");
        delete_ = button(2004, "btnDelete");
        pick_ = button(2002, "btnPick");
        button(2003, "btnHelp");
        top->addWidget(buttons);

        connect(ok_, &QPushButton::clicked, this, [this] {
            if (mayClose())
                accept();
        });
        connect(docs_, &QTableWidget::currentCellChanged, this, [this](int row, int, int old, int) {
            // refresh() sets the current cell itself and so triggers this signal; comparing with
            // the current document keeps that from selecting and refreshing again. Moves within
            // one row are ignored too.
            if (row != old && row >= 0 && row != rules_.CurrentDocument()) {
                rules_.SelectDocument(row);
                refresh();
            }
        });
        connect(lines_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
            // While refresh() rebuilds the grid the current row moves by itself, and those moves
            // must not change the chosen line.
            if (row >= 0 && !filling_) {
                rules_.SetCurrentLine(row);
                updateButtons();
            }
        });
        connect(add_, &QPushButton::clicked, this, [this] {
            rules_.Append();
            refresh();
            charges_->setFocus();
            charges_->setCurrentCell(rules_.EditRow(), 0);
        });
        connect(adjust_, &QPushButton::clicked, this, [this] {
            const auto v = ui::prompter().inputText(-1, rs("Adjust Cost"), rs("New Cost"));
            if (!v)
                return;
            ui::runGuarded([&] { rules_.Adjust(*v); });
            refresh();
        });
        connect(delete_, &QPushButton::clicked, this, [this] {
            const int row = charges_->currentRow();
            if (row < 0 || row >= rules_.Charges().size())
                return;
            if (!ui::confirm(5002, ZarnFormat(res(5002), {res(9045)})))
                return;
            ui::runGuarded([&] { rules_.Delete(row); });
            refresh();
        });
        connect(pick_, &QPushButton::clicked, this, [this] { pick(); });
        connect(charges_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { pick(); });
        connect(charges_, &QTableWidget::cellChanged, this, [this](int row, int col) { edited(row, col); });
        connect(charges_, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
        // The pick button depends on the charges grid having the focus, so the buttons are worked
        // out again whenever focus moves in the application.
        connect(qApp, &QApplication::focusChanged, this, [this] { updateButtons(); });
        refresh();
        resize(760, 620);
    }

    // Rebuilds the three grids and the totals from the rules object. filling_ is set meanwhile
    // because setting items fires cellChanged, which edited() would take for typing and open a
    // row.
    void refresh()
    {
        filling_ = true;
        const auto &ds = rules_.Documents();
        docs_->setRowCount(int(ds.size()));
        for (int r = 0; r < ds.size(); ++r) {
            const QStringList t{ds[r].id.trimmed(), ds[r].number.trimmed(), ds[r].salesman.trimmed(),
                                QLocale().toString(ds[r].date, QLocale::ShortFormat), ds[r].Total().toString()};
            for (int c = 0; c < t.size(); ++c)
                docs_->setItem(r, c, cell(t[c]));
        }
        if (rules_.CurrentDocument() >= 0)
            docs_->setCurrentCell(rules_.CurrentDocument(), docs_->currentColumn() < 0 ? 0 : docs_->currentColumn());
        const auto &ls = rules_.DocLines();
        lines_->setRowCount(int(ls.size()));
        for (int r = 0; r < ls.size(); ++r) {
            const auto &l = ls[r];
            // Lines that are not labour are greyed and show no cost or extension, as they are not
            // part of the work order total.
            const bool grey = !l.labour;
            const QStringList t{l.item.trimmed(), GetItemTypeName(l.itemType), l.desc.trimmed(), l.poNumber.trimmed(),
                                QString::number(l.qtyShip, 'f', 2), grey ? QString() : l.cost.toString(),
                                grey ? QString() : l.Extend().toString()};
            for (int c = 0; c < t.size(); ++c)
                lines_->setItem(r, c, cell(t[c], false, grey));
        }
        if (rules_.CurrentLine() >= 0)
            lines_->setCurrentCell(rules_.CurrentLine(), 0);
        // Lays the open row over the saved ones: it replaces its original, or follows as an
        // additional last row when it is new.
        QList<TWorkOrderRules::TCharge> rows = rules_.Charges();
        if (rules_.EditRow() >= 0) {
            if (rules_.EditRow() < rows.size())
                rows[rules_.EditRow()] = rules_.Editing();
            else
                rows << rules_.Editing();
        }
        charges_->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const auto &c = rows[r];
            const QStringList t{c.item.trimmed(), GetItemTypeName(c.itemType), c.itemDesc.trimmed(),
                                c.ship.isNull() ? QString() : QString::number(c.ship.toDouble()),
                                c.cost.isNull() ? QString() : moneyOf(c.cost).toString(), c.Total().toString()};
            // Columns 1 and 5 hold the type name and the total, both derived, so they are locked;
            // the editable ones are those that edited() handles.
            for (int col = 0; col < t.size(); ++col)
                charges_->setItem(r, col, cell(t[col], col == 0 || col == 2 || col == 3 || col == 4));
        }
        const auto money = [](db::Money m) { return m.rounded(2).toString(); };
        amount_->setText(money(rules_.Amount()));
        workOrder_->setText(money(rules_.WorkOrderTotal()));
        extras_->setText(money(rules_.ExtrasTotal()));
        difference_->setText(money(rules_.Difference()));
        filling_ = false;
        updateButtons();
    }

    // Sets which controls are usable from the state of the rules. The document list is locked
    // along with OK, so the user cannot leave a document whose charges do not add up.
    void updateButtons()
    {
        if (!ok_)
            return;
        const bool on = rules_.ChargesOn();
        charges_->setEnabled(on);
        add_->setEnabled(on);
        adjust_->setEnabled(rules_.AdjustOn());
        // A new row that has not been posted lies beyond the saved ones and cannot be deleted.
        delete_->setEnabled(on && charges_->currentRow() >= 0 && charges_->currentRow() < rules_.Charges().size());
        pick_->setEnabled(on && charges_->hasFocus() && charges_->currentColumn() == 0);
        const bool ok = rules_.OkOn();
        ok_->setEnabled(ok);
        docs_->setEnabled(ok);
        docs_->setStyleSheet(ok ? QString() : rs("color: grey"));
    }

    // Closing posts a row still being edited; while OK is off the window
    // stays.
    bool mayClose()
    {
        // Stays false if Close() throws, so a row that fails its checks keeps the window open.
        bool ok = false;
        ui::runGuarded([&] { ok = rules_.Close(); });
        if (!ok)
            refresh();
        return ok;
    }
    void closeEvent(QCloseEvent *e) override
    {
        if (!mayClose()) {
            e->ignore();
            return;
        }
        // The base class calls reject() from here, so mayClose() runs a second time; by then no
        // row is open and nothing is written again.
        QDialog::closeEvent(e);
    }
    void reject() override
    {
        if (mayClose())
            QDialog::reject();
    }

    // Makes Enter walk through the editable columns of the charges grid: 0, 2, 3, 4, then on to a
    // new row. Returning true keeps the key from the grid and the dialog.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == charges_ && e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                const int col = charges_->currentColumn();
                if (col >= 4) {
                    // Past the last column: the row is posted and a new one begun.
                    if (ui::runGuarded([&] { rules_.Post(); })) {
                        rules_.Append();
                        refresh();
                        charges_->setCurrentCell(rules_.EditRow(), 0);
                    }
                } else {
                    charges_->setCurrentCell(charges_->currentRow(), col == 0 ? 2 : col + 1);
                }
                return true;
            }
        }
        return QDialog::eventFilter(o, e);
    }

private:
    // Passes a typed cell to the rules. Typing in a row other than the open one first posts that
    // one, then opens the row typed in, as new if it lies past the saved charges.
    void edited(int row, int col)
    {
        if (filling_)
            return;
        if (rules_.EditRow() != row) {
            if (rules_.EditRow() >= 0)
                ui::runGuarded([&] { rules_.Post(); });
            if (row >= rules_.Charges().size())
                rules_.Append();
            else
                rules_.Edit(row);
        }
        const QString text = charges_->item(row, col)->text();
        ui::runGuarded([&] {
            if (col == 0)
                rules_.SetItem(text);
            else if (col == 2)
                rules_.SetDesc(text);
            else if (col == 3)
                rules_.SetShip(text);
            else if (col == 4)
                rules_.SetCost(text);
        });
        // Queued because the grid is still inside its own change signal, and refresh() replaces
        // the very item that sent it. The redraw also puts back the former value if the text was
        // refused.
        QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
    }

    // Lets the user choose a labour item and enters it through SetItem(), so the same checks apply
    // as for a typed code. If no row is open, the current one is opened, or a new one begun.
    void pick()
    {
        if (!rules_.ChargesOn())
            return;
        QString item;
        const int row = charges_->currentRow();
        const QString start = row >= 0 && charges_->item(row, 0) ? charges_->item(row, 0)->text() : QString();
        PickLabourItem(start, item);
        if (item.isEmpty())
            return;
        if (rules_.EditRow() < 0) {
            if (row >= 0 && row < rules_.Charges().size())
                rules_.Edit(row);
            else
                rules_.Append();
        }
        ui::runGuarded([&] { rules_.SetItem(item); });
        refresh();
    }

    // Not owned: the rules object has to outlive the dialog.
    TWorkOrderRules &rules_;
    QLabel *amount_ = nullptr, *workOrder_ = nullptr, *extras_ = nullptr, *difference_ = nullptr;
    QTableWidget *docs_ = nullptr, *lines_ = nullptr, *charges_ = nullptr;
    QPushButton *ok_ = nullptr, *adjust_ = nullptr, *add_ = nullptr, *delete_ = nullptr, *pick_ = nullptr;
    // True while refresh() is filling the grids; the change handlers then ignore their signals.
    bool filling_ = false;
};

} // namespace

std::unique_ptr<QDialog> MakeAPWorkOrderCheckDialog(TWorkOrderRules &rules, QWidget *parent)
{
    return std::make_unique<TfrmAPWorkOrderCheck>(rules, parent);
}

void CheckWorkOrder(const QString &reference, qint64 detailId)
{
    // Declared before the dialog so that it is destroyed after it, as the dialog refers to it
    // throughout.
    TWorkOrderRules rules(*dmSys(), reference, detailId);
    const auto dialog = MakeAPWorkOrderCheckDialog(rules, ui::dialogOwner());
    ui::prompter().runModal(*dialog);
}

void PickLabourItem(const QString &start, QString &item)
{
    // Cleared first, so that an empty item tells the caller that nothing was chosen.
    item.clear();
    orders::PickItem(start, TItemTypes{itLabour}, false, false, QString(), item);
}

} // namespace zarn::ap
