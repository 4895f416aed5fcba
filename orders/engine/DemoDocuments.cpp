// The demo shop's order documents, made through the document data module as
// a salesperson would make them, with the set-up rows they need.

#include "zarn/orders/DemoDocuments.h"

#include "NewInvSupport.h"

namespace zarn::orders {

namespace {

// Customer n has the ID 1000 + n, padded with blanks on the left to six characters, so 6 gives "
// 1006". The ID must be looked up and stored in this padded form.
QString demoCustomer(int n)
{
    return RightJustify(QString::number(1000 + n), 6);
}

} // namespace

// Builds one INSERT from the map, with the values bound as parameters but the table and column
// names written into the SQL text, so names must come from the code and not from input. {A: 1, B:
// 2} gives INSERT INTO [T] ([A], [B]) VALUES (:v0, :v1). The map needs at least one entry to make
// a valid statement.
void InsertRow(db::Connection &con, const QString &table, const QVariantMap &values)
{
    QStringList cols, places;
    db::Params p;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // The parameter set grows by one on each pass, so its size gives the next unused name. The
        // names are made up because a column name need not be valid as a parameter name.
        const QString name = QStringLiteral("v%1").arg(p.size());
        cols << QLatin1Char('[') + it.key() + QLatin1Char(']');
        places << QLatin1Char(':') + name;
        p.insert(name, it.value());
    }
    // The three texts go in with one arg call, which replaces the markers in a single pass, so a
    // percent sign inside a name is not taken for another marker.
    con.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                    .arg(table, cols.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))),
                p);
}

