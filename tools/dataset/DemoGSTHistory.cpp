#include "DemoGSTHistory.h"
#include "DemoJournal.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"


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
    // Oldest first: the three periods before the current GL period that are
    // still open (a posting refuses a closed one).
    QStringList periods;
    {
        db::Query q(sys.MainCon(), gstText("SELECT P.PERIOD FROM PERIODS P, Sys S WHERE P.PERIOD < S.GLPERIOD "
                                            "AND COALESCE(P.CLOSED, '') <> 'Y' ORDER BY P.PERIOD DESC"));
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
    // Each a journal at its period's end, posted by the GL posting, which
    // writes the tax summary of its coded lines.
    for (int i = 0; i < periods.size(); ++i) {
        const QString period = periods.at(i);
        const GSTDemoBatch &b = batches[i];
        DemoJournal journal{{}, QLatin1String(b.desc), period,
                            con.scalar(gstText("SELECT [END] FROM PERIODS WHERE PERIOD = :P"), {{gstText("P"), period}}).toDate(),
                            {}};
        for (const GSTDemoLine &l : b.lines)
            journal.lines.push_back({entityCc + QLatin1String(l.natural), QLatin1String(l.desc), gstCents(l.debitCents),
                                     gstCents(l.creditCents), gstText("GL"), QLatin1String(l.taxCode)});
        PostDemoJournal(sys, journal);
    }
}

} // namespace zarn::tools
