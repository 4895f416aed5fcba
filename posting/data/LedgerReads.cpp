// The data-access module's reads over ledgers, payments, order and
// purchase-order lines, critical-path stages and the small look-up tables.
// Every value reaches its query as a bound parameter.

#include "zarn/posting/ADSDataAccess.h"
#include "AccessRows.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/db/Table.h"

#include <algorithm>
#include <set>

namespace zarn::posting {

using namespace rows;

namespace {

// Names are given without the colon: {"InvNo", x} binds the place written :InvNo in the statement.
db::Params params(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    db::Params p;
    for (const auto &[name, value] : values)
        p.insert(QLatin1String(name), value);
    return p;
}

// Reads the column as a floating-point number and converts it, so the result has the precision
// Money keeps, not that of the column.
Money quantity(db::Query &q, const char *f)
{
    return Money::fromDouble(q[QLatin1String(f)].asFloat());
}

// One money sum of a query whose single column is named `column`; 0 over
// no rows.
Money sum(const db::ConnectionPtr &con, const QString &sql, const db::Params &p, const char *column)
{
    // Stays zero when the query yields no row at all. An ungrouped SUM over nothing still yields
    // one row holding NULL, so in that case the zero comes from how the field reads as money.
    Money total;
    firstRow(con, sql, p, [&](db::Query &q) { total = money(q, column); });
    return total;
}

} // namespace

// ---- receivables, payments and prompt payments ----------------------------------------

void TdmADSDataAccess::GetInvoicePayments(const QString &ID, const QString &InvNo, const QString &OEDT, Money &Paid,
                                          Money &Discount)
{
    // Cleared up front because the reader below does not run when no payment line matches, and the
    // caller must not keep old sums.
    Paid = Money();
    Discount = Money();
    QString sql = QStringLiteral("SELECT SUM(D.PDToday) AS Paid, SUM(D.Discount) AS Discount "
                                 "FROM PayDet D INNER JOIN Payments P ON D.PayRef = P.Reference "
                                 "WHERE D.InvNo = :InvNo AND P.ID = :ID");
    db::Params p = params({{"InvNo", InvNo}, {"ID", ID}});
    // An empty OEDT widens the read: the payments of the invoice number are then summed over every
    // OEDT value, NULL included.
    if (!OEDT.isEmpty()) {
        sql += QStringLiteral(" AND D.OEDT = :OEDT");
        p.insert(QStringLiteral("OEDT"), OEDT.trimmed());
    }
    // The grouping makes an invoice without payments return no row instead of one row of NULL
    // sums, so the zeros set above stand.
    sql += QStringLiteral(" GROUP BY D.InvNo");
    firstRow(con_, sql, p, [&](db::Query &q) {
        Paid = money(q, "Paid");
        Discount = money(q, "Discount");
    });
}

// Gives one entry per combination of customer, invoice number and OEDT, where GetInvoicePayments
// answers for one customer and number. InvNos should hold each number once: the database ignores
// repeats within a slice of 500, but a number landing in two slices has its sums returned twice.
// An invoice without payments has no entry.
std::optional<std::vector<TInvoicePaid>> TdmADSDataAccess::InvoicePaymentsOf(const QStringList &InvNos)
{
    std::vector<TInvoicePaid> found;
    eachRowIn(con_,
              QStringLiteral("SELECT P.ID, D.InvNo, D.OEDT, SUM(D.PDToday) AS Paid, SUM(D.Discount) AS Discount "
                             "FROM PayDet D INNER JOIN Payments P ON D.PayRef = P.Reference "
                             "WHERE D.InvNo IN (%1) GROUP BY P.ID, D.InvNo, D.OEDT"),
              InvNos, [&](db::Query &q) {
                  // The fourth value records whether OEDT was present, because the string alone
                  // cannot tell a NULL column from an empty one.
                  found.push_back({str(q, "ID"), str(q, "InvNo"), str(q, "OEDT"), !q[QStringLiteral("OEDT")].isNull(),
                                   money(q, "Paid"), money(q, "Discount")});
              });
    return found;
}

namespace {
// A document's payment lines with their batches' periods, the first in
// the order that decides; %1 the condition on the invoice number.
const char kPaymentPeriods[] = "SELECT D.InvNo, D.OEDT, B.Period FROM PayDet D "
                               "INNER JOIN Payments P ON D.PayRef = P.Reference "
                               "INNER JOIN BatchTTL B ON P.Batch = B.Batch "
                               "WHERE D.InvNo %1 ORDER BY D.PayRef, D.ListOrder";
} // namespace

// The payment line with the lowest PayRef, then the lowest ListOrder, decides the period. When
// none is found the result is false and Period is left empty.
bool TdmADSDataAccess::GetPaymentPeriod(const QString &InvNo, const QString &OEDT, QString &Period)
{
    Period.clear();
    return firstRow(con_, QString::fromLatin1(kPaymentPeriods).arg(QStringLiteral("= :InvNo AND D.OEDT = :OEDT")),
                    params({{"InvNo", InvNo}, {"OEDT", OEDT}}), [&](db::Query &q) { Period = str(q, "Period"); });
}

// Answers GetPaymentPeriod for many documents with one query per slice of invoice numbers. The
// query filters on the number alone, so the OEDT half of each key is matched here. A document
// without a payment line gets no entry in the map.
std::optional<TARPaymentPeriods> TdmADSDataAccess::GetPaymentPeriodsOf(const std::vector<TARDocumentKey> &Documents)
{
    TARPaymentPeriods out;
    std::set<std::pair<QString, QString>> asked;
    QStringList invNos;
    std::set<QString> seen;
    // Only keys with both parts: an empty one would compare equal to a NULL
    // column here, where the database tells them apart.
    for (const TARDocumentKey &k : Documents)
        if (!k.InvNo.isEmpty() && !k.OEDT.isEmpty()) {
            // The full pair is kept for matching rows later, while the number goes into the query
            // list once even if several documents share it.
            asked.insert({k.InvNo, k.OEDT});
            if (seen.insert(k.InvNo).second)
                invNos << k.InvNo;
        }
    // Each invoice number is in one slice only, so its lines come in the
    // order the single read gives them and the first one found is its own.
    eachRowIn(con_, QString::fromLatin1(kPaymentPeriods).arg(QStringLiteral("IN (%1)")), invNos, [&](db::Query &q) {
        // In the single read a NULL OEDT never satisfies the comparison with the bound value, so
        // such rows are dropped here to give the same answer.
        if (q[QStringLiteral("OEDT")].isNull())
            return;
        std::pair<QString, QString> key{str(q, "InvNo"), str(q, "OEDT")};
        // Rows arrive in deciding order and try_emplace never overwrites, so the first period
        // wins. If 100/A is asked for and the rows are 100/B in period 1, 100/A in period 2 and
        // 100/A in period 3, the first is skipped and period 2 is kept.
        if (asked.count(key))
            out.try_emplace(std::move(key), str(q, "Period"));
    });
    return out;
}

// Appends the open 'UN' rows of one document in reference order. Entries already in List stay, so
// a caller wanting only these rows passes an empty list.
void TdmADSDataAccess::GetUnappliedPayments(const QString &InvNo, const QString &OEDT, const QString &ID,
                                            std::vector<TARInvUNLine> *List)
{
    // Without a list there is nowhere to put the rows, so the query is not run.
    if (!List)
        return;
    eachRow(con_,
            QStringLiteral("SELECT Reference, Bal, [Date], Entity FROM AR WHERE InvNo = :InvNo AND ID = :ID "
                           "AND \"Type\" = 'UN' AND OEDT = :OEDT AND Bal > 0 ORDER BY Reference"),
            params({{"InvNo", InvNo}, {"ID", ID}, {"OEDT", OEDT}}), [&](db::Query &q) {
                List->push_back({q[QStringLiteral("Date")].asDate(), money(q, "Bal"), str(q, "Reference"),
                                 str(q, "Entity")});
            });
}

// Answers GetUnappliedPayments for many documents. Unlike GetPaymentPeriodsOf, it gives each key
// that can be looked up an entry even when no row is found, so an empty list means "asked, nothing
// open" and a missing key means it was left out of the read.
std::optional<TARUnappliedByDocument>
TdmADSDataAccess::GetUnappliedPaymentsOf(const std::vector<TARDocumentKey> &Documents)
{
    TARUnappliedByDocument out;
    // A key with a NULL part is left out: it would compare equal to one
    // with an empty part here, where the database tells them apart.
    std::vector<TARDocumentKey> asked;
    // try_emplace does two jobs: it creates the empty result entry, and it reports a repeated key,
    // which then is not asked for twice.
    for (const TARDocumentKey &k : Documents)
        if (!k.FindsNothing() && out.try_emplace(k).second)
            asked.push_back(k);
    // In slices: a statement binds only so many values. Each slice reads
    // the rows of its customers, invoice numbers and letters, and keeps
    // those of its own keys; each key is in one slice only, so its rows come
    // once, in reference order as the single read gives them.
    constexpr size_t kSlice = 250;
    // A slice can bind up to three values per key, so 250 keys need at most 750 places. With 600
    // keys the slices hold 250, 250 and 100, and std::min stops the last at the end of asked.
    for (size_t at = 0; at < asked.size(); at += kSlice) {
        const std::vector<TARDocumentKey> slice(asked.begin() + qsizetype(at),
                                                asked.begin() + qsizetype(std::min(asked.size(), at + kSlice)));
        // Three separate IN lists match every mix of their values. Asking for 1/A/X and 2/B/Y also
        // brings back a row for 1/B/X, which this set lets the reader reject.
        const std::set<TARDocumentKey> own(slice.begin(), slice.end());
        db::Params p;
        // Binds the distinct values of one key part and returns their places for an IN list. The
        // IDs X, X, Y bind I0 and I1 and give ":I0, :I1". The prefixes must differ between the
        // three calls, since all of them share the one parameter set.
        const auto places = [&](const char *prefix, QString TARDocumentKey::*part) {
            QStringList names;
            std::set<QString> seen;
            for (const TARDocumentKey &k : slice)
                if (seen.insert(k.*part).second) {
                    // Numbered by the places made so far, not by the key's position, so repeated
                    // values leave no gaps.
                    const QString name = QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(names.size());
                    names << QLatin1Char(':') + name;
                    p.insert(name, k.*part);
                }
            return names.join(QStringLiteral(", "));
        };
        // These calls also fill p, so they must come before the query that uses it.
        const QString ids = places("I", &TARDocumentKey::ID), invNos = places("N", &TARDocumentKey::InvNo),
                      letters = places("O", &TARDocumentKey::OEDT);
        eachRow(con_,
                QStringLiteral("SELECT ID, InvNo, OEDT, Reference, Bal, [Date], Entity FROM AR WHERE ID IN (%1) "
                               "AND InvNo IN (%2) AND OEDT IN (%3) AND \"Type\" = 'UN' AND Bal > 0 ORDER BY Reference")
                    .arg(ids, invNos, letters),
                p, [&](db::Query &q) {
                    const TARDocumentKey k{str(q, "InvNo"), str(q, "OEDT"), str(q, "ID")};
                    // Needed before out[k], which would otherwise create an entry for a key nobody
                    // asked for.
                    if (!own.count(k))
                        return;
                    out[k].push_back({q[QStringLiteral("Date")].asDate(), money(q, "Bal"), str(q, "Reference"),
                                      str(q, "Entity")});
                });
    }
    return out;
}

namespace {
// Shared by the total and the line list, so both see the same rows. Desc is an SQL keyword, hence
// the brackets around the column name.
const char kPromptPayRows[] = "SELECT DetailID, Reference, [Desc], Acct, TaxCode, Debit, Credit FROM ARPromptPay "
                              "WHERE Reference = :R ORDER BY DetailID";
}

// Adds up debits less credits: a debit of 10.00 and a credit of 2.50 give 7.50. The total is
// negative when credits outweigh debits and zero when the reference has no rows.
Money TdmADSDataAccess::GetPromptPayTotal(const QString &Reference)
{
    Money total;
    eachRow(con_, QLatin1String(kPromptPayRows), one("R", Reference),
            [&](db::Query &q) { total += money(q, "Debit") - money(q, "Credit"); });
    return total;
}

// Appends the rows in DetailID order without clearing List first.
void TdmADSDataAccess::GetPromptPayLines(const QString &Reference, std::vector<TPromptPayObj> &List)
{
    eachRow(con_, QLatin1String(kPromptPayRows), one("R", Reference), [&](db::Query &q) {
        TPromptPayObj o;
        o.Desc = str(q, "Desc");
        o.Reference = str(q, "Reference");
        o.Acct = str(q, "Acct");
        o.TaxCode = str(q, "TaxCode");
        o.DetailID = q[QStringLiteral("DetailID")].asInteger();
        o.Debit = money(q, "Debit");
        o.Credit = money(q, "Credit");
        List.push_back(o);
    });
}

// Returns the subset of References that has prompt-pay rows. Collecting into a set makes repeated
// input harmless, even when the repeats fall into different slices.
std::optional<QSet<QString>> TdmADSDataAccess::PromptPayReferences(const QStringList &References)
{
    QSet<QString> found;
    eachRowIn(con_, QStringLiteral("SELECT DISTINCT Reference FROM ARPromptPay WHERE Reference IN (%1)"), References,
              [&](db::Query &q) { found.insert(str(q, "Reference")); });
    return found;
}

void TdmADSDataAccess::CountAPInvoices(const QString &Reference, int &Count)
{
    Count = con_->scalar(QStringLiteral("SELECT COUNT(*) FROM AP WHERE Reference = :R AND \"Type\" = 'IN'"),
                         one("R", Reference))
                .toInt();
}

// ---- order and purchase-order lines ------------------------------------------------------

void TdmADSDataAccess::GetJobNoOfAPDetail(int DetailID, QString &JobNo)
{
    // Inner joins lead from the batch detail through the purchase-order line and its cut to the
    // order line and order header. If one link is missing no row comes back, and the empty JobNo
    // is the caller's sign of it.
    JobNo.clear();
    firstRow(con_,
             QStringLiteral("SELECT O.JobNo FROM APBtchDT A INNER JOIN IPDet I ON A.IPDetID = I.RecID "
                            "INNER JOIN ItemCuts C ON (I.CutID = C.CutID) "
                            "INNER JOIN OEDet D ON (C.Number = D.Number AND C.\"Type\" = D.\"Type\" "
                            "AND C.ParentRec = D.RecordNo) "
                            "INNER JOIN OE O ON (D.Number = O.Number AND D.\"Type\" = O.\"Type\") "
                            "WHERE A.DetailID = :D"),
             one("D", DetailID), [&](db::Query &q) { JobNo = str(q, "JobNo"); });
}

// Goes from a purchase-order line through its cuts to the order lines they belong to. One
// purchase-order line can yield several entries, appended in CutID order. An order line whose item
// has no Item row is dropped by the last join.
void TdmADSDataAccess::GetOrderLinesOfPOLine(int RecID, std::vector<TAPInvOEDetLine> &List)
{
    eachRow(con_,
            QStringLiteral("SELECT D.Number, D.\"Type\", D.RecordNo, D.POVendor, I.Vendor, D.[Desc] "
                           "FROM IPDet P INNER JOIN ItemCuts C ON P.CutID = C.CutID "
                           "INNER JOIN OEDet D ON C.Number = D.Number AND C.\"Type\" = D.\"Type\" "
                           "AND C.ParentRec = D.RecordNo "
                           "INNER JOIN Item I ON D.Item = I.Item WHERE P.RecID = :R "
                           "ORDER BY C.CutID"),
            one("R", RecID), [&](db::Query &q) {
                List.push_back({str(q, "Type"), str(q, "Number"), q[QStringLiteral("RecordNo")].asInteger(),
                                str(q, "POVendor"), str(q, "Vendor"), str(q, "Desc")});
            });
}

// Binds Number exactly as passed, whereas the single-line reads further down normalise it first;
// the caller must supply it in its stored form. An empty PONumber places no condition and returns
// the lines of every purchase order.
void TdmADSDataAccess::GetOrderLines(const QString &Number, const QString &DocType, const QString &PONumber,
                                     std::vector<TOEDetLine> &List)
{
    QString sql = QStringLiteral("SELECT D.Number, D.\"Type\", D.POStatus, D.PONumber, D.Item, D.ItemLoc, D.QtyShip, "
                                 "D.QtyOrder FROM OEDet D WHERE D.Number = :N AND D.\"Type\" = :T");
    db::Params p = params({{"N", Number}, {"T", DocType}});
    if (!PONumber.isEmpty()) {
        sql += QStringLiteral(" AND D.PONumber = :PO");
        p.insert(QStringLiteral("PO"), PONumber);
    }
    sql += QStringLiteral(" ORDER BY D.RecordNo");
    // Lines are held here until the query has closed, and only then completed and appended to
    // List.
    std::vector<TOEDetLine> read;
    eachRow(con_, sql, p, [&](db::Query &q) {
        TOEDetLine l;
        l.Number = str(q, "Number");
        l.DocType = str(q, "Type");
        l.POStatus = str(q, "POStatus");
        l.PONumber = str(q, "PONumber");
        l.Item = str(q, "Item");
        l.ItemLoc = q[QStringLiteral("ItemLoc")].asInteger();
        l.QtyShip = quantity(q, "QtyShip");
        l.QtyOrder = quantity(q, "QtyOrder");
        read.push_back(l);
    });
    // The item types after the lines are read: one query open at a time.
    for (TOEDetLine &l : read) {
        // A failed look-up does not drop the line; it is passed on with item type 0.
        if (!GetItemType(l.Item, l.ItemType))
            l.ItemType = 0;
        List.push_back(l);
    }
}

namespace {
// Builds the key that kLineWhere expects. Number is trimmed, upper-cased and right-justified to
// the declared column width, so a typed "a12 " finds the row stored as a justified "A12". DocType
// is bound as passed and must already match.
db::Params lineKey(const QString &DocType, const QString &Number, int RecordNo)
{
    return params({{"N", norm("OEDET", "NUMBER", Number)}, {"T", DocType}, {"R", RecordNo}});
}
// Starts with a blank because it is joined directly onto a column list or "SELECT *".
const char kLineWhere[] = " FROM OEDet WHERE Number = :N AND \"Type\" = :T AND RecordNo = :R";
} // namespace

// Reads into a local first, so Line is neither created nor changed when the order line is missing.
// On success an object already held by Line is reused and overwritten.
bool TdmADSDataAccess::GetOEDetLine(const QString &DocType, const QString &Number, int RecordNo,
                                    std::unique_ptr<TOEDetLine> &Line)
{
    TOEDetLine l;
    const bool found = firstRow(
        con_,
        QStringLiteral("SELECT Number, \"Type\", POStatus, PONumber, Item, QtyShip, QtyOrder, ItemLoc, Price, "
                       "TaxableBuy, Taxable") + QLatin1String(kLineWhere),
        lineKey(DocType, Number, RecordNo), [&](db::Query &q) {
            l.Number = str(q, "Number");
            l.DocType = str(q, "Type");
            l.POStatus = str(q, "POStatus");
            l.PONumber = str(q, "PONumber");
            l.Item = str(q, "Item");
            l.QtyShip = quantity(q, "QtyShip");
            l.QtyOrder = quantity(q, "QtyOrder");
            l.ItemLoc = q[QStringLiteral("ItemLoc")].asInteger();
            l.Price = money(q, "Price");
            l.TaxableBuy = str(q, "TaxableBuy");
            l.Taxable = str(q, "Taxable");
        });
    if (!found)
        return false;
    // Runs after firstRow has returned and its query is gone, so this second read does not overlap
    // the first.
    if (!GetItemType(l.Item, l.ItemType))
        l.ItemType = 0;
    made(Line) = l;
    return true;
}

// Performs the whole read, item type look-up included, and discards the line; a caller that needs
// the values as well should call GetOEDetLine once.
bool TdmADSDataAccess::OEDetExists(const QString &DocType, const QString &Number, int RecordNo)
{
    std::unique_ptr<TOEDetLine> line;
    return GetOEDetLine(DocType, Number, RecordNo, line);
}

// Loads the full row without the item type look-up. Line is created or filled only inside the
// reader, so a false result leaves it as it was.
bool TdmADSDataAccess::GetOEDetLineComplete(const QString &DocType, const QString &Number, int RecordNo,
                                            std::unique_ptr<TOEDetLineComplete> &Line)
{
    return firstRow(con_, QStringLiteral("SELECT *") + QLatin1String(kLineWhere), lineKey(DocType, Number, RecordNo),
                    [&](db::Query &q) {
                        TOEDetLineComplete &l = made(Line);
                        // Text columns are looked up first and read as empty when the table has no
                        // such column. The date, money and numeric reads below have no such check,
                        // so a column that may be absent must go through text().
                        auto text = [&](const char *f) { return q.findField(QLatin1String(f)) ? str(q, f) : QString(); };
                        auto date = [&](const char *f) { return q[QLatin1String(f)].asDate(); };
                        l.ParentVend = text("ParentVend");
                        l.Cost = money(q, "Cost");
                        l.LayDate = date("LayDate");
                        l.ItemLoc = q[QStringLiteral("ItemLoc")].asInteger();
                        l.RRP = money(q, "RRP");
                        l.Price = money(q, "Price");
                        l.ListOrder = q[QStringLiteral("ListOrder")].asInteger();
                        l.SalesCost = money(q, "SalesCost");
                        l.DocType = text("Type");
                        l.POStatus = text("POStatus");
                        l.PONumber = text("PONumber");
                        l.ActualReturned = quantity(q, "ActualReturned");
                        l.Discount = quantity(q, "Discount");
                        l.POVendor = text("POVendor");
                        l.DspUnitOfM = text("DspUnitOfM");
                        l.DspFactor = quantity(q, "DspFactor");
                        l.TaxableBuy = text("TaxableBuy");
                        l.Item = text("Item");
                        l.Number = text("Number");
                        l.ActualTaken = quantity(q, "ActualTaken");
                        // Narrowed to eight bits, so values from 0 to 255 come through unchanged.
                        l.LayTime = quint8(q[QStringLiteral("LayTime")].asInteger());
                        l.ParentRec = q[QStringLiteral("ParentRec")].asFloat();
                        l.QtyOrder = quantity(q, "QtyOrder");
                        l.SaleDate = date("SaleDate");
                        l.PODesc = text("PODesc"); // kept by older datasets only
                        l.Rounding = q[QStringLiteral("Rounding")].asFloat();
                        l.Extend = money(q, "Extend");
                        l.Desc = text("Desc");
                        l.OnSale = flag(q, "OnSale");
                        l.RecordNo = q[QStringLiteral("RecordNo")].asInteger();
                        l.Taxable = text("Taxable");
                        l.QtyShip = quantity(q, "QtyShip");
                        l.POCost = money(q, "POCost");
                        l.QGConfirm = flag(q, "QGConfirm");
                        l.PODate = date("PODate");
                    });
}

Money TdmADSDataAccess::GetAPExtraChargeTotal(const QString &Reference)
{
    // The batch's own charge lines: not its goods, GST or discount lines,
    // in whichever entity and cost centre they were posted.
    QString sql = QStringLiteral("SELECT SUM(Amount) AS Avail FROM APBtchDT WHERE Reference = :R AND IPDetID IS NULL "
                                 "AND IsExtraCharge = TRUE");
    db::Params p = one("R", Reference);
    int n = 0;
    // Adds one exclusion per system account, bound as P1, P2 and P3. accountPattern throws when
    // the account layout is not set, so in that case the method ends before any query runs.
    for (const char *column : {"FedTxAcct", "FedTxAcctI", "APDiscountAcct"}) {
        const QString name = QStringLiteral("P%1").arg(++n);
        sql += QStringLiteral(" AND Acct NOT LIKE :%1").arg(name);
        p.insert(name, accountPattern(sysText(column)));
    }
    return sum(con_, sql, p, "Avail");
}

// Rounds each line before adding, so the total agrees with the lines as rounded. Three lines of
// 0.333 at 1.00 count 0.33 each and give 0.99, where rounding the sum would give 1.00.
Money TdmADSDataAccess::GetAPExtraChargeUsed(const QString &Reference)
{
    return sum(con_,
               QStringLiteral("SELECT SUM(ROUND(D.Ship * D.Cost, 2)) AS Used FROM APBtchDTOEDet D WHERE D.APBatchDetID IN "
                              "(SELECT A.DetailID FROM APBtchDT A WHERE A.Reference = :R)"),
               one("R", Reference), "Used");
}

// ---- critical path ---------------------------------------------------------------------------

bool TdmADSDataAccess::CPStageExists(const QString &OENumber, const QString &OEDT, int ID)
{
    // No reader is passed: the presence of a row is the whole answer, and the selected column is
    // not read.
    return firstRow(con_, QStringLiteral("SELECT ID FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T AND ID = :I"),
                    params({{"N", OENumber}, {"T", OEDT}, {"I", ID}}));
}

// If several stages carry the same system event, the one with the lowest ID is taken. On false,
// StageID and Complete keep the caller's values, so test the result before using them.
bool TdmADSDataAccess::GetCPSystemEventStage(const QString &OENumber, const QString &OEDT, int SysEvent, int &StageID,
                                             bool &Complete)
{
    return firstRow(con_,
                    QStringLiteral("SELECT ID, Complete FROM CPOEDetails WHERE OENumber = :N AND OEDT = :T "
                                   "AND SysEvent = :E ORDER BY ID"),
                    params({{"N", OENumber}, {"T", OEDT}, {"E", SysEvent}}), [&](db::Query &q) {
                        StageID = q[QStringLiteral("ID")].asInteger();
                        Complete = flag(q, "Complete");
                    });
}

// ---- small look-up tables ----------------------------------------------------------------------

bool TdmADSDataAccess::GetBankCashAccount(const QString &BankNo, QString &CshAcct)
{
    // Cleared so that a missing bank leaves no old account behind. True means that the bank row
    // exists, and its account may still be blank.
    CshAcct.clear();
    return firstRow(con_, QStringLiteral("SELECT CshAcct FROM BankList WHERE BankNo = :B"), one("B", BankNo),
                    [&](db::Query &q) { CshAcct = str(q, "CshAcct"); });
}

// Rests on the row being found, not on the account text, so a bank with a blank cash account still
// exists.
bool TdmADSDataAccess::BankExists(const QString &BankNo)
{
    QString account;
    return GetBankCashAccount(BankNo, account);
}

bool TdmADSDataAccess::CostCentreExists(const QString &CstCtr)
{
    return firstRow(con_, QStringLiteral("SELECT CstCtr FROM CstCtr WHERE CstCtr = :C"), one("C", CstCtr));
}

// The name is emptied first, so it is blank whenever the result is false.
bool TdmADSDataAccess::GetLocationShortName(int ID, QString &ShortName)
{
    ShortName.clear();
    return firstRow(con_, QStringLiteral("SELECT ShortName FROM ItemLocations WHERE ID = :I"), one("I", ID),
                    [&](db::Query &q) { ShortName = str(q, "ShortName"); });
}

bool TdmADSDataAccess::LocationExists(int ID)
{
    QString name;
    return GetLocationShortName(ID, name);
}

// Key and Desc are SQL keywords, which is why both columns are bracketed.
bool TdmADSDataAccess::GetPayOpsDetDesc(int Key, QString &Desc)
{
    Desc.clear();
    return firstRow(con_, QStringLiteral("SELECT [Desc] FROM PayOpsDet WHERE [Key] = :K"), one("K", Key),
                    [&](db::Query &q) { Desc = str(q, "Desc"); });
}

bool TdmADSDataAccess::PayOpsDetExists(int Key)
{
    QString desc;
    return GetPayOpsDetDesc(Key, desc);
}

bool TdmADSDataAccess::GetPayOpsDesc(const QString &PayType, QString &Desc)
{
    Desc.clear();
    return firstRow(con_, QStringLiteral("SELECT [Desc] FROM PayOps WHERE \"Type\" = :T"), one("T", PayType),
                    [&](db::Query &q) { Desc = str(q, "Desc"); });
}

bool TdmADSDataAccess::PayOpsExists(const QString &PayType)
{
    QString desc;
    return GetPayOpsDesc(PayType, desc);
}

// VendID is emptied first but PaidFor is not: when the booking is missing, PaidFor keeps the value
// the caller gave it.
bool TdmADSDataAccess::GetBookingVendor(const QString &ID, QString &VendID, bool &PaidFor)
{
    VendID.clear();
    return firstRow(con_, QStringLiteral("SELECT VendID, PaidFor FROM Booking WHERE ID = :I"), one("I", ID),
                    [&](db::Query &q) {
                        VendID = str(q, "VendID");
                        PaidFor = flag(q, "PaidFor");
                    });
}

bool TdmADSDataAccess::BookingExists(const QString &ID)
{
    QString vendor;
    // Given a value here because GetBookingVendor sets it only when a row is found.
    bool paid = false;
    return GetBookingVendor(ID, vendor, paid);
}

// Tests for the same account and period row that TAccountSums looks for before it updates a
// period's snapshot.
bool TdmADSDataAccess::GLHistExists(const QString &Acct, const QString &Period)
{
    return firstRow(con_, QStringLiteral("SELECT Acct FROM GLHist WHERE Acct = :A AND Period = :P"),
                    params({{"A", Acct}, {"P", Period}}));
}

// Only tells whether periodDates has an entry for the period; the dates themselves are not passed
// on.
bool TdmADSDataAccess::LocatePeriod(const QString &Period)
{
    return periodDates(Period) != nullptr;
}

// ---- accounts and rights -------------------------------------------------------------------------

QString TdmADSDataAccess::accountPattern(const QString &code)
{
    // Without the ledger's layout no part of a code can be told apart.
    if (!AccountInfo())
        throw EZarnException(QStringLiteral("Account information not set"));
    // The full code goes in first, then its entity and cost centre are overwritten with the
    // layout's blanks. What remains is a pattern for LIKE that matches the account across entities
    // and cost centres.
    TAccount a(AccountInfo());
    a.SetCode(code);
    a.SetEntity(AccountInfo()->BlankEntity());
    a.SetCostCentre(AccountInfo()->BlankCostCentre());
    return a.GetFullCode();
}

// An account counts as inventory if a matching ledger account is flagged so, or if an item names
// it in either of its two inventory account columns. Entity and cost centre are blanked first, so
// a match in another entity also counts.
bool TdmADSDataAccess::IsInventoryAccount(const TAccount &Account)
{
    const QString pattern = accountPattern(Account.GetFullCode());
    // A hit here answers the question and saves the second count over the items.
    if (con_->scalar(QStringLiteral("SELECT COUNT(*) FROM Acct WHERE Acct LIKE :P AND InvAcct = TRUE"), one("P", pattern))
            .toInt() > 0)
        return true;
    // The same pattern is bound twice, under a name of its own for each place in the statement.
    return con_->scalar(QStringLiteral("SELECT COUNT(*) FROM Item WHERE InvAcct LIKE :P OR InvAcctS LIKE :S"),
                        params({{"P", pattern}, {"S", pattern}}))
               .toInt() > 0;
}

bool TdmADSDataAccess::CheckRights(const QString &UserName, int Menu)
{
    // The namespace prefix is required: inside the class the plain name finds this two-argument
    // method, not the free function that takes the connection.
    return zarn::CheckRights(UserName, Menu, *con_);
}

} // namespace zarn::posting
