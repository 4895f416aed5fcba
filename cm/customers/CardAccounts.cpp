/*
 * Supplies the SQL and calculated columns for a customer's account lines, documents and purchase
 * orders, the SQL for messages and complaints, and the storage of a document's picture or PDF in
 * OENOTE. The functions ending in Sql return text alone; whoever opens it binds :ID, plus :Entity
 * or :User where the text contains them. The onCalcFields handlers read columns by the names and
 * aliases in that SQL, so the two must change together. ReadPlanFile yields the PlanFile that
 * StorePlan writes, and PlanOf reads its state back, also for the HASIMAGE column.
 */
#include "zarn/cm/CardAccounts.h"

#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

namespace zarn::cm {

namespace {

QString str(db::DataSet &d, const char *name)
{
    return d.fieldByName(QLatin1String(name)).asString();
}

// The keys must match the :T and :N markers in the OENOTE statements of StorePlan and RemovePlan,
// which add their own values to this set.
db::Params docKey(const QString &docType, const QString &docNumber)
{
    return {{QStringLiteral("T"), docType}, {QStringLiteral("N"), docNumber}};
}

} // namespace

// Joins posted AR lines with unposted OE documents. UNION ALL matches columns by position, so both
// halves must keep the same eight columns in the same order, and the first half names them.
QString CardAccountsSql(AccountShow show)
{
    // The IS NULL test on the description is needed because comparing NULL with <> is not true in
    // SQL, which would drop lines without a description.
    QStringList sql{
        QStringLiteral("SELECT A.ID, A.\"DATE\" DT, A.AMT TOTAL, A.TYPE, A.\"DESC\" DESCRIPT, A.INVNO, A.BAL, A.REFERENCE"),
        QStringLiteral("FROM AR A"),
        QStringLiteral("WHERE A.TYPE IN ('IN', 'PA', 'UN', 'DR', 'CR', 'PP')"),
        QStringLiteral("AND ((A.\"DESC\" IS NULL) OR (UPPER(A.\"DESC\") <> 'UNAPPLIED PAYMENT APPLIED'))"),
        QStringLiteral("AND A.ID = :ID")};
    // A row the posting wrote without a balance is settled: it shows with
    // those of balance 0, never as outstanding.
    if (show == AccountShow::Outstanding)
        sql << QStringLiteral("AND A.BAL <> 0");
    else if (show == AccountShow::ZeroBalance)
        sql << QStringLiteral("AND COALESCE(A.BAL, 0) = 0");
    // An unposted document carries its whole total as its balance: SUBTOTAL 100 and FEDTAX 7 give
    // 107 in both TOTAL and BAL. It therefore belongs with the outstanding lines and is left out
    // of the zero balance view.
    if (show != AccountShow::ZeroBalance)
        sql << QStringLiteral("UNION ALL")
            << QStringLiteral("SELECT O.ID, O.\"DATE\" DT, O.SUBTOTAL + O.FEDTAX TOTAL, O.TYPE, 'UNPOSTED' DESCRIPT, "
                              "O.NUMBER INVNO, O.SUBTOTAL + O.FEDTAX BAL, 'xxxxxx' REFERENCE")
            << QStringLiteral("FROM OE O") << QStringLiteral("WHERE ((O.POSTED = FALSE) OR (O.POSTED IS NULL))")
            << QStringLiteral("AND O.TYPE IN ('I', 'C', 'O')") << QStringLiteral("AND O.ID = :ID");
    // Position 2 is the date in both halves. Sorting by position works with or without the union,
    // where the table aliases no longer apply to the combined rows.
    sql << QStringLiteral("ORDER BY 2");
    return sql.join(QLatin1Char('\n'));
}

// Turns one signed total into a debit or a credit according to the row type. At most one side is
// set; a type not handled here leaves both unset and keeps the given description.
AccountColumns AccountRowColumns(const QString &type, db::Money total, const QString &descript)
{
    const QString t = type.trimmed().toUpper();
    const db::Money zero;
    AccountColumns c;
    c.dsp = descript;
    if (t == QLatin1String("IN")) {
        // The sign picks the side: 80 is a debit of 80, while -25 becomes a credit of 25. A total
        // of 0 takes the else branch and gives a credit of 0.
        if (total > zero)
            c.debit = total;
        else
            c.credit = -total;
    } else if (t == QLatin1String("PA") || t == QLatin1String("UN") || t == QLatin1String("PP")) {
        // Only a positive total fills the credit; at zero or below, both sides stay unset.
        if (total > zero)
            c.credit = total;
    } else if (t == QLatin1String("DR")) {
        c.debit = total;
    } else if (t == QLatin1String("CR")) {
        c.credit = total;
    } else if (t == QLatin1String("I")) {
        c.debit = total;
        c.dsp = LoadZarnResString(11003);
    } else if (t == QLatin1String("C")) {
        // The sign is turned here, so a total of -40 shows as a credit of 40. CR above takes its
        // total as it stands.
        c.credit = -total;
        c.dsp = LoadZarnResString(11004);
    } else if (t == QLatin1String("O")) {
        c.debit = total;
        c.dsp = LoadZarnResString(11014);
    }
    return c;
}

void AddAccountFields(db::DataSet &accounts)
{
    accounts.addCalculatedField(QStringLiteral("DSP"), db::FieldType::String, 40);
    accounts.addCalculatedField(QStringLiteral("DEBIT"), db::FieldType::Money);
    accounts.addCalculatedField(QStringLiteral("CREDIT"), db::FieldType::Money);
    // Runs on the aliases TOTAL and DESCRIPT from CardAccountsSql. A side that AccountRowColumns
    // left unset is skipped instead of being written as 0.
    accounts.onCalcFields = [](db::DataSet &d) {
        const AccountColumns c =
            AccountRowColumns(str(d, "TYPE"), d[QStringLiteral("TOTAL")].asMoney(), str(d, "DESCRIPT").trimmed());
        d[QStringLiteral("DSP")].setAsString(c.dsp);
        if (c.debit)
            d[QStringLiteral("DEBIT")].setAsMoney(*c.debit);
        if (c.credit)
            d[QStringLiteral("CREDIT")].setAsMoney(*c.credit);
    };
}

db::Money OwedOf(const db::DataSet &balances)
{
    return balances[QStringLiteral("BALANCE")].asMoney() - balances[QStringLiteral("CREDIT")].asMoney();
}

// TOTAL is the owed amount plus FUTURE and WIP. With BALANCE 500, CREDIT 120, FUTURE 50 and WIP
// 30, OWED is 380 and TOTAL is 460.
void AddBalanceFields(db::DataSet &balances)
{
    balances.addCalculatedField(QStringLiteral("OWED"), db::FieldType::Money);
    balances.addCalculatedField(QStringLiteral("TOTAL"), db::FieldType::Money);
    balances.onCalcFields = [](db::DataSet &d) {
        d[QStringLiteral("OWED")].setAsMoney(OwedOf(d));
        d[QStringLiteral("TOTAL")].setAsMoney(d[QStringLiteral("BALANCE")].asMoney() + d[QStringLiteral("FUTURE")].asMoney() +
                                              d[QStringLiteral("WIP")].asMoney() - d[QStringLiteral("CREDIT")].asMoney());
    };
}

// The :Entity marker exists in the text only when byEntity is true, so the binding must follow the
// same flag.
QString CardDocumentsSql(bool byEntity)
{
    QStringList sql{QStringLiteral("SELECT O.ID, O.TYPE, O.\"DATE\", O.NUMBER, O.JOBNO, O.SALESMAN, O.SUBTOTAL, O.SALESTAX, "
                                   "O.FEDTAX, O.POSTED, O.ENTITY"),
                    QStringLiteral("FROM OE O"), QStringLiteral("WHERE O.ID = :ID")};
    if (byEntity)
        sql << QStringLiteral("AND O.ENTITY = :Entity");
    sql << QStringLiteral("ORDER BY O.\"DATE\", O.NUMBER");
    return sql.join(QLatin1Char('\n'));
}

// The handler keeps the pointer, not the value, so the flag can be switched after this call and
// must outlive the handler. A null pointer counts as lookups switched off.
void AddDocumentFields(db::DataSet &documents, const bool *lookups)
{
    documents.addCalculatedField(QStringLiteral("INVTOTAL"), db::FieldType::Money);
    documents.addCalculatedField(QStringLiteral("MESSAGES"), db::FieldType::String, 1);
    documents.addCalculatedField(QStringLiteral("COMPLAINTS"), db::FieldType::String, 1);
    documents.addCalculatedField(QStringLiteral("DT_DSP"), db::FieldType::String, 30);
    documents.addCalculatedField(QStringLiteral("HASIMAGE"), db::FieldType::Boolean);
    documents.onCalcFields = [lookups](db::DataSet &d) {
        d[QStringLiteral("INVTOTAL")].setAsMoney(d[QStringLiteral("SUBTOTAL")].asMoney() + d[QStringLiteral("SALESTAX")].asMoney() +
                                                 d[QStringLiteral("FEDTAX")].asMoney());
        const QString type = str(d, "TYPE").trimmed();
        const QString number = str(d, "NUMBER");
        d[QStringLiteral("DT_DSP")].setAsString(type.isEmpty() ? LoadZarnResString(6105) : GetDocName(type));
        // With lookups off, the && chains below stop before any query, and the three marks come
        // out blank or false. With them on, a row with a type costs three queries, which adds up
        // on a long list.
        const bool open = lookups && *lookups;
        db::Connection &con = d.connection();
        // One parameter set serves both lookups, although PENDING and COMP name their number and
        // type columns differently.
        const db::Params customerDoc{{QStringLiteral("C"), str(d, "ID")}, {QStringLiteral("N"), number}, {QStringLiteral("T"), type}};
        const bool message = open && con.scalar(QStringLiteral("SELECT 1 FROM PENDING WHERE CUSTID = :C AND INVNO = :N AND DOCTYPE = :T"),
                                                customerDoc)
                                         .isValid();
        const bool complaint =
            open && con.scalar(QStringLiteral("SELECT 1 FROM COMP WHERE CUSTID = :C AND DOCNO = :N AND DT = :T"), customerDoc).isValid();
        d[QStringLiteral("MESSAGES")].setAsString(message ? QStringLiteral("x") : QString());
        d[QStringLiteral("COMPLAINTS")].setAsString(complaint ? QStringLiteral("x") : QString());
        // PlanOf does not test for a blank type itself, so the test here spares such rows the
        // query.
        d[QStringLiteral("HASIMAGE")].setAsBoolean(open && !type.isEmpty() && PlanOf(con, type, number).hasImage);
    };
}

// Here I.ID is the vendor and I.CUSTID the customer, so :ID is compared with CUSTID. The inner
// joins drop an order whose vendor or OE document is absent, and a NULL in CANCELED counts as not
// canceled.
QString CardPurchaseOrdersSql(bool byEntity)
{
    QStringList sql{QStringLiteral("SELECT I.\"DATE\", I.PONUMBER, I.NUMBER, I.ID, I.CUSTID, V.COMPANY, I.PORECEIPT, I.COST, "
                                   "I.FEDTAX, I.POTYPE TYPE, O.ENTITY"),
                    QStringLiteral("FROM (IP I INNER JOIN VEND V ON (I.ID = V.ID)) INNER JOIN OE O ON (I.PONUMBER = O.NUMBER "
                                   "AND I.POTYPE = O.TYPE)"),
                    QStringLiteral("WHERE (TRIM(I.POTYPE) IN ('I','O'))"),
                    QStringLiteral("AND ((I.CANCELED = FALSE) OR (I.CANCELED IS NULL))"), QStringLiteral("AND I.CUSTID = :ID")};
    if (byEntity)
        sql << QStringLiteral("AND O.ENTITY = :Entity");
    sql << QStringLiteral("ORDER BY I.\"DATE\", I.NUMBER");
    return sql.join(QLatin1Char('\n'));
}

// POCost adds the tax to the cost: COST 200 and FEDTAX 14 give 214. TYPE is the alias that
// CardPurchaseOrdersSql gives to POTYPE.
void AddPurchaseOrderFields(db::DataSet &orders)
{
    orders.addCalculatedField(QStringLiteral("POCost"), db::FieldType::Money);
    orders.addCalculatedField(QStringLiteral("DT_DSP"), db::FieldType::String, 30);
    orders.onCalcFields = [](db::DataSet &d) {
        d[QStringLiteral("POCost")].setAsMoney(d[QStringLiteral("COST")].asMoney() + d[QStringLiteral("FEDTAX")].asMoney());
        d[QStringLiteral("DT_DSP")].setAsString(GetDocName(str(d, "TYPE").trimmed()));
    };
}

// One customer's messages or complaints by status, and by the one user
// they are for when chosen: the two pages differ in their table and columns.
static QString customerRowsSql(const QString &from, const QString &done, const QString &user, bool completed, bool oneUser)
{
    // The last character of the from text is taken as the table alias, so it must end in a
    // one-letter alias: "PENDING P" gives "WHERE P.CUSTID = :ID". A NULL flag counts as not
    // completed.
    QStringList sql{QStringLiteral("SELECT * FROM ") + from, QStringLiteral("WHERE %1.CUSTID = :ID").arg(from.right(1)),
                    completed ? QStringLiteral("AND (%1 = TRUE)").arg(done)
                              : QStringLiteral("AND ((%1 = FALSE) OR (%1 IS NULL))").arg(done)};
    // Only the column is upper-cased, so :User must be bound in upper case to match.
    if (oneUser)
        sql << QStringLiteral("AND UPPER(%1) = :User").arg(user);
    return sql.join(QLatin1Char('\n'));
}

QString CardMessagesSql(bool completed, bool oneUser)
{
    return customerRowsSql(QStringLiteral("PENDING P"), QStringLiteral("P.COMPLETE"), QStringLiteral("P.\"TO\""), completed, oneUser);
}

QString CardComplaintsSql(bool completed, bool oneUser)
{
    return customerRowsSql(QStringLiteral("COMP C"), QStringLiteral("C.COMPLETED"), QStringLiteral("C.ACTIONBY"), completed, oneUser);
}

// Without an OENOTE row the default state is returned. A row may exist and hold no image, as after
// RemovePlan, which is why exists and hasImage are separate.
PlanState PlanOf(db::Connection &con, const QString &docType, const QString &docNumber)
{
    PlanState s;
    // shared_from_this requires the connection to be owned by a shared pointer already.
    db::Query q(con.shared_from_this(), QStringLiteral("SELECT IMAGE, PlanIsPDF FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"));
    q.setParam(QStringLiteral("N"), docNumber);
    q.setParam(QStringLiteral("T"), docType);
    q.open();
    if (q.isEmpty())
        return s;
    s.exists = true;
    s.hasImage = !q[QStringLiteral("IMAGE")].value().toByteArray().isEmpty();
    s.isPdf = q[QStringLiteral("PlanIsPDF")].asBoolean();
    return s;
}

// Decides by the file extension, in any letter case. PNG and PDF bytes are kept as they are, while
// JPG and BMP are redrawn as PNG, so a result is marked as PDF or else meant as PNG. An unknown
// extension, or a failed read or conversion, gives nullopt.
std::optional<PlanFile> ReadPlanFile(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toUpper();
    PlanFile plan;
    if (ext == QLatin1String("PNG") || ext == QLatin1String("PDF")) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        plan.bytes = f.readAll();
        plan.isPdf = ext == QLatin1String("PDF");
        return plan;
    }
    const char *format = ext == QLatin1String("JPG") || ext == QLatin1String("JPEG") ? "JPEG"
                         : ext == QLatin1String("BMP")                                ? "BMP"
                                                                                      : nullptr;
    if (!format)
        return std::nullopt;
    QImage picture;
    if (!picture.load(path, format))
        return std::nullopt;
    // Drawn as PNG in memory: no temporary file to leave behind.
    QBuffer buffer(&plan.bytes);
    // The buffer writes straight into plan.bytes, so the plan is complete once save succeeds.
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return std::nullopt;
    return plan;
}

