/*
 * Writes two one-line quotes for the venetian blind and a sale of that blind whose period covers
 * the second quote's date. Customer and blind are taken from rows the demo already has, so quotes
 * and items must be added before this runs; when either is absent, nothing is written. The quotes,
 * their lines and the sale share one transaction.
 */
#include "DemoWordLetters.h"

#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

namespace {

QString letterText(const char *text)
{
    return QString::fromUtf8(text);
}

// Amounts are bound as Money instead of as bare doubles.
QVariant letterMoney(double v)
{
    return QVariant::fromValue(db::Money::fromDouble(v));
}

} // namespace

void AddDemoWordLetters(db::Connection &con, const QDate &today)
{
    // The customer of the demo's quotes, so that no customer without
    // documents gains one.
    const QString customer = con.scalar(letterText("SELECT MIN(ID) FROM OE WHERE TYPE = 'Q'")).toString();
    // MIN gives one null row when nothing matches, which toString turns into the empty text tested
    // below. TRIM finds the blind whatever its padding, while the selected value keeps the key as
    // stored, ready for the inserts.
    const QString blind = con.scalar(letterText("SELECT MIN(ITEM) FROM ITEM WHERE TRIM(ITEM) = 'BLD-VENET50'")).toString();
    if (customer.isEmpty() || blind.isEmpty())
        return;
    db::Transaction tx(con);
    const auto quote = [&](const char *number, const QDate &date, double subTotal, double tax) {
        con.execute(letterText("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], SALESMAN, STATUS, SUBTOTAL, FEDTAX, PRINTED, POSTED) "
                      "VALUES ('Q', :N, :C, :D, 'Hemi Walker', 'H', :S, :T, FALSE, FALSE)"),
                    {{letterText("N"), QLatin1String(number)}, {letterText("C"), customer}, {letterText("D"), date}, {letterText("S"), letterMoney(subTotal)},
                     {letterText("T"), letterMoney(tax)}});
    };
    // The quantity is fixed at 1, so one amount serves as both Price and Extend. RecordNo and
    // ListOrder are fixed at 1 too, which allows one line per quote. SaleDate stays null unless
    // the line is on sale.
    const auto line = [&](const char *number, const QString &item, const char *desc, double extend, bool onSale,
                          const QDate &saleDate) {
        con.execute(letterText("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], QtyOrder, QtyShip, Price, "
                      "Extend, OnSale, SaleDate) VALUES ('Q', :N, 1, 1, :I, :DS, 1, 1, :E, :E, :O, :SD)"),
                    {{letterText("N"), QLatin1String(number)}, {letterText("I"), item}, {letterText("DS"), QLatin1String(desc)}, {letterText("E"), letterMoney(extend)},
                     {letterText("O"), onSale}, {letterText("SD"), onSale ? QVariant(saleDate) : QVariant()}});
    };
    // Its 30 days run out in ten: the expiring quotes' letter of next week.
    // Both lines are untaxed, so the headers' totals are their lines'.
    quote(kDemoFollowUpQuote, today.addDays(-20), 540.00, 0);
    line(kDemoFollowUpQuote, blind, "Venetian blinds, study", 540.00, false, {});
    // Priced on a special that ends in four days.
    quote(kDemoSpecialQuote, today.addDays(-3), 189.00, 0);
    line(kDemoSpecialQuote, blind, "Venetian blind, bedroom", 189.00, true, today.addDays(-3));
    // For a today of 20 June the sale runs from 10 to 24 June, and the quote above is dated 17
    // June. Moving either date must keep the quote inside the period.
    con.execute(letterText("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC, PricesAsValue, CostsAsValue, BuffsAsValue) "
                  "VALUES (:I, :F, :T, 'Blind week', FALSE, FALSE, FALSE)"),
                {{letterText("I"), blind}, {letterText("F"), today.addDays(-10)}, {letterText("T"), today.addDays(4)}});
    tx.commit();
}

} // namespace zarn::tools
