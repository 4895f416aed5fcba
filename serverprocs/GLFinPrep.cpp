// GLFinPrep: prepares the account tables the financial statements print
// from, for a range of periods: the range goes into Sys, every account's
// movements before and within the range (and a year earlier) into ACCT, the
// roll-up to top-level accounts into AcctSum and its consolidation by
// natural account into AcctTTL; a single period also keeps its snapshot in
// GLHist and copies of both roll-ups. GL is read once, in account order, and
// each account is written with one update; the roll-ups are worked out in
// memory and written row by row. The whole run is one unit of work, so a
// failure (a broken parent chain, say) leaves every table as it was, and
// runs from two connections follow one another.
// Ledger writes: each account's sums for the prepared periods (GLHist), a
// snapshot the statements print from rather than a posting.

#include "Aging.h"
#include "zarn/serverprocs/ProcedureFrame.h"

#include "zarn/db/Errors.h"
#include "zarn/db/Transaction.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <array>

namespace zarn::aep::finprep {
namespace {

using db::Money;

// The ten sums in the order the tables list them.
enum Sum { BegDR, BegCR, OldDR, OldCR, CurDR, CurCR, OldDRYA, OldCRYA, CurDRYA, CurCRYA, SumCount };
const char *const kSumColumns[SumCount] = {"BegDR", "BegCR",   "OldDR",   "OldCR",   "CurDR",
                                           "CurCR", "OldDRYA", "OldCRYA", "CurDRYA", "CurCRYA"};
using Sums = std::array<Money, SumCount>;

struct Account {
    QString acct, desc, type, cls, bdgtCat, parent;
    Sums sums{};
};

// Rows of a pass go to the progress in blocks, so that a pass over a million
// ledger rows writes the progress row a few hundred times, not a million.
constexpr int kStepBlock = 4096;

QString RealPeriod(const QString &code)
{
    return (code.left(2) < QLatin1String("90") ? QStringLiteral("20") : QStringLiteral("19")) + code;
}

class GLFinPrep {
public:
    GLFinPrep(db::Connection &con, const QString &startPD, const QString &endPD, const QVariant &progressId)
        : con_(con), startPD_(startPD), endPD_(endPD), progress_(con, progressId)
    {
        const QVariantList sys =
            con_.row(QStringLiteral("SELECT ENTLEN, CSTCTRLEN, ACCTLEN, ACCTPOS, CSTCTRPOS, ENTPOS, MASKCHAR, LOCS FROM Sys"));
        if (sys.isEmpty())
            throw db::DbError(QStringLiteral("GLFinPrep: the system settings row is missing."), {}, 1);
        entLen_ = sys[0].toInt();
        cstCtrLen_ = sys[1].toInt();
        acctLen_ = sys[2].toInt();
        acctPos_ = sys[3].toInt();
        cstCtrPos_ = sys[4].toInt();
        entPos_ = sys[5].toInt();
        maskChar_ = sys[6].toString().left(1);
        locs_ = sys[7].toString();
    }

    void Prepare()
    {
        const bool single = startPD_ == endPD_;
        // The first writes of the unit (the system row, then every account)
        // hold their rows until the commit, so a second run started
        // meanwhile waits here and then rebuilds from what this one left,
        // never beside it.
        con_.execute(QStringLiteral("UPDATE Sys SET RPTPDSTART = :S, RPTPDEND = :E"),
                     {{QStringLiteral("S"), startPD_}, {QStringLiteral("E"), endPD_}});
        progress_.Start(single ? 8 : 5);
        const QString realStart = RealPeriod(startPD_), realEnd = RealPeriod(endPD_);
        ReadAccounts();
        con_.execute(QStringLiteral("UPDATE ACCT SET OLDCR = 0, OLDDR = 0, CURCR = 0, CURDR = 0, OLDCRYA = 0, OLDDRYA = 0, "
                                    "CURDRYA = 0, CURCRYA = 0"));
        progress_.Step();
        SumPeriods(realStart, realEnd);
        progress_.Step();
        AddYearAgo(realStart, realEnd);
        progress_.Step();
        if (single) {
            const db::Params p{{QStringLiteral("P"), startPD_}};
            con_.execute(QStringLiteral("DELETE FROM GLHist WHERE PERIOD = :P"), p);
            progress_.Step();
            con_.execute(QStringLiteral("INSERT INTO GLHist (CurCR, CurDR, OldCR, OldDR, Acct, Period) "
                                        "SELECT CURCR, CURDR, OLDCR, OLDDR, ACCT, :P FROM ACCT"),
                         p);
            progress_.Step();
        }
        RebuildAcctSum();
        progress_.Step();
        RebuildAcctTTL();
        progress_.Step();
        if (single) {
            CopySumsToHistory(startPD_.left(2), startPD_.mid(2, 2));
            progress_.Step();
        }
    }

private:
    // Steps `rows` rows of the current pass, in blocks.
    void StepRows(int &pending, bool last)
    {
        if (pending >= kStepBlock || (last && pending > 0)) {
            progress_.Advance(pending);
            pending = 0;
        }
    }

