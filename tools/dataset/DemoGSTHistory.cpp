#include "DemoGSTHistory.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <QMap>

namespace zarn::tools {

namespace {

QString gstText(const char *s) { return QString::fromLatin1(s); }

struct GSTDemoLine {
    const char *natural, *desc, *taxCode;
    qint64 debitCents, creditCents;
};

struct GSTDemoBatch {
    const char *desc;
    std::vector<GSTDemoLine> lines;
};

db::Money gstCents(qint64 c) { return db::Money::fromRaw(c * 100); }

} // namespace

void AddDemoGSTHistory(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    const QString entityCc = con.scalar(gstText("SELECT CSHACCT FROM Sys")).toString().left(6);
    if (entityCc.isEmpty())
        return;
    // Oldest first: the three periods before the current GL period.
    QStringList periods;
    {
        db::Query q(sys.MainCon(), gstText("SELECT P.PERIOD FROM PERIODS P, Sys S WHERE P.PERIOD < S.GLPERIOD "
                                            "ORDER BY P.PERIOD DESC"));
        q.open();
        for (; !q.eof() && periods.size() < 3; q.next())
            if (!q[gstText("PERIOD")].asString().endsWith(QLatin1String("13")))
                periods.prepend(q[gstText("PERIOD")].asString());
    }
    // Standard-rated sales with the GST collected, a zero-rated sale, and
    // freight bought with the GST paid, each banked or paid from the bank.
    // The GST lines carry their supply's code, as posting gives them it, so
    // that the tax summary holds the amounts including GST.
    const GSTDemoBatch batches[] = {
        {"Takings and freight",
         {{"1000", "Takings banked", "", 247000, 0},
          {"4000", "Showroom sales", "S", 0, 200000},
          {"2200", "GST on showroom sales", "S", 0, 30000},
          {"4100", "Export blinds, zero rated", "Z", 0, 17000},
          {"6000", "Freight inwards", "S", 40000, 0},
          {"2210", "GST on freight", "S", 6000, 0},
          {"1000", "Freight paid from bank", "", 0, 46000}}},
        {"Takings and freight",
         {{"1000", "Takings banked", "", 345000, 0},
          {"4000", "Showroom sales", "S", 0, 300000},
          {"2200", "GST on showroom sales", "S", 0, 45000},
          {"6000", "Freight inwards", "S", 60000, 0},
          {"2210", "GST on freight", "S", 9000, 0},
          {"1000", "Freight paid from bank", "", 0, 69000}}},
        {"Takings and freight",
         {{"1000", "Takings banked", "", 146000, 0},
          {"4000", "Showroom sales", "S", 0, 120000},
          {"2200", "GST on showroom sales", "S", 0, 18000},
          {"4100", "Export blinds, zero rated", "Z", 0, 8000},
          {"6000", "Freight inwards", "S", 90000, 0},
          {"2210", "GST on freight", "S", 13500, 0},
          {"1000", "Freight paid from bank", "", 0, 103500}}},
    };
    const QString start = con.scalar(gstText("SELECT RPTPDSTART FROM Sys")).toString();
    TSysNumbers numbers(sys);
    db::Transaction tx(con);
    for (int i = 0; i < periods.size(); ++i) {
        const QString period = periods.at(i);
        const GSTDemoBatch &b = batches[i];
        const QVariant date = con.scalar(gstText("SELECT [END] FROM PERIODS WHERE PERIOD = :P"), {{gstText("P"), period}});
        const QString batch = numbers.NextBatchNumber(8);
        db::Money total;
        QMap<QString, std::pair<db::Money, db::Money>> taxes; // code -> debit, credit
        for (const GSTDemoLine &l : b.lines) {
            total += gstCents(l.debitCents);
            const QString code = QLatin1String(l.taxCode);
            if (!code.isEmpty()) {
                taxes[code].first += gstCents(l.debitCents);
                taxes[code].second += gstCents(l.creditCents);
            }
            const QString acct = entityCc + QLatin1String(l.natural);
            con.execute(gstText("INSERT INTO GL (ID, INVC, [DATE], DEBIT, CREDIT, PERIOD, BATCH, [DESC], CLOSING, ACCT, "
                                 "SOURCE, TAXCODE, REF, USERNAME, IntID1) VALUES ('', '', :DT, :DR, :CR, :P, :B, :D, "
                                 "FALSE, :A, 'GL', :T, :R, 'ADMIN', 0)"),
                        {{gstText("DT"), date},
                         {gstText("DR"), QVariant::fromValue(gstCents(l.debitCents))},
                         {gstText("CR"), QVariant::fromValue(gstCents(l.creditCents))},
                         {gstText("P"), period},
                         {gstText("B"), batch},
                         {gstText("D"), QLatin1String(l.desc)},
                         {gstText("A"), acct},
                         {gstText("T"), code},
                         {gstText("R"), numbers.NextGLReference().toDouble()}});
            // The account totals a posting of that period moves.
            const bool old = period < start;
            for (const auto &[column, amount] : {std::pair{old ? "OLDDR" : "CURDR", l.debitCents},
                                                 std::pair{old ? "OLDCR" : "CURCR", l.creditCents}})
                if (amount != 0)
                    con.execute(gstText("UPDATE Acct SET %1 = COALESCE(%1, 0) + :X WHERE Acct = :A")
                                    .arg(QLatin1String(column)),
                                {{gstText("X"), QVariant::fromValue(gstCents(amount))}, {gstText("A"), acct}});
        }
        con.execute(gstText("INSERT INTO PstdGLBatch (BATCH, [DESC], SOURCE, PERIOD, TOTAL) VALUES (:B, :D, 'GL', :P, :T)"),
                    {{gstText("B"), batch}, {gstText("D"), QLatin1String(b.desc)}, {gstText("P"), period},
                     {gstText("T"), QVariant::fromValue(total)}});
        // Each side written only when it is not 0, as posting writes them.
        for (auto it = taxes.begin(); it != taxes.end(); ++it) {
            const auto side = [](db::Money m) { return m.isZero() ? QVariant() : QVariant::fromValue(m); };
            con.execute(gstText("INSERT INTO TaxSummary (TAXCODE, BATCH, PERIOD, DEBIT, CREDIT) VALUES (:C, :B, :P, :DR, :CR)"),
                        {{gstText("C"), it.key()}, {gstText("B"), batch}, {gstText("P"), period},
                         {gstText("DR"), side(it.value().first)}, {gstText("CR"), side(it.value().second)}});
        }
    }
    tx.commit();
}

} // namespace zarn::tools
