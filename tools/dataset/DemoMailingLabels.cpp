/*
 * Adds one fixed customer marked inactive, with its balance row, in a single transaction. An ID
 * already in CUST ends the call before anything is written, so repeated runs leave one row.
 */
#include "DemoMailingLabels.h"

#include "zarn/db/Transaction.h"

namespace zarn::tools {

QString DemoInactiveCustomer()
{
    // The two leading blanks are part of the key: IDs are stored right-justified to six
    // characters, and the lookup and both inserts use this same text.
    return QStringLiteral("  1990");
}

void AddDemoInactiveCustomer(db::Connection &con)
{
    const QString id = DemoInactiveCustomer();
    if (con.scalar(QStringLiteral("SELECT 1 FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), id}}).isValid())
        return;
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO CUST (ID, TITLE, FIRSTNAME, COMPANY, BUSRES, ADDR1, CITY, ZIP, ZIPCODE, PHONE, "
                               "TERMS, ONACCOUNT, TAXABLE, TAXINC, SALESCHECK, PRICE_CODE, CUSTTYPE, InActive) "
                               "VALUES (:I, 'Mr', 'Declan', 'O''Hara', FALSE, '3 Totara Crescent', 'Glen Eden', "
                               "'Auckland', '0602', '09 818 4410', 'Cash on Completion', FALSE, TRUE, TRUE, TRUE, 'A', "
                               "'R', TRUE)"),
                {{QStringLiteral("I"), id}});
    con.execute(QStringLiteral("INSERT INTO CustBal (CUSTID) VALUES (:I)"), {{QStringLiteral("I"), id}});
    tx.commit();
}

} // namespace zarn::tools
