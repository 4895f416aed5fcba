// PrepAPAging: rebuilds the payables aging (APAging, APAgingDet) of every
// vendor, or of every customer with payables entries, from the open
// invoices and what is applied to them, as the receivables aging does
// without statements. Vendor rows and customer rows are replaced apart, each
// kind with its own lines. The invoices of a block of parties, and the lines
// applied to them, are read in one query each; the parties' rows are
// written in units of whole parties.

#include "Aging.h"
#include "zarn/serverprocs/ProcedureFrame.h"

#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"

#include <QSqlQuery>

namespace zarn::aep::payables {
namespace {

using db::Money;

// Compared with a line's trimmed description in FutureLine: such a line counts in the future
// figures but gets no detail row.
const QString kUnappliedCreditApplied = QStringLiteral("Unapplied Credit Applied");

// An entry applied to an invoice. The type is already trimmed, and the amount is as stored: the
// code that uses it adds a DR and subtracts a PA or CR.
struct AppliedLine {
    QString type, invNo, desc;
    Money amount;
    QDate date;
};

// A detail row waiting to be written under its party's aging row. The amount is final: the open
// rest of an invoice, or an applied line with its sign set.
struct AgingLine {
    QString invNo, desc, reference;
    Money amount;
    QDate date;
};

// One run over all vendors or all customers. Prepare clears the old rows and drives the run,
// ReadBlock fills invoices_ and applied_ for a block of parties, AgeParty works out one party from
// them, and Write stores it. The figures and lines_ belong to the party at hand, so parties are
// aged one at a time.
class APAging {
public:
    APAging(db::Connection &con, const AgingDates &dates, bool fromHistory, const QString &historyPD, bool customers)
        : con_(con), d_(dates), fromHistory_(fromHistory), historyPD_(historyPD), customers_(customers)
    {
    }

    void Prepare(const QVariant &progressId)
    {
        const QString kindColumn = customers_ ? QStringLiteral("CustID") : QStringLiteral("ID");
        {
            // Details go before their parents, since the subquery finds them through the APAging
            // rows. The filter on the kind's column leaves the other kind's rows alone.
            db::Transaction tx(con_);
            con_.execute(QStringLiteral("DELETE FROM APAgingDet WHERE ParentRec IN "
                                        "(SELECT RecID FROM APAging WHERE NOT %1 IS NULL)")
                             .arg(kindColumn));
            con_.execute(QStringLiteral("DELETE FROM APAging WHERE NOT %1 IS NULL").arg(kindColumn));
            tx.commit();
        }
        // The ids alone: nothing else of a party is written.
        const auto parties = ReadRows(
            con_, QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(customers_ ? QStringLiteral("Cust") : QStringLiteral("Vend")));
        QStringList ids;
        ids.reserve(qsizetype(parties.size()));
        for (const QVariantList &r : parties)
            ids << r[0].toString();
        ProgressRow progress(con_, progressId);
        // The IDs were read in ID order because a block is given by its first and last ID, and
        // ReadBlock selects everything between the two.
        AgeParties(con_, progress, ids, [this](const QString &first, const QString &last) { ReadBlock(first, last); },
                   [&](int i) { AgeParty(ids[i]); });
    }

private:
    // The invoices of the parties from `first` to `last` by party, each's in
    // date order, and the lines applied to them by reference.
    void ReadBlock(const QString &first, const QString &last)
    {
        db::Params p{{QStringLiteral("First"), first}, {QStringLiteral("Last"), last}};
        // The 0=0 gives both sources a WHERE clause, so the conditions added below can all begin
        // with AND.
        QString from = QStringLiteral("FROM AP A WHERE 0=0");
        if (fromHistory_) {
            // History changes where the invoices come from and limits them to one period. The
            // lines applied to them are still read from AP.
            from = QStringLiteral("FROM APAGEHIST A WHERE A.PERIOD = :PD");
            p.insert(QStringLiteral("PD"), historyPD_);
        }
        const QString kind = customers_ ? QStringLiteral("CustID") : QStringLiteral("ID");
        // Used for the invoices themselves and again in the subquery for the applied lines, so
        // both queries speak of the same invoices.
        const QString invoices = from + QStringLiteral(" AND A.Type IN ('IN') AND A.%1 BETWEEN :First AND :Last").arg(kind);
        // AgeParty reads the columns by position: the party is 0, the reference 1, and so on to
        // the amount at 5. A column added or moved here has to be followed there, and the same
        // holds for the query below.
        invoices_.Read(con_,
                       QStringLiteral("SELECT A.%1, A.Reference, A.InvNo, A.[Date], A.[Desc], A.Amt ").arg(kind) + invoices +
                           QStringLiteral(" ORDER BY A.%1, A.[Date], A.Reference").arg(kind),
                       p);
        applied_.Read(con_,
                      QStringLiteral("SELECT L.Reference, L.Type, L.InvNo, L.[Desc], L.Amt, L.[Date] FROM AP L "
                                     "WHERE L.Type IN ('PA', 'CR', 'DR') AND L.Reference IN (SELECT A.Reference ") +
                          invoices + QStringLiteral(") ORDER BY L.Reference, L.[Date]"),
                      p);
    }

