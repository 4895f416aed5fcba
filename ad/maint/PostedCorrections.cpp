// Corrections to posted data: the batch mover, cheque batch dates and the
// invoice named by an unapplied receipt. Every value reaches SQL bound.
// Ledger writes: moves posted rows to another period or date (GL, PstdGLBatch,
// TaxSummary, ItemAct, AP, AR) and changes the invoice an unapplied payment
// names (AR); corrections the administrator makes on rows already posted.
#include "zarn/ad/PostedCorrections.h"

#include "zarn/ar/UpdateARBalances.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"


namespace zarn::ad {

namespace {

QString s(const char *text) { return QString::fromLatin1(text); }

// Start and end both belong to the period in the date checks below.
struct PeriodRow {
    QDate start, end;
    bool closed = false;
};

// Returns nothing for an unknown period instead of throwing, so each caller can raise the message
// that suits its own field. END is quoted because it is a reserved word in SQL.
std::optional<PeriodRow> findPeriod(const db::ConnectionPtr &con, const QString &period)
{
    db::Query q(con, s("SELECT START, \"END\", CLOSED FROM PERIODS WHERE PERIOD = :P"));
    q.setParam(s("P"), RightJustify(period.trimmed(), 4));
    q.open();
    if (q.eof())
        return std::nullopt;
    // Only a Y, after trimming, counts as closed. A null or any other value leaves the period
    // open.
    return PeriodRow{q[s("START")].asDate(), q[s("END")].asDate(),
                     q[s("CLOSED")].asString().trimmed() == QLatin1String("Y")};
}

// A missing Sys row and a null column both read as false.
bool sysFlag(const db::ConnectionPtr &con, const char *field)
{
    const QVariant v = con->scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(field)));
    return v.isValid() && !v.isNull() && v.toBool();
}

} // namespace

// ---- Moving a posted batch --------------------------------------------

QString CheckMovePeriod(const db::ConnectionPtr &con, const QString &typed, const QString &other)
{
    const QString period = typed.trimmed().isEmpty() ? QString() : RightJustify(typed.trimmed(), 4);
    if (period.isEmpty())
        return period;
    const std::optional<PeriodRow> row = findPeriod(con, period);
    if (!row)
        throw EZarnException(6006, {153});
    if (row->closed)
        throw EZarnException(6120);
    // Compared without padding, because the other period may arrive justified or as typed.
    if (period.trimmed() == other.trimmed())
        throw EZarnException(6088, {214});
    return period;
}

// A blank entry returns an empty PostedBatch without an error. Otherwise the batch must have
// ledger rows, and the period on those rows must exist, be open and equal the period being moved
// from. The tests run in that order, so the first failure decides the message.
PostedBatch CheckMoveBatch(const db::ConnectionPtr &con, const QString &typed, const QString &fromPeriod)
{
    PostedBatch b;
    if (typed.trimmed().isEmpty())
        return b;
    const QString batch = RightJustify(typed.trimmed(), 8);
    // MIN gives the earliest date among the grouped rows, which is the date shown for the batch.
    db::Query q(con, s("SELECT Batch, Period, Source, MIN([Date]) D FROM GL WHERE UPPER(Batch) = UPPER(:B) "
                       "GROUP BY Batch, Period, Source"));
    q.setParam(s("B"), batch);
    q.open();
    if (q.eof())
        throw EZarnException(6006, {215});
    b.batch = q[s("Batch")].asString();
    b.period = q[s("Period")].asString();
    b.source = q[s("Source")].asString().trimmed();
    b.date = q[s("D")].asDate();
    const std::optional<PeriodRow> row = findPeriod(con, b.period);
    if (!row)
        throw EZarnException(6006, {216});
    if (row->closed)
        throw EZarnException(6121);
    if (b.period.trimmed() != fromPeriod.trimmed())
        throw EZarnException(6122);
    return b;
}

void CheckMoveDate(const db::ConnectionPtr &con, const QString &toPeriod, const QDate &date)
{
    // An invalid date stands for a field not filled in and is passed over, unlike in
    // CheckChequeDate, which refuses it. For a period from 1 to 30 June, both of those days are
    // accepted and 1 July is refused.
    if (!date.isValid())
        return;
    const std::optional<PeriodRow> row = findPeriod(con, toPeriod);
    if (!row || date < row->start || date > row->end)
        throw EZarnException(6123);
}

// Gives a null date when the period does not exist, so callers need to test the result with
// isValid.
QDate PeriodEnd(const db::ConnectionPtr &con, const QString &period)
{
    const std::optional<PeriodRow> row = findPeriod(con, period);
    return row ? row->end : QDate();
}

