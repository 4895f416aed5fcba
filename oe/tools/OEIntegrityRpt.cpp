/*
 * Checks completed, unposted invoices and credits against the lookup tables and against their own
 * lines, and prints what it finds. The form builds the document query from the scope; MakeReport
 * loads the lookup tables into Impl, reads the documents, checks each header, its lines and its
 * totals, and ends with two system accounts. Each problem goes both to problems_ and to the
 * printed page. Amounts that are off by less than 0.50 are written back when the document's header
 * can be locked, and such problems are marked as fixed.
 */
#include "zarn/oe/OEIntegrityRpt.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Format.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/picklists/UserDeptSalesPicks.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace zarn::oe {

namespace {

using IA = TAlignment;
// Six columns shared by the headings, the separators and the problem rows. The 80 for the problem
// text matches the cut to 80 characters where a problem is recorded.
const TWidths kIntegrityWidths = {1, 10, 6, 25, 80, 1};
const TAligns kIntegrityAligns = {IA::taCenter, IA::taRightJustify, IA::taRightJustify, IA::taLeftJustify,
                                  IA::taLeftJustify, IA::taCenter};

QString rs(int n)
{
    return LoadZarnResString(n);
}

QString msgOf(int n, const QList<int> &inserted)
{
    return LoadZarnResString(n, inserted);
}

QString fmt(int n, const QVariantList &values)
{
    return FormatZarnMessage(n, values);
}

// Collects the first column of a query as trimmed upper-case keys. Lookups must pass their value
// through upKey, or a difference in case or padding would show up as a missing record.
QSet<QString> keySet(const db::ConnectionPtr &con, const QString &sql)
{
    QSet<QString> out;
    db::Query q(con, sql);
    for (q.open(); !q.eof(); q.next())
        out.insert(q.fields().front()->asString().trimmed().toUpper());
    return out;
}

// Maps the first column, as a trimmed upper-case key, to the flag in the second. A lookup can thus
// tell three cases apart: no record, flag off and flag on. If a key comes twice, the later row
// wins.
QHash<QString, bool> flagMap(const db::ConnectionPtr &con, const QString &sql)
{
    QHash<QString, bool> out;
    db::Query q(con, sql);
    for (q.open(); !q.eof(); q.next())
        out.insert(q.fields().at(0)->asString().trimmed().toUpper(), q.fields().at(1)->asBoolean());
    return out;
}

QString upKey(const QString &s)
{
    return s.trimmed().toUpper();
}

} // namespace

// Lookup data and settings for one run, so that most checks need no query per document. MakeReport
// fills or clears all of it at the start.
struct TOEIntegrityRpt::Impl {
    db::ConnectionPtr con;
    QString priceFormat;
    AccountLayout layout;
    bool multiAcct = false, multiLoc = false, jobCosting = false;
    QSet<QString> cstCtrs, terms, entities, jobs, commissions;
    QHash<QString, bool> salesmenDiscontd, custInactive, vendInactive, acctHeader;
    QHash<QString, double> gstRates;
    QHash<int, QString> locNames;
    struct ItemRow {
        int type = 0;
        QString rev, inv, cos;
    };
    // An empty optional is stored for a code that has no ITEM row, so an unknown item is queried
    // once however many lines use it.
    QHash<QString, std::optional<ItemRow>> items;
    // The same entities as in the set above, but in sorted order and with their case kept, for
    // building account numbers.
    QStringList entityList;
    // The group whose headings were printed last.
    QString lastSalesman, lastDepartment;

    // Rounds to cents before formatting, so the figures printed in a message are the rounded ones
    // that were compared.
    QString money(Money m) const
    {
        return db::formatValue(db::FieldType::Money, QVariant::fromValue(RoundTo2DP(m)), priceFormat);
    }

    // Finds an item by its code, right-justified to 15 characters: ABC is looked up with 12 spaces
    // before it. The padded code is also the cache key, so the same code with other padding shares
    // one entry. Returns an empty optional if there is no such item.
    std::optional<ItemRow> item(const QString &code)
    {
        const QString key = RightJustify(code.trimmed(), 15);
        if (auto it = items.find(key); it != items.end())
            return *it;
        db::Query q(con, QStringLiteral("SELECT TYPE, REVACCT, INVACCT, COSACCT FROM ITEM WHERE ITEM = :K"));
        q.setParam(QStringLiteral("K"), key);
        q.open();
        std::optional<ItemRow> row;
        if (!q.eof())
            row = ItemRow{q[QStringLiteral("TYPE")].asInteger(), q[QStringLiteral("REVACCT")].asString().trimmed(),
                          q[QStringLiteral("INVACCT")].asString().trimmed(), q[QStringLiteral("COSACCT")].asString().trimmed()};
        items.insert(key, row);
        return row;
    }
};

