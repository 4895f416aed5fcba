/*
 * Builds a reminder letter for one customer or prospect: a single query reads the person's row,
 * its values go into the numbered bookmarks of a Word template, and the result is saved under a
 * name not yet taken in the given folder. RunReminderMerge supplies the main connection and the
 * current time to MakeReminderLetter, which takes its statement from personSql and its file name
 * from UniqueLetterPath. Both kinds of person come back under the same column names, so the
 * filling differs only in the balances.
 */
#include "WordFill.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace zarn::cm::letters {

// Tries the minute first, then the second, then a counter from 2. Letters for one name made at
// 14:05:09 end in "1405", then "140509", then "140509 (2)". The function only looks for existing
// files; the caller's save creates the new one.
QString UniqueLetterPath(const QString &folder, const QString &name, const QDateTime &when)
{
    const QDir dir(folder);
    // Names from data lose every character a path could be steered by, so
    // the letter stays in its folder.
    const QString base = s("Letter for ") + RemoveFileNameChars(name).trimmed() + s(" as of ");
    QString file = dir.filePath(base + when.toString(s("ddMMyyyy HHmm")) + s(".docx"));
    if (!QFileInfo::exists(file))
        return file;
    const QString withSeconds = base + when.toString(s("ddMMyyyy HHmmss"));
    file = dir.filePath(withSeconds + s(".docx"));
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = dir.filePath(withSeconds + s(" (%1).docx").arg(n));
    return file;
}

namespace {

// The statement of the case: customer or prospect, with a contact or not.
QString personSql(bool isCustomer, bool withContact)
{
    QString sql;
    const QString p = isCustomer ? s("C") : s("P");
    // With a contact, the name, title, phone and fax come from the contact, while the address and
    // e-mail stay the person's own. The contact's name goes out as Company with an empty
    // FirstName, so the code that reads the row needs no second branch.
    if (withContact)
        sql = s("SELECT %1.ID, T.Contact AS Company, '' AS FirstName, %1.BusRes, %1.Addr1, %1.Addr2, %1.City, "
                "T.Title AS Title, T.Phone AS Phone, T.Fax AS Fax, %1.AltPhone, %1.PhoneW, %1.Email");
    else
        sql = s("SELECT %1.ID, %1.Company, %1.FirstName, %1.BusRes, %1.Addr1, %1.Addr2, %1.City, %1.Title, %1.Phone, "
                "%1.Fax, %1.AltPhone, %1.PhoneW, %1.Email");
    // One arg call replaces each %1 in the column list with the alias. The balances are added
    // afterwards with their alias written out.
    sql = sql.arg(p);
    if (isCustomer) {
        // The outer join keeps a customer who has no ARAging row; the balances are then null.
        sql += s(", A.Balance, A.[Current], A.Over30, A.Over60, A.Over90 FROM Cust C LEFT OUTER JOIN ARAging A ON C.ID = A.ID");
        if (withContact)
            sql += s(" LEFT OUTER JOIN Contact T ON T.ID = C.ID");
    } else {
        sql += s(" FROM Prospect P");
        // A prospect's contacts hang on the prospect's number.
        if (withContact)
            sql += s(" LEFT OUTER JOIN Contact T ON T.ProspectID = P.ID");
    }
    sql += s(" WHERE %1.ID = :ID").arg(p);
    // This condition drops rows without a matching contact in spite of the outer join, so an
    // unknown contact gives an empty result.
    if (withContact)
        sql += s(" AND T.Contact = :CONTACT");
    return sql;
}

} // namespace

QString MakeReminderLetter(db::ConnectionPtr con, const QString &id, const QString &contact, const QString &macroName,
                           bool isCustomer, const QString &savePath, const QDateTime &when)
{
    if (!QFileInfo(macroName).isFile())
        throw EZarnException(6435);
    // The same flag picks the statement and decides whether CONTACT is bound, so the two can't
    // disagree.
    const bool withContact = !contact.trimmed().isEmpty();
    db::Query q(con, personSql(isCustomer, withContact));
    q.setParam(s("ID"), id);
    if (withContact)
        q.setParam(s("CONTACT"), contact);
    try {
        q.open();
    } catch (const std::exception &) {
        throw EZarnException(6434, {}, {}, std::current_exception());
    }
    if (q.isEmpty())
        throw EZarnException(6006, {27});
    q.first();
    const auto text = [&q](const char *column) { return q[s(column)].asString().trimmed(); };
    const QString fullName = PersonName(text("Company"), text("Title"), text("FirstName"), q[s("BusRes")].asBoolean());

    docx::WordApplication app;
    TWordHelper helper(app);
    docx::Document &doc = helper.NewDocument(macroName);
    const auto copies = [&doc](const char *field, const QString &value) { FillCopies(doc, s(field), value, false); };
    copies("CUSTID", text("ID"));
    copies("COMPANY", text("Company"));
    copies("FIRSTNAME", text("FirstName"));
    copies("FULLNAME", fullName);
    for (int n = 1; n <= 5; ++n) {
        FillBookmark(doc, s("ADDRESS_LINE1_%1").arg(n), text("Addr1"), false);
        FillBookmark(doc, s("ADDRESS_LINE2_%1").arg(n), text("Addr2"), false);
        FillBookmark(doc, s("ADDRESS_CITY_%1").arg(n), text("City"), false);
    }
    // Only the customer statement selects the balance columns; a prospect's row has none to read.
    if (isCustomer) {
        const auto money = [&q](const char *column) { return MoneyText(q[s(column)].asMoney()); };
        copies("CURRENT", money("Current"));
        copies("ONEMONTH", money("Over30"));
        copies("TWOMONTH", money("Over60"));
        copies("THREEMONTH", money("Over90"));
        copies("BALANCE", money("Balance"));
    }
    copies("TITLE", text("Title"));
    copies("PHONE", text("Phone"));
    copies("PHONEW", text("PhoneW"));
    copies("ALTPHONE", text("AltPhone"));
    copies("FAX", text("Fax"));
    copies("EMAIL", text("Email"));
    const QString file = UniqueLetterPath(savePath, fullName, when);
    helper.SaveDocumentAs(doc, file, 12);
    app.SetVisible(true);
    return file;
}

void RunReminderMerge(const QString &customerID, const QString &contact, const QString &macroName, bool isCustomer,
                      const QString &savePath)
{
    MakeReminderLetter(dmSys()->MainCon(), customerID, contact, macroName, isCustomer, savePath,
                       QDateTime::currentDateTime());
}

} // namespace zarn::cm::letters
