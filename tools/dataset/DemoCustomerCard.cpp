/*
 * Fills one customer's card with sample rows in two independent steps. The first adds messages, a
 * complaint, a floor plan, links to a related customer, a group and notes; the second lends out
 * two samples and adjusts stock. Both start from the same fixed customer ID, return early if that
 * customer is not found, and write inside a transaction of their own. The plan is painted in
 * memory and stored as PNG bytes against the customer's first order, which one message and the
 * complaint also refer to when there is one.
 */
#include "DemoCustomerCard.h"

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTime>

namespace zarn::tools {

namespace {

// A small floor plan: two rooms and a hall, drawn as a measurer would.
QByteArray floorPlanPng()
{
    QImage plan(480, 320, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the background has to be filled before painting.
    plan.fill(Qt::white);
    QPainter p(&plan);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3));
    // The outer walls span 20 to 460 across and 20 to 300 down. The next two lines split them into
    // two rooms of 220 by 180 and a hall of 440 by 100, the same rectangles the labels are centred
    // in.
    p.drawRect(20, 20, 440, 280);
    p.drawLine(240, 20, 240, 200);
    p.drawLine(20, 200, 460, 200);
    p.setPen(QPen(QColor(0x15, 0x65, 0xc0), 1, Qt::DashLine));
    // Eleven dashed lines from x = 30 to x = 230, each stopping 5 pixels short of the walls above
    // and below.
    for (int x = 30; x < 240; x += 20)
        p.drawLine(x, 25, x, 195);
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(16);
    p.setFont(f);
    // Drawing text needs a running QGuiApplication, as Qt's font handling depends on it.
    p.drawText(QRect(20, 20, 220, 180), Qt::AlignCenter, QStringLiteral("Unit 1 lounge\n5.2 x 4.1 m"));
    p.drawText(QRect(240, 20, 220, 180), Qt::AlignCenter, QStringLiteral("Unit 2 lounge\n4.8 x 4.1 m"));
    p.drawText(QRect(20, 200, 440, 100), Qt::AlignCenter, QStringLiteral("Common hall 10.8 x 2.2 m"));
    // Painting has to finish before the image is read for saving.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to tell it from.
    plan.save(&buffer, "PNG");
    return png;
}

} // namespace

// The ID is six characters wide, so the two leading spaces are part of the key and must stay.
QString DemoCardCustomer()
{
    return QStringLiteral("  1007");
}

QString DemoRelatedCustomer()
{
    return QStringLiteral("  1006");
}

void AddDemoCustomerCard(const db::ConnectionPtr &conPtr, const QDate &today)
{
    db::Connection &con = *conPtr;
    const QString customer = DemoCardCustomer(), related = DemoRelatedCustomer();
    if (!con.scalar(QStringLiteral("SELECT 1 FROM CUST WHERE ID = :C"), {{QStringLiteral("C"), customer}}).isValid())
        return;
    QString order;
    {
        // The lowest order number wins. The variable stays empty when the customer has no order,
        // and the later steps test for that.
        db::Query q(conPtr, QStringLiteral("SELECT NUMBER FROM OE WHERE ID = :C AND TYPE = 'O' ORDER BY NUMBER"));
        q.setParam(QStringLiteral("C"), customer);
        q.open();
        if (!q.eof())
            order = q[QStringLiteral("NUMBER")].asString();
    }
    db::Transaction tx(con);
    // Adds one uncompleted message about the customer, dated the given number of days back. An
    // empty document type or number is stored as null.
    const auto message = [&](const char *to, const char *from, const char *action, const char *notes, bool followUp, int daysAgo,
                             const QString &docType, const QString &number) {
        con.execute(QStringLiteral("INSERT INTO PENDING (\"TO\", \"FROM\", ACTION, NOTES, CUSTID, DOCTYPE, INVNO, CREATEDATE, CREATETIME, "
                                   "COMPLETE, FOLLOWUP) VALUES (:To, :From, :A, :N, :C, :T, :I, :D, :H, :No, :F)"),
                    {{QStringLiteral("To"), QLatin1String(to)}, {QStringLiteral("From"), QLatin1String(from)},
                     {QStringLiteral("A"), QLatin1String(action)}, {QStringLiteral("N"), QLatin1String(notes)},
                     {QStringLiteral("C"), customer}, {QStringLiteral("T"), docType.isEmpty() ? QVariant() : QVariant(docType)},
                     {QStringLiteral("I"), number.isEmpty() ? QVariant() : QVariant(number)},
                     {QStringLiteral("D"), today.addDays(-daysAgo)}, {QStringLiteral("H"), QStringLiteral("09:30")},
                     {QStringLiteral("No"), false}, {QStringLiteral("F"), followUp}});
    };
    // Completing the first one sends the answer back to the manager.
    message("AROHA", "MANAGER", "Confirm install date for units 1 to 4", "Body corporate wants the shutters in before the 20th.",
            true, 2, order.isEmpty() ? QString() : QStringLiteral("O"), order);
    message("MANAGER", "AROHA", "Statement query", "Michelle asked for a copy of last month's statement.", false, 1, QString(),
            QString());
    // Raised three days ago with action due in four, so it is open but not yet late. The raw
    // amount 850000 is 85.00.
    con.execute(QStringLiteral("INSERT INTO COMP (CUSTID, DT, DOCNO, RAISEDBY, ACTIONBY, DATE_RAISE, DATE_ACTIO, COMPLETED, NATURE, "
                               "REASON, Reason_Installer, NOTES, ESTCOST) VALUES (:C, :T, :N, 'AROHA', 'MANAGER', :R, :A, :No, "
                               "'Shutter louvre sticks', 1, '  2006', 'Unit 3: one louvre catches when closing.', :E)"),
                {{QStringLiteral("C"), customer}, {QStringLiteral("T"), order.isEmpty() ? QVariant() : QVariant(QStringLiteral("O"))},
                 {QStringLiteral("N"), order.isEmpty() ? QVariant() : QVariant(order)}, {QStringLiteral("R"), today.addDays(-3)},
                 {QStringLiteral("A"), today.addDays(4)}, {QStringLiteral("No"), false},
                 {QStringLiteral("E"), QVariant::fromValue(db::Money::fromRaw(850000))}});
    if (!order.isEmpty()) {
        const db::Params plan{{QStringLiteral("T"), QStringLiteral("O")}, {QStringLiteral("N"), order},
                              {QStringLiteral("I"), floorPlanPng()}, {QStringLiteral("P"), false}};
        // The order may already have a note row, so the update is tried first and a row is
        // inserted only when it touched none.
        if (con.execute(QStringLiteral("UPDATE OENOTE SET IMAGE = :I, PlanIsPDF = :P WHERE NUMBER = :N AND TYPE = :T"), plan) == 0)
            con.execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER, IMAGE, PlanIsPDF) VALUES (:T, :N, :I, :P)"), plan);
    }
    if (con.scalar(QStringLiteral("SELECT 1 FROM CUST WHERE ID = :C"), {{QStringLiteral("C"), related}}).isValid()) {
        // The link is stored in both directions so that it can be found from either customer; the
        // second insert swaps the placeholders over the same values.
        const db::Params link{{QStringLiteral("A"), customer}, {QStringLiteral("B"), related}};
        con.execute(QStringLiteral("INSERT INTO CustRelate (CUSTID, RELATED) VALUES (:A, :B)"), link);
        con.execute(QStringLiteral("INSERT INTO CustRelate (CUSTID, RELATED) VALUES (:B, :A)"), link);
    }
    // A repeat client: its groups page shows the tick.
    con.execute(QStringLiteral("INSERT INTO CustGrps (CUST, \"GROUP\") VALUES (:C, 2)"), {{QStringLiteral("C"), customer}});
    con.execute(QStringLiteral("UPDATE CUST SET NOTES = :N WHERE ID = :C"),
                {{QStringLiteral("C"), customer},
                 {QStringLiteral("N"), QStringLiteral("Body corporate of 12 units; Michelle Tan signs off every order.\n"
                                                      "Keys from the building manager on level 1.")}});
    tx.commit();
}