// Gives the batch's ledger rows a new period and date and carries the date into the subledger its
// source points to. It checks only that the batch still has ledger rows. Whether the period is
// open and the date lies within it is left to CheckMovePeriod, CheckMoveBatch and CheckMoveDate,
// which have to run first.
MoveResult MovePostedBatch(const db::ConnectionPtr &con, const QString &typedBatch, const QString &toPeriod, const QDate &date)
{
    const QString batch = RightJustify(typedBatch.trimmed(), 8);
    const QString to = RightJustify(toPeriod.trimmed(), 4);
    MoveResult result;
    {
        // Covers every update of the move, so the ledger, tax and subledger tables change together
        // or not at all. The braces end the transaction before the balances are recomputed.
        db::Transaction tx(*con);
        // Read again inside the unit: what the dialog saw may have changed.
        const QVariant source = con->scalar(s("SELECT MIN(Source) FROM GL WHERE Batch = :B"), {{s("B"), batch}});
        if (!source.isValid() || source.isNull())
            throw EZarnException(6006, {215});
        result.source = source.toString().trimmed();
        // Shared by the entered batch and its companions, so that all of them end up with the same
        // period and date.
        const auto moveLedger = [&](const QString &b) {
            con->execute(s("UPDATE GL SET Period = :T, [Date] = :D WHERE Batch = :B"),
                        {{s("T"), to}, {s("D"), date}, {s("B"), b}});
            con->execute(s("UPDATE PstdGLBatch SET Period = :T WHERE Batch = :B"), {{s("T"), to}, {s("B"), b}});
            con->execute(s("UPDATE TaxSummary SET Period = :T WHERE Batch = :B"), {{s("T"), to}, {s("B"), b}});
        };
        moveLedger(batch);
        con->execute(s("UPDATE ItemAct SET [Date] = :D WHERE Batch = :B"), {{s("D"), date}, {s("B"), batch}});
        if (result.source == QLatin1String("AP")) {
            con->execute(s("UPDATE AP SET [Date] = :D WHERE Batch = :B"), {{s("D"), date}, {s("B"), batch}});
        } else if (result.source == QLatin1String("AR")) {
            con->execute(s("UPDATE AR SET [Date] = :D WHERE Batch = :B"), {{s("D"), date}, {s("B"), batch}});
            // The companion is the order-entry batch holding the ledger rows
            // of this batch's invoices, not merely the next number: another
            // posting may have taken B + 1.
            db::Query oe(con, s("SELECT DISTINCT G.Batch FROM GL G WHERE G.Source = 'OE' AND G.Batch <> :B "
                                "AND G.InvC IN (SELECT A.InvNo FROM AR A WHERE A.Type = 'IN' "
                                "AND A.OEDT IN ('I', 'C') AND A.Batch = :B) ORDER BY G.Batch"));
            oe.setParam(s("B"), batch);
            oe.open();
            for (oe.first(); !oe.eof(); oe.next())
                result.companions << oe[s("Batch")].asString();
            // The numbers are collected first and the query closed before moveLedger updates the
            // GL table it was reading.
            oe.close();
            for (const QString &n : result.companions)
                moveLedger(n);
            if (sysFlag(con, "OEUSEAR"))
                con->execute(s("UPDATE OE SET REQDDATE = :D WHERE EXISTS (SELECT 1 FROM AR A WHERE A.Type = 'IN' "
                              "AND A.OEDT IN ('I', 'C') AND A.Batch = :B AND A.InvNo = OE.Number "
                              "AND A.OEDT = OE.Type)"),
                            {{s("D"), date}, {s("B"), batch}});
        }
        tx.commit();
    }
    // Runs after the commit, so an error in the recalculation leaves the move itself in place.
    if (result.source == QLatin1String("AR"))
        ar::RecomputeCustomerARBalances(*con);
    return result;
}

// ---- Cheque batch dates -------------------------------------------------

ChequeBatch FindChequeBatch(const db::ConnectionPtr &con, const QString &typed)
{
    const QString batch = RightJustify(typed.trimmed().toUpper(), 8);
    db::Query q(con, s("SELECT g.Batch, MIN(g.[Date]) D, g.Period FROM GL g WHERE g.Source = 'AP' AND g.Batch = :B "
                       "AND EXISTS (SELECT 1 FROM AP a WHERE a.Batch = g.Batch AND a.Type = 'PA') "
                       "GROUP BY g.Batch, g.Period"));
    q.setParam(s("B"), batch);
    q.open();
    if (q.eof())
        throw EZarnException(6006, {215});
    return ChequeBatch{q[s("Batch")].asString(), q[s("Period")].asString(), q[s("D")].asDate()};
}

// The date must lie within the period the batch already has, because ChangeChequeBatchDate alters
// dates and leaves the period alone. A missing date is refused as well.
void CheckChequeDate(const db::ConnectionPtr &con, const ChequeBatch &batch, const QDate &date)
{
    const std::optional<PeriodRow> row = findPeriod(con, batch.period);
    if (!row || !date.isValid() || date < row->start || date > row->end)
        throw EZarnException(QStringLiteral("Date is not in the selected Batch's Period."));
}