// Sets up the page and hands the form to the report. The names are the departments or users to
// include and are not used for the scope All.
TOEIntegrityRpt::TOEIntegrityRpt(db::ConnectionPtr con, Scope scope, const QStringList &names)
    : d_(std::make_unique<Impl>()), con_(std::move(con))
{
    Title = QStringLiteral("Order Entry Invoice and Credit Integrity Report.");
    ReportWidth = CalcWidth(kIntegrityWidths);
    SetOrientation(TKvoReportOrientation::roLandscape);
    auto form = std::make_unique<TfrmOEPost2IntegrityReport>(scope, names);
    // Keep the plain pointer before the move: AdoptForm takes over the form, and MakeReport still
    // reads the SQL and its parameters through form_.
    form_ = form.get();
    AdoptForm(std::move(form));
    ShowOptions = false;
}

// Builds the document query for the scope. Names go in as parameters and not as text: two
// departments give IN (:P0, :P1), with P0 and P1 in params_. An empty list gives IN (NULL), which
// matches no document.
TfrmOEPost2IntegrityReport::TfrmOEPost2IntegrityReport(TOEIntegrityRpt::Scope scope, const QStringList &names,
                                                       QWidget *parent)
    : TKvoRptForm(parent)
{
    setObjectName(QStringLiteral("frmOEPost2IntegrityReport"));
    QString where = QStringLiteral("WHERE O.COMPLETE = TRUE AND (O.POSTED = FALSE OR O.POSTED IS NULL) "
                                   "AND TRIM(O.TYPE) IN ('I', 'C')");
    if (scope != TOEIntegrityRpt::Scope::All) {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i) {
            marks << QStringLiteral(":P%1").arg(i);
            params_.insert(QStringLiteral("P%1").arg(i), names.at(i));
        }
        where += (scope == TOEIntegrityRpt::Scope::Departments ? QStringLiteral(" AND S.DEPARTMENT IN (%1)")
                                                               : QStringLiteral(" AND O.CMPLUSER IN (%1)"))
                     .arg(marks.isEmpty() ? QStringLiteral("NULL") : marks.join(QStringLiteral(", ")));
    }
    // The order by department and salesperson is what lets the headings be printed on a change of
    // name. S.SALESMAN is null when the document's salesperson has no record, so DOCSALESMAN
    // carries the document's own entry for the check.
    sql_ = QStringLiteral("SELECT O.TYPE, O.NUMBER, O.ID, O.SUBTOTAL, O.FEDTAX, O.SALESTAX, O.COST, "
                          "O.SALESCOST, O.TERMS, O.JOBNO, O.ENTITY, O.TAXINCL, O.INTERNAL, O.STOCKTRANS, "
                          "O.CostCenter, O.SALESMAN AS DOCSALESMAN, S.SALESMAN, S.DEPARTMENT, C.COMPANY "
                          "FROM OE O LEFT OUTER JOIN SALESMEN S ON O.SALESMAN = S.SALESMAN "
                          "LEFT OUTER JOIN CUST C ON C.ID = O.ID ")
        + where + QStringLiteral(" ORDER BY S.DEPARTMENT, S.SALESMAN, O.TYPE, O.NUMBER");
}

// Defined here because the member d_ needs the complete Impl to delete it.
TOEIntegrityRpt::~TOEIntegrityRpt() = default;

void TOEIntegrityRpt::Header()
{
    TKvoReport::Header();
    AddCols(kIntegrityWidths, kIntegrityAligns,
            {QStringLiteral("T"), QStringLiteral("Doc #"), QStringLiteral("Cust. #"), QStringLiteral("Company"),
             QStringLiteral("Problem."), QStringLiteral("Fixed")},
            true);
    AddSeparators(kIntegrityWidths, QStringLiteral("======"));
}

