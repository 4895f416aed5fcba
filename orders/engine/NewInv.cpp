// Creation of the document data module: its datasets, their links and the
// rules attached to them.

#include "NewInvSupport.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/orders/CommCalc.h"

#include <algorithm>

namespace zarn::orders {

// One set of pickers serves the whole program. It is made on the first call, and a change through
// the reference is seen by every later caller.
TNewInvPickers &NewInvPickers()
{
    static TNewInvPickers pickers;
    return pickers;
}

// Columns are found by position through the li constants, such as liPayComm, so a new name must go
// in at the place its constant gives. The same list feeds both lineItems_ and the item columns
// joined to qryOEDet_.
const std::array<const char *, TdmNewInv::liColumns> TdmNewInv::lineItemColumns{
    "TYPE", "PAYCOMM", "TaxableBuy", "CommRate", "PRICE_A", "SUPPLYLOT", "LOCALREFNO",
    "BinLocation", "COST", "COST_A", "COST_B", "COST_C", "COST_D", "COST_E"};

// The length is fixed by lcFields: a longer list does not compile, but a shorter one does and
// leaves null pointers at its end.
const std::array<const char *, TdmNewInv::lcFields> TdmNewInv::lineCalcFieldNames{
    "Item", "CostCalc", "Cost", "DSPQty", "SalesCost", "Price", "RecordNo", "CalcPrice", "KitPriceInc",
    "KitExtendInc", "Number", "Type", "DispCost", "ExtendCost", "ExtendCalc", "RollDSP", "Margin",
    "Commission", "ImIndex", "ItemLoc", "BinLocation", "CalcDesc", "Desc", "QtyShip", "QtyOrder"};

// Keeps references to sys, editor and mainWindow, which must all outlive the module. The body
// first describes the datasets, then attaches the rules, and only then opens anything.
TdmNewInv::TdmNewInv(TdmSys &sys, INewInvEditor &editor, INewInvMainWindow &mainWindow, QObject *parent)
    : QObject(parent),
      tblOE_(sys.MainCon(), QStringLiteral("OE")),
      tblCust_(sys.MainCon(), QStringLiteral("CUST")),
      tblOENote_(sys.MainCon(), QStringLiteral("OENOTE")),
      qryOEDet_(sys.MainCon()),
      tblOEDtKits_(sys.MainCon(), QStringLiteral("OEDet")),
      tblKitsCalc_(sys.MainCon(), QStringLiteral("OEDet")),
      tblOEDetTest_(sys.MainCon(), QStringLiteral("OEDet")),
      tblOEDeTestKit_(sys.MainCon(), QStringLiteral("OEDet")),
      tblOEDTNote_(sys.MainCon(), QStringLiteral("OEDTNote")),
      qryItemCuts_(sys.MainCon()),
      qrySales_(sys.MainCon()),
      tblItem_(sys.MainCon(), QStringLiteral("ITEM")),
      tblVend_(sys.MainCon(), QStringLiteral("VEND")),
      tblGSTRates_(sys.MainCon(), QStringLiteral("GSTRates")),
      tblSalesmen_(sys.MainCon(), QStringLiteral("SALESMEN")),
      tblEntity_(sys.MainCon(), QStringLiteral("Entity")),
      tblJobs_(sys.MainCon(), QStringLiteral("JOBS")),
      tblShipTo_(sys.MainCon(), QStringLiteral("SHIPTO")),
      tblItemClass_(sys.MainCon(), QStringLiteral("ITEMCLASS")),
      tblFinance_(sys.MainCon(), QStringLiteral("FinanceRates")),
      tblCstCtr_(sys.MainCon(), QStringLiteral("CstCtr")),
      tblArea_(sys.MainCon(), QStringLiteral("OEArea")),
      tblTracks_(sys.MainCon(), QStringLiteral("tracks")),
      tblItemDet_(sys.MainCon(), QStringLiteral("ItemDet")),
      tblIPReserve_(sys.MainCon(), QStringLiteral("IPReserve")),
      tblItemLocations_(sys.MainCon(), QStringLiteral("ItemLocations")),
      tblKits_(sys.MainCon(), QStringLiteral("KITS")),
      sys_(sys),
      editor_(editor),
      main_(mainWindow),
      priceCodes_(sys.MainCon(), QStringLiteral("CUST"), {QStringLiteral("ID")}, {QStringLiteral("PRICE_CODE")}),
      lineItems_(sys.MainCon(), QStringLiteral("ITEM"), {QStringLiteral("ITEM")}, [] {
          QStringList columns;
          for (const char *c : lineItemColumns)
              columns << QLatin1String(c);
          return columns;
      }())
{
    // Indexes, links and calculated fields are set up while the datasets are still closed, and the
    // rules are wired before openDatasets, so they are in place when the first rows are loaded.
    createDatasets();
    wireHeaderRules();
    wireLineRules();
    wireCutRules();
    wireOtherRules();
    // The calculator is given the module's own header and totals tables, so it works on whichever
    // document they stand on.
    FCommCalc = CreateCommissionCalculator(sys.MainCon(), &tblOE_, &tblOEDetTest_, &tblOEDeTestKit_, this);
    // The three constants are positions in lineItemColumns, which is the column order lineItems_
    // was built with.
    FCommCalc->ShareItemLookUp(&lineItems_, {liPayComm, liCommRate, liPriceA});
    dbTrans = sys.MainCon()->clone();
    openDatasets();
    openCriticalPath();
    // Without multiple accounts FUserEntity stays empty.
    if (sys_.MultiAcct())
        FUserEntity = main_.UserEntity().trimmed();
    quoteGroupRepair();
    FUserName = main_.UserName();
    // Needs FUserName, so it must come after the line that sets it. Right 2 is what allows
    // quantities to be repeated.
    FUserCanRepeatQty = CheckRights(FUserName, 2, *sys.MainCon());
}

// Drops unsaved changes instead of posting them. Details are cancelled before their masters, from
// the cuts up to the header, so no detail is still being edited when its master row goes back.
TdmNewInv::~TdmNewInv()
{
    for (db::DataSet *ds : std::initializer_list<db::DataSet *>{&qryItemCuts_, &tblOEDTNote_, &tblOEDtKits_, &qryOEDet_,
                                                                &tblOEDeTestKit_, &tblOEDetTest_, &tblOENote_, &tblOE_})
        if (ds->isActive() && ds->state() != db::DataSetState::Browse)
            ds->cancel();
}

// Asked of the editor each time and not stored, so it follows the editor when one module makes
// several kinds of document in turn.
TDocType TdmNewInv::DocType() const
{
    return editor_.DocType();
}

// Only describes the datasets; openDatasets opens them. A detail must name fields of its master in
// the same order as its own key fields, as in NUMBER;TYPE against Number;Type.
void TdmNewInv::createDatasets()
{
    tblOE_.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
    for (const char *name : {"TOTAL", "SALESMARGIN", "SALESMARGIND", "MARKUP"})
        tblOE_.addCalculatedField(QLatin1String(name), db::FieldType::Money);
    tblOE_.addCalculatedField(QStringLiteral("DSP_CostCenter"), db::FieldType::String, 50);

    // Follows the ID of the current header and is read-only, so customer rows cannot be changed
    // through this table.
    tblCust_.setIndexName(QStringLiteral("PK_ID"));
    tblCust_.setReadOnly(true);
    tblCust_.setMasterSource(&tblOE_, QStringLiteral("ID"), QStringLiteral("ID"));

    tblOENote_.setIndexName(QStringLiteral("FK_NUMBER_TYPE"));
    tblOENote_.setMasterSource(&tblOE_, QStringLiteral("NUMBER;TYPE"), QStringLiteral("NUMBER;TYPE"));

    qryOEDet_.setSql(QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM OEDet"),
                                 QStringLiteral("WHERE [Number] = :Number"), QStringLiteral("AND [Type] = :Type"),
                                 QStringLiteral("AND ParentRec IS NULL"), QStringLiteral("ORDER BY ListOrder, RecordNo")});
    // Lets the rows of the query be edited, which line entry relies on when it sets fields such as
    // QtyShip directly.
    qryOEDet_.setRequestLive(true);
    qryOEDet_.setMasterSource(&tblOE_, QStringLiteral("NUMBER;TYPE"), QStringLiteral("Number;Type"));
    // What the line rules read of each line's item comes with the line, in
    // the order lineItem gives it.
    qryOEDet_.setJoinedRow(QStringLiteral("ITEM"), QStringLiteral("ITEM"), QStringLiteral("Item"), [] {
        QStringList columns;
        for (const char *c : lineItemColumns)
            columns << QLatin1String(c);
        return columns;
    }());

