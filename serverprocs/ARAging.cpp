// PrepARAging: rebuilds the receivables aging (ARAGING, ARAgingDet) and the
// statements (Stmt, STMTDET) of every customer from the open invoices, late
// charges and unapplied payments and what is applied to them. Each item is
// aged by its own date; what is dated after CurrentEnd goes into the future
// brackets. The items of a block of customers, and the lines applied to
// them, are read in one query each.
// The old rows go in one unit of work, the customers' rows in units of whole
// customers (AgeParties), so a failure leaves whole customers.

#include "Aging.h"
#include "zarn/serverprocs/ProcedureFrame.h"

#include "zarn/base/StrUtil.h"
#include "zarn/db/Transaction.h"

namespace zarn::aep::receivables {
namespace {

using db::Money;

// Description that marks a line drawn from an unapplied payment. Such a line still changes the
// balances, but Invoice and FutureLine leave it out of the listings, because Unapplied deals with
// the payment itself. The comparison is exact after trimming, so the wording here must equal what
// the ledger rows carry.
const QString kUnappliedApplied = QStringLiteral("Unapplied Payment Applied");

// The amount is held as stored. Its effect on what the customer owes comes from the type: DR adds
// to it, the other types the query picks (PA, CR, PP) take from it.
struct AppliedLine {
    QString type;
    Money amount;
    QDate date;
    QString invNo, desc;
};

struct Customer {
    QString id, company, firstName, addr1, addr2, city, zip, contact, terms, title;
    bool business = false;
};

// The members live for three different spans: the row maps for a block, the totals and line lists
// for a customer, the statement number for the whole run. ReadBlock must therefore have filled the
// maps before AgeCustomer looks into them.
class ARAging {
public:
    ARAging(db::Connection &con, const AgingDates &dates, bool fromHistory, const QString &historyPD)
        : con_(con), d_(dates), fromHistory_(fromHistory), historyPD_(historyPD)
    {
    }

    void Prepare(const QVariant &progressId)
    {
        {
            db::Transaction tx(con_);
            for (const char *table : {"ARAgingDet", "STMTDET", "ARAGING", "STMT"})
                con_.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            // Committed before the first customer is aged, so a later failure does not bring the
            // old rows back, and the new statements can be numbered from 1 again.
            tx.commit();
        }
        // Only the ids up front; the names and addresses a statement prints
        // come with their block, so that a large file's customers are not
        // all held (and gone cold) while the blocks before theirs are aged.
        const auto customers = ReadRows(con_, QStringLiteral("SELECT ID FROM Cust ORDER BY ID"));
        // Must keep the order of the query: ReadBlock gets only the first and last id of a block
        // and selects with BETWEEN, so ids in another order could fall outside their own block's
        // range.
        QStringList ids;
        ids.reserve(qsizetype(customers.size()));
        for (const QVariantList &r : customers)
            ids << r[0].toString();
        ProgressRow progress(con_, progressId);
        AgeParties(con_, progress, ids, [this](const QString &first, const QString &last) { ReadBlock(first, last); },
                   [&](int i) {
                       // A customer without an id has no items (equal to nothing).
                       const std::vector<QVariantList> &rows = customers_.Of(ids[i]);
                       // This also passes over a customer deleted between the listing of the ids
                       // and the reading of the block.
                       if (rows.empty())
                           return;
                       const QVariantList &r = rows.front();
                       // Filled by position, so the columns must follow the member order of
                       // Customer. Column 3, BusRes, is left out here because the flag is the last
                       // member and is set on its own.
                       Customer c{r[0].toString(), r[1].toString(), r[2].toString(), r[4].toString(), r[5].toString(),
                                  r[6].toString(), r[7].toString(), r[8].toString(), r[9].toString(), r[10].toString()};
                       c.business = r[3].toBool();
                       AgeCustomer(c);
                   });
    }

private:
    // The source of the items and the condition that picks them.
    QString ItemsFrom(db::Params &p) const
    {
        // Both sources end in a WHERE clause, so that ReadBlock can append its conditions with
        // AND; 0=0 is there only for that.
        if (!fromHistory_)
            return QStringLiteral("FROM AR A WHERE 0=0");
        p.insert(QStringLiteral("PD"), historyPD_);
        return QStringLiteral("FROM ARAGEHIST A WHERE A.PERIOD = :PD");
    }