    void ReadAccounts()
    {
        for (const QVariantList &r :
             ReadRows(con_, QStringLiteral("SELECT ACCT, [DESC], [TYPE], CLASS, BDGTCAT, PARENT, BEGDR, BEGCR FROM ACCT "
                                           "ORDER BY ACCT"))) {
            Account a{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                      r[5].toString().trimmed()};
            a.sums[BegDR] = MoneyOf(r[6]);
            a.sums[BegCR] = MoneyOf(r[7]);
            index_.insert(a.acct, int(accounts_.size()));
            accounts_.push_back(std::move(a));
        }
    }

    Account *Find(const QString &acct)
    {
        const auto it = index_.constFind(acct);
        return it == index_.constEnd() ? nullptr : &accounts_[size_t(*it)];
    }

    void SumPeriods(const QString &realStart, const QString &realEnd)
    {
        progress_.Grow(con_.scalar(QStringLiteral("SELECT COUNT(*) FROM GL")).toInt());
        const QString sql = QStringLiteral("SELECT G.ACCT, G.CREDIT, G.DEBIT, P.PERIOD, P.REALPERIOD "
                                           "FROM GL G LEFT OUTER JOIN PERIODS P ON G.PERIOD = P.PERIOD ORDER BY G.ACCT");
        QSqlQuery q = con_.prepareNative(con_.translate(sql));
        con_.execNative(q, sql);
        // Each account's four sums are gathered while the ledger is read and
        // written after it, so that the updates never meet the open result.
        struct Gathered {
            QString acct;
            Money sums[4]; // old debit, old credit, current debit, current credit
        };
        std::vector<Gathered> gathered;
        int pending = 0;
        while (q.next()) {
            const QString acct = q.value(0).toString();
            if (gathered.empty() || gathered.back().acct != acct)
                gathered.push_back({acct, {}});
            Gathered &g = gathered.back();
            // A period missing from PERIODS has no real form and counts before
            // the range; a period whose row lacks it is read as the inputs are.
            QString real = q.value(4).toString().trimmed();
            if (real.isEmpty() && !q.value(3).isNull())
                real = RealPeriod(q.value(3).toString());
            if (real < realStart) {
                g.sums[0] += MoneyOf(q.value(2));
                g.sums[1] += MoneyOf(q.value(1));
            } else if (real <= realEnd) {
                g.sums[2] += MoneyOf(q.value(2));
                g.sums[3] += MoneyOf(q.value(1));
            }
            ++pending;
            StepRows(pending, false);
        }
        q.finish();
        for (const Gathered &g : gathered) {
            Account *a = Find(g.acct);
            if (!a)
                continue; // rows of an account that is not in the chart are dropped
            a->sums[OldDR] = g.sums[0];
            a->sums[OldCR] = g.sums[1];
            a->sums[CurDR] = g.sums[2];
            a->sums[CurCR] = g.sums[3];
            con_.execute(QStringLiteral("UPDATE ACCT SET OLDDR = :OD, OLDCR = :OC, CURDR = :CD, CURCR = :CC WHERE ACCT = :A"),
                         {{QStringLiteral("OD"), QVariant::fromValue(g.sums[0])},
                          {QStringLiteral("OC"), QVariant::fromValue(g.sums[1])},
                          {QStringLiteral("CD"), QVariant::fromValue(g.sums[2])},
                          {QStringLiteral("CC"), QVariant::fromValue(g.sums[3])},
                          {QStringLiteral("A"), g.acct}});
        }
        StepRows(pending, true);
    }