    for (db::Table *kits : {&tblOEDtKits_, &tblKitsCalc_, &tblOEDeTestKit_})
        kits->setIndexName(QStringLiteral("FK_NUMBER_TYPE_PARENTREC"));
    tblOEDtKits_.setMasterSource(&qryOEDet_, QStringLiteral("Number;Type;RecordNo"),
                                 QStringLiteral("Number;Type;ParentRec"));
    // The totals' own copies of the lines read only what a pass sums.
    for (db::Table *totals : {&tblOEDetTest_, &tblOEDeTestKit_})
        totals->setFieldSubset(TDocumentTotalsWalk::LineFields());
    // Linked by number and type alone, so unlike the query behind qryOEDet_ this link does not
    // leave out rows that have a ParentRec.
    tblOEDetTest_.setIndexName(QStringLiteral("FK_NUMBER_TYPE"));
    tblOEDetTest_.setMasterSource(&tblOE_, QStringLiteral("NUMBER;TYPE"), QStringLiteral("Number;Type"));

    tblOEDTNote_.setIndexName(QStringLiteral("FK_NUMBER_TYPE_PARENTREC"));
    tblOEDTNote_.setMasterSource(&qryOEDet_, QStringLiteral("Number;Type;RecordNo"),
                                 QStringLiteral("Number;Type;ParentRec"));