    // The customers from `first` to `last` by id, their items by customer,
    // each's in date order, and the lines applied to them by reference.
    void ReadBlock(const QString &first, const QString &last)
    {
        db::Params p{{QStringLiteral("First"), first}, {QStringLiteral("Last"), last}};
        // Comes before the queries because it may add PD to p, which both the items and the
        // applied lines bind.
        const QString from = ItemsFrom(p);
        // Binds a pair of its own rather than p, since this statement has no :PD.
        customers_.Read(con_,
                        QStringLiteral("SELECT ID, Company, FirstName, BusRes, Addr1, Addr2, City, Zip, Contact, Terms, Title "
                                       "FROM Cust WHERE ID BETWEEN :First AND :Last"),
                        {{QStringLiteral("First"), first}, {QStringLiteral("Last"), last}});
        // Shared by the two queries below, so that the applied lines fetched belong to the very
        // items fetched.
        const QString items = QStringLiteral("AND A.ID BETWEEN :First AND :Last AND A.Type IN ('IN', 'LC', 'UN')");
        // ID has to be the first column, as RowsByKey groups by it; AgeCustomer reads the others
        // by their position.
        items_.Read(con_,
                    QStringLiteral("SELECT A.ID, A.Reference, A.InvNo, A.[Date], A.[Desc], A.Amt, A.Type ") + from +
                        QLatin1Char(' ') + items + QStringLiteral(" ORDER BY A.ID, A.[Date], A.Reference"),
                    p);
        // Grouped by Reference, the first column. The applied lines come from AR even when the
        // items come from ARAGEHIST; only the subquery follows the chosen source.
        applied_.Read(con_,
                      QStringLiteral("SELECT L.Reference, L.Type, L.Amt, L.[Date], L.InvNo, L.[Desc] FROM AR L "
                                     "WHERE L.Type IN ('PA', 'CR', 'DR', 'PP') AND L.Reference IN (SELECT A.Reference ") +
                          from + QLatin1Char(' ') + items + QStringLiteral(") ORDER BY L.Reference, L.[Date]"),
                      p);
    }

    void AgeCustomer(const Customer &c)
    {
        // The totals and lists are reused from customer to customer, so whatever is left here
        // would be added to the next one. A new member that gathers per customer needs its reset
        // here too.
        aging_ = {};
        future_ = {};
        stmt_ = {};
        credit_ = Money();
        broughtForward_ = Money();
        agingLines_.clear();
        stmtLines_.clear();
        hasStatement_ = false;

        const std::vector<QVariantList> &rows = items_.Of(c.id);
        // A customer without items gets neither an aging row nor a statement, and uses up no
        // statement number.
        if (rows.empty())
            return;
        for (const QVariantList &r : rows) {
            std::vector<AppliedLine> lines;
            // The type is trimmed so that padding blanks do not defeat the comparisons with the
            // two-letter codes.
            for (const QVariantList &l : applied_.Of(r[1].toString()))
                lines.push_back({l[1].toString().trimmed(), MoneyOf(l[2]), DateOf(l[3]), l[4].toString(), l[5].toString()});
            const QString invNo = r[2].toString();
            const QDate date = DateOf(r[3]);
            const QString desc = r[4].toString();
            const Money amount = MoneyOf(r[5]);
            const QString type = r[6].toString().trimmed();
            // The item query lets through IN, LC and UN only, so the other branch receives
            // invoices and late charges.
            if (type == QLatin1String("UN"))
                Unapplied(invNo, desc, date, amount, lines);
            else
                Invoice(type, invNo, desc, date, amount, lines);
        }
        Write(c);
    }