    // Splits a party's invoices at currentEnd. Later ones go to the future figures, the others are
    // reduced by what was applied up to that day, and the rest is aged by the invoice's date.
    void AgeParty(const QString &id)
    {
        // Cleared before the check for no invoices, so nothing of the party before can be carried
        // over.
        current_ = {};
        future_ = {};
        lines_.clear();
        const std::vector<QVariantList> &rows = invoices_.Of(id);
        if (rows.empty())
            return;
        for (const QVariantList &r : rows) {
            const QString reference = r[1].toString();
            const QString invNo = r[2].toString();
            const QDate date = DateOf(r[3]);
            const QString desc = r[4].toString();
            Money amount = MoneyOf(r[5]);
            std::vector<AppliedLine> lines;
            for (const QVariantList &l : applied_.Of(reference))
                lines.push_back({l[1].toString().trimmed(), l[2].toString(), l[3].toString(), MoneyOf(l[4]), DateOf(l[5])});
            // A future invoice is not netted: it enters with its full amount, and each line
            // applied to it follows as an entry of its own.
            if (date > d_.currentEnd) {
                future_.NoteSale(date, amount);
                AgeFuture(future_.brackets, d_, date, amount);
                lines_.push_back({invNo, desc, reference, amount, date});
                for (const AppliedLine &l : lines)
                    FutureLine(l, reference);
                continue;
            }
            // Must come before the loop, which changes amount: the last sale is the invoice's full
            // value, not what is left of it.
            current_.NoteSale(date, amount);
            for (const AppliedLine &l : lines) {
                // What is applied after currentEnd does not reduce the current balance. An invoice
                // of 100 with 40 paid later stays at 100 in current, and -40 goes to future.
                if (l.date > d_.currentEnd) {
                    FutureLine(l, reference);
                    continue;
                }
                // An invoice of 100 with a PA of 30 and a DR of 5 comes to 100 - 30 + 5 = 75.
                amount += l.type == QLatin1String("DR") ? l.amount : -l.amount;
                if (l.type == QLatin1String("PA"))
                    current_.NotePayment(l.date);
            }
            // An invoice that is settled in full adds nothing to the brackets or the details,
            // though its sale and payment dates have been noted.
            if (!amount.isZero()) {
                AgeAmount(current_.brackets, d_, date, amount);
                lines_.push_back({invNo, desc, reference, amount, date});
            }
        }
        Write(id);
    }

    void FutureLine(const AppliedLine &l, const QString &reference)
    {
        const Money signedAmount = l.type == QLatin1String("DR") ? l.amount : -l.amount;
        // Aged by the line's own date, not by that of the invoice it is applied to.
        AgeFuture(future_.brackets, d_, l.date, signedAmount);
        if (l.desc.trimmed() != kUnappliedCreditApplied)
            lines_.push_back({l.invNo, l.desc, reference, signedAmount, l.date});
        if (l.type == QLatin1String("PA"))
            future_.NotePayment(l.date);
    }

    static QVariant money(Money m) { return QVariant::fromValue(m); }

