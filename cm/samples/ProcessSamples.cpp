/*
 * Turns a customer's sample loans into one quote or invoice. The dialog lists the loans that suit
 * the chosen kind of document, keeps the ticked record IDs and hands them to the processor in list
 * order. The processor asks its questions and builds the priced lines in memory, then takes a
 * number and writes the job, document, lines, stock, commission and balance in one transaction.
 * The customer row read by the constructor supplies the price level, tax mode and address
 * throughout. A returned document number leads to the editor; an empty one means the user backed
 * out.
 */
#include "zarn/cm/Samples.h"
#include "SamplesLocal.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CMMain.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/InvoiceEditor.h"
#include "zarn/orders/OEUtil.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/OrderEntryDialogs.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::cm::samples {

using cm::local::num;
using cm::local::s;

namespace {

using db::Money;

// Null or missing database values count as zero, which lets the pricing code below test for a zero
// price and fall back to another column.
Money money(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    return db::coerceToField(db::FieldType::Money, 0, v).value<Money>();
}

// The field name goes into the SQL as a column, so it must be a literal column of Sys. A null flag
// reads as false.
bool sysFlag(db::Connection &con, const char *field)
{
    return con.scalar(s("SELECT %1 FROM Sys").arg(QLatin1String(field))).toBool();
}

// Reads the first row only, with upper-case keys: a column selected as ItemLoc must be looked up
// as ITEMLOC. An empty map means that no row was found, and callers test for exactly that.
QVariantMap rowMap(db::Connection &con, const QString &sql, const db::Params &p)
{
    db::Query q(con.shared_from_this(), sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QVariantMap values;
    if (!q.isEmpty())
        for (const auto &f : q.fields())
            values.insert(f->name().toUpper(), f->value());
    q.close();
    return values;
}

// An INSERT of the named values, every value bound.
void insertRow(db::Connection &con, const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    QStringList cols, marks;
    db::Params p;
    // Placeholders are numbered by position, so column names never have to serve as parameter
    // names. DATE and DESC are bracketed because they are SQL keywords: the pair DATE, DESC gives
    // ([DATE], [DESC]) VALUES (:V0, :V1).
    for (int i = 0; i < values.size(); ++i) {
        const QString &name = values[i].first;
        cols << ((name.compare(s("DATE"), Qt::CaseInsensitive) == 0 || name.compare(s("DESC"), Qt::CaseInsensitive) == 0)
                     ? QLatin1Char('[') + name + QLatin1Char(']')
                     : name);
        marks << s(":V%1").arg(i);
        p.insert(s("V%1").arg(i), values[i].second);
    }
    con.execute(s("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(s(", ")), marks.join(s(", "))), p);
}

QVariant m(Money v)
{
    return QVariant::fromValue(v);
}

} // namespace

// ---- the processing ---------------------------------------------------------

TSampleProcessor::TSampleProcessor(db::ConnectionPtr con, const QString &customerID, const QString &salesperson,
                                   TSampleProcessOptions options)
    : con_(std::move(con)), custId_(customerID), salesperson_(salesperson), options_(std::move(options))
{
    // Both checks throw, so a processor that exists has a customer row and the other methods read
    // cust_ without testing it. The row is read once; later changes to the customer are not seen
    // by this object.
    if (custId_.trimmed().isEmpty())
        throw EZarnException(6105, {27});
    cust_ = rowMap(*con_,
                   s("SELECT ID, COMPANY, FIRSTNAME, BUSRES, ADDR1, ADDR2, CITY, STATE, ZIP, TERMS, TAXAUTH, "
                     "ONACCOUNT, TAXINC, PRICE_CODE FROM CUST WHERE ID = :C"),
                   {{s("C"), custId_}});
    if (cust_.isEmpty())
        throw EZarnException(6006, {27});
}

// Quotes take any loan of a sample item, returned or not. Lost invoices take sample items that are
// neither returned nor already marked lost. The third kind takes other item types that have come
// back and have stock on hand. Each variant uses both :C and :T, so ListParams can serve all
// three.
QString TSampleProcessor::ListSql(TSampleMake what)
{
    QString sql = s("SELECT S.RecordID, S.Item AS ITEM, S.\"Desc\" AS \"DESC\", I.TYPE "
                    "FROM SAMPLEIO S INNER JOIN ITEM I ON S.Item = I.ITEM "
                    "WHERE TRIM(S.ID) = :C ");
    switch (what) {
    case TSampleMake::Quote: sql += s("AND I.TYPE = :T "); break;
    case TSampleMake::InvoiceLost:
        sql += s("AND I.TYPE = :T AND S.DateReturn IS NULL AND ((S.Lost IS NULL) OR (S.Lost = FALSE)) ");
        break;
    case TSampleMake::InvoiceOthers:
        sql += s("AND I.TYPE <> :T AND (NOT (S.DateReturn IS NULL)) AND I.ONHAND > 0 ");
        break;
    }
    return sql + s("ORDER BY S.RecordID");
}

db::Params TSampleProcessor::ListParams(TSampleMake) const
{
    // The ID is trimmed to match TRIM(S.ID) in the list's SQL, so padding on either side does not
    // matter.
    return {{s("C"), custId_.trimmed()}, {s("T"), int(itSample)}};
}

QString TSampleProcessor::DocType(TSampleMake what)
{
    return what == TSampleMake::Quote ? s("Q") : s("I");
}

// The letter becomes part of column names such as PRICE_B and COST_B, so it has to stay within A
// to E. Only the first character counts: " c2" gives C, while "F" or a blank code gives A.
QChar TSampleProcessor::priceLevel() const
{
    const QString code = cust_.value(s("PRICE_CODE")).toString().trimmed().toUpper();
    if (code.isEmpty() || code.at(0) < QLatin1Char('A') || code.at(0) > QLatin1Char('E'))
        return QLatin1Char('A');
    return code.at(0);
}

bool TSampleProcessor::taxInclusive() const
{
    return cust_.value(s("TAXINC")).toBool();
}

// No value means a blank code, an unknown code or a null rate. A rate of 0 is a real value, so
// callers that test the optional are asking whether a rate exists, not whether it is above zero.
std::optional<double> TSampleProcessor::rate(const QString &code) const
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const QVariant r = con_->scalar(s("SELECT RATE FROM GSTRATES WHERE ID = :I"), {{s("I"), code}});
    if (!r.isValid() || r.isNull())
        return std::nullopt;
    return num(r);
}

// Returns the job number, or an empty string when the user backs out at any step, which ends
// Process before anything is written. newJobDesc is filled only on the new job path, and write
// uses it to decide whether a JOBS row must be added.
QString TSampleProcessor::chooseJob(QString &newJobDesc)
{
    const QMap<ui::Button, QString> captions{{ui::Button::Yes, LoadZarnResString(2048)}, {ui::Button::No, s("Existing")}};
    const ui::Button answer = ui::prompter().message(ui::MessageKind::Confirm, 5381, LoadZarnResString(5381),
                                                     ui::Button::Yes | ui::Button::No | ui::Button::Cancel, captions);
    if (answer == ui::Button::Yes) {
        const QString proposed =
            cust_.value(s("COMPANY")).toString().trimmed() + s(" - ") + cust_.value(s("ADDR1")).toString().trimmed();
        if (!orders::AskNewJobDescription(proposed, newJobDesc))
            return {};
        // The number may be typed by hand: taken now, written with the document.
        db::Table jobs(con_, s("JOBS"));
        // The appended row only gives SetNextJobNumber a field to fill. It is cancelled once the
        // number has been copied, and write inserts the real row inside its transaction.
        jobs.open();
        jobs.append();
        SysNumbers().SetNextJobNumber(jobs[s("JOBNO")]);
        const QString jobNo = jobs[s("JOBNO")].asString();
        jobs.cancel();
        return jobNo.trimmed().isEmpty() ? QString() : jobNo;
    }
    if (answer == ui::Button::No) {
        QVariant picked;
        if (!PickRecordRes(con_,
                           s("SELECT J.JOBNO, J.\"DESC\", O.TYPE, O.NUMBER FROM JOBS J LEFT OUTER JOIN OE O ON "
                             "(J.JOBNO = O.JOBNO) WHERE 0=0"),
                           s("Job Number"), s("JOBNO"), picked, 1, {3000, 3001, 3147, 3021},
                           {s("J.JOBNO"), s("J.\"DESC\""), s("O.TYPE"), s("O.NUMBER")}, {3000, 3001, 3147, 3021}))
            return {};
        return picked.toString().trimmed().isEmpty() ? QString() : picked.toString();
    }
    return {};
}

// Lets the user replace the line's cost; cancelling leaves both costs as they were. In inclusive
// mode the amount shown and typed contains tax, but the line keeps it without: at a rate of 10 a
// cost of 100 is proposed as 110, and typing 121 stores 110.
void TSampleProcessor::askCost(TSampleLine &line)
{
    const std::optional<double> r = rate(line.taxable);
    // The tax is added only if the customer is tax inclusive, EXCLCOST is off and a rate was
    // found. The last test also guards the uses of *r below.
    const bool inclusive = taxInclusive() && !sysFlag(*con_, "EXCLCOST") && r;
    Money proposal = options_.trueCost ? line.cost : line.salesCost;
    if (inclusive)
        proposal = proposal.multipliedBy(1 + *r / 100);
    const QString prompt = FormatZarnMessage(11010, {line.item.trimmed(), line.desc.trimmed()});
    for (;;) {
        const std::optional<QString> typed = ui::prompter().inputText(
            11010, LoadZarnResString(inclusive ? 11008 : 11009), prompt,
            db::formatValue(db::FieldType::Money, m(proposal), dmSys() ? dmSys()->GetPriceFormat() : s("0.00")));
        if (!typed)
            return;
        QString text = typed->trimmed();
        // Accepts amounts as people write them: "$1,234.50" loses its comma, then its dollar sign,
        // and is parsed as 1234.50.
        text.remove(QLatin1Char(','));
        if (text.startsWith(QLatin1Char('$')))
            text = text.mid(1).trimmed();
        const std::optional<Money> value = Money::parse(text);
        // Text that is no amount throws and so ends the whole run, whereas a negative amount only
        // shows a message and asks again. Zero is accepted.
        if (!value)
            throw EZarnException(6097);
        if (*value < Money()) {
            ui::showMessage(ui::MessageKind::Error, 6106, LoadZarnResString(6106, {316}));
            continue;
        }
        // One typed figure replaces both costs, whichever of the two was proposed.
        line.cost = line.salesCost = inclusive ? value->dividedBy(1 + *r / 100) : *value;
        return;
    }
}

void TSampleProcessor::tellReservations(const QString &item, double reserved)
{
    const QString qtyFormat = dmSys() ? dmSys()->GetQtyDisplayFormat() : s("0.00");
    db::Query q(con_, s("SELECT QUANTITY, UserName, RESDATE, EXPIRYDATE, NOTES FROM IPReserve WHERE ITEM = :I "
                        "ORDER BY RESERVENO"));
    q.setParam(s("I"), item);
    q.open();
    // Without detail rows the user still learns the total reserved on the item; otherwise there is
    // one message for each reservation, in RESERVENO order.
    if (q.isEmpty()) {
        ui::showMessage(ui::MessageKind::Info, 5236,
                        FormatZarnMessage(5236, {item.trimmed(), db::formatValue(db::FieldType::Double, reserved, qtyFormat)}));
        return;
    }
    for (; !q.eof(); q.next())
        ui::showMessage(ui::MessageKind::Info, 5237,
                        FormatZarnMessage(5237, {item.trimmed(),
                                                 db::formatValue(db::FieldType::Double, q[s("QUANTITY")].value(), qtyFormat),
                                                 q[s("UserName")].asString().trimmed(),
                                                 q[s("RESDATE")].asDate().toString(db::shortDateFormat()),
                                                 q[s("EXPIRYDATE")].asDate().toString(db::shortDateFormat()),
                                                 q[s("NOTES")].asString().trimmed()}));
}

// Prices the parent of the loaned sample, since the quote is for the goods and not for the sample
// itself. It returns nothing when the loan or the parent item cannot be found, and Process then
// leaves that loan out. It may open several prompts, so it must run before the transaction begins.
std::optional<TSampleLine> TSampleProcessor::quoteLine(qint64 loan)
{
    const QChar L = priceLevel();
    const QVariantMap lent = rowMap(*con_,
                                    s("SELECT S.Item, S.ItemLoc, I.TYPE, I.PARENTITEM FROM SAMPLEIO S INNER JOIN ITEM I "
                                      "ON S.Item = I.ITEM WHERE S.RecordID = :R"),
                                    {{s("R"), loan}});
    if (lent.isEmpty())
        return std::nullopt;
    const QString level = QString(L);
    const QVariantMap item = rowMap(*con_,
                                    s("SELECT ITEM, \"DESC\", TAXABLE, PRICE, PRICE_A, PRICE_%1, COST_%1, BUFFCOST_%1, "
                                      "USEXL, XLPRICELST, XLDISCOUNT, POPUP, RESERVED FROM ITEM WHERE ITEM = :I")
                                        .arg(level),
                                    {{s("I"), lent.value(s("PARENTITEM"))}});
    if (item.isEmpty())
        return std::nullopt;
    TSampleLine line;
    line.loan = loan;
    line.loanItemType = lent.value(s("TYPE")).toInt();
    line.item = item.value(s("ITEM")).toString();
    const QDate today = QDate::currentDate();
    // Both end dates belong to the sale: one that ends today still applies. When a sale is found,
    // its price and cost columns for the customer's level take the place of the item's.
    const QVariantMap sale = rowMap(*con_,
                                    s("SELECT SALEDESC, STARTDT, ENDDT, PRICE_%1, COST_%1, BUFF_%1 FROM SALE "
                                      "WHERE STARTDT <= :D AND ENDDT >= :D AND UPPER(ITEM) = UPPER(:I)")
                                        .arg(level),
                                    {{s("D"), today}, {s("I"), line.item}});
    line.onSale = !sale.isEmpty();
    line.cost = money(line.onSale ? sale.value(s("COST_") + level) : item.value(s("COST_") + level));
    line.salesCost = money(line.onSale ? sale.value(s("BUFF_") + level) : item.value(s("BUFFCOST_") + level));
    line.taxable = item.value(s("TAXABLE")).toString();
    line.desc = item.value(s("DESC")).toString();
    const std::optional<double> r = rate(line.taxable);
    bool priced = false;
    // Items flagged USEXL take their price from a picked list entry. A zero result counts as
    // nothing picked and leaves priced false, so the ordinary price is used below.
    if (item.value(s("USEXL")).toBool()) {
        ui::showMessage(ui::MessageKind::Info, taxInclusive() ? 11006 : 11007,
                        FormatZarnMessage(taxInclusive() ? 11006 : 11007, {line.item.trimmed() + QLatin1Char(' ') + line.desc.trimmed()}));
        Money picked = orders::PickExcelPrice(item.value(s("XLPRICELST")).toString(), line.item, line.desc);
        if (QWidget *w = QApplication::activeWindow())
            w->raise();
        if (picked != Money()) {
            // Line prices are kept without tax, so an inclusive pick is reduced first and the
            // discount then gives the cost. At a rate of 10, a pick of 110 becomes a price of 100,
            // and an XLDISCOUNT of 40 makes both costs 60.
            if (taxInclusive() && r)
                picked = picked.dividedBy(1 + *r / 100);
            line.price = line.rrp = picked;
            line.cost = line.salesCost = picked.multipliedBy(1 - num(item.value(s("XLDISCOUNT"))) / 100);
            priced = true;
        }
    }
    if (!priced) {
        line.price = money(line.onSale ? sale.value(s("PRICE_") + level) : item.value(s("PRICE_") + level));
        // A zero price at the customer's level, on sale or not, falls back to the item's general
        // PRICE. The rrp comes from PRICE_A whatever the level.
        if (line.price == Money())
            line.price = money(item.value(s("PRICE")));
        line.rrp = money(item.value(s("PRICE_A")));
    }
    // Comes after the pricing so that askCost can propose the cost found above, including one
    // worked out from a picked price.
    if (item.value(s("POPUP")).toBool())
        askCost(line);
    if (line.onSale)
        line.saleNote = s("Part of the Sale : '") + sale.value(s("SALEDESC")).toString().trimmed() + s("' running between ") +
                        sale.value(s("STARTDT")).toDate().toString(db::shortDateFormat()) + s(" and ") +
                        sale.value(s("ENDDT")).toDate().toString(db::shortDateFormat());
    if (const double reserved = num(item.value(s("RESERVED"))); reserved != 0)
        tellReservations(line.item, reserved);
    // Keeps what is lost when the price with tax is rounded to cents: 1.11 at a rate of 10 gives
    // 1.221, which rounds to 1.22 and leaves 0.001. The figure is negative when rounding goes up.
    if (taxInclusive() && r) {
        const double v = line.price.toDouble() * (1 + *r / 100);
        line.rounding = Money::fromDouble(v - RoundTo2DP(v));
    }
    // The quantity is one, so the extension is just the rounded price.
    line.extend = RoundTo2DP(line.price);
    return line;
}

// Unlike quoteLine, this sells the loaned item itself, looks for no sale and asks nothing. It too
// returns nothing when the loan or its item is missing.
std::optional<TSampleLine> TSampleProcessor::invoiceLine(qint64 loan)
{
    const QString level = QString(priceLevel());
    const QVariantMap lent = rowMap(*con_, s("SELECT Item, ItemLoc FROM SAMPLEIO WHERE RecordID = :R"), {{s("R"), loan}});
    if (lent.isEmpty())
        return std::nullopt;
    const QVariantMap item = rowMap(*con_,
                                    s("SELECT ITEM, \"DESC\", TYPE, TAXABLE, PRICE, PRICE_A, PRICE_%1, COST_%1, BUFFCOST_%1 "
                                      "FROM ITEM WHERE ITEM = :I")
                                        .arg(level),
                                    {{s("I"), lent.value(s("ITEM"))}});
    if (item.isEmpty())
        return std::nullopt;
    TSampleLine line;
    line.loan = loan;
    line.item = item.value(s("ITEM")).toString();
    line.loanItemType = item.value(s("TYPE")).toInt();
    // Remembered from the loan so that write can take the unit from the stock of the same
    // location.
    line.itemLoc = lent.value(s("ITEMLOC")).toInt();
    line.cost = money(item.value(s("COST_") + level));
    line.salesCost = money(item.value(s("BUFFCOST_") + level));
    line.taxable = item.value(s("TAXABLE")).toString();
    if (IsSample(line.loanItemType)) {
        // A sample not brought back is sold at cost.
        line.price = line.rrp = line.cost;
    } else {
        // The same fallback as in quoteLine: the price at the customer's level, or PRICE if that
        // is zero.
        line.price = money(item.value(s("PRICE_") + level));
        if (line.price == Money())
            line.price = money(item.value(s("PRICE")));
        line.rrp = money(item.value(s("PRICE_A")));
    }
    line.desc = item.value(s("DESC")).toString();
    line.extend = RoundTo2DP(line.price);
    return line;
}

// Runs the steps in a fixed order: confirm, job, lines, number, write. Every question asked here
// comes before write opens its transaction, so no database work is held open while the user
// thinks. The result is the new number, or an empty string if the user declines or chooses no job.
QString TSampleProcessor::Process(TSampleMake what, const QList<qint64> &loans)
{
    if (!ui::confirm(11005, LoadZarnResString(11005, {what == TSampleMake::Quote ? 11 : 7})))
        return {};
    QString newJobDesc;
    const QString jobNo = chooseJob(newJobDesc);
    if (jobNo.trimmed().isEmpty())
        return {};
    QList<TSampleLine> lines;
    for (qint64 loan : loans) {
        const std::optional<TSampleLine> line =
            what == TSampleMake::Quote ? quoteLine(loan) : invoiceLine(loan);
        if (line)
            lines << *line;
    }
    // The number last: typed invoice numbers are asked once everything else is settled.
    const QString number = what == TSampleMake::Quote ? SysNumbers().NextQuoteNumber(8) : SysNumbers().NextInvoiceNumber(8);
    write(what, number, jobNo, newJobDesc, lines);
    return number;
}

// Stores the whole document as one unit. The commit is the last statement, so an exception from
// any check on the way leaves before it is reached.
void TSampleProcessor::write(TSampleMake what, const QString &number, const QString &jobNo, const QString &newJobDesc,
                             const QList<TSampleLine> &lines)
{
    db::Connection &con = *con_;
    const QString type = DocType(what);
    const QDate today = QDate::currentDate();
    db::Transaction unit(con);
    // Only a new job has a description here; for an existing job the row is already there. The
    // text is cut to 25 characters.
    if (!newJobDesc.isEmpty())
        insertRow(con, s("JOBS"), {{s("JOBNO"), jobNo}, {s("DESC"), newJobDesc.left(25)}});

    const auto c = [&](const char *f) { return cust_.value(QLatin1String(f)).toString().trimmed(); };
    // A customer flagged BUSRES is addressed by COMPANY alone, others by FIRSTNAME and COMPANY
    // together. The outer trim removes the space left over when one of the two is blank.
    const QString shipTo1 = cust_.value(s("BUSRES")).toBool() ? c("COMPANY") : (c("FIRSTNAME") + QLatin1Char(' ') + c("COMPANY")).trimmed();
    const QString town = (c("CITY") + QLatin1Char(' ') + c("STATE") + QLatin1Char(' ') + c("ZIP")).trimmed();
    // Without a second address line the town moves up to SHIPTO3 and SHIPTO4 stays blank, so the
    // address has no gap.
    const bool addr2 = !c("ADDR2").isEmpty();
    QString entity;
    // An entity is stored only when MULTIACCT is on: the one from the options first, then the
    // system default. In other cases the column is null.
    if (sysFlag(con, "MULTIACCT")) {
        entity = options_.entity.trimmed();
        if (entity.isEmpty() && dmSys())
            entity = dmSys()->GetDefaultEntity();
    }
    const QVariantMap sysRow = rowMap(con, s("SELECT OECLOSEINV, DEFPOADDR FROM Sys"), {});
    const QVariant costCenter = con.scalar(s("SELECT CostCenter FROM Salesmen WHERE SALESMAN = :S"), {{s("S"), salesperson_}});
    // The header goes in without totals; these are worked out from the lines further down.
    insertRow(con, s("OE"),
              {{s("ID"), custId_},
               {s("TYPE"), type},
               {s("NUMBER"), number},
               {s("TERMS"), cust_.value(s("TERMS"))},
               {s("SALESMAN"), salesperson_},
               {s("CostCenter"), costCenter.isValid() ? costCenter.toString() : QString()},
               {s("JOBNO"), jobNo},
               {s("SHIPTO1"), shipTo1},
               {s("SHIPTO2"), cust_.value(s("ADDR1"))},
               {s("SHIPTO3"), addr2 ? cust_.value(s("ADDR2")).toString() : town},
               {s("SHIPTO4"), addr2 ? town : QString()},
               {s("TAXAUTH"), cust_.value(s("TAXAUTH"))},
               {s("DATE"), today},
               {s("REQDDATE"), what == TSampleMake::Quote ? QVariant(today) : QVariant()},
               {s("PRINTED"), false},
               {s("POSTED"), false},
               {s("CLOSED"), sysRow.value(s("OECLOSEINV")).toBool()},
               {s("ONACCOUNT"), cust_.value(s("ONACCOUNT")).toBool()},
               {s("TAXINCL"), taxInclusive()},
               {s("COMPLETE"), true},
               {s("INTERNAL"), false},
               {s("CostPlusType"), options_.useMargins ? 1 : 0},
               {s("UseCostPlus"), false},
               {s("ENTITY"), entity.isEmpty() ? QVariant() : QVariant(entity)},
               {s("DEFPOADDR"), sysRow.value(s("DEFPOADDR"))}});

    // Lines are numbered from 1 in list order. The number also ties a sale note to its line,
    // through ParentRec.
    int recordNo = 0;
    for (const TSampleLine &line : lines) {
        ++recordNo;
        const bool quote = what == TSampleMake::Quote;
        // A quote records its single unit as ordered, an invoice as shipped. Sale date and
        // rounding are null where they do not apply.
        insertRow(con, s("OEDet"),
                  {{s("Type"), type},
                   {s("Number"), number},
                   {s("RecordNo"), recordNo},
                   {s("Item"), line.item},
                   {quote ? s("QtyOrder") : s("QtyShip"), 1},
                   {s("Price"), m(line.price)},
                   {s("Extend"), m(line.extend)},
                   {s("Cost"), m(line.cost)},
                   {s("SalesCost"), m(line.salesCost)},
                   {s("Taxable"), line.taxable},
                   {s("Desc"), line.desc},
                   {s("OnSale"), line.onSale},
                   {s("SaleDate"), line.onSale ? QVariant(today) : QVariant()},
                   {s("Rounding"), quote ? m(line.rounding) : QVariant()},
                   {s("RRP"), m(line.rrp)}});
        if (!line.saleNote.isEmpty())
            insertRow(con, s("OEDTNote"),
                      {{s("Type"), type}, {s("Number"), number}, {s("Item"), line.item}, {s("ParentRec"), double(recordNo)},
                       {s("Notes"), line.saleNote}});
        if (what == TSampleMake::InvoiceOthers) {
            // Checked again here: the unit sold must still be on hand.
            if (con.execute(s("UPDATE ITEM SET ONHAND = ONHAND - 1 WHERE ITEM = :I AND ONHAND > 0"), {{s("I"), line.item}}) != 1)
                throw EZarnException(6006, {144});
            // The location count is lowered only for stock items when MULTILOC is on. A null count
            // is treated as zero before the subtraction.
            if (sysFlag(con, "MULTILOC") && IsStock(line.loanItemType))
                con.execute(s("UPDATE ItemDet SET Onhand = IFNULL(Onhand, 0) - 1 WHERE Item = :I AND ItemLoc = :L"),
                            {{s("I"), line.item}, {s("L"), line.itemLoc}});
        }
        // The conditions repeat those of the list. If the loan was returned or marked lost after
        // the list was read, no row changes and the exception stops the invoice, so the same loan
        // is not billed twice.
        if (what == TSampleMake::InvoiceLost &&
            con.execute(s("UPDATE SAMPLEIO SET Lost = TRUE WHERE RecordID = :R AND DateReturn IS NULL AND "
                          "(Lost IS NULL OR Lost = FALSE)"),
                        {{s("R"), line.loan}}) != 1)
            throw EZarnException(11030, {}, {line.item.trimmed()});
    }

    // Must come after the last OEDet insert and before the header is read back, because the
    // commission and the balance below use its totals. It is given the same connection as the
    // inserts.
    orders::RecalcDocumentTotalsOn(con_, number, type, false);

    // Quotes stop here: they earn no commission and add nothing to the customer's work in
    // progress.
    if (what != TSampleMake::Quote) {
        const QVariantMap oe = rowMap(con,
                                      s("SELECT COMM_P, COMM_BC, SALESCOMIS, SUBTOTAL, FEDTAX FROM OE "
                                        "WHERE NUMBER = :N AND TYPE = :T"),
                                      {{s("N"), number}, {s("T"), type}});
        // Nothing has been paid yet, so the outstanding balance starts as the full commission.
        insertRow(con, s("Commissn"),
                  {{s("ID"), custId_},
                   {s("NUMBER"), number},
                   {s("DOCTYPE"), type},
                   {s("PAID"), false},
                   {s("SalesMan"), salesperson_},
                   {s("Amount"), m(money(oe.value(s("COMM_P"))))},
                   {s("Cost"), m(money(oe.value(s("COMM_BC"))))},
                   {s("Commission"), m(money(oe.value(s("SALESCOMIS"))))},
                   {s("Bal"), m(money(oe.value(s("SALESCOMIS"))))}});
        const Money wip = money(oe.value(s("SUBTOTAL"))) + money(oe.value(s("FEDTAX")));
        const db::Params p{{s("A"), m(wip)}, {s("C"), custId_}};
        const QString add = s("UPDATE CustBal SET WIP = COALESCE(WIP, 0) + :A WHERE CUSTID = :C");
        // The update is tried first since the balance row normally needs no creating. It is tried
        // again once the customer row is held, because another program may have added the balance
        // row in between; only if that also finds nothing is a row inserted.
        if (con.execute(add, p) == 0) {
            // The customer's row, held until the unit ends, lets one program make the balance row.
            con.execute(s("UPDATE CUST SET ID = ID WHERE ID = :C"), {{s("C"), custId_}});
            if (con.execute(add, p) == 0)
                con.execute(s("INSERT INTO CustBal (CUSTID, WIP) VALUES (:C, :A)"), p);
        }
    }
    unit.commit();
}

// ---- the dialog ----------------------------------------------------------------

TfrmProcessSamples::TfrmProcessSamples(db::ConnectionPtr con, const QString &customerID, const QString &salesperson,
                                       TSampleProcessOptions options, QWidget *parent)
    : QDialog(parent), processor_(con, customerID, salesperson, std::move(options)), salesperson_(salesperson)
{
    setObjectName(s("frmProcessSamples"));
    setWindowTitle(s("Process Samples"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *gbWhat = new QGroupBox(s("Make"));
    auto *whatLayout = new QHBoxLayout(gbWhat);
    // The button IDs are cast straight to TSampleMake by What, so the order of the choices must
    // follow the order of the enumerators.
    rgWhat = new QButtonGroup(this);
    const QStringList choices{LoadZarnResString(11), s("Invoice Lost Samples"), s("Invoice Others")};
    for (int i = 0; i < choices.size(); ++i) {
        auto *rb = new QRadioButton(choices[i]);
        rb->setObjectName(s("rgWhat%1").arg(i));
        rgWhat->addButton(rb, i);
        whatLayout->addWidget(rb);
    }
    rgWhat->button(0)->setChecked(true);

    // Starts with the quote SQL to agree with the first button, checked above. The parameters are
    // set later, by openList.
    qrySamples_ = std::make_unique<db::Query>(con, TSampleProcessor::ListSql(TSampleMake::Quote));
    qrySamples_->addCalculatedField(s("TICKED"), db::FieldType::Boolean);
    // The tick column exists only in memory: it is computed for each row from ticks_, so ticking a
    // sample writes nothing to the database.
    qrySamples_->onCalcFields = [this](db::DataSet &d) {
        d[s("TICKED")].setValue(ticks_.contains(d[s("RecordID")].value().toLongLong()));
    };
    // Labels, widths and visibility are set after each opening, as openList closes the query and
    // gives it new SQL whenever the choice changes.
    qrySamples_->afterOpen = [](db::DataSet &d) {
        d[s("ITEM")].displayLabel = LoadZarnResString(3008);
        d[s("DESC")].displayLabel = LoadZarnResString(3037);
        d[s("TICKED")].displayLabel = LoadZarnResString(3202);
        d[s("ITEM")].onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
        // Widths in digits, so that they hold whenever the list is read again.
        d[s("ITEM")].displayWidth = 15;
        d[s("DESC")].displayWidth = 30;
        d[s("TICKED")].displayWidth = 4;
        // Hidden but still needed: the ticks are kept by RecordID.
        d[s("RecordID")].visible = false;
        d[s("TYPE")].visible = false;
    };
    auto *gbSamples = new QGroupBox(s("Samples"));
    dbgSamples = new ui::DBGrid(LoadZarnResString(3008));
    dbgSamples->setObjectName(s("dbgSamples"));
    dbgSamples->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Sends the grid's key presses through eventFilter, which makes the space bar tick a row.
    dbgSamples->installEventFilter(this);
    (new QVBoxLayout(gbSamples))->addWidget(dbgSamples);

    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnOK->setObjectName(s("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001));
    bbnCancel->setObjectName(s("bbnCancel"));
    auto *bbnHelp = new QPushButton(LoadZarnResString(2003));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnHelp);

    auto *top = new QVBoxLayout(this);
    top->addWidget(gbWhat);
    top->addWidget(gbSamples, 1);
    top->addLayout(buttons);
    resize(480, 380);

    connect(rgWhat, &QButtonGroup::idClicked, this, [this] { openList(); });
    connect(dbgSamples, &QAbstractItemView::doubleClicked, this, [this] { ToggleTick(); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Checking a button in code does not emit idClicked, so the first list has to be opened by
    // hand. It is open before the grid is bound to it.
    openList();
    dbgSamples->bind(qrySamples_.get());
    CenterFormOnScreen(this);
}

// Defined here, where db::Query is a complete type, as the unique_ptr needs in order to delete it.
TfrmProcessSamples::~TfrmProcessSamples() = default;

TSampleMake TfrmProcessSamples::What() const
{
    // checkedId is -1 when no button is checked; this turns it into 0, the first choice.
    return TSampleMake(qMax(0, rgWhat->checkedId()));
}

// Reads the list again for the current choice. Old ticks are dropped because their loans may not
// be in the new list, and OK stays disabled until something is ticked. The SQL is replaced while
// the query is closed, and its parameters are set before it opens.
void TfrmProcessSamples::openList()
{
    ticks_.clear();
    bbnOK->setEnabled(false);
    qrySamples_->close();
    qrySamples_->setSql(TSampleProcessor::ListSql(What()));
    const db::Params p = processor_.ListParams(What());
    for (auto it = p.begin(); it != p.end(); ++it)
        qrySamples_->setParam(it.key(), it.value());
    qrySamples_->open();
}

void TfrmProcessSamples::ToggleTick()
{
    if (qrySamples_->isEmpty())
        return;
    const qint64 id = (*qrySamples_)[s("RecordID")].value().toLongLong();
    // removeOne tells whether the ID was there: if so the row is now unticked, if not it is added.
    if (!ticks_.removeOne(id))
        ticks_ << id;
    // The refresh computes the tick column again from ticks_, and the reload then makes the grid
    // show it.
    qrySamples_->refresh();
    if (ui::DataSetModel *model = dbgSamples->dataSetModel())
        model->reload();
    // The salesperson is written to the document and its commission, so ticks alone do not enable
    // OK.
    bbnOK->setEnabled(!ticks_.isEmpty() && !salesperson_.trimmed().isEmpty());
}

bool TfrmProcessSamples::eventFilter(QObject *o, QEvent *e)
{
    if (o == dbgSamples && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Space) {
        ToggleTick();
        // The key counts as handled here and does not reach the grid.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Closes the dialog whatever the outcome, but opens the editor only if the guarded call succeeded
// and gave a number. What() can still be read after accept, since the form object lives on in its
// caller.
void TfrmProcessSamples::okClicked()
{
    if (ticks_.isEmpty())
        return;
    // The ticks in the list's order.
    QList<qint64> loans;
    // ticks_ holds the order of clicking, so the list is walked instead: ticks made on 9 and then
    // 4 in a list of 4, 7, 9 give loans 4, 9, and the document lines follow that order.
    for (qrySamples_->first(); !qrySamples_->eof(); qrySamples_->next())
        if (const qint64 id = (*qrySamples_)[s("RecordID")].value().toLongLong(); ticks_.contains(id))
            loans << id;
    qrySamples_->first();
    const bool opened = ui::runGuarded([&] { made_ = processor_.Process(What(), loans); });
    accept();
    if (opened && !made_.isEmpty())
        orders::OpenDocumentEditor(processor_.CustomerID(), made_, TSampleProcessor::DocType(What()));
}

// Opens the dialog as a modal form on the stack. Without a main window, or without the named menu
// action, each option counts as off and the entity is empty, in which case write turns to the
// default entity.
void ShowProcessSamples(const QString &customerID, const QString &salesperson)
{
    // The main window's user and options, when there is one.
    TfrmCMMain *main = CMMain();
    TSampleProcessOptions options;
    const auto checked = [main](const char *name) {
        QAction *a = main ? main->action(QLatin1String(name)) : nullptr;
        return a && a->isChecked();
    };
    options.entity = main ? main->UserEntity() : QString();
    options.useMargins = checked("mnuUseMargins");
    options.trueCost = checked("mnuTrueCost");
    TfrmProcessSamples form(dmSys()->MainCon(), customerID, salesperson, options, ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::cm::samples