// Makes the whole report in one pass and returns true, or throws 6005 with the text of the
// failure. The results of an earlier run are cleared first, so the same object can run again.
bool TOEIntegrityRpt::MakeReport()
{
    Impl &d = *d_;
    d.con = con_;
    problems_.clear();
    d.lastSalesman.clear();
    d.lastDepartment.clear();
    d.items.clear();
    PleaseWait(rs(5000));
    try {
        // Without system data the report still runs, with a fixed price format, a default account
        // layout and the checks for multiple accounts and locations left out.
        TdmSys *sys = dmSys();
        d.priceFormat = sys ? sys->GetPriceDisplayFormat() : QStringLiteral("#,##0.00");
        d.layout = sys ? AccountLayout::Of(*sys) : AccountLayout{};
        d.multiAcct = sys && sys->MultiAcct();
        d.multiLoc = sys && sys->MultiLoc();
        d.jobCosting = ModuleInstalled(8);
        d.cstCtrs = keySet(con_, QStringLiteral("SELECT CSTCTR FROM CstCtr"));
        d.terms = keySet(con_, QStringLiteral("SELECT [DESC] FROM TERMS"));
        d.jobs = keySet(con_, QStringLiteral("SELECT JOBNO FROM JOBS"));
        d.entities = keySet(con_, QStringLiteral("SELECT ENTITY FROM Entity"));
        d.entityList.clear();
        {
            db::Query q(con_, QStringLiteral("SELECT ENTITY FROM Entity ORDER BY ENTITY"));
            for (q.open(); !q.eof(); q.next())
                d.entityList << q[QStringLiteral("ENTITY")].asString().trimmed();
        }
        // Keys join number and type, such as 1042|I, because an invoice and a credit may share a
        // number. The header check builds its key in the same way.
        d.commissions.clear();
        {
            db::Query q(con_, QStringLiteral("SELECT NUMBER, DOCTYPE FROM Commissn"));
            for (q.open(); !q.eof(); q.next())
                d.commissions.insert(upKey(q[QStringLiteral("NUMBER")].asString().trimmed() + QLatin1Char('|')
                                           + q[QStringLiteral("DOCTYPE")].asString().trimmed()));
        }
        d.salesmenDiscontd = flagMap(con_, QStringLiteral("SELECT SALESMAN, DISCONTD FROM SALESMEN"));
        d.custInactive = flagMap(con_, QStringLiteral("SELECT ID, InActive FROM CUST"));
        d.vendInactive = flagMap(con_, QStringLiteral("SELECT ID, InActive FROM VEND"));
        d.acctHeader = flagMap(con_, QStringLiteral("SELECT Acct, Header FROM ACCT"));
        // Rates are held as percentages here; the line check divides by 100.
        d.gstRates.clear();
        {
            db::Query q(con_, QStringLiteral("SELECT ID, RATE FROM GSTRates"));
            for (q.open(); !q.eof(); q.next())
                d.gstRates.insert(upKey(q[QStringLiteral("ID")].asString()), q[QStringLiteral("RATE")].asFloat());
        }
        d.locNames.clear();
        {
            db::Query q(con_, QStringLiteral("SELECT ID, ShortName FROM ItemLocations"));
            for (q.open(); !q.eof(); q.next())
                d.locNames.insert(q[QStringLiteral("ID")].asInteger(), q[QStringLiteral("ShortName")].asString().trimmed());
        }
        PleaseWait(rs(5001));

        db::Query docs(con_, form_->DocumentSql());
        const db::Params &params = form_->DocumentParams();
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            docs.setParam(it.key(), it.value());
        struct Doc {
            QString type, number, id, company, salesman, department, docSalesman, terms, jobNo, entity, costCentre;
            Money subtotal, fedTax, salesTax, cost, salesCost;
            bool taxIncl, internal, stockTrans;
        };
        // The documents are read to the end and the query is closed before any check, so the
        // corrections to OE do not run under an open cursor. It also gives the count printed
        // first. Number and customer stay untrimmed, since the number is used as it was read to
        // find the record and its lines again.
        std::vector<Doc> all;
        for (docs.open(); !docs.eof(); docs.next()) {
            auto f = [&docs](const char *n) -> db::Field & { return docs[QLatin1String(n)]; };
            all.push_back({f("TYPE").asString().trimmed(), f("NUMBER").asString(), f("ID").asString(), f("COMPANY").asString(),
                           f("SALESMAN").asString().trimmed(), f("DEPARTMENT").asString().trimmed(),
                           f("DOCSALESMAN").asString().trimmed(), f("TERMS").asString().trimmed(),
                           f("JOBNO").asString().trimmed(), f("ENTITY").asString().trimmed(),
                           f("CostCenter").asString().trimmed(), f("SUBTOTAL").asMoney(), f("FEDTAX").asMoney(),
                           f("SALESTAX").asMoney(), f("COST").asMoney(), f("SALESCOST").asMoney(), f("TAXINCL").asBoolean(),
                           f("INTERNAL").asBoolean(), f("STOCKTRANS").asBoolean()});
        }
        docs.close();
        AddLine(fmt(17043, {int(all.size())}));

        for (const Doc &doc : all) {
            // Records and prints one problem, after any headings that are due. Call it after a
            // correction was tried, as the mark is printed with the row.
            auto add = [&](const QString &text, bool fixed = false) {
                // Headings only for a group with a problem; the first
                // comparison is with an empty name.
                if (doc.salesman != d.lastSalesman) {
                    AddLine(QString());
                    if (doc.department != d.lastDepartment)
                        AddLine(QStringLiteral("Department : ") + doc.department);
                    AddLine(QStringLiteral("Sales Person : ") + doc.salesman);
                    AddLine(QString());
                    d.lastSalesman = doc.salesman;
                    d.lastDepartment = doc.department;
                }
                const Problem p{doc.type, doc.number.trimmed(), doc.id.trimmed(), doc.company.trimmed(), text.left(80), fixed};
                problems_ << p;
                AddColsFixedWidths(kIntegrityWidths, kIntegrityAligns,
                                   {p.type, p.number, p.customer, p.company, p.text, fixed ? QStringLiteral("*") : QString()});
            };
            // Corrections need the header to ourselves: an editor holding it
            // leaves the problems listed unmarked.
            const qint64 recNo = con_->scalar(QStringLiteral("SELECT %1 FROM OE WHERE NUMBER = :N AND TYPE = :T")
                                                  .arg(QLatin1String(db::RecNoColumn)),
                                              {{QStringLiteral("N"), doc.number}, {QStringLiteral("T"), doc.type}})
                                       .toLongLong();
            // Only a lock held by someone else is taken as a reason to go on without corrections;
            // other failures end the report through the outer catch.
            bool canFix = true;
            try {
                con_->lockRecord(QStringLiteral("OE"), recNo);
            } catch (const db::RecordLockedError &) {
                canFix = false;
            }
            // Gives the lock back at the end of each document, also when a check throws, and only
            // if it was obtained here.
            struct Unlock {
                db::ConnectionPtr con;
                qint64 recNo;
                bool held;
                ~Unlock()
                {
                    if (held)
                        con->unlockRecord(QStringLiteral("OE"), recNo);
                }
            } unlock{con_, recNo, canFix};
            // Answers whether a correction really reached the table. With no lock, no row changed
            // or a database error it returns false, and the problem is listed without the mark
            // while the report goes on.
            auto write = [&](const QString &sql, const db::Params &p) {
                if (!canFix)
                    return false;
                try {
                    return con_->execute(sql, p) > 0;
                } catch (const db::DbError &) {
                    return false;
                }
            };

            // Header checks.
            if (!doc.costCentre.isEmpty() && !d.cstCtrs.contains(upKey(doc.costCentre)))
                add(msgOf(6006, {2}));
            else if (doc.costCentre.isEmpty())
                add(msgOf(6105, {2}));
            // Three outcomes: no entry, a name without a record, and a record with the
            // discontinued flag.
            if (!doc.docSalesman.isEmpty()) {
                const auto s = d.salesmenDiscontd.constFind(upKey(doc.docSalesman));
                if (s == d.salesmenDiscontd.cend())
                    add(msgOf(6006, {344}));
                else if (*s)
                    add(msgOf(6356, {344}));
            } else {
                add(msgOf(6105, {344}));
            }
            struct Line {
                QString type, item, desc, taxable, poStatus, parentVend;
                double qty, recordNo;
                int loc;
                Money price, extend, cost, salesCost, rounding;
            };
            // Read in full before the checks, because a check may update OEDet.
            std::vector<Line> lines;
            {
                db::Query q(con_, QStringLiteral("SELECT Type, Item, [Desc], Taxable, POStatus, ParentVend, QtyShip, RecordNo, "
                                                 "ItemLoc, Price, Extend, Cost, SalesCost, Rounding FROM OEDet "
                                                 "WHERE Number = :N AND Type = :T ORDER BY Number, Type, RecordNo"));
                q.setParam(QStringLiteral("N"), doc.number);
                q.setParam(QStringLiteral("T"), doc.type);
                for (q.open(); !q.eof(); q.next()) {
                    auto f = [&q](const char *n) -> db::Field & { return q[QLatin1String(n)]; };
                    lines.push_back({f("Type").asString().trimmed(), f("Item").asString(), f("Desc").asString().trimmed(),
                                     f("Taxable").asString().trimmed(), f("POStatus").asString().trimmed(),
                                     f("ParentVend").asString().trimmed(), f("QtyShip").asFloat(), f("RecordNo").asFloat(),
                                     f("ItemLoc").asInteger(), f("Price").asMoney(), f("Extend").asMoney(), f("Cost").asMoney(),
                                     f("SalesCost").asMoney(), f("Rounding").asMoney()});
                }
            }
            if (lines.empty())
                add(rs(6455));
            if (!doc.terms.isEmpty() && !d.terms.contains(upKey(doc.terms)))
                add(msgOf(6006, {67}));
            else if (doc.terms.isEmpty())
                add(msgOf(6105, {67}));
            // Same pattern as for the salesperson: missing, unknown or inactive.
            if (!doc.id.trimmed().isEmpty()) {
                const auto c = d.custInactive.constFind(upKey(doc.id));
                if (c == d.custInactive.cend())
                    add(msgOf(6006, {27}));
                else if (*c)
                    add(rs(6545));
            } else {
                add(msgOf(6105, {27}));
            }
            if (d.multiAcct) {
                if (doc.entity.isEmpty())
                    add(msgOf(6105, {90}));
                if (!d.entities.contains(upKey(doc.entity)))
                    add(msgOf(6006, {90}));
            }
            if (d.jobCosting) {
                if (doc.jobNo.isEmpty())
                    add(msgOf(6105, {152}));
                if (!d.jobs.contains(upKey(doc.jobNo)))
                    add(msgOf(6006, {152}));
            }
            if (!d.commissions.contains(upKey(doc.number.trimmed() + QLatin1Char('|') + doc.type)))
                add(msgOf(6105, {378}));

            // Line checks.
            Money subtotal, tax, cost, salesCost;
            // Reports an empty account, or else builds the full number from the natural account,
            // the document's cost centre and an entity, and looks that up in ACCT. With multiple
            // accounts each entity in the list is tried, so an account missing for two of three
            // entities gives two problems.
            auto checkAccount = [&](const QString &acct, int label, const QString &item) {
                if (acct.isEmpty()) {
                    add(fmt(6393, {rs(label), rs(139), item}));
                    return;
                }
                const QString natural = AccountOfAccount(d.layout, acct);
                const QStringList ents = d.multiAcct ? d.entityList : QStringList{EntityOfAccount(d.layout, acct)};
                for (const QString &e : ents) {
                    const QString built = BuildFullAccount(d.layout, e, doc.costCentre, natural);
                    if (!d.acctHeader.contains(upKey(built)))
                        add(fmt(6456, {rs(label), built, rs(139), item}));
                }
            };
            for (const Line &l : lines) {
                const QString item = l.item.trimmed();
                const Money amount = RoundTo2DP(l.price.multipliedBy(l.qty));
                const auto it = d.item(l.item);
                // The checks below need the item's type. Without a record the line ends here and
                // adds nothing to the sums.
                if (!it) {
                    add(fmt(6316, {rs(139), item}));
                    QCoreApplication::processEvents();
                    continue;
                }
                const int t = it->type;
                // Kits and expense items are reported as such and skip the location and account
                // checks; the checks further down still apply to them.
                if (IsKit(t)) {
                    add(fmt(6498, {rs(139), item, rs(387)}));
                } else if (IsExpenseItem(t)) {
                    add(fmt(6498, {rs(139), item, rs(567)}));
                } else {
                    // With several locations a stock line needs a location, and ItemDet must have
                    // a row for that item there. Location 0 means none was entered.
                    if (IsStock(t) && d.multiLoc) {
                        if (l.loc == 0)
                            add(fmt(6393, {rs(516), rs(139), item}));
                        else if (con_->scalar(QStringLiteral("SELECT COUNT(*) FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                                              {{QStringLiteral("I"), RightJustify(item, 15)}, {QStringLiteral("L"), l.loc}})
                                     .toInt() == 0)
                            add(fmt(6349, {item, d.locNames.value(l.loc)}));
                    }
                    // The revenue account is needed for each type that gets here, the cost and
                    // inventory accounts only for inventory types.
                    checkAccount(it->rev, 119, item);
                    if (IsInventory(t)) {
                        checkAccount(it->cos, 120, item);
                        checkAccount(it->inv, 121, item);
                    }
                }
                // A contractor that is entered must exist and be active, whatever the item. A
                // missing one is a problem for labour only.
                if (!l.parentVend.isEmpty()) {
                    const auto v = d.vendInactive.constFind(upKey(l.parentVend));
                    if (v == d.vendInactive.cend())
                        add(fmt(6456, {rs(45), l.parentVend, rs(139), item}));
                    else if (*v)
                        add(ZarnFormat(QStringLiteral("Contractor # : %s on %s # : %s is inavtive."), {l.parentVend, rs(139), item}));
                } else if (IsLabour(t)) {
                    add(ZarnFormat(QStringLiteral("Contractor on %s # : %s is not set."), {rs(139), item}));
                }
                // The tax rate as a fraction, so 5 percent is 0.05. It stays 0 for an empty or
                // unknown tax code, and the line then adds no tax.
                double r = 0;
                if (!l.taxable.isEmpty()) {
                    const auto g = d.gstRates.constFind(upKey(l.taxable));
                    if (g == d.gstRates.cend())
                        add(msgOf(6006, {258}));
                    else
                        r = *g / 100.0;
                } else {
                    add(fmt(6457, {l.desc}));
                }
                // A tax-inclusive line's amount is its inclusive amount less
                // the tax in it, as the document's sub-total and the ledger
                // take it; another line's is price times quantity.
                Money lineAmount = amount;
                if (doc.taxIncl) {
                    // The price with tax, corrected by the stored rounding. At 9.52, 5 percent and
                    // a rounding of -0.004 this is 9.996 + 0.004 = 10.00. For a quantity of 3 the
                    // line is 30.00 / 1.05 = 28.57, where price times quantity would give 28.56,
                    // and its tax is 1.50 / 1.05 = 1.4286.
                    const Money p = l.price.multipliedBy(1 + r) - l.rounding;
                    lineAmount = RoundTo2DP(p.multipliedBy(l.qty).dividedBy(1 + r));
                    tax += RoundToXDP(p.multipliedBy(l.qty * r).dividedBy(1 + r), 4);
                } else {
                    // Tax is summed at four decimals and rounded to cents once for the document;
                    // rounding each line to cents could shift the total.
                    tax += RoundToXDP(l.price.multipliedBy(l.qty * r), 4);
                }
                subtotal += lineAmount;
                cost += RoundTo2DP(l.cost.multipliedBy(l.qty));
                salesCost += RoundTo2DP(l.salesCost.multipliedBy(l.qty));
                // The stored amount is compared in cents. A stored 28.56 against 28.57 is off by
                // 0.01 and is corrected; a difference of exactly 0.50 or more is only reported.
                // The sums above already use the recomputed amount, so they do not depend on
                // whether the correction succeeds.
                if (RoundTo2DP(l.extend) != lineAmount) {
                    const QString text = fmt(6447, {d.money(lineAmount), d.money(l.extend)});
                    const Money diff = l.extend - lineAmount;
                    const bool small = (diff < Money() ? -diff : diff) < Money::fromDouble(0.5);
                    const bool fixed = small
                        && write(QStringLiteral("UPDATE OEDet SET Extend = :E WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                                 {{QStringLiteral("E"), QVariant::fromValue(lineAmount)}, {QStringLiteral("N"), doc.number},
                                  {QStringLiteral("T"), doc.type}, {QStringLiteral("R"), l.recordNo}});
                    add(text, fixed);
                }
                if (l.poStatus == QLatin1String("P") || l.poStatus == QLatin1String("U"))
                    add(fmt(6448, {item}));
                if (IsInvProduct(t))
                    add(fmt(6498, {rs(139), item, rs(142)}));
                // A stock transfer is not expected to carry labour or non-inventory products, so
                // both are reported.
                if (doc.stockTrans) {
                    if (IsLabour(t))
                        add(fmt(6498, {rs(139), item, rs(145)}));
                    else if (IsNonInvProduct(t))
                        add(fmt(6498, {rs(139), item, rs(146)}));
                }
                // Compares a stock line with the stock issued for it; credits and internal
                // documents are left out. Each issue must name the same item and carry the line's
                // cost and sales cost, and the issued quantities together must equal the quantity
                // shipped. Issues of 2 and 3 agree with 5 shipped; issues of 2 and 2 give 6508.
                if (IsStockItem(t) && doc.type != QLatin1String("C") && !doc.internal) {
                    db::Query issued(con_, QStringLiteral("SELECT ITEM, QTY, UNITCOST, UNITBUFF FROM IssuedStock "
                                                          "WHERE TYPE = :T AND NUMBER = :N AND RECORDNO = :R"));
                    issued.setParam(QStringLiteral("T"), doc.type);
                    issued.setParam(QStringLiteral("N"), doc.number);
                    issued.setParam(QStringLiteral("R"), l.recordNo);
                    double qty = 0;
                    int rows = 0;
                    for (issued.open(); !issued.eof(); issued.next(), ++rows) {
                        const QString issuedItem = issued[QStringLiteral("ITEM")].asString().trimmed();
                        if (issuedItem != item)
                            add(fmt(6505, {issuedItem, item}));
                        if (issued[QStringLiteral("UNITCOST")].asMoney() != l.cost)
                            add(fmt(6506, {item}));
                        if (issued[QStringLiteral("UNITBUFF")].asMoney() != l.salesCost)
                            add(fmt(6507, {item}));
                        qty += issued[QStringLiteral("QTY")].asFloat();
                    }
                    // No issue at all gets its own message. The quantity is a sum of doubles, so
                    // it is compared through SameAmount and not with ==.
                    if (rows == 0)
                        add(fmt(6504, {item}));
                    else if (!SameAmount(qty, l.qty))
                        add(fmt(6508, {item}));
                }
                // The sign has to fit the type: lines of type C ship a negative quantity, other
                // lines a positive one. Zero passes both tests.
                if (!IsNonInventory(t) && !doc.internal) {
                    if (l.type == QLatin1String("C") && l.qty > 0)
                        add(fmt(6514, {rs(139), item}));
                    else if (l.type != QLatin1String("C") && l.qty < 0)
                        add(fmt(6513, {rs(139), item}));
                }
                const TItemType kind = GetItemType(t);
                // Labour and non-inventory items may have no cost; for other kinds a zero cost is
                // reported.
                if (kind != itLabour && kind != itNonInventory && l.cost == Money())
                    add(fmt(6393, {rs(316), rs(139), item}));
                if (doc.internal && l.poStatus != QLatin1String("Z")) {
                    // Maps an item kind to the resource string put in the message. A kind that is
                    // not listed gives no problem, so a new kind that should be reported needs an
                    // entry here.
                    static const QHash<int, int> names{{0, 142}, {1, 143}, {2, 144}, {5, 504}, {6, 387}, {8, 576}};
                    if (names.contains(kind))
                        add(fmt(6498, {rs(139), item, rs(names.value(kind))}));
                }
                // Lets the window repaint and respond during a long run.
                QCoreApplication::processEvents();
            }

            // Totals against the lines.
            auto total = [&](const char *column, Money stored, Money computed, int message, bool compareRounded) {
                if (RoundTo2DP(stored) == RoundTo2DP(computed))
                    return;
                const Money diff = (compareRounded ? RoundTo2DP(stored) : stored) - computed;
                const bool small = (diff < Money() ? -diff : diff) < Money::fromDouble(0.5);
                const bool fixed = small
                    && write(QStringLiteral("UPDATE OE SET %1 = :V WHERE NUMBER = :N AND TYPE = :T").arg(QLatin1String(column)),
                             {{QStringLiteral("V"), QVariant::fromValue(computed)}, {QStringLiteral("N"), doc.number},
                              {QStringLiteral("T"), doc.type}});
                add(fmt(message, {d.money(computed), d.money(stored)}), fixed);
            };
            total("SUBTOTAL", doc.subtotal, subtotal, 6449, false);
            // The computed tax is rounded to cents before it is compared and stored, and the
            // stored one is rounded too, so the difference is between two amounts in cents.
            total("FEDTAX", doc.fedTax, RoundTo2DP(tax), 6450, true);
            total("COST", doc.cost, cost, 6451, false);
            total("SALESCOST", doc.salesCost, salesCost, 6452, false);
            // An internal document must come to zero, tax included. This test and the next use the
            // header values as they were read, not those just corrected.
            if (doc.internal && doc.subtotal + doc.fedTax + doc.salesTax != Money())
                add(rs(6453));
            if (doc.stockTrans && doc.cost != doc.subtotal)
                add(rs(6517));
            QCoreApplication::processEvents();
        }

        // The system's tax and cash accounts.
        AddLine(QString());
        AddSeparators(kIntegrityWidths, QStringLiteral("------"));
        AddLine(QString());
        // Like add, but for problems that belong to no document: the document fields stay empty,
        // no headings are printed and nothing is marked as fixed.
        auto sysLine = [&](const QString &text) {
            problems_ << Problem{{}, {}, {}, {}, text.left(80), false};
            AddColsFixedWidths(kIntegrityWidths, kIntegrityAligns, {{}, {}, {}, {}, text, {}});
        };
        const std::pair<const char *, int> accounts[] = {{"FEDTXACCT", 256}, {"CSHACCT", 251}};
        QStringList codes;
        for (const auto &[field, label] : accounts) {
            const QString code = con_->scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(field))).toString().trimmed();
            // Empty codes are added as well, so that codes and accounts keep the same index for
            // the loop below.
            codes << code;
            if (code.isEmpty())
                sysLine(msgOf(6105, {label}));
        }
        for (int i = 0; i < 2; ++i) {
            const QString &code = codes.at(i);
            const int label = accounts[i].second;
            if (code.isEmpty())
                continue;
            const QString ent = EntityOfAccount(d.layout, code);
            QStringList built;
            // An entity part that starts with E stands for each entity in turn: with three
            // entities the one code becomes three account numbers, and each of them is checked.
            // Any other code is checked as it is.
            if (d.multiAcct && !ent.isEmpty() && ent.startsWith(QLatin1Char('E'), Qt::CaseInsensitive)) {
                for (const QString &e : std::as_const(d.entityList))
                    built << BuildFullAccount(d.layout, e, CostCentreOfAccount(d.layout, code), AccountOfAccount(d.layout, code));
            } else {
                built << code;
            }
            for (const QString &b : std::as_const(built)) {
                // The account must exist and must not be a header account.
                const auto a = d.acctHeader.constFind(upKey(b));
                if (a == d.acctHeader.cend())
                    sysLine(fmt(6316, {rs(label), b}));
                else if (*a)
                    sysLine(fmt(6062, {rs(label), b}));
            }
        }
        // The failure path does the same before it throws, so the page is filled out and the wait
        // message ends either way.
        FillOut();
    } catch (const std::exception &e) {
        FillOut();
        PleaseWaitEnd();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
    PleaseWaitEnd();
    return true;
}

namespace {

// Shared by the three entry points below. The names must fit the scope and are ignored for All.
void runIntegrity(TOEIntegrityRpt::Scope scope, const QStringList &names)
{
    TOEIntegrityRpt report(dmSys()->MainCon(), scope, names);
    report.RunReportB();
}

} // namespace

void RunOEIntegrityReport()
{
    runIntegrity(TOEIntegrityRpt::Scope::All, {});
}

// No report is run if the pick is cancelled or nobody is chosen; an empty list would match no
// document.
void RunOEIntegrityReportByUser()
{
    QStringList users;
    if (!picklists::CallMultiUsersPick(users, dmSys()->MainCon()) || users.isEmpty())
        return;
    runIntegrity(TOEIntegrityRpt::Scope::Users, users);
}

// Filters on the department of the document's salesperson, so a document whose salesperson has no
// record appears in none of these reports, only in the others.
void RunOEIntegrityReportByDepartment()
{
    QStringList departments;
    if (!picklists::CallDepartmentsPick(&departments, dmSys()->MainCon()) || departments.isEmpty())
        return;
    runIntegrity(TOEIntegrityRpt::Scope::Departments, departments);
}

} // namespace zarn::oe