    // An applied line dated after CurrentEnd: aged forward and listed.
    void FutureLine(const AppliedLine &l)
    {
        // From here on the sign is the effect on the balance: a payment of 40 becomes -40, a DR of
        // 40 stays 40.
        const Money signedAmount = l.type == QLatin1String("DR") ? l.amount : -l.amount;
        AgeFuture(future_.brackets, d_, l.date, signedAmount);
        if (l.desc.trimmed() != kUnappliedApplied)
            agingLines_.push_back({l.invNo, l.desc, signedAmount, l.date});
        if (l.type == QLatin1String("PA"))
            future_.NotePayment(l.date);
    }

    void Invoice(const QString &type, const QString &invNo, const QString &desc, const QDate &date, Money amount,
                 const std::vector<AppliedLine> &lines)
    {
        if (date > d_.currentEnd) {
            // Late charges are aged like invoices but never count as a sale.
            if (type == QLatin1String("IN"))
                future_.NoteSale(date, amount);
            AgeFuture(future_.brackets, d_, date, amount);
            agingLines_.push_back({invNo, desc, amount, date});
            for (const AppliedLine &l : lines)
                FutureLine(l);
            return;
        }
        // An older item gets no line of its own; what was open of it at the start of the period
        // shows in BForward instead.
        if (date >= d_.currentStart)
            StatementLine(invNo, desc, type, amount, date);
        if (type == QLatin1String("IN"))
            aging_.NoteSale(date, amount);
        for (const AppliedLine &l : lines) {
            // Left out of `amount`, so the item keeps the balance it had at CurrentEnd. An invoice
            // of 100 with 60 paid by then and 40 paid later is aged at 40 now, and at -40 in the
            // future brackets.
            if (l.date > d_.currentEnd) {
                FutureLine(l);
                continue;
            }
            const bool debit = l.type == QLatin1String("DR");
            amount += debit ? l.amount : -l.amount;
            if (l.type == QLatin1String("PA"))
                aging_.NotePayment(l.date);
            if (l.desc.trimmed() != kUnappliedApplied)
                StatementLine(l.invNo, l.desc, l.type, l.amount, l.date);
            // Gathers what the period changed on older items, so that Write can undo it. An
            // invoice of 100 from before CurrentStart with 40 paid in the period leaves 60 in the
            // older brackets and -40 here, and BForward is 60 - (-40) = 100.
            if (date < d_.currentStart && l.date >= d_.currentStart)
                broughtForward_ += debit ? l.amount : -l.amount;
        }
        // An item settled by CurrentEnd adds nothing to the brackets or the detail, though its
        // statement lines stay.
        if (!amount.isZero()) {
            AgeAmount(aging_.brackets, d_, date, amount);
            AgeAmount(stmt_, d_, date, amount);
            agingLines_.push_back({invNo, desc, amount, date});
            hasStatement_ = true;
        }
    }

    void Unapplied(const QString &invNo, const QString &desc, const QDate &date, Money amount,
                   const std::vector<AppliedLine> &lines)
    {
        if (date > d_.currentEnd) {
            AgeFuture(future_.brackets, d_, date, -amount);
            agingLines_.push_back({invNo, desc, -amount, date});
            future_.NotePayment(date);
            credit_ += amount;
            for (const AppliedLine &l : lines)
                if (l.type == QLatin1String("DR"))
                    AgeFuture(future_.brackets, d_, l.date, l.amount);
            return;
        }
        aging_.NotePayment(date);
        if (date >= d_.currentStart)
            StatementLine(invNo, desc, QStringLiteral("UN"), amount, date);
        for (const AppliedLine &l : lines) {
            // Only DR lines use up an unapplied payment; other types are ignored here.
            if (l.type != QLatin1String("DR"))
                continue;
            if (l.date > d_.currentEnd) {
                AgeFuture(future_.brackets, d_, l.date, l.amount);
                continue;
            }
            amount -= l.amount;
            // Counted with a plus, so that it can cancel the minus Invoice gathers for the same
            // money: 30 of an older payment put on an older invoice gives 30 - 30 = 0.
            if (l.date >= d_.currentStart && date < d_.currentStart)
                broughtForward_ += l.amount;
        }
        if (!amount.isZero()) {
            // Lowers the aging but not stmt_, which leaves the payment to the Credit column. With
            // an invoice of 100 and an unapplied payment of 30, both in the period, ARAGING has a
            // balance of 70, while Stmt has a balance of 100 and a credit of 30.
            AgeAmount(aging_.brackets, d_, date, -amount);
            agingLines_.push_back({invNo, desc, -amount, date});
            credit_ += amount;
        }
    }