// A blank document type is ignored without an error, so the caller gets no sign that nothing was
// stored.
void StorePlan(db::Connection &con, const QString &docType, const QString &docNumber, const PlanFile &plan)
{
    if (docType.trimmed().isEmpty())
        return;
    db::Params p = docKey(docType, docNumber);
    p.insert(QStringLiteral("I"), plan.bytes);
    p.insert(QStringLiteral("P"), plan.isPdf);
    db::Transaction tx(con);
    // Updating first keeps the other columns of an existing note row. The insert runs only when
    // the update touched no row, and both share one transaction.
    if (con.execute(QStringLiteral("UPDATE OENOTE SET IMAGE = :I, PlanIsPDF = :P WHERE NUMBER = :N AND TYPE = :T"), p) == 0)
        con.execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER, IMAGE, PlanIsPDF) VALUES (:T, :N, :I, :P)"), p);
    tx.commit();
}

// Clears the image but keeps the row and its other columns; PlanOf then reports exists as true and
// hasImage as false. A document without a row is left without one.
void RemovePlan(db::Connection &con, const QString &docType, const QString &docNumber)
{
    if (docType.trimmed().isEmpty())
        return;
    db::Params p = docKey(docType, docNumber);
    p.insert(QStringLiteral("P"), false);
    db::Transaction tx(con);
    con.execute(QStringLiteral("UPDATE OENOTE SET IMAGE = NULL, PlanIsPDF = :P WHERE NUMBER = :N AND TYPE = :T"), p);
    tx.commit();
}

// Labels and patterns alternate between the bars. The patterns cover the extensions ReadPlanFile
// accepts, so a new format has to be added in both places.
QString PlanFileFilter()
{
    return QStringLiteral("All|*.bmp;*.jpg;*.png;*.jpeg;*.pdf|Bitmaps (*.bmp)|*.bmp|JPG Files (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                          "Portable Network Graphics (*.png)|*.png|Portable Document Format (*.pdf)|*.pdf");
}

} // namespace zarn::cm