    // Every column of ItemCuts; listed by name, "Item" would be read as the
    // item table's and "Type" typed from it.
    qryItemCuts_.setSql(QStringList{
        QStringLiteral("SELECT *"),
        QStringLiteral("FROM ItemCuts"), QStringLiteral("WHERE Number = :Number"), QStringLiteral("AND Type = :Type"),
        QStringLiteral("AND ParentRec = :RecordNo"), QStringLiteral("ORDER BY CutID;")});
    qryItemCuts_.setRequestLive(true);
    // The names match the parameters of the query, so the cuts are those of the current line and
    // change as qryOEDet_ moves.
    qryItemCuts_.setMasterSource(&qryOEDet_, QStringLiteral("Number;Type;RecordNo"));

    // Both comparisons include the day itself, so a special counts on its first and its last day.
    qrySales_.setSql(QStringList{QStringLiteral("select * from sale "), QStringLiteral("where STARTDT<= :START"),
                                 QStringLiteral("AND ENDDT >= :END")});

    tblItem_.setIndexName(QStringLiteral("PK_ITEM"));
    tblVend_.setIndexName(QStringLiteral("PK_ID"));
    tblGSTRates_.setIndexName(QStringLiteral("PK_ID"));
    tblSalesmen_.setIndexName(QStringLiteral("PK_SALESMAN"));
    tblEntity_.setIndexName(QStringLiteral("PK_ENTITY"));
    tblJobs_.setIndexName(QStringLiteral("PK_JOBNO"));
    // Indexed by customer and not by a key of its own, since one customer can have several
    // addresses. The reservations by item and the kit parts by kit number follow the same pattern.
    tblShipTo_.setIndexName(QStringLiteral("FK_CUSTID"));
    tblItemClass_.setIndexName(QStringLiteral("PK_CLASS"));
    tblFinance_.setIndexName(QStringLiteral("PK_KEY"));
    tblCstCtr_.setIndexName(QStringLiteral("PK_CSTCTR"));
    tblArea_.setIndexName(QStringLiteral("PK_CODE"));
    tblTracks_.setIndexName(QStringLiteral("PK_CUTID"));
    tblItemDet_.setIndexName(QStringLiteral("PK_ITEM_ITEMLOC"));
    tblIPReserve_.setIndexName(QStringLiteral("FK_ITEM"));
    tblItemLocations_.setIndexName(QStringLiteral("PK_ID"));
    tblKits_.setIndexName(QStringLiteral("FK_KITNO"));
}

// An open query keeps the rows it was opened with, so it is closed and opened again to choose the
// specials for the new day. If it is not open yet, storing the day is enough. Call this before any
// line is priced.
void TdmNewInv::SetToday(const QDate &day)
{
    today_ = day;
    if (qrySales_.isActive()) {
        qrySales_.close();
        qrySales_.open();
    }
}

// Look-up tables open first, then the header, then its details, and the lines before the kits,
// notes and cuts that hang on them. tblKitsCalc_ and tblOEDeTestKit_ are left closed here.
void TdmNewInv::openDatasets()
{
    for (db::Table *t : {&tblItem_, &tblVend_, &tblGSTRates_, &tblSalesmen_, &tblEntity_, &tblShipTo_, &tblItemClass_,
                         &tblFinance_, &tblCstCtr_, &tblItemDet_, &tblIPReserve_, &tblKits_, &tblTracks_})
        t->open();
    // Stays closed for a shop with one location, so code that reads it must depend on the same
    // setting.
    if (sys_.MultiLoc())
        tblItemLocations_.open();
    tblJobs_.open();
    tblArea_.open();
    qrySales_.open();
    tblOE_.open();
    tblCust_.open();
    tblOENote_.open();
    qryOEDet_.open();
    tblOEDtKits_.open();
    tblOEDTNote_.open();
    qryItemCuts_.open();
    tblOEDetTest_.open();
}