    // The movements within the range a year earlier are the snapshots of
    // every period of that range; the movements before it are those of the
    // snapshot of its first period alone (each snapshot's old sums already
    // hold everything before that period).
    void AddYearAgo(const QString &realStart, const QString &realEnd)
    {
        const auto yearAgo = [](const QString &real) {
            bool ok = false;
            const qlonglong n = real.toLongLong(&ok);
            if (!ok)
                throw db::DbError(QStringLiteral("'%1' is not a valid integer value.").arg(real), {}, 1);
            return QString::number(n - 100);
        };
        const auto rows = ReadRows(con_,
                                   QStringLiteral("SELECT G.ACCT, G.CURDR, G.CURCR, G.OLDDR, G.OLDCR, P.REALPERIOD "
                                                  "FROM PERIODS P LEFT OUTER JOIN GLHist G ON G.PERIOD = P.PERIOD "
                                                  "WHERE P.REALPERIOD BETWEEN :S AND :E ORDER BY P.REALPERIOD"),
                                   {{QStringLiteral("S"), yearAgo(realStart)}, {QStringLiteral("E"), yearAgo(realEnd)}});
        progress_.Grow(int(rows.size()));
        const QString first = rows.empty() ? QString() : rows.front()[5].toString();
        QList<Account *> touched;
        QSet<Account *> seen;
        int pending = 0;
        for (const QVariantList &r : rows) {
            if (Account *a = r[0].isNull() ? nullptr : Find(r[0].toString())) {
                a->sums[CurDRYA] += MoneyOf(r[1]);
                a->sums[CurCRYA] += MoneyOf(r[2]);
                if (r[5].toString() == first) {
                    a->sums[OldDRYA] += MoneyOf(r[3]);
                    a->sums[OldCRYA] += MoneyOf(r[4]);
                }
                if (!seen.contains(a)) {
                    seen.insert(a);
                    touched << a;
                }
            }
            ++pending;
            StepRows(pending, false);
        }
        for (Account *a : touched)
            con_.execute(QStringLiteral("UPDATE ACCT SET OLDDRYA = :OD, OLDCRYA = :OC, CURDRYA = :CD, CURCRYA = :CC "
                                        "WHERE ACCT = :A"),
                         {{QStringLiteral("OD"), QVariant::fromValue(a->sums[OldDRYA])},
                          {QStringLiteral("OC"), QVariant::fromValue(a->sums[OldCRYA])},
                          {QStringLiteral("CD"), QVariant::fromValue(a->sums[CurDRYA])},
                          {QStringLiteral("CC"), QVariant::fromValue(a->sums[CurCRYA])},
                          {QStringLiteral("A"), a->acct}});
        StepRows(pending, true);
    }

    // An account rolls up as a top-level account when it names no parent or
    // a parent that is not in the chart: nothing above it can hold its sums.
    bool TopLevel(const Account &a) { return a.parent.isEmpty() || !Find(a.parent); }

    void RebuildAcctSum()
    {
        con_.execute(QStringLiteral("DELETE FROM AcctSum"));
        const int count = int(accounts_.size());
        progress_.Grow(count);
        std::vector<int> rowOf(accounts_.size(), -1);
        int pending = 0;
        for (size_t i = 0; i < accounts_.size(); ++i) {
            if (TopLevel(accounts_[i])) {
                rowOf[i] = int(sumRows_.size());
                sumRows_.push_back(accounts_[i]);
                sumRows_.back().parent.clear();
            }
            ++pending;
            StepRows(pending, false);
        }
        StepRows(pending, true);
        progress_.Grow(count);
        for (size_t i = 0; i < accounts_.size(); ++i) {
            const Account &a = accounts_[i];
            if (!TopLevel(a)) {
                const Account *walk = Find(a.parent);
                const QString first = walk->acct;
                QSet<QString> passed{a.acct};
                for (;;) {
                    if (walk->parent == walk->acct)
                        throw db::DbError(
                            QStringLiteral("Error in account table. Parent Account on Account %1 is set to itself.").arg(walk->acct),
                            {}, 1);
                    if (passed.contains(walk->acct))
                        throw db::DbError(
                            QStringLiteral("Error in account table. Parent Account on Account %1 forms a loop.").arg(first), {}, 1);
                    passed.insert(walk->acct);
                    if (TopLevel(*walk))
                        break;
                    walk = Find(walk->parent);
                }
                Account &top = sumRows_[size_t(rowOf[size_t(index_.value(walk->acct))])];
                for (int s = 0; s < SumCount; ++s)
                    top.sums[size_t(s)] += a.sums[size_t(s)];
            }
            ++pending;
            StepRows(pending, false);
        }
        StepRows(pending, true);
        WriteRows(QStringLiteral("AcctSum"), sumRows_);
    }

    // The parts of a total account in the order of their positions; when no
    // position is the smallest the layout cannot order them and the key is
    // the system's own.
    QString TotalAccount(const QString &entity, const QString &costCentre, const QString &natural) const
    {
        const int e = entPos_, c = cstCtrPos_, a = acctPos_;
        QStringList parts;
        if (e < c && e < a)
            parts = a <= c ? QStringList{entity, natural, costCentre} : QStringList{entity, costCentre, natural};
        else if (c < e && c < a)
            parts = a <= e ? QStringList{costCentre, natural, entity} : QStringList{costCentre, entity, natural};
        else if (a < e && a < c)
            parts = e <= c ? QStringList{natural, entity, costCentre} : QStringList{natural, costCentre, entity};
        else
            return locs_;
        return parts.join(maskChar_);
    }

