#include "DemoCashRec.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"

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

    db::Transaction tx(con);
    if (con.scalar(recText("SELECT COUNT(*) FROM BankList WHERE BankNo = :B"), {{recText("B"), recText(kDemoRecBank)}}).toInt() == 0)
        con.execute(recText("INSERT INTO BankList (BankNo, CshAcct, BankName) VALUES (:B, :A, 'Main cheque account')"),
                    {{recText("B"), recText(kDemoRecBank)}, {recText("A"), cash}});
    TSysNumbers numbers(sys.MainCon());
    const struct {
        const char *batch, *source, *acct, *desc;
        int days;
        qint64 cents; // > 0 a deposit to the bank, < 0 a cheque
        bool lastYear;
    } rows[] = {
        {kDemoRecDepositBatch, "AR", "4000", "Banked deposits - counter", -6, 125000, false},
        {kDemoRecDepositBatch, "AR", "4200", "Banked deposits - installs", -4, 48050, false},
        {kDemoRecDepositBatch, "AR", "4100", "Banked deposits - blinds", -2, 31275, false},
        {kDemoRecChequeBatch, "AP", "6000", "Cheque 000451 Freight", -5, -18400, false},
        {kDemoRecChequeBatch, "AP", "5200", "Cheque 000452 Installer", -3, -62500, false},
        {kDemoLastYearBatch, "GL", "4000", "Last year's floor sales", -400, 500000, true},
        {kDemoLastYearBatch, "GL", "5000", "Last year's floor costs", -400, -300000, true},
    };
    for (const auto &r : rows) {
        const db::Money amount = db::Money::fromRaw((r.cents < 0 ? -r.cents : r.cents) * (db::Money::Scale / 100));
        const bool deposit = r.cents > 0;
        for (int side = 0; side < 2; ++side) {
            // The bank's side and the other account's opposite side.
            const bool debit = (side == 0) == deposit;
            con.execute(recText("INSERT INTO GL (ACCT, BATCH, \"DESC\", SOURCE, PERIOD, USERNAME, \"DATE\", DEBIT, CREDIT, REF, "
                          "CLOSING) VALUES (:A, :B, :X, :S, :P, 'ADMIN', :D, :DR, :CR, :R, :C)"),
                        {{recText("A"), side == 0 ? cash : acct(r.acct)},
                         {recText("B"), recText(r.batch)},
                         {recText("X"), recText(r.desc)},
                         {recText("S"), recText(r.source)},
                         {recText("P"), r.lastYear ? lastYear : period},
                         {recText("D"), today.addDays(r.days)},
                         {recText("DR"), QVariant::fromValue(debit ? amount : db::Money())},
                         {recText("CR"), QVariant::fromValue(debit ? db::Money() : amount)},
                         {recText("R"), QVariant::fromValue(numbers.NextGLReference())},
                         {recText("C"), false}});
        }
    }
    // Each batch in the posted-batch register, as a posting leaves it.
    const struct {
        const char *batch, *desc, *source;
        bool lastYear;
        qint64 cents;
    } batches[] = {
        {kDemoRecDepositBatch, "Banked deposits", "AR", false, 204325},
        {kDemoRecChequeBatch, "AP cheques", "AP", false, 80900},
        {kDemoLastYearBatch, "Last year's trading", "GL", true, 800000},
    };
    for (const auto &b : batches)
        con.execute(recText("INSERT INTO PstdGLBatch (BATCH, \"DESC\", SOURCE, PERIOD, TOTAL) VALUES (:B, :X, :S, :P, :T)"),
                    {{recText("B"), recText(b.batch)},
                     {recText("X"), recText(b.desc)},
                     {recText("S"), recText(b.source)},
                     {recText("P"), b.lastYear ? lastYear : period},
                     {recText("T"), QVariant::fromValue(db::Money::fromRaw(b.cents * (db::Money::Scale / 100)))}});
    // Last year's bank rows were reconciled then.
    con.execute(recText("UPDATE GL SET REC = 'X' WHERE BATCH = :B AND ACCT = :A"),
                {{recText("B"), recText(kDemoLastYearBatch)}, {recText("A"), cash}});
    tx.commit();
}

} // namespace zarn::tools
