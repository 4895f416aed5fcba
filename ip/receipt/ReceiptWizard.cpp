// The receipt wizard's data module: stage data, loaders, the receivability
// check, postings and the run loop.

#include "zarn/ip/ReceiptWizard.h"
#include "zarn/ip/ReceiptStage4.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <utility>

namespace zarn::ip {

namespace {

QString rs(const char *s)
{
    return QLatin1String(s);
}

// A value that already holds Money is taken as it stands, without a detour through floating point.
// Everything else goes through double, so a NULL column comes out as zero.
Money moneyOf(const QVariant &v)
{
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    return Money::fromDouble(v.toDouble());
}

// Every row of a read-only statement, its columns in select order.
QList<QVariantList> allRows(db::Connection &con, const QString &sql, const db::Params &params = {})
{
    // The whole result is copied into memory and the query ends with this function, so a caller
    // can run further statements while it walks the rows. LoadCustomerLines does so for the cuts
    // of each line.
    db::Query q(con.shared_from_this(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.setReadOnly(true);
    q.open();
    QList<QVariantList> out;
    for (q.first(); !q.eof(); q.next()) {
        QVariantList row;
        for (const auto &f : q.fields())
            row << f->value();
        out << row;
    }
    return out;
}

// NULL, empty text and text of spaces alone all count as blank, since padded columns can hold any
// of them.
bool blankText(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// The position in this table is the action code, so entries must not be reordered. The empty first
// entry keeps codes 1 to 8 in step with their texts, and both lookup functions below start at 1 to
// pass over it.
const char *const kActionTexts[] = {
    "",
    "Keep on Order",
    "Cancel Balance (Keep Unit Cost)",
    "Cancel Balance (Change Unit Cost)",
    "Add Extra to Stock / Product (Keep Unit Cost)",
    "Add Extra to Stock / Product (Change Unit Cost)",
    "Hasn't Arrived yet",
    "Add Extra to Invoice (Keep Unit Cost)",
    "Add Extra to Invoice (Change Unit Cost)",
};

// "Unable to locate <document name> # : <number> that is on this Purchase Order."
[[noreturn]] void raiseNoDocument(const QString &type, const QString &number)
{
    throw EZarnException(QStringLiteral("Unable to locate %s # : %s that is on this Purchase Order."),
                         QVariantList{GetDocName(type), number.trimmed()});
}

// The order document of a purchase order (or of one of its lines) must exist
// and must not be a completed invoice.
void checkOrderDocument(db::Connection &con, const QString &number, const QString &type)
{
    // An empty row means that no document has this number and type together; the number alone does
    // not identify one. The COMPLETE flag is held against invoices only, so a completed document
    // of another type passes.
    const QVariantList doc = con.row(rs("SELECT COMPLETE FROM OE WHERE NUMBER = :N AND TYPE = :T"),
                                     {{rs("N"), number}, {rs("T"), type}});
    if (doc.isEmpty())
        raiseNoDocument(type, number);
    if (GetDocType(type) == dtInvoice && doc[0].toBool())
        throw EZarnException(6520);
}

} // namespace

// A code outside 1 to 8 gives a null string instead of reading past the table, so 0 and 9 both
// come back without text.
QString DiffActionText(int code)
{
    return code >= 1 && code <= 8 ? QLatin1String(kActionTexts[code]) : QString();
}

// The reverse of DiffActionText. The match is exact, including case and the text in brackets, so a
// changed wording in the table changes what is recognised here. Unknown or empty text gives 0,
// which is no action code.
int DiffActionOfText(const QString &text)
{
    for (int code = 1; code <= 8; ++code)
        if (text == QLatin1String(kActionTexts[code]))
            return code;
    return 0;
}

// ---- stage data ----------------------------------------------------------------

void TWizardStageOne::Clear()
{
    // The customer choice is the starting point, and TfrmWizardStage1::LoadStage falls back to the
    // same one when the stored choice is out of range.
    TypeChoice = rcCustomer;
    BackOrder = false;
    POKind = 0;
    OEDocType.clear();
    OEDocNo.clear();
    PONumber.clear();
    CustID.clear();
}

int TWizardStageTwoStock::TIPLine::AddRoll()
{
    Rolls.push_back(std::make_unique<TIPDetRoll>());
    return RollCount() - 1;
}

void TWizardStageTwoStock::Clear()
{
    Lines.clear();
    BackOrder = false;
    PONumber.clear();
}

int TWizardStageTwoStock::AddLine()
{
    // Each line is an object of its own on the heap, so a reference taken to one stays valid while
    // more lines are appended. Clear() destroys the lines and ends such references.
    Lines.push_back(std::make_unique<TIPLine>());
    return LineCount() - 1;
}

int TWizardStageTwoCust::TOELine::AddCut()
{
    Cuts.push_back(std::make_unique<TCutLine>());
    return CutCount() - 1;
}

// A location is listed once however often it is added, in the order of first use.
void TWizardStageTwoCust::TPosting::AddLocation(int itemLoc)
{
    if (!HasLocation(itemLoc))
        Locations.append(itemLoc);
}

void TWizardStageTwoCust::Clear()
{
    // Lines and postings must go together, because each posting keeps a plain pointer to the line
    // it was made from and does not own it.
    Lines.clear();
    Postings.clear();
    BackOrder = false;
    PONumber.clear();
}

int TWizardStageTwoCust::AddLine()
{
    Lines.push_back(std::make_unique<TOELine>());
    return LineCount() - 1;
}

// Groups the order lines into postings. Lines that agree in item, description, cost, buff cost and
// tax code share one, while a line with UseSeperateRoll gets its own. With three alike lines, the
// third marked separate, the first makes a posting, the second finds it and is skipped, and the
// third makes a second posting. The list is built from scratch, so pointers from an earlier build
// are no longer valid.
void TWizardStageTwoCust::BuildPostings()
{
    Postings.clear();
    for (const auto &line : Lines) {
        if (!line->UseSeperateRoll && FindPosting(*line))
            continue;
        auto p = std::make_unique<TPosting>();
        // Item and description are stored in upper case because FindPosting compares them with the
        // upper-cased text of the line; stored as typed, lines differing only in case would not be
        // merged.
        p->Item = line->Item.toUpper();
        p->Desc = line->Desc.toUpper();
        p->Cost = line->Cost;
        p->BuffCost = line->BuffCost;
        p->TaxCode = line->TaxCode;
        p->Separate = line->UseSeperateRoll;
        // For a shared posting this is the first line of the group. FindPosting relies on the
        // pointer only when the line asks for a separate roll.
        p->Line = line.get();
        Postings.push_back(std::move(p));
    }
}

// Looks a line up in one of two ways: a separate line by its identity, a shared line by its
// values. Separate postings are passed over in the second case, so a shared line cannot land on
// one even when all values agree. Null means that nothing matches, which tells BuildPostings to
// make a new posting.
TWizardStageTwoCust::TPosting *TWizardStageTwoCust::FindPosting(const TOELine &line) const
{
    for (const auto &p : Postings) {
        if (line.UseSeperateRoll) {
            if (p->Line == &line)
                return p.get();
            continue;
        }
        if (!p->Separate && p->Item == line.Item.toUpper() && p->Desc == line.Desc.toUpper() && p->Cost == line.Cost
            && p->BuffCost == line.BuffCost && p->TaxCode == line.TaxCode)
            return p.get();
    }
    return nullptr;
}

// ---- data module ---------------------------------------------------------------

TWizardDM::TWizardDM(TdmSys &sys) : sys_(sys) {}

TWizardDM::~TWizardDM()
{
    // An exception that leaves a destructor ends the program, so a failed cancel is swallowed
    // here.
    try {
        ReleasePO();
    } catch (...) {
        // the session's end lets the row go as well
    }
}

void TWizardDM::SetStageMaker(int stage, TWizardStageMaker maker)
{
    makers_[stage] = std::move(maker);
}

bool TWizardDM::HasStage(int stage) const
{
    return makers_.count(stage) > 0;
}

// A choice can be offered only when the form for its second stage has a maker; back orders use the
// same form as ordinary receipts. "Any" needs all three, because the kind of order is not known
// until a number has been entered.
bool TWizardDM::ChoiceAvailable(int choice) const
{
    switch (choice) {
    case rcStock:
    case rcStockBackOrder:
        return HasStage(wsStock);
    case rcMulti:
    case rcMultiBackOrder:
        return HasStage(wsMulti);
    case rcCustomer:
    case rcCustomerBackOrder:
        return HasStage(wsCustomer);
    case rcAny:
        return HasStage(wsStock) && HasStage(wsCustomer) && HasStage(wsMulti);
    default:
        return false;
    }
}

std::unique_ptr<TWizardStage> TWizardDM::makeStage(int stage, TWizardData &data)
{
    const auto own = makers_.find(stage);
    if (own != makers_.end() && own->second)
        return own->second(*this, data);
    // A stage a later part of the program brings: nothing can be done here
    // without it, and the user is told so.
    throw EZarnException(QStringLiteral("This part of the receipt is not available yet."));
}

// Gives the data a stage works on. Review and receipt have none of their own and get what the
// second stage filled, chosen by POKind: at wsReview a POKind of 2 gives StageTwoCust and 0 gives
// StageTwoStock. The stage makers cast the result without a check, so this mapping and theirs must
// agree.
TWizardData &TWizardDM::dataOf(int stage)
{
    switch (stage) {
    case wsSelect:
        return StageOne;
    case wsStock:
        return StageTwoStock;
    case wsCustomer:
    case wsMulti:
        return StageTwoCust;
    default:
        if (StageOne.POKind == 1 || StageOne.POKind == 2)
            return StageTwoCust;
        return StageTwoStock;
    }
}

// Shows one stage after another until a form answers wrCancel or wrDone. The forms only report a
// result; which stage follows, when the order is held and when its lines are loaded is decided
// here. Each way out of the loop, an exception included, ends in ReleasePO.
void TWizardDM::Run()
{
    stage_ = wsSelect;
    TWizardResult result = wrCancel;
    try {
        do {
            result = wrCancel;
            {
                // The inner block destroys the form before its result is acted on, so no stage
                // form is alive while an order is held, loaded or released. What must outlive the
                // form has to be in the stage data by then.
                std::unique_ptr<TWizardStage> form = makeStage(stage_, dataOf(stage_));
                form->LoadStage();
                result = form->Execute();
            }
            switch (result) {
            case wrNext:
                if (stage_ == wsSelect) {
                    try {
                        // The order is held before its lines are read, so that the lines loaded
                        // are those of an order this wizard already has in edit.
                        HoldPO(StageOne.PONumber);
                    } catch (const EZarnException &e) {
                        // Another workstation receives this order: say who,
                        // and let the user choose another or try later.
                        ui::showError(e);
                        // This leaves only the switch. The stage is still wsSelect and the result
                        // still wrNext, so the loop goes round and shows stage one again with the
                        // saved entries.
                        break;
                    }
                    if (StageOne.POKind == 1) {
                        LoadCustomerLines();
                        stage_ = wsCustomer;
                    } else if (StageOne.POKind == 2) {
                        LoadCustomerLines();
                        stage_ = wsMulti;
                    } else {
                        LoadStockLines();
                        stage_ = wsStock;
                    }
                } else if (stage_ >= wsStock && stage_ <= wsMulti) {
                    // The three second stages are tested as one range, so wsStock, wsCustomer and
                    // wsMulti must keep neighbouring values, with wsStock the lowest and wsMulti
                    // the highest.
                    stage_ = wsReview;
                } else if (stage_ == wsReview) {
                    stage_ = wsReceipt;
                }
                break;
            case wrBack:
                if (stage_ >= wsStock && stage_ <= wsMulti) {
                    // Going back to the selection gives the order up, since another one may be
                    // chosen. Going back from the review keeps the hold and loads nothing again,
                    // so what was entered in stage two is still there.
                    ReleasePO();
                    stage_ = wsSelect;
                } else if (stage_ == wsReview) {
                    stage_ = StageOne.POKind == 1 ? wsCustomer : StageOne.POKind == 2 ? wsMulti : wsStock;
                }
                break;
            case wrRunAgain:
                ReleasePO();
                StageTwoCust.Clear();
                StageTwoStock.Clear();
                StageOne.Clear();
                stage_ = wsSelect;
                break;
            default:
                break;
            }
        } while (result != wrCancel && result != wrDone);
    } catch (...) {
        ReleasePO();
        throw;
    }
    ReleasePO();
}

// Holds one order at a time by putting its IP row into edit; any order held before is released
// first. The table object is made on first use and kept. Throws when the number does not exist,
// and passes on whatever EditRecord throws when the row cannot be had.
void TWizardDM::HoldPO(const QString &poNumber)
{
    ReleasePO();
    if (!tblIP_) {
        tblIP_ = std::make_unique<db::Table>(sys_.MainCon(), rs("IP"));
        tblIP_->setIndexName(rs("PK_NUMBER"));
    }
    if (!tblIP_->isActive())
        tblIP_->open();
    else
        tblIP_->refresh();
    if (!tblIP_->findKey({poNumber}))
        throw EZarnException(6006, {136});
    sys_.EditRecord(*tblIP_);
}

// Does nothing when no table was made, when it is closed or when it is merely browsing. Run,
// HoldPO and the destructor can therefore call it without asking whether an order is held. The
// edit is cancelled, not posted, so changes made to the row through this table are dropped.
void TWizardDM::ReleasePO()
{
    if (tblIP_ && tblIP_->isActive() && tblIP_->state() != db::DataSetState::Browse)
        tblIP_->cancel();
}

QString TWizardDM::HeldPO() const
{
    if (tblIP_ && tblIP_->isActive() && tblIP_->state() == db::DataSetState::Edit)
        return (*tblIP_)[rs("NUMBER")].asString();
    return {};
}

// Reads the kind from the order itself: TYPE "P" gives 1, "M" gives 2 and all else 0, a stock
// order. An order of TYPE "M" that is receipted but not closed yields kind 2 and backOrder true.
// When the order is missing, both output values are left untouched and the caller has to set them.
bool TWizardDM::GetPOKind(const QString &poNumber, quint8 &kind, bool &backOrder)
{
    const QVariantList r = MainCon().row(rs("SELECT TYPE, PORECEIPT, CLOSED FROM IP WHERE NUMBER = :N"),
                                         {{rs("N"), poNumber}});
    if (r.isEmpty())
        return false;
    const QString type = r[0].toString().trimmed();
    kind = type == QLatin1String("P") ? 1 : type == QLatin1String("M") ? 2 : 0;
    backOrder = r[1].toBool() && !r[2].toBool();
    return true;
}

quint8 TWizardDM::ItemTypeOf(const QString &item)
{
    // Only the last item asked for is remembered, which saves the query when the same item is
    // asked for repeatedly. The separate flag is needed because an empty lastItem_ could also be a
    // real question. An item that does not exist is remembered too, as itNone.
    if (haveLastItem_ && item == lastItem_)
        return lastItemType_;
    const QVariantList r = MainCon().row(rs("SELECT TYPE FROM ITEM WHERE ITEM = :I"), {{rs("I"), item}});
    lastItem_ = item;
    lastItemType_ = r.isEmpty() ? quint8(itNone) : quint8(GetItemType(r[0].toInt()));
    haveLastItem_ = true;
    return lastItemType_;
}

void TWizardDM::LoadStockLines()
{
    TWizardStageTwoStock &s = StageTwoStock;
    s.Clear();
    const QString po = StageOne.PONumber;
    LoadedOrderState = TReceiptRun::OrderState(MainCon(), po);
    const QVariantList ip = MainCon().row(rs("SELECT ID FROM IP WHERE NUMBER = :N"), {{rs("N"), po}});
    // The stage was cleared above, so an order that is gone leaves it without lines and with an
    // empty PONumber.
    if (ip.isEmpty())
        return;
    s.PONumber = po;
    s.BackOrder = StageOne.BackOrder;
    s.Vendor = ip[0].toString();
    const bool multiAcct = sys_.MultiAcct();
    const QString entity = multiAcct ? sys_.GetDefaultEntity() : QString();
    const auto rows = allRows(MainCon(),
        rs("SELECT D.RecID, D.ITEM, D.\"DESC\", D.QTY, D.QtyRec, D.COST, D.Factor, D.BuffCost, D.EXTEND, D.UOfM, "
           "D.ForSample, I.UOFMSALES FROM IPDet D INNER JOIN ITEM I ON I.ITEM = D.ITEM "
           "WHERE D.NUMBER = :N AND (D.CANCELLED IS NULL OR D.CANCELLED = FALSE) ORDER BY D.RecID"),
        {{rs("N"), po}});
    for (const QVariantList &r : rows) {
        Money realQty = moneyOf(r[3]);
        // On a back order only what is still to come is offered: 10 ordered and 4 received leaves
        // 6. A line whose received quantity is NULL is left out, while one received in full stays
        // in with a quantity of zero.
        if (s.BackOrder) {
            if (r[4].isNull())
                continue;
            realQty = realQty - moneyOf(r[4]);
        }
        TWizardStageTwoStock::TIPLine &line = s.Line(s.AddLine());
        line.IPDetID = r[0].toLongLong();
        line.Item = r[1].toString();
        line.Desc = r[2].toString();
        line.RealQty = realQty;
        line.Cost = moneyOf(r[5]);
        line.Factor = r[6].toDouble();
        line.BuffCost = moneyOf(r[7]);
        line.Extend = moneyOf(r[8]);
        line.UofMOrders = r[9].toString();
        line.ToSample = r[10].toBool();
        line.UofMSales = r[11].toString();
        // A factor of 0 counts as 1, as the order editor takes it.
        line.TrueCost = RoundTo2DP(line.Cost.dividedBy(DivideOK(line.Factor)));
        // Each line starts with a single roll that takes the whole quantity. The roll keeps it in
        // order units and, multiplied by the factor, in RealQty: 6 at a factor of 12 gives 72.
        TWizardStageTwoStock::TIPDetRoll &roll = line.Roll(line.AddRoll());
        roll.Qty = line.RealQty;
        roll.RealQty = line.RealQty.multipliedBy(line.Factor);
        roll.BuffCost = line.BuffCost;
        roll.TrueCost = line.TrueCost;
        if (multiAcct)
            roll.Entity = entity;
    }
}

void TWizardDM::LoadCustomerLines()
{
    TWizardStageTwoCust &s = StageTwoCust;
    s.Clear();
    const QString po = StageOne.PONumber;
    LoadedOrderState = TReceiptRun::OrderState(MainCon(), po);
    const QVariantList ip = MainCon().row(rs("SELECT ID, RMA FROM IP WHERE NUMBER = :N"), {{rs("N"), po}});
    if (ip.isEmpty())
        return;
    s.PONumber = po;
    s.BackOrder = StageOne.BackOrder;
    s.Multi = StageOne.POKind == 2;
    s.RMA = ip[1].toBool();
    s.Vendor = ip[0].toString();
    const bool multiAcct = sys_.MultiAcct(), multiLoc = sys_.MultiLoc();
    // The lines come from the customer documents, not from IPDet: those that name this purchase
    // order and have POSTATUS 'P'. The document header is joined loosely, so a line without one
    // still loads, with an empty entity and cost centre.
    const auto lines = allRows(MainCon(),
        rs("SELECT D.NUMBER, D.TYPE, D.RECORDNO, D.ITEM, D.QTYSHIP, D.\"DESC\", D.COST, D.SALESCOST, D.PRICE, "
           "D.TaxableBuy, D.ItemLoc, I.TaxableBuy ItemTaxableBuy, I.TYPE ItemType, O.ENTITY, O.CostCenter "
           "FROM OEDET D INNER JOIN ITEM I ON I.ITEM = D.ITEM "
           "LEFT OUTER JOIN OE O ON O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE "
           "WHERE D.PONUMBER = :N AND D.POSTATUS = 'P' ORDER BY D.NUMBER, D.TYPE, D.RECORDNO"),
        {{rs("N"), po}});
    for (const QVariantList &r : lines) {
        TWizardStageTwoCust::TOELine &line = s.Line(s.AddLine());
        line.Number = r[0].toString();
        line.Type = r[1].toString();
        line.RecordNo = r[2].toDouble();
        line.Item = r[3].toString();
        line.Qty = moneyOf(r[4]);
        line.Desc = r[5].toString();
        line.Cost = line.OrigCost = moneyOf(r[6]);
        line.BuffCost = moneyOf(r[7]);
        line.Price = moneyOf(r[8]);
        // The tax code on the document line wins, and that of the item is used only when the line
        // has none.
        line.TaxCode = blankText(r[9]) ? r[11].toString() : r[9].toString();
        if (multiLoc && IsStockItem(r[12].toInt()))
            line.ItemLoc = r[10].toInt();
        if (multiAcct)
            line.Entity = r[13].toString();
        line.CostCenter = r[14].toString();
        line.UseSeperateRoll = false;
        // The cuts of the line, each with the line of this order bought for it.
        const auto cuts = allRows(MainCon(),
            rs("SELECT C.LocnDesc, P.RecID, P.QTY, P.Factor, P.CUTID, P.RMARoll FROM ItemCuts C "
               "LEFT OUTER JOIN IPDet P ON P.CUTID = C.CutID AND P.NUMBER = :P "
               "WHERE C.Number = :N AND C.Type = :T AND C.ParentRec = :R ORDER BY C.CutID"),
            {{rs("P"), po}, {rs("N"), line.Number}, {rs("T"), line.Type}, {rs("R"), line.RecordNo}});
        for (const QVariantList &c : cuts) {
            TWizardStageTwoCust::TCutLine &cut = line.Cut(line.AddCut());
            cut.IPDetID = c[1].toLongLong();
            cut.QtyOrder = moneyOf(c[2]);
            cut.Factor = c[3].toDouble();
            cut.QtySale = cut.QtyOrder.multipliedBy(cut.Factor);
            cut.Description = c[0].toString();
            cut.CutID = c[4].toDouble();
            // On an RMA order the roll named by the cut supplies the dye batch and roll number of
            // the whole line. When several cuts name a roll that exists, the last one stays.
            if (s.RMA && !blankText(c[5])) {
                const QVariantList roll = MainCon().row(rs("SELECT SUPPLYLOT, LOCALREFNO FROM ITEM WHERE ITEM = :I"),
                                                        {{rs("I"), c[5].toString()}});
                if (!roll.isEmpty()) {
                    line.DyeBatch = roll[0].toString();
                    line.Roll = roll[1].toString();
                }
            }
        }
    }
}

// Reads the lines from the database again without losing what the user entered. Entries are put
// back on the line with the same number, type and record number; a line new to the order keeps its
// loaded values, and entries of a vanished line are dropped. Fields outside Kept, such as Cost and
// UseSeperateRoll, come back as loaded. The postings are cleared as well and have to be rebuilt.
void TWizardDM::ReloadCustomerLines()
{
    if (StageOne.POKind != 1 && StageOne.POKind != 2)
        return;
    struct Kept {
        QString Number, Type;
        double RecordNo;
        bool Arrived, AssignToItem;
        QString AssignItem, Docket, Roll, BinLoc, Entity, DyeBatch;
        int ItemLoc;
    };
    // The entries are copied by value because LoadCustomerLines destroys the old lines; pointers
    // to them would dangle.
    std::vector<Kept> kept;
    for (const auto &l : StageTwoCust.Lines)
        kept.push_back({l->Number, l->Type, l->RecordNo, l->Arrived, l->AssignToItem, l->AssignItem, l->Docket, l->Roll,
                        l->BinLoc, l->Entity, l->DyeBatch, l->ItemLoc});
    LoadCustomerLines();
    for (const auto &l : StageTwoCust.Lines)
        for (const Kept &k : kept)
            if (k.Number == l->Number && k.Type == l->Type && k.RecordNo == l->RecordNo) {
                l->Arrived = k.Arrived;
                l->AssignToItem = k.AssignToItem;
                l->AssignItem = k.AssignItem;
                l->Docket = k.Docket;
                l->Roll = k.Roll;
                l->BinLoc = k.BinLoc;
                l->Entity = k.Entity;
                l->DyeBatch = k.DyeBatch;
                l->ItemLoc = k.ItemLoc;
                break;
            }
}

// ---- the receivability check ---------------------------------------------------

namespace {

void CheckReceiptPOLines(db::Connection &con, const QString &poNumber, const QString &poType)
{
    // The item is joined loosely so that a line whose item no longer exists still comes back, with
    // a NULL ItemKey, and can be refused by name. An inner join would silently drop it.
    const auto lines = allRows(con, rs("SELECT D.ITEM, I.TYPE ItemType, I.ITEM ItemKey, D.PONumber, D.POType FROM IPDet D "
                                   "LEFT OUTER JOIN ITEM I ON I.ITEM = D.ITEM WHERE D.NUMBER = :N ORDER BY D.RecID"),
                                {{rs("N"), poNumber}});
    if (lines.isEmpty())
        throw EZarnException(6344);
    const bool stockPO = poType.isEmpty();
    for (const QVariantList &l : lines) {
        const QString item = l[0].toString().trimmed();
        if (l[2].isNull())
            throw EZarnException(6316, {139}, {item});
        const int code = l[1].toInt();
        const TItemType type = l[1].isNull() ? itNone : GetItemType(code);
        // Zero means that the line can be received; any other value is the number of the text that
        // gives the reason. Non-inventory items are refused only on stock orders and expense items
        // only on the others. A NULL or unlisted type ends in the default branch and is refused.
        int refusal = 0;
        switch (type) {
        case itRollStock:
            refusal = 143;
            break;
        case itSample:
            refusal = 144;
            break;
        case itLabour:
            refusal = 145;
            break;
        case itKit:
            refusal = 387;
            break;
        case itShortEnd:
            refusal = 576;
            break;
        case itNonInventory:
            refusal = stockPO ? 146 : 0;
            break;
        case itExpenseItem:
            refusal = stockPO ? 0 : 567;
            break;
        case itProduct:
        case itStockItem:
            break;
        default:
            refusal = 23;
            break;
        }
        if (refusal)
            throw EZarnException(6498, {139}, {item, LoadZarnResString(refusal)});
        // On a multi order each line names its own document, so the check is made per line. A
        // customer order has one document in its header, which ValidateReceiptPO checks.
        if (poType == QLatin1String("M"))
            checkOrderDocument(con, l[3].toString(), l[4].toString());
    }
}

} // namespace

// Throws at the first rule the order breaks and returns silently when it can be received. The
// sequence decides which message the user sees: the state of the order comes first, then its kind,
// then back order or not, and its lines last. Nothing is written.
void ValidateReceiptPO(TWizardDM &dm, const QString &poNumber, bool customerKind, bool anyKind, bool multiKind,
                       bool backOrder)
{
    db::Connection &con = dm.MainCon();
    const QVariantList ip = con.row(rs("SELECT POSTED, PORECEIPT, CLOSED, CANCELED, TYPE, PONUMBER, POTYPE FROM IP "
                                       "WHERE NUMBER = :N"),
                                    {{rs("N"), poNumber}});
    if (ip.isEmpty())
        throw EZarnException(6006, {136});
    const bool posted = ip[0].toBool(), receipted = ip[1].toBool(), closed = ip[2].toBool(), cancelled = ip[3].toBool();
    const QString type = ip[4].toString().trimmed();
    if (!posted)
        throw EZarnException(6094, {9});
    if (receipted && closed)
        throw EZarnException(6333);
    if (cancelled)
        throw EZarnException(6526);
    // With anyKind the comparison between the order's type and the chosen kind is skipped.
    // Otherwise the type must be "P", "M" or blank, blank being a stock order.
    if (!anyKind) {
        if (customerKind) {
            if (type != QLatin1String("P"))
                throw EZarnException(6332, {9, 241});
            checkOrderDocument(con, ip[5].toString(), ip[6].toString());
        } else if (multiKind) {
            if (type != QLatin1String("M"))
                throw EZarnException(6332, {9, 521});
        } else if (!type.isEmpty()) {
            throw EZarnException(6332, {9, 242});
        }
    }
    // An order that is receipted but not closed has a balance to come. It passes only as a back
    // order and is refused as an ordinary receipt; an order with no receipt yet is treated the
    // other way round.
    if (backOrder) {
        if (!receipted)
            throw EZarnException(6337);
        if (closed)
            throw EZarnException(6338);
    } else if (receipted && !closed) {
        throw EZarnException(6334);
    }
    CheckReceiptPOLines(con, poNumber, type);
}

// Translates the radio choice into the flags above. With rcStock all kind flags are false, so only
// an order with a blank type passes. A number from the back order entry is not given the freedom
// of "Any", hence backOrderEntry.
void ValidateReceiptPOForChoice(TWizardDM &dm, const QString &poNumber, int choice, bool backOrderEntry)
{
    ValidateReceiptPO(dm, poNumber, choice == rcCustomer || choice == rcCustomerBackOrder,
                      !backOrderEntry && choice == rcAny, choice == rcMulti || choice == rcMultiBackOrder,
                      choice == rcStockBackOrder || choice == rcMultiBackOrder || choice == rcCustomerBackOrder);
}

} // namespace zarn::ip
