/*
 * Writes sample loans and complaints for a single customer, whose id comes from
 * DemoSamplesCustomer. The company name is read first and decides whether anything is written at
 * all. After that two lambdas, lend and complaint, each turn a few day counts into one row,
 * counted back from the date passed in. The loans, two settings in Sys, the natures of complaint
 * and the complaints share one transaction, committed at the end.
 */
#include "DemoSamples.h"

#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

// The two leading blanks belong to the id: it is compared with CUST.ID as it stands, without
// trimming or padding.
QString DemoSamplesCustomer()
{
    return QStringLiteral("  1003");
}

void AddDemoSamplesAndComplaints(const db::ConnectionPtr &conPtr, const QDate &today)
{
    db::Connection &con = *conPtr;
    const QString customer = DemoSamplesCustomer();
    const QString company =
        con.scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = :C"), {{QStringLiteral("C"), customer}}).toString();
    // An empty name covers a missing customer as well as a blank company. Leaving here, before the
    // transaction opens, writes nothing.
    if (company.isEmpty())
        return;
    const auto key = [](const char *item) { return QString::fromLatin1(item).rightJustified(15); };
    db::Transaction tx(con);
    // One loan, due seven days after it went out. A negative returnedDaysAgo leaves the return
    // date null, and a null docket leaves both the docket and its date null. Description and price
    // come from ITEM through the SELECT, so an item code that is not there adds no row.
    const auto lend = [&](const char *item, int daysAgo, const char *docket, int returnedDaysAgo, bool lost) {
        const QDate out = today.addDays(-daysAgo);
        con.execute(QStringLiteral("INSERT INTO SAMPLEIO (ID, Item, \"Desc\", DateOut, Due, DateReturn, Company, Salesman, Price, "
                                   "ApproDockt, ApproDate, Lost, \"Return\") SELECT :C, ITEM, \"DESC\", :O, :D, :B, :N, "
                                   "'Hemi Walker', PRICE_A, :K, :A, :L, FALSE FROM ITEM WHERE ITEM = :I"),
                    {{QStringLiteral("C"), customer}, {QStringLiteral("I"), key(item)}, {QStringLiteral("O"), out},
                     {QStringLiteral("D"), out.addDays(7)},
                     {QStringLiteral("B"), returnedDaysAgo >= 0 ? QVariant(today.addDays(-returnedDaysAgo)) : QVariant()},
                     {QStringLiteral("N"), company},
                     {QStringLiteral("K"), docket ? QVariant(QString::fromLatin1(docket).rightJustified(8)) : QVariant()},
                     {QStringLiteral("A"), docket ? QVariant(out) : QVariant()}, {QStringLiteral("L"), lost}});
    };
    // Went out 20 days ago, so it was due 13 days ago and is still out. The next one went out 3
    // days ago and has 4 days left.
    lend("Z-ASPEN-OAT", 20, "95", -1, false);
    lend("Z-ASPEN-OAT", 3, nullptr, -1, false);
    lend("Z-TASMAN-SLATE", 45, nullptr, -1, true);
    // Lent and back: the box went out and came in again, so the stock is as it was.
    lend("LVP-GREYASH", 12, "95", 6, false);
    // The shop keeps its sample boards in stock (they carry an on-hand
    // count), which is also what lets the card process samples.
    con.execute(QStringLiteral("UPDATE Sys SET INVSAMPLE = TRUE"));
    // The next docket follows those already printed.
    con.execute(QStringLiteral("UPDATE Sys SET NEXTAPPNUM = 102 WHERE COALESCE(NEXTAPPNUM, 0) < 102"));

    // A nature already in COMPNAT is not added twice: the scalar is invalid when no row matches,
    // and only then is it inserted.
    for (const char *nature : {"Shutter louvre sticks", "Late delivery", "Wrong colour"})
        if (!con.scalar(QStringLiteral("SELECT 1 FROM COMPNAT WHERE DESCRIPT = :D"), {{QStringLiteral("D"), QLatin1String(nature)}})
                 .isValid())
            con.execute(QStringLiteral("INSERT INTO COMPNAT (DESCRIPT) VALUES (:D)"), {{QStringLiteral("D"), QLatin1String(nature)}});
    // The three counts are days before today. A completed count below zero leaves the date null
    // and COMPLETED false, while 0 means completed today.
    const auto complaint = [&](const char *nature, int raised, int required, int completed, int reason, const char *detail,
                               const char *notes, const char *adminNotes) {
        // reason is both the stored REASON and the index into this array, so it must be 0 to 2.
        // The column name goes in through arg because SQL cannot bind an identifier: reason 2 puts
        // detail into Reason_SalesPerson.
        const char *const columns[] = {"Reason_Product", "Reason_Installer", "Reason_SalesPerson"};
        con.execute(QStringLiteral("INSERT INTO COMP (CUSTID, RAISEDBY, ACTIONBY, DATE_RAISE, DATE_ACTIO, DATE_COMP, COMPLETED, "
                                   "NATURE, REASON, %1, NOTES, ADMINNOTES, ESTCOST) VALUES (:C, 'AROHA', 'MANAGER', :R, :A, :P, "
                                   ":X, :N, :W, :V, :T, :M, :E)")
                        .arg(QLatin1String(columns[reason])),
                    {{QStringLiteral("C"), customer}, {QStringLiteral("R"), today.addDays(-raised)},
                     {QStringLiteral("A"), today.addDays(-required)},
                     {QStringLiteral("P"), completed >= 0 ? QVariant(today.addDays(-completed)) : QVariant()},
                     {QStringLiteral("X"), completed >= 0}, {QStringLiteral("N"), QLatin1String(nature)},
                     {QStringLiteral("W"), reason}, {QStringLiteral("V"), QLatin1String(detail)},
                     {QStringLiteral("T"), QLatin1String(notes)}, {QStringLiteral("M"), QLatin1String(adminNotes)},
                     {QStringLiteral("E"), QVariant::fromValue(db::Money::fromRaw(1200000))}});
    };
    // Completed two days after the day it was due, within this month.
    complaint("Late delivery", 9, 2, 0, 2, "Hemi Walker", "Underlay arrived a week after the carpet.",
              "Freight credit of $120 agreed with the carrier.");
    // Wanted three days ago and with no completion date, so this one is overdue.
    complaint("Wrong colour", 14, 3, -1, 0, "     ASPEN-OAT", "Customer says the oatmeal looks grey in the hall.",
              "Do not offer a replacement before the manager sees it.");
    tx.commit();
}

} // namespace zarn::tools
