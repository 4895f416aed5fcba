// Ledger writes: ticks last year's demo bank rows as reconciled then (GL REC).
#include "DemoCashRec.h"
#include "DemoJournal.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"

namespace zarn::tools {

namespace {

QString recText(const char *s) { return QString::fromLatin1(s); }

} // namespace

void AddDemoCashRec(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    const QVariantList s = con.row(recText("SELECT CSHACCT, GLPERIOD FROM Sys"));
    const QString cash = s.value(0).toString();
    const QString period = s.value(1).toString();
    if (cash.trimmed().isEmpty() || period.size() != 4)
        return;
    // The other accounts by their account segment, in the cash account's
    // entity and cost centre.
    const QString prefix = cash.left(cash.size() - 4);
    auto acct = [&](const char *number) { return prefix + recText(number); };
    const int year = period.left(2).toInt();
    const QString lastYear = QStringLiteral("%1").arg(year == 0 ? 99 : year - 1, 2, 10, QLatin1Char('0')) + recText("06");

    if (con.scalar(recText("SELECT COUNT(*) FROM BankList WHERE BankNo = :B"), {{recText("B"), recText(kDemoRecBank)}}).toInt() == 0)
        con.execute(recText("INSERT INTO BankList (BankNo, CshAcct, BankName) VALUES (:B, :A, 'Main cheque account')"),
                    {{recText("B"), recText(kDemoRecBank)}, {recText("A"), cash}});
    const struct {
        const char *acct, *desc;
        int days;
        qint64 cents; // > 0 a deposit to the bank, < 0 a cheque
    } deposits[] = {{"4000", "Banked deposits - counter", -6, 125000},
                    {"4200", "Banked deposits - installs", -4, 48050},
                    {"4100", "Banked deposits - blinds", -2, 31275}},
      cheques[] = {{"6000", "Cheque 000451 Freight", -5, -18400}, {"5200", "Cheque 000452 Installer", -3, -62500}},
      trading[] = {{"4000", "Last year's floor sales", -400, 500000}, {"5000", "Last year's floor costs", -400, -300000}};
    // Each batch a cash-book journal of the bank's side and the other
    // account's opposite side per row, its rows dated in its period: the
    // shop's cash book is a GL journal, so these are the routine's own.
    const auto post = [&](const char *batch, const char *desc, const char *source, const QString &inPeriod,
                          const auto &rows) {
        DemoJournal journal{recText(batch), recText(desc), inPeriod, DemoDayInPeriod(sys, inPeriod, today), {}};
        for (const auto &r : rows) {
            const db::Money amount = db::Money::fromRaw((r.cents < 0 ? -r.cents : r.cents) * (db::Money::Scale / 100));
            const bool deposit = r.cents > 0;
            const QDate day = DemoDayInPeriod(sys, inPeriod, today.addDays(r.days));
            for (const QString &a : {cash, acct(r.acct)}) {
                const bool debit = (a == cash) == deposit;
                journal.lines.push_back({a, recText(r.desc), debit ? amount : db::Money(), debit ? db::Money() : amount,
                                         recText(source), {}, {}, {}, day});
            }
        }
        PostDemoJournal(sys, journal);
    };
    post(kDemoRecDepositBatch, "Banked deposits", "AR", period, deposits);
    post(kDemoRecChequeBatch, "AP cheques", "AP", period, cheques);
    post(kDemoLastYearBatch, "Last year's trading", "GL", lastYear, trading);
    // Last year's bank rows were reconciled then.
    con.execute(recText("UPDATE GL SET REC = 'X' WHERE BATCH = :B AND ACCT = :A"),
                {{recText("B"), recText(kDemoLastYearBatch)}, {recText("A"), cash}});
}

} // namespace zarn::tools