// Fills in the customer of quote groups that lack one, taken from the group's own header of type
// G. A group without such a header gets null again and is tried once more the next time a module
// is made.
void TdmNewInv::quoteGroupRepair()
{
    db::Connection &con = *sys_.MainCon();
    // Counting first means that a start with nothing to mend opens no transaction and writes
    // nothing.
    if (!con.scalar(QStringLiteral("SELECT COUNT(*) FROM OEQUOTEGRPS G WHERE G.CUSTOMER IS NULL")).toInt())
        return;
    try {
        db::Transaction tx(con);
        con.execute(QStringLiteral("UPDATE OEQUOTEGRPS SET CUSTOMER = (SELECT O.ID FROM OE O WHERE O.TYPE = :T "
                                   "AND O.NUMBER = OEQUOTEGRPS.PARENT) WHERE CUSTOMER IS NULL"),
                    {{QStringLiteral("T"), QStringLiteral("G")}});
        tx.commit();
    } catch (const std::exception &) {
        // The failure is shown but not passed on, so the module still finishes its construction.
        ui::showMessage(ui::MessageKind::Error, 6390, LoadZarnResString(6390));
    }
}

// ---- shared helpers ----------------------------------------------------------

QString text(const db::DataSet &ds, const char *field)
{
    return ds.fieldByName(QLatin1String(field)).asString();
}

// Null counts as false.
bool flag(const db::DataSet &ds, const char *field)
{
    const db::Field &f = ds.fieldByName(QLatin1String(field));
    return !f.isNull() && f.asBoolean();
}

Money money(const db::DataSet &ds, const char *field)
{
    return ds.fieldByName(QLatin1String(field)).asMoney();
}

double number(const db::DataSet &ds, const char *field)
{
    return ds.fieldByName(QLatin1String(field)).asFloat();
}

// True for a new row as well as a changed one.
bool editing(const db::DataSet &ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

// Answers whether justified equals RightJustify(s, len) without building that string. With len 6,
// "1006 " matches "  1006": the trailing blank goes and two blanks of padding are expected.
bool rightJustifiedAs(QStringView justified, QStringView s, int len)
{
    // As RightJustify makes it: blanks off both ends, then cut to `len` or
    // padded with blanks on the left.
    while (!s.isEmpty() && s.front() == u' ')
        s = s.sliced(1);
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    if (len <= 0)
        return justified.isEmpty();
    // Text that is too long keeps its first characters, so "1234567" at length 6 matches "123456".
    if (s.size() >= len)
        return justified == s.first(len);
    const qsizetype pad = len - s.size();
    // The length is tested first because last() must not be asked for more characters than
    // justified has.
    return justified.size() == len && justified.last(s.size()) == s
        && std::all_of(justified.begin(), justified.begin() + pad, [](QChar c) { return c == u' '; });
}

// Leaves a pending edit or insert as it is, so it can be called before any change to a row.
void ensureEditing(db::DataSet &ds)
{
    if (!editing(ds))
        ds.edit();
}

// Reads the Sys row as last loaded, so a change made by SQL shows only after a refresh.
bool sysFlag(TdmSys &sys, const char *field)
{
    return flag(sys.Sys(), field);
}

double sysNumber(TdmSys &sys, const char *field)
{
    return number(sys.Sys(), field);
}

// Each caption gets a line break before it and a comma after it, so two captions give "\rA,\rB,".
// No captions give an empty string.
QString requiredList(const QList<int> &captions)
{
    QString list;
    for (int n : captions)
        list += QLatin1Char('\r') + LoadZarnResString(n) + QLatin1Char(',');
    return list;
}

// Turns the last comma into a full stop, "\rA,\rB," becoming "\rA,\rB.". Text without a comma
// comes back unchanged, and the caller's own string is not touched because the list is taken by
// value.
QString requiredListText(QString list)
{
    const qsizetype comma = list.lastIndexOf(QLatin1Char(','));
    if (comma >= 0)
        list[comma] = QLatin1Char('.');
    return list;
}

} // namespace zarn::orders