void AddDemoCardSamples(const db::ConnectionPtr &conPtr, const QDate &today)
{
    db::Connection &con = *conPtr;
    const QString customer = DemoCardCustomer();
    // The name is copied into the sample rows and also serves as the existence check: an empty one
    // ends the function.
    const QString company =
        con.scalar(QStringLiteral("SELECT COMPANY FROM CUST WHERE ID = :C"), {{QStringLiteral("C"), customer}}).toString();
    if (company.isEmpty())
        return;
    // Item codes are keyed right-justified to 15 characters, so LAM-OAK8 gets seven leading
    // spaces.
    const auto key = [](const char *item) { return QString::fromLatin1(item).rightJustified(15); };
    db::Transaction tx(con);
    const auto lend = [&](const char *item, int daysAgo, const char *docket, double price, bool takesStock) {
        const QDate out = today.addDays(-daysAgo);
        QDate due = out.addDays(7);
        // A due date on a weekend moves to Monday: Saturday is day 6 and gains 2 days, Sunday is
        // day 7 and gains 1.
        if (due.dayOfWeek() >= Qt::Saturday)
            due = due.addDays(8 - due.dayOfWeek());
        // Code and description are selected from the ITEM row, so an unknown item adds no loan.
        // Without a docket, both the docket number and its date are null.
        con.execute(QStringLiteral("INSERT INTO SAMPLEIO (ID, Item, \"Desc\", DateOut, Due, Company, Salesman, Price, ApproDockt, "
                                   "ApproDate, Lost) SELECT :C, ITEM, \"DESC\", :O, :D, :N, 'Hemi Walker', :P, :K, :A, :No FROM ITEM "
                                   "WHERE ITEM = :I"),
                    {{QStringLiteral("C"), customer}, {QStringLiteral("I"), key(item)}, {QStringLiteral("O"), out},
                     {QStringLiteral("D"), due}, {QStringLiteral("N"), company},
                     {QStringLiteral("P"), QVariant::fromValue(db::Money::fromDouble(price))},
                     {QStringLiteral("K"), docket ? QVariant(QString::fromLatin1(docket).rightJustified(8)) : QVariant()},
                     {QStringLiteral("A"), docket ? QVariant(out) : QVariant()}, {QStringLiteral("No"), false}});
        // Only a stock-keeping item is counted down, by the one piece lent.
        if (takesStock)
            con.execute(QStringLiteral("UPDATE ITEM SET ONHAND = ONHAND - 1 WHERE ITEM = :I"), {{QStringLiteral("I"), key(item)}});
    };
    lend("Z-ASPEN-OAT", 2, nullptr, 25, false);
    lend("LAM-OAK8", 5, "101", 79.90, true);
    tx.commit();
}

} // namespace zarn::tools