    // Opens the customer's statement; lists the line when it lies in the period.
    void StatementLine(const QString &reference, const QString &desc, const QString &type, Money amount,
                       const QDate &date)
    {
        // Set before the date test, so an applied line from before the period also opens a
        // statement, without being listed on it.
        hasStatement_ = true;
        if (date < d_.currentStart || date > d_.currentEnd)
            return;
        const bool debitType = type == QLatin1String("IN") || type == QLatin1String("DR") || type == QLatin1String("LC");
        // A negative amount changes sides and is shown without its sign: an invoice of -50 goes to
        // the credit column as 50, a payment of -50 to the debit column as 50.
        const bool onDebit = debitType != (amount < Money());
        const Money abs = amount < Money() ? -amount : amount;
        stmtLines_.push_back({reference, desc, onDebit ? abs : Money(), onDebit ? Money() : abs, date});
    }

    static QVariant money(Money m) { return QVariant::fromValue(m); }

    void Write(const Customer &c)
    {
        // The header and its detail stand or fall together: no ARAGING row is written without at
        // least one ARAgingDet row.
        if (!agingLines_.empty()) {
            db::Params p{{QStringLiteral("ID"), c.id}};
            AddFigureParams(p, aging_, future_);
            con_.execute(QStringLiteral(
                             "INSERT INTO ARAGING (ID, YTDSls, LastSaleDT, LstSaleAmt, LastPmt, Balance, [Current], Over30, "
                             "Over60, Over90, FYTDSls, FLastSaleDT, FLstSaleAmt, FLastPmt, FBalance, FCurrent, FOver30, "
                             "FOver60, FOver90) VALUES (:ID, 0, :LSD, :LSA, :LP, :B, :C, :O30, :O60, :O90, 0, :FLSD, :FLSA, "
                             ":FLP, :FB, :FC, :FO30, :FO60, :FO90)"),
                         p);
            // A blank invoice number is stored as null, and so is an invalid date.
            for (const AgingLine &l : agingLines_)
                con_.execute(QStringLiteral("INSERT INTO ARAgingDet (ID, InvNo, [Desc], [Date], Amt) "
                                            "VALUES (:ID, :InvNo, :Desc, :Date, :Amt)"),
                             {{QStringLiteral("ID"), c.id},
                              {QStringLiteral("InvNo"), l.invNo.trimmed().isEmpty() ? QVariant() : QVariant(l.invNo)},
                              {QStringLiteral("Desc"), l.desc},
                              {QStringLiteral("Date"), DateValue(l.date)},
                              {QStringLiteral("Amt"), money(l.amount)}});
        }
        if (!hasStatement_)
            return;
        // Taken only once a statement is certain, so the numbers run without gaps in the order of
        // the customer ids.
        const int stmtNo = nextStatement_++;
        const QString name = c.business ? c.company : ConcatWithSeperator({c.title, c.firstName, c.company}, QStringLiteral(" "));
        // Balance and brackets hold invoices and late charges alone. BForward takes the three
        // older brackets and removes the period's changes to them, as gathered in broughtForward_.
        con_.execute(QStringLiteral("INSERT INTO Stmt (StmtNo, Company, ID, Addr1, Addr2, City, Zip, Contact, Terms, Balance, "
                                    "[Current], Over30, Over60, Over90, Credit, BForward) VALUES (:No, :Company, :ID, :A1, "
                                    ":A2, :City, :Zip, :Contact, :Terms, :B, :C, :O30, :O60, :O90, :Credit, :BF)"),
                     {{QStringLiteral("No"), stmtNo},
                      {QStringLiteral("Company"), name},
                      {QStringLiteral("ID"), c.id},
                      {QStringLiteral("A1"), c.addr1},
                      {QStringLiteral("A2"), c.addr2},
                      {QStringLiteral("City"), c.city},
                      {QStringLiteral("Zip"), c.zip},
                      {QStringLiteral("Contact"), c.contact},
                      {QStringLiteral("Terms"), c.terms},
                      {QStringLiteral("B"), money(stmt_.sum())},
                      {QStringLiteral("C"), money(stmt_.current)},
                      {QStringLiteral("O30"), money(stmt_.over30)},
                      {QStringLiteral("O60"), money(stmt_.over60)},
                      {QStringLiteral("O90"), money(stmt_.over90)},
                      {QStringLiteral("Credit"), money(credit_)},
                      {QStringLiteral("BF"), money(stmt_.over30 + stmt_.over60 + stmt_.over90 - broughtForward_)}});
        // Written in the order gathered, each item followed by its applied lines, so the dates of
        // the whole statement need not ascend.
        for (const StatementLineRow &l : stmtLines_)
            con_.execute(QStringLiteral("INSERT INTO STMTDET (STMTNO, REFERENCE, [DATE], [DESC], DEBIT, CREDIT) "
                                        "VALUES (:No, :Ref, :Date, :Desc, :Debit, :Credit)"),
                         {{QStringLiteral("No"), stmtNo},
                          {QStringLiteral("Ref"), l.reference},
                          {QStringLiteral("Date"), DateValue(l.date)},
                          {QStringLiteral("Desc"), l.desc},
                          {QStringLiteral("Debit"), money(l.debit)},
                          {QStringLiteral("Credit"), money(l.credit)}});
    }