    void Write(const QString &id)
    {
        // A party whose invoices are all settled has no lines and gets no aging row, whatever sale
        // or payment was noted for it.
        if (lines_.empty())
            return;
        // SQLite numbers RecID after the insert from the record number.
        const QString numbered = con_.backend() == db::Backend::PostgreSQL ? QStringLiteral("RecID")
                                                                           : QLatin1String(db::RecNoColumn);
        // RETURNING hands back the new row's number, which the detail rows below need as their
        // ParentRec.
        const QString sql = con_.translate(QStringLiteral(
            "INSERT INTO APAging (ID, CustID, LastSaleDT, LstSaleAmt, LastPmt, Balance, [Current], Over30, Over60, Over90, "
            "FLastSaleDT, FLstSaleAmt, FLastPmt, FBalance, FCurrent, FOver30, FOver60, FOver90) VALUES (:ID, :CustID, "
            ":LSD, :LSA, :LP, :B, :C, :O30, :O60, :O90, :FLSD, :FLSA, :FLP, :FB, :FC, :FO30, :FO60, :FO90) RETURNING ") + numbered);
        // A null of string type for the key that does not apply. Each row has either ID or CustID
        // set, and this is what Prepare goes by when it deletes one kind.
        const QVariant none(QMetaType::fromType<QString>());
        db::Params p{{QStringLiteral("ID"), customers_ ? none : QVariant(id)},
                     {QStringLiteral("CustID"), customers_ ? QVariant(id) : none}};
        AddFigureParams(p, current_, future_);
        QSqlQuery q = con_.prepareCached(sql, p);
        con_.execNative(q, sql);
        const qint64 recId = q.next() ? q.value(0).toLongLong() : 0;
        // The statement is cached and will be used for the next party, so its result is released
        // once the number has been read.
        q.finish();
        con_.noteChange();
        // Without a number the details would hang on no parent, so the run stops here with the
        // party's ID.
        if (recId == 0)
            throw db::DbError(QStringLiteral("PrepAPAging: the aging row of %1 was not numbered.").arg(id.trimmed()), {}, 1);
        for (const AgingLine &l : lines_)
            con_.execute(QStringLiteral("INSERT INTO APAgingDet (ParentRec, InvNo, [Desc], [Date], Amt, Reference) "
                                        "VALUES (:P, :InvNo, :Desc, :Date, :Amt, :Ref)"),
                         {{QStringLiteral("P"), recId},
                          {QStringLiteral("InvNo"), l.invNo.trimmed().isEmpty() ? QVariant() : QVariant(l.invNo)},
                          {QStringLiteral("Desc"), l.desc},
                          {QStringLiteral("Date"), DateValue(l.date)},
                          {QStringLiteral("Amt"), money(l.amount)},
                          {QStringLiteral("Ref"), l.reference}});
    }

    // Held by reference, so the connection must outlive the run.
    db::Connection &con_;
    AgingDates d_;
    bool fromHistory_;
    QString historyPD_;
    bool customers_;
    // The rows of the current block: invoices_ by party ID, applied_ by the invoice's reference.
    RowsByKey invoices_, applied_;
    AgingFigures current_, future_;
    std::vector<AgingLine> lines_;
};

// The static object below registers the procedure from its constructor, while the program starts,
// so no other code here has to call it.
struct Registrar {
    Registrar()
    {
        RegisterProcedure("PrepAPAging",
                          {{"CurrentStart", InputType::Date},
                           {"CurrentEnd", InputType::Date},
                           {"Over30Start", InputType::Date},
                           {"Over60Start", InputType::Date},
                           {"FromHistory", InputType::Boolean},
                           {"HistoryPD", InputType::Text},
                           {"DoCustomers", InputType::Boolean},
                           {"ProgressID", InputType::Timestamp}},
                          [](db::Connection &con, const InputRow &in) {
                              // Each call gets its own APAging, so no figures pass from one run to
                              // the next. The four dates fill AgingDates by position, and their
                              // order matters.
                              APAging run(con,
                                          {in.date("CurrentStart"), in.date("CurrentEnd"), in.date("Over30Start"),
                                           in.date("Over60Start")},
                                          in.boolean("FromHistory"), in.text("HistoryPD"), in.boolean("DoCustomers"));
                              run.Prepare(in.timestamp("ProgressID"));
                              return 0;
                          },
                          false);
    }
} registrar;

} // namespace
} // namespace zarn::aep::payables