void ChangeChequeBatchDate(const db::ConnectionPtr &con, const ChequeBatch &batch, const QDate &date)
{
    try {
        // Both tables are updated in one transaction, so the payables rows and their ledger rows
        // cannot end up with different dates.
        db::Transaction tx(*con);
        const db::Params p{{s("D"), date}, {s("B"), batch.batch}};
        con->execute(s("UPDATE AP SET [Date] = :D WHERE Batch = :B"), p);
        con->execute(s("UPDATE GL SET [Date] = :D WHERE Batch = :B"), p);
        tx.commit();
    } catch (...) {
        // The cause travels inside the new exception, so the general message does not lose the
        // database error.
        throw EZarnException(QStringLiteral("Failed to change Batch dates."), std::current_exception());
    }
}

// ---- Invoice number of an unapplied payment ----------------------------

QString PaymentCustomerID(const QString &typed) { return RightJustify(typed.trimmed().toUpper(), 6); }

// Lists the customer's AR rows of type UN that still have a balance, so a payment applied in full
// does not appear. A blank search text adds no condition.
QList<UnappliedPayment> LoadUnappliedPayments(const db::ConnectionPtr &con, const QString &custID, PaymentFind findBy,
                                              const QString &findText, PaymentFind orderBy, bool descending)
{
    const QString text = findText.trimmed();
    db::Params params{{s("ID"), custID}};
    QString where;
    if (!text.isEmpty()) {
        switch (findBy) {
        case PaymentFind::Date: {
            const std::optional<QDate> d = db::readShortDate(text);
            if (!d)
                throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
            where = s(" AND [Date] = :F");
            params.insert(s("F"), *d);
            break;
        }
        case PaymentFind::Amt: {
            bool ok = false;
            // Reads the number in the C locale whatever the user's settings: 1234.50 is accepted,
            // while 1,234.50 is refused because of the group separator.
            const double v = text.toDouble(&ok);
            if (!ok)
                throw EZarnException(6097);
            // Bound: the typed text never becomes part of the statement.
            where = s(" AND Amt = :F");
            params.insert(s("F"), v);
            break;
        }
        case PaymentFind::InvNo:
            where = s(" AND UPPER(InvNo) LIKE :F");
            params.insert(s("F"), db::LikePattern::Contains(text.toUpper()));
            break;
        case PaymentFind::Desc:
            where = s(" AND UPPER([Desc]) LIKE :F");
            params.insert(s("F"), db::LikePattern::Contains(text.toUpper()));
            break;
        }
    }
    // Indexed by the integer value of PaymentFind, so the order here must follow its enumerators
    // and a new one needs its own entry.
    static const char *const sortOf[] = {"[Date]", "UPPER(InvNo)", "UPPER([Desc])", "Amt"};
    const QString sql = s("SELECT [Date], Amt, Bal, InvNo, OEDT, [Desc], Reference FROM AR "
                          "WHERE Type = 'UN' AND Bal <> 0 AND ID = :ID") +
                        where + QStringLiteral(" ORDER BY %1%2, Reference")
                                    .arg(QLatin1String(sortOf[int(orderBy)]), descending ? s(" DESC") : QString());
    db::Query q(con, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<UnappliedPayment> out;
    // The values are given by position and must follow the field order of UnappliedPayment.
    // Reference is kept as read, untrimmed, because the two updates below find the row by it.
    for (q.first(); !q.eof(); q.next())
        out << UnappliedPayment{q[s("Date")].asDate(),          q[s("Amt")].asFloat(),
                                q[s("Bal")].asFloat(),          q[s("InvNo")].asString().trimmed(),
                                q[s("OEDT")].asString().trimmed(), q[s("Desc")].asString(),
                                q[s("Reference")].asString()};
    return out;
}

// Number and type are written together, since they name the document as a pair. The condition on
// type UN keeps the update away from invoices and other rows of the same customer.
void ChangePaymentInvoice(const db::ConnectionPtr &con, const QString &custID, const QString &reference, const QString &invNo,
                          const QString &oedt)
{
    con->execute(s("UPDATE AR SET InvNo = :N, OEDT = :T WHERE ID = :ID AND Type = 'UN' AND Reference = :R"),
                {{s("N"), invNo}, {s("T"), oedt}, {s("ID"), custID}, {s("R"), reference}});
}

// Sets both columns to null and not to empty text, so the payment names no document at all. Amount
// and balance are not touched.
void ClearPaymentInvoice(const db::ConnectionPtr &con, const QString &custID, const QString &reference)
{
    con->execute(s("UPDATE AR SET InvNo = NULL, OEDT = NULL WHERE ID = :ID AND Type = 'UN' AND Reference = :R"),
                {{s("ID"), custID}, {s("R"), reference}});
}

} // namespace zarn::ad