    // The amount is signed: what the customer owes is positive, payments and credits are negative.
    struct AgingLine {
        QString invNo, desc;
        Money amount;
        QDate date;
    };
    // At most one of debit and credit differs from zero, and neither is negative.
    struct StatementLineRow {
        QString reference, desc;
        Money debit, credit;
        QDate date;
    };

    // Held by reference, so the connection must outlive the run.
    db::Connection &con_;
    AgingDates d_;
    bool fromHistory_;
    QString historyPD_;
    RowsByKey customers_, items_, applied_;
    AgingFigures aging_, future_;
    // Kept apart from aging_ because unapplied payments do not enter it.
    Brackets stmt_;
    Money credit_, broughtForward_;
    std::vector<AgingLine> agingLines_;
    std::vector<StatementLineRow> stmtLines_;
    bool hasStatement_ = false;
    int nextStatement_ = 1;
};

// The static object below registers the procedure while the program starts, before anything can
// call it by name.
struct Registrar {
    Registrar()
    {
        RegisterProcedure("PrepARAging",
                          {{"CurrentStart", InputType::Date},
                           {"CurrentEnd", InputType::Date},
                           {"Over30Start", InputType::Date},
                           {"Over60Start", InputType::Date},
                           {"FromHistory", InputType::Boolean},
                           {"HistoryPD", InputType::Text},
                           {"ProgressID", InputType::Timestamp}},
                          [](db::Connection &con, const InputRow &in) {
                              // A fresh object for each call, which is what restarts the statement
                              // numbers at 1. The dates are matched to AgingDates by position, so
                              // their order must not change.
                              ARAging run(con,
                                          {in.date("CurrentStart"), in.date("CurrentEnd"), in.date("Over30Start"),
                                           in.date("Over60Start")},
                                          in.boolean("FromHistory"), in.text("HistoryPD"));
                              run.Prepare(in.timestamp("ProgressID"));
                              return 0;
                          },
                          false);
    }
} registrar;

} // namespace
} // namespace zarn::aep::receivables