    void RebuildAcctTTL()
    {
        con_.execute(QStringLiteral("DELETE FROM AcctTTL"));
        const QString entityMask(entLen_, QLatin1Char('E')), costMask(cstCtrLen_, QLatin1Char('C'));
        progress_.Grow(int(sumRows_.size()));
        std::vector<Account> total;
        QHash<QString, int> byKey;
        int pending = 0;
        for (const Account &s : sumRows_) {
            const QString key = TotalAccount(entityMask, costMask, s.acct.mid(acctPos_ - 1, acctLen_));
            const auto it = byKey.constFind(key);
            if (it == byKey.constEnd()) {
                byKey.insert(key, int(total.size()));
                total.push_back(s);
                total.back().acct = key;
            } else {
                Account &t = total[size_t(*it)];
                for (int i = 0; i < SumCount; ++i)
                    t.sums[size_t(i)] += s.sums[size_t(i)];
            }
            ++pending;
            StepRows(pending, false);
        }
        StepRows(pending, true);
        WriteRows(QStringLiteral("AcctTTL"), total);
    }

    void WriteRows(const QString &table, const std::vector<Account> &rows)
    {
        QStringList columns{QStringLiteral("Acct"), QStringLiteral("[Desc]"), QStringLiteral("[Type]"),
                            QStringLiteral("Class"), QStringLiteral("BdgtCat"), QStringLiteral("Parent")};
        QStringList values{QStringLiteral(":Acct"), QStringLiteral(":D"), QStringLiteral(":T"), QStringLiteral(":C"),
                           QStringLiteral(":B"), QStringLiteral(":P")};
        for (const char *c : kSumColumns) {
            columns << QLatin1String(c);
            values << QLatin1Char(':') + QLatin1String(c);
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1String(", ")),
                                                                                values.join(QLatin1String(", ")));
        for (const Account &a : rows) {
            db::Params p{{QStringLiteral("Acct"), a.acct}, {QStringLiteral("D"), a.desc},    {QStringLiteral("T"), a.type},
                         {QStringLiteral("C"), a.cls},     {QStringLiteral("B"), a.bdgtCat}, {QStringLiteral("P"), QString()}};
            for (int i = 0; i < SumCount; ++i)
                p.insert(QLatin1String(kSumColumns[i]), QVariant::fromValue(a.sums[size_t(i)]));
            con_.execute(sql, p);
        }
    }

    void CopySumsToHistory(const QString &year, const QString &pd)
    {
        const db::Params p{{QStringLiteral("Y"), year}, {QStringLiteral("PD"), pd}};
        for (const char *table : {"AcctSumHist", "AcctTTLHist"})
            con_.execute(QStringLiteral("DELETE FROM %1 WHERE [Year] = :Y AND PD = :PD").arg(QLatin1String(table)), p);
        const QString columns = QStringLiteral("[Desc], BegDR, BegCR, OldDR, OldCR, CurDR, CurCR, OldDRYA, OldCRYA, CurDRYA, "
                                               "CurCRYA, [Type], Class, BdgtCat, Acct, Parent");
        for (const auto &[hist, from] : {std::pair{"AcctSumHist", "AcctSum"}, std::pair{"AcctTTLHist", "AcctTTL"}})
            con_.execute(QStringLiteral("INSERT INTO %1 ([Year], PD, %3) SELECT :Y, :PD, %3 FROM %2")
                             .arg(QLatin1String(hist), QLatin1String(from), columns),
                         p);
    }

    db::Connection &con_;
    QString startPD_, endPD_;
    ProgressRow progress_;
    int entLen_ = 0, cstCtrLen_ = 0, acctLen_ = 0, acctPos_ = 0, cstCtrPos_ = 0, entPos_ = 0;
    QString maskChar_, locs_;
    std::vector<Account> accounts_;
    QHash<QString, int> index_;
    std::vector<Account> sumRows_;
};

int RunGLFinPrep(db::Connection &con, const InputRow &in)
{
    db::Transaction tx(con);
    GLFinPrep(con, in.text("StartPD"), in.text("EndPD"), in.timestamp("ProgressID")).Prepare();
    tx.commit();
    return 0;
}

struct Registrar {
    Registrar()
    {
        RegisterProcedure("GLFinPrep",
                          {{"StartPD", InputType::Text}, {"EndPD", InputType::Text}, {"ProgressID", InputType::Timestamp}},
                          RunGLFinPrep, false);
    }
} registrar;

} // namespace
} // namespace zarn::aep::finprep