namespace {

const auto insert = InsertRow;

// Dates are counted from the given day, so the running special is running whatever day the demo is
// made. The caller holds the transaction and commits it.
void addSetUpRows(db::Connection &con, const QDate &today)
{
    // Code H must be among these, as addDocument gives it to the quotes it makes.
    const std::pair<const char *, const char *> statuses[] = {
        {"P", "Pending"},      {"W", "Awaiting"},  {"M", "Measured"},      {"H", "Quoted - Hot"},
        {"C", "Quoted - Cold"}, {"L", "Job Lost"}, {"O", "Customer Order"},
    };
    for (const auto &[code, desc] : statuses)
        insert(con, QStringLiteral("OESTATUS"), {{"STATUSCODE", QLatin1String(code)}, {"FULLDESC", QLatin1String(desc)}});
    // The numbers are stored padded to six characters, while addDocument hands the bare "1001" to
    // SetJobNoText.
    const std::pair<const char *, const char *> jobs[] = {
        {"1001", "McAllister lounge & hall"}, {"1002", "Harbourside lobby refit"}, {"1003", "Kauri Point show home"}};
    for (const auto &[no, desc] : jobs)
        insert(con, QStringLiteral("JOBS"), {{"JOBNO", RightJustify(QLatin1String(no), 6)}, {"DESC", QLatin1String(desc)}});
    insert(con, QStringLiteral("SHIPTO"),
           {{"ID", demoCustomer(6)}, {"DESC", QStringLiteral("Show home site")}, {"COMPANY", QStringLiteral("Kauri Point Builders Ltd")},
            {"ADDR1", QStringLiteral("Lot 12 Kauri Point Rise")}, {"CITY", QStringLiteral("Albany")}, {"ZIP", QStringLiteral("Auckland")},
            {"ZIPCODE", QStringLiteral("0632")}, {"COMMENT1", QStringLiteral("Site office at the gate")}});
    // The terms the customers carry, so a new document writes its terms note;
    // Mode 0 is N plus days, 1 the Nth of the next month.
    insert(con, QStringLiteral("TERMS"),
           {{"DESC", QStringLiteral("Cash on Completion")}, {"DEFAULT", true}, {"Mode", 0}, {"Day", 0},
            {"LONGDESC", QStringLiteral("Payment in full is due on completion of the work.")}});
    // With Mode 1 and Day 20, an invoice of 5 March falls due on 20 April.
    insert(con, QStringLiteral("TERMS"),
           {{"DESC", QStringLiteral("20th of Following Month")}, {"DEFAULT", false}, {"Mode", 1}, {"Day", 20},
            {"LONGDESC", QStringLiteral("Payment is due by the 20th of the month following the date of this invoice.")}});
    // Key 12 is the rate that AddDemoDocuments puts in FINANCE on the order with the kit line, so
    // the two must change together.
    const struct {
        double key;
        const char *name;
        double percent;
    } financeRates[] = {{11, "Six months interest free", 0}, {12, "Twelve months at 9.95%", 9.95},
                        {13, "Twenty-four months at 14.5%", 14.5}};
    for (const auto &f : financeRates)
        insert(con, QStringLiteral("FinanceRates"), {{"KEY", f.key}, {"NAME", QLatin1String(f.name)}, {"PERCENT", f.percent}});
    // Wraps the amount as Money, so that the parameter is not bound as a plain double. In both
    // specials the BUFF figures are the costs plus 5%: 48 gives 50.40, and 36.50 gives 38.325,
    // entered as 38.33.
    const auto money = [](double v) { return QVariant::fromValue(Money::fromDouble(v)); };
    // A special running now and one that has ended.
    insert(con, QStringLiteral("SALE"),
           {{"ITEM", RightJustify(QStringLiteral("KAURI-SAND"), 15)}, {"STARTDT", today.addDays(-7)}, {"ENDDT", today.addDays(21)},
            {"SALEDESC", QStringLiteral("Kauri Sand spring special")}, {"PRICE_A", money(69)}, {"PRICE_B", money(66)},
            {"PRICE_C", money(63)}, {"PRICE_D", money(60)}, {"PRICE_E", money(57)}, {"PER_A", money(10)}, {"COST_A", money(36.5)},
            {"COST_B", money(36.5)}, {"COST_C", money(36.5)}, {"BUFF_A", money(38.33)}, {"BUFF_B", money(38.33)},
            {"BUFF_C", money(38.33)}, {"PricesAsValue", false}, {"CostsAsValue", true}, {"BuffsAsValue", true}});
    // It ended 30 days before the given day, so the data module's query of specials leaves it out
    // as long as it works with that same day.
    insert(con, QStringLiteral("SALE"),
           {{"ITEM", RightJustify(QStringLiteral("HARBOUR-NAVY"), 15)}, {"STARTDT", today.addDays(-60)},
            {"ENDDT", today.addDays(-30)}, {"SALEDESC", QStringLiteral("Harbour Navy winter clearance")},
            {"PRICE_A", money(85)}, {"PER_A", money(15)}, {"COST_A", money(48)}, {"BUFF_A", money(50.4)},
            {"PricesAsValue", false}, {"CostsAsValue", true}, {"BuffsAsValue", true}});
}

// Cost layers that hold each stock item's stock, one item bought at two
// costs; a kit of underlay and laying.
void addStockRows(db::Connection &con, const QDate &today)
{
    db::Query items(con.shared_from_this(), QStringLiteral("SELECT ITEM, ONHAND, COST, BUFFCOST FROM ITEM WHERE TYPE = :T "
                                                           "ORDER BY ITEM"));
    items.setParam(QStringLiteral("T"), int(itStockItem));
    items.open();
    const QVariant loc = con.scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE"));
    const QString twoCosts = RightJustify(QStringLiteral("GRIPPER-LM"), 15);
    for (items.first(); !items.eof(); items.next()) {
        const QString code = text(items, "ITEM");
        const double onHand = number(items, "ONHAND");
        const Money cost = money(items, "COST"), buff = money(items, "BUFFCOST");
        // An item whose layers the demo already dated keeps them.
        if (onHand <= 0 || con.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemCost WHERE Item = :I"), {{QStringLiteral("I"), code}}).toInt() > 0)
            continue;
        double first = onHand;
        if (code == twoCosts) {
            // Two thirds go to the newer layer and the older one takes what is left by
            // subtraction, so rounding cannot lose stock: 100 on hand gives 66.67 and 33.33, which
            // still add up to 100.
            first = RoundTo2DP(onHand * 2 / 3);
            // The older layer costs 0.10 more than the item's present cost, with its buffer cost
            // 5% above that: a cost of 1.90 gives 2.00 and 2.10.
            const Money dearer = cost + Money::fromDouble(0.1);
            insert(con, QStringLiteral("ItemCost"),
                   {{"Item", code}, {"Date", today.addDays(-60)}, {"Qty", RoundTo2DP(onHand - first)}, {"UnitCost", QVariant::fromValue(dearer)},
                    {"UnitBuff", QVariant::fromValue(dearer.multipliedBy(1.05).rounded(2))}, {"ItemLoc", loc}});
        }
        // Items that are not split come here with first still equal to the whole stock, so this
        // one layer covers it.
        insert(con, QStringLiteral("ItemCost"),
               {{"Item", code}, {"Date", today.addDays(-20)}, {"Qty", first}, {"UnitCost", QVariant::fromValue(cost)},
                {"UnitBuff", QVariant::fromValue(buff)}, {"ItemLoc", loc}});
    }
    const QString kit = RightJustify(QStringLiteral("KIT-CPT-LAY"), 15);
    // Does no scaling in spite of its name: cents(32) is the same amount as money(32) in
    // addSetUpRows.
    const auto cents = [](double v) { return QVariant::fromValue(Money::fromDouble(v)); };
    insert(con, QStringLiteral("ITEM"),
           {{"ITEM", kit}, {"DESC", QStringLiteral("Underlay and carpet laying per m2")}, {"TYPE", int(itKit)},
            {"UOFMSALES", QStringLiteral("M2")}, {"TAXABLE", QStringLiteral("S")}, {"PRICE", cents(0)},
            {"PRICE_A", cents(32)}, {"PRICE_B", cents(31)}, {"PRICE_C", cents(30)}, {"PRICE_D", cents(29)}, {"PRICE_E", cents(28)},
            {"Category", QStringLiteral("FLR")}, {"CLASS", QStringLiteral("UND")}, {"SUBCLASS", QStringLiteral("GEN")},
            {"DISCONTD", false}, {"POPUP", false}, {"USEXL", false}, {"NoOrdering", false}, {"PAYCOMM", true}});
    // For each unit of the kit there is 1.05 of underlay against 1.0 of laying, so 18.5 kits stand
    // for 19.425 of underlay and 18.5 of laying.
    insert(con, QStringLiteral("KITS"),
           {{"KITNO", kit}, {"ITEM", RightJustify(QStringLiteral("UND-RUBBER11"), 15)}, {"Qty", 1.05},
            {"Descript", QStringLiteral("Rubber underlay with allowance")}, {"PickItem", false}, {"PickQty", false}});
    insert(con, QStringLiteral("KITS"),
           {{"KITNO", kit}, {"ITEM", RightJustify(QStringLiteral("LAB-CARPET"), 15)}, {"Qty", 1.0},
            {"Descript", QStringLiteral("Carpet laying")}, {"PickItem", false}, {"PickQty", false}});
}

struct DemoLine {
    const char *item;
    double qty;
    // Give "" when there is no installer, never a null pointer, as AppendDemoLine reads the first
    // character without a check.
    const char *installer;
};

// Makes one document from start to end and leaves it as the current one in dm, so the caller can
// complete it or read its number before the next call moves on. The header callback runs after the
// salesman, job and status are set and before the first save, so it can override them, and
// settings such as cost plus are in place before a line is added. Pass groupNumber for a quote
// that belongs to a group.
void addDocument(TdmNewInv &dm, THeadlessEditor &editor, TDocType kind, int customer, const char *job,
                 const std::function<void(db::DataSet &)> &header, std::initializer_list<DemoLine> lines,
                 const QString &groupNumber = {})
{
    // The data module takes its document type from the editor, so the editor must be switched
    // before NewDocument runs.
    editor.docType = kind;
    editor.shipToIndex = 1;
    dm.SetCustomerChoice(demoCustomer(customer));
    dm.NewDocument(kind, groupNumber);
    db::DataSet &oe = dm.tblOE_;
    oe[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
    dm.SetJobNoText(QLatin1String(job));
    if (kind == dtQuote || kind == dtQuoteGroup || kind == dtGroupQuote)
        oe[QStringLiteral("STATUS")].setAsString(QStringLiteral("H"));
    // Callers pass {} when there is nothing to add, and calling an empty std::function would
    // throw.
    if (header)
        header(oe);
    // The lines are linked to the header by NUMBER and TYPE, so the header is saved before the
    // first line is added.
    dm.SaveHeader();
    for (const DemoLine &l : lines)
        AppendDemoLine(dm, kind, l.item, l.qty, l.installer);
    dm.SaveHeader();
}

} // namespace

// Adds a line to the current document of dm, whose header must already be saved. The kind must be
// that document's own, since it decides which quantity field is filled.
void AppendDemoLine(TdmNewInv &dm, TDocType kind, const char *item, double qty, const char *installer)
{
    dm.AppendLine();
    dm.SetLineItem(QLatin1String(item));
    if (*installer)
        dm.SetLineInstaller(QLatin1String(installer));
    // Only one of the two quantities is written here: QtyShip for the kinds that CountsQtyShip
    // accepts, QtyOrder for the rest.
    dm.qryOEDet_[CountsQtyShip(kind) ? QStringLiteral("QtyShip") : QStringLiteral("QtyOrder")].setAsFloat(qty);
    dm.PostLine();
}

// Turns automatic invoice numbers on and returns the former setting, which the caller must hand to
// RestoreDemoNumbering. A second call before that would return true and the shop's own setting
// would be lost.
QVariant UseDemoAutoNumbers(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    const QVariant saved = con.scalar(QStringLiteral("SELECT AUTOGINVNO FROM Sys"));
    con.execute(QStringLiteral("UPDATE Sys SET AUTOGINVNO = :A"), {{QStringLiteral("A"), true}});
    // The UPDATE goes past the open Sys dataset, which has to be read again to show the new value.
    sys.Sys().refresh();
    return saved;
}

void RestoreDemoNumbering(TdmSys &sys, const QVariant &saved)
{
    sys.MainCon()->execute(QStringLiteral("UPDATE Sys SET AUTOGINVNO = :A"), {{QStringLiteral("A"), saved}});
    sys.Sys().refresh();
}

// Returns the number of the completed invoice that the caller is to post. The set-up rows come
// first because the documents refer to their statuses, jobs, terms, finance rates and specials.
QString AddDemoDocuments(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    {
        // The block ends this transaction before the data module is built, as the module's
        // constructor may start one of its own on the same connection.
        db::Transaction tx(con);
        addSetUpRows(con, today);
        addStockRows(con, today);
        tx.commit();
    }
    // The data module keeps references to both of these, so they are declared before it and
    // destroyed after it.
    THeadlessEditor editor;
    THeadlessMainWindow mainWindow;
    TdmNewInv dm(sys, editor, mainWindow);
    // Makes the module choose its specials by the given day, the same day that the SALE rows were
    // dated from.
    dm.SetToday(today);
    dm.tblArea_.refresh(); // the area list always holds area 0
    // A private customer's quote priced with tax included.
    addDocument(dm, editor, dtQuote, 1, "1001", {},
                {{"ASPEN-OAT", 24.5, ""}, {"UND-RUBBER11", 24.5, ""}, {"LAB-CARPET", 24.5, "2006"}});
    // A builder's quote priced at cost plus.
    addDocument(dm, editor, dtQuote, 6, "1003",
                [](db::DataSet &oe) {
                    oe[QStringLiteral("CostPlusPer")].setAsFloat(25);
                    oe[QStringLiteral("UseCostPlus")].setAsBoolean(true);
                },
                {{"KAURI-SAND", 60, ""}, {"LAB-CARPET", 60, "2006"}});
    // An order of the body corporate, with a line on special.
    addDocument(dm, editor, dtOrder, 5, "1002", {},
                {{"KAURI-SAND", 85, ""}, {"UND-FOAM10", 85, ""}, {"LAB-UPLIFT", 85, "2006"}});
    // An order with a kit line laid by the installer, bought on finance.
    addDocument(dm, editor, dtOrder, 1, "1001",
                [](db::DataSet &oe) { oe[QStringLiteral("FINANCE")].setAsFloat(12); },
                {{"KIT-CPT-LAY", 18.5, "2006"}, {"LAB-UPLIFT", 18.5, "2006"}});
    // An invoice completed: its underlay issued from the cost layers. Its
    // number is taken as the shop's own setting says, without asking.
    const QVariant manualNumbers = UseDemoAutoNumbers(sys);
    // GRIPPER-LM is the item that addStockRows splits in two, so this invoice has layers at two
    // different costs to draw on.
    addDocument(dm, editor, dtInvoice, 6, "1003", {}, {{"UND-FOAM10", 42, ""}, {"GRIPPER-LM", 450, ""}, {"LAB-VINYL", 12, "2006"}});
    dm.CompleteDocument(true);
    dm.SaveHeader();
    // The builder's earlier invoice, completed for the caller to post: once
    // posted it opens for viewing only.
    addDocument(dm, editor, dtInvoice, 6, "1003", {}, {{"LAB-VINYL", 4, "2006"}});
    dm.CompleteDocument(true);
    dm.SaveHeader();
    // Must be read while this invoice is still current, because the next addDocument moves tblOE_
    // to another document.
    const QString toPost = dm.tblOE_[QStringLiteral("NUMBER")].asString();
    // No invoice is completed after this point, so the shop's own setting can come back here.
    RestoreDemoNumbering(sys, manualNumbers);
    // The builder has a document of every kind: an order, a credit note and a
    // quote group with two member quotes as well.
    addDocument(dm, editor, dtOrder, 6, "1003", {}, {{"UND-FOAM10", 20, ""}, {"LAB-CARPET", 20, "2006"}});
    addDocument(dm, editor, dtCreditNote, 6, "1003", {}, {{"LAB-VINYL", 1, ""}});
    addDocument(dm, editor, dtQuoteGroup, 6, "1003", {}, {});
    // Kept before the member quotes are made, as each of them takes the group's place as the
    // current document.
    const QString group = dm.tblOE_[QStringLiteral("NUMBER")].asString();
    addDocument(dm, editor, dtGroupQuote, 6, "1003", {}, {{"KAURI-SAND", 30, ""}, {"LAB-CARPET", 30, "2006"}}, group);
    // A second member quote, the bedrooms in another range, so the group has
    // a choice to confirm.
    addDocument(dm, editor, dtGroupQuote, 6, "1003", {},
                {{"ASPEN-OAT", 26, ""}, {"UND-FOAM10", 26, ""}, {"LAB-CARPET", 26, "2006"}}, group);
    sys.Sys().refresh();
    return toPost;
}

} // namespace zarn::orders
