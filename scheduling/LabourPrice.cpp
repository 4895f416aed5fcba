/*
 * Assigns contractor, day and time to a document line and its child lines, and reprices the labour
 * among them. The price code is a letter from A to E, taken from the contractor for labour and
 * otherwise from the customer, with A as the fallback. That letter picks the ITEM cost columns
 * copied into OEDet. Laying updates the rows first and then prices them one by one; releasing
 * clears only the assignment.
 */
#include "zarn/scheduling/LabourPrice.h"

#include "zarn/common/ItemTypes.h"
#include "zarn/db/Query.h"

#include <QList>
#include <QPair>

namespace zarn::scheduling {

namespace {

// Only the first character after trimming is judged, in either case: " bx" passes as B, while an
// empty or blank code fails.
bool isCodeLetter(const QString &code)
{
    const QString c = code.trimmed().left(1).toUpper();
    return !c.isEmpty() && c >= QLatin1String("A") && c <= QLatin1String("E");
}

} // namespace

QString CustomerPriceCode(db::Connection &con, const QString &customerID)
{
    const QVariantList r = con.row(QStringLiteral("SELECT PRICE_CODE FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), customerID}});
    // The letter is returned in its stored case, so a caller that builds a column name must raise
    // it first, as LaidLabourLetter does.
    if (!r.isEmpty() && isCodeLetter(r.at(0).toString()))
        return r.at(0).toString().trimmed().left(1);
    return QStringLiteral("A");
}

QString LabourPriceCode(db::Connection &con, const QString &item, const QString &contractorID, const QString &customerID)
{
    const QVariantList i = con.row(QStringLiteral("SELECT TYPE FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item}});
    if (!i.isEmpty() && IsLabour(i.at(0).toInt())) {
        const QVariantList v =
            con.row(QStringLiteral("SELECT COST_CODE FROM Vend WHERE ID = :V"), {{QStringLiteral("V"), contractorID}});
        // Once the contractor's row is found it decides alone: an unusable COST_CODE gives A, not
        // the customer's code. The customer is asked only when the item is not labour or is
        // unknown, or the contractor has no row.
        if (!v.isEmpty())
            return isCodeLetter(v.at(0).toString()) ? v.at(0).toString().trimmed().left(1) : QStringLiteral("A");
    }
    return CustomerPriceCode(con, customerID);
}

bool LaidLabourLetter(db::Connection &con, const QString &item, const QString &contractorID, const QString &customerID,
                      QString &letter)
{
    const QVariantList i = con.row(QStringLiteral("SELECT TYPE, POPUP, USEXL FROM ITEM WHERE ITEM = :I"),
                                   {{QStringLiteral("I"), item}});
    // Labour with POPUP or USEXL set is left unpriced, like unknown items and other types.
    // `letter` is then untouched, so it may be used only after a true result.
    if (i.isEmpty() || !IsLabour(i.at(0).toInt()) || i.at(1).toBool() || i.at(2).toBool())
        return false;
    letter = LabourPriceCode(con, item, contractorID, customerID).toUpper();
    return true;
}

// True means the item qualified and the update was run, not that a row matched. Both prices come
// from the same letter: B copies COST_B to Cost and BUFFCOST_B to SalesCost.
bool PriceLaidLine(db::Connection &con, const QString &number, const QString &type, double recordNo,
                   const QString &item, const QString &contractorID, const QString &customerID)
{
    QString letter;
    if (!LaidLabourLetter(con, item, contractorID, customerID, letter))
        return false;
    // Only the five letters A to E reach the column names.
    con.execute(QStringLiteral("UPDATE OEDet SET Cost = (SELECT COST_%1 FROM ITEM WHERE ITEM = :I), "
                               "SalesCost = (SELECT BUFFCOST_%1 FROM ITEM WHERE ITEM = :I) "
                               "WHERE Number = :N AND Type = :T AND RecordNo = :R")
                    .arg(letter),
                {{QStringLiteral("I"), item},
                 {QStringLiteral("N"), number},
                 {QStringLiteral("T"), type},
                 {QStringLiteral("R"), recordNo}});
    return true;
}

bool LayDocumentLine(db::Connection &con, const QString &number, const QString &type, double recordNo,
                     const QString &contractorID, const QDate &layDate, int layTime, const QString &customerID)
{
    // The three key values are kept apart from `p` because the SELECT below has no placeholders
    // for contractor, day and time.
    const db::Params line{{QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("R"), recordNo}};
    db::Params p = line;
    p.insert(QStringLiteral("V"), contractorID);
    p.insert(QStringLiteral("D"), layDate);
    p.insert(QStringLiteral("S"), layTime);
    con.execute(QStringLiteral("UPDATE OEDet SET ParentVend = :V, LayDate = :D, LayTime = :S WHERE Number = :N "
                               "AND Type = :T AND (RecordNo = :R OR ParentRec = :R)"),
                p);
    db::Query q(con.shared_from_this(), QStringLiteral("SELECT RecordNo, Item FROM OEDet WHERE Number = :N AND Type = :T "
                                                       "AND (RecordNo = :R OR ParentRec = :R)"));
    for (auto it = line.cbegin(); it != line.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // The rows are gathered and the query closed before pricing, so OEDet is not updated while a
    // cursor is still reading it.
    QList<QPair<double, QString>> rows;
    for (; !q.eof(); q.next())
        rows.append({q[QStringLiteral("RecordNo")].asFloat(), q[QStringLiteral("Item")].asString()});
    q.close();
    bool priced = false;
    // The call stands left of `||` on purpose: with `priced` first, short-circuiting would skip
    // every line after the first one priced.
    for (const auto &[rec, item] : rows)
        priced = PriceLaidLine(con, number, type, rec, item, contractorID, customerID) || priced;
    return priced;
}

// Clears the same rows that LayDocumentLine fills, the line and its children, but leaves Cost and
// SalesCost as they are.
void ReleaseDocumentLine(db::Connection &con, const QString &number, const QString &type, double recordNo)
{
    con.execute(QStringLiteral("UPDATE OEDet SET ParentVend = NULL, LayDate = NULL, LayTime = NULL WHERE Number = :N "
                               "AND Type = :T AND (RecordNo = :R OR ParentRec = :R)"),
                {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("R"), recordNo}});
}

} // namespace zarn::scheduling
