// The Scheduler's report units. Every per-booking read (product lines,
// other contractors) is one statement per run, grouped in memory, so a long
// day or range costs no more statements than a short one.
#include "zarn/reports/SchedulerReports.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/ReportUtils.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/db/Table.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/DataControls.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMultiHash>

#include <algorithm>

namespace zarn::reports {

// Builds an overlap test with both ends included: a booking from the 3rd to the 5th matches a
// range from the 5th to the 9th, since 3 <= 9 and 5 >= 5. A booking with a null date matches no
// range, because SQL comparisons with null are not true.
QString BookingCoversRange(TReportSql &sql, const QString &alias, const QDate &start, const QDate &end)
{
    // The dot belongs to the prefix, so an empty alias yields plain column names.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral("%1BEGDATE <= %2 AND %1ENDDATE >= %3").arg(a, sql.Bind(end), sql.Bind(start));
}

// Blank lines inside the text are kept as empty entries, but text that is blank as a whole gives
// an empty list, so a caller prints nothing for it.
QStringList WrapWords(const QString &text, int width)
{
    QStringList lines;
    QString all = text;
    // The two-character break has to go first. Replacing the lone carriage return earlier would
    // turn one Windows line break into two and add an empty line.
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (all.trimmed().isEmpty())
        return lines;
    for (const QString &paragraph : all.split(QLatin1Char('\n'))) {
        QString rest = paragraph;
        if (rest.trimmed().isEmpty()) {
            lines << QString();
            continue;
        }
        // SplitAtLength cuts its piece off the front of rest, and that shrinking is what ends the
        // loop. A remainder of blanks adds no line.
        while (!rest.trimmed().isEmpty())
            lines << SplitAtLength(rest, width, false);
    }
    return lines;
}

void AddAreaDefault(TDefaultList &defaults, const QString &name, const QString &caption)
{
    auto &a = defaults.Add<TDefaultItemAllCombo>(name, caption);
    a.AllCaption = QStringLiteral("Areas");
    a.AllChecked = true;
    a.SetMode(TComboMode::cmTable);
    a.TableInfo = {QStringLiteral("Area"), QStringLiteral("Zip"), QStringLiteral("Zip"), QStringLiteral("PK_ZIP")};
}

// With All checked the list needs no entries of its own. Otherwise at least one entry must be
// there.
bool ListUsable(const TKvoADSRptAllListBox &list)
{
    return list.GetAllChecked() || list.GetCount() > 0;
}

// Copies the whole result into memory and closes the query, so the caller can run other statements
// while it works through the rows.
QList<QVariantMap> ReadRows(db::Query &q)
{
    QList<QVariantMap> rows;
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        QVariantMap row;
        for (const auto &f : q.fields()) {
            // Keys are upper case whatever the statement wrote, so B.Confirmed is found under
            // CONFIRMED. Two columns with the same name would overwrite each other in the map,
            // which is why joined tables need aliases such as CCOMPANY and PCOMPANY.
            const QString n = f->name().toUpper();
            if (n.endsWith(QLatin1String("DATE")))
                row.insert(n, f->asDate());
            else
                row.insert(n, f->value());
        }
        rows << row;
    }
    q.close();
    return rows;
}

// The unit's own names (the units share one unity build).
namespace uSchedulerRpts {

using enum TAlignment;

// Reads the current row of an open query. Its counterpart s() does the same for a row already
// copied by ReadRows.
QString str(db::Query &q, const char *name)
{
    return q[QLatin1String(name)].asString().trimmed();
}

// The display name: the company of a business, else title, first name and
// company.
QString partyName(bool business, const QString &title, const QString &first, const QString &company)
{
    // A business prints under its company alone, so a title or first name on the record is
    // ignored.
    if (business)
        return company.trimmed();
    return ConcatWithSeperator({title, first, company}, QStringLiteral(" "));
}

QString timeText(int minutes)
{
    return QLocale().toString(MinutesToTime(minutes), QLocale::ShortFormat);
}

QString dateText(const QDate &d)
{
    return QLocale().toString(d, QLocale::ShortFormat);
}

// The notes cut into pieces of `len` at blanks.
QStringList pieces(const QString &text, int len)
{
    QStringList out;
    QString rest = text;
    // Line breaks become blanks here, so the notes flow on as one paragraph. WrapWords, by
    // contrast, keeps the paragraphs apart.
    rest.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    while (!rest.trimmed().isEmpty())
        out << SplitAtLength(rest, len, false);
    return out;
}

// The name must be in upper case, as ReadRows stores it. An unknown name gives an empty string and
// no error, so a misspelt column looks just like an empty field.
QString s(const QVariantMap &r, const char *name)
{
    return r.value(QLatin1String(name)).toString().trimmed();
}

// Closes the query before it takes the new statement and its values. Each caller then calls open()
// itself, directly or through ReadRows.
void applyAndOpen(db::Query &q, const TReportSql &sql)
{
    q.close();
    sql.ApplyTo(q);
}

// The object name ties the control to its entry in GetReportDefaults, which uses the same string.
// The first item starts out selected, so items must not be empty.
TKvoRptRadioGroup *radio(TZarnReportUnit &form, const QString &name, const QString &caption, const QString &label,
                         const QStringList &items)
{
    auto *r = new TKvoRptRadioGroup(form.pnlForm);
    r->setObjectName(name);
    r->setTitle(caption);
    r->DisplayLabel = label;
    r->SetItems(items);
    r->SetItemIndex(0);
    form.AddControl(r);
    return r;
}

// Uses the first column of the statement as both key and shown text. The key is therefore trimmed,
// and comparisons against it have to trim their side too.
void fillCombo(TZarnReportUnit &form, TKvoRptAllCmb &combo, const QString &sql)
{
    db::Query q(form.Connection, sql);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString v = q.fields().front()->asString().trimmed();
        combo.AddItem(v, v);
    }
    q.close();
    // All is checked once the entries are in, so a new dialog starts without a restriction.
    combo.SetAllChecked(true);
}

TKvoRptAllCmb *combo(TZarnReportUnit &form, const QString &name, const QString &caption, const QString &allCaption,
                     const QString &fillSql)
{
    auto *c = new TKvoRptAllCmb(form.pnlForm);
    c->setObjectName(name);
    c->setTitle(caption);
    c->DisplayLabel = caption;
    c->SetAllCaption(allCaption);
    fillCombo(form, *c, fillSql);
    form.AddControl(c);
    return c;
}

// ---- booking sheet ----------------------------------------------------------

TColumns sheetColumns(bool details)
{
    // Column order is a contract with the write lambda in writeBooking, which passes seven values
    // with details and five without. A column added here needs a value there, and widths,
    // alignments, headings and the line of = signs must keep the same count.
    if (details)
        return {{35, 35, 35, 12, 10, 35, 35},
                {taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify, taCenter, taLeftJustify, taLeftJustify},
                {QStringLiteral("Company"), QStringLiteral("Address"), QStringLiteral("Products"),
                 QStringLiteral("Quantity"), QStringLiteral("Confirmed"), QStringLiteral("Layer"),
                 QStringLiteral("Comments")},
                QStringLiteral("=======")};
    return {{35, 35, 10, 35, 80},
            {taLeftJustify, taLeftJustify, taCenter, taLeftJustify, taLeftJustify},
            {QStringLiteral("Company"), QStringLiteral("Address"), QStringLiteral("Confirmed"), QStringLiteral("Layer"),
             QStringLiteral("Comments")},
            QStringLiteral("=====")};
}

// The width of the Comments column in the layout with details. The notes are cut to this length in
// both layouts.
constexpr int kSheetNotePiece = 35;

// Keeps both quantities, because the choice between them depends on the document type and is made
// only when the booking is written.
struct TProductLine {
    QString Desc;
    double QtyShip = 0, QtyOrder = 0;
};

// Prints one day's bookings as blocks of rows, then the contractors with no booking that day. The
// rows come from the main statement and, with details, from one more statement for the product
// lines.
class TSheetRpt : public TUnitRpt {
public:
    // The base class is built before details_ is set, so the columns must be chosen from the
    // parameter and not from the member.
    explicit TSheetRpt(bool details)
        : TUnitRpt(QStringLiteral("Booking Sheet"), sheetColumns(details), TKvoReportOrientation::roLandscape),
          details_(details)
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmBookingSheetRpt>();
        const QDate day = form.Day();
        // An empty string stands for all disciplines from here on, both in the main statement and
        // in unassigned().
        const QString discipline = form.rptcmbDisciplines->GetAllChecked() ? QString() : form.rptcmbDisciplines->GetKey();

        // The outer joins keep a booking that lacks a contractor, document, customer or prospect.
        // Customer and prospect columns carry the same names behind a C or P prefix, and
        // writeBooking relies on that to read either party with the same code.
        TReportSql sql({QStringLiteral("SELECT B.ID, B.VENDID, B.CUSTID, B.NOTE, B.OEINV, B.OEDT, B.ProspectID, B.Confirmed,"),
                        QStringLiteral("  V.COMPANY, V.GenericContractor, B.STARTTIME, B.FINISHTIME,"),
                        QStringLiteral("  O.NUMBER ONUMBER, O.SHIPTO1, O.SHIPTO2, O.SHIPTO3, O.SHIPTO4, O.SHIPTO5, O.SHIPTO6, O.JOBNO,"),
                        QStringLiteral("  C.ID CID, C.COMPANY CCOMPANY, C.FIRSTNAME CFIRST, C.TITLE CTITLE, C.BUSRES CBUSRES,"),
                        QStringLiteral("  C.ADDR1 CADDR1, C.ADDR2 CADDR2, C.CITY CCITY, C.STATE CSTATE, C.ZIP CZIP, C.ZIPCODE CZIPCODE,"),
                        QStringLiteral("  P.ID PID, P.COMPANY PCOMPANY, P.FIRSTNAME PFIRST, P.TITLE PTITLE, P.BUSRES PBUSRES,"),
                        QStringLiteral("  P.ADDR1 PADDR1, P.ADDR2 PADDR2, P.CITY PCITY, P.STATE PSTATE, P.ZIP PZIP, P.ZIPCODE PZIPCODE"),
                        QStringLiteral("FROM Booking B LEFT OUTER JOIN Vend V ON B.VENDID = V.ID"),
                        QStringLiteral("  LEFT OUTER JOIN OE O ON O.NUMBER = B.OEINV AND O.TYPE = B.OEDT"),
                        QStringLiteral("  LEFT OUTER JOIN Cust C ON C.ID = B.CUSTID"),
                        QStringLiteral("  LEFT OUTER JOIN Prospect P ON P.ID = B.ProspectID")});
        const QString d = sql.Bind(day);
        sql.Add(QStringLiteral("WHERE %1 BETWEEN B.BEGDATE AND B.ENDDATE").arg(d));
        // This condition also drops bookings without a contractor, since their joined discipline
        // is null.
        if (!discipline.isEmpty())
            sql.AndEquals(QStringLiteral("V.DISCIPLINE"), discipline);
        // Item 0 shows everything and adds no condition. A null flag counts as unconfirmed, so it
        // has to be tested separately from FALSE.
        if (form.rptShowing->ItemIndex() == 1)
            sql.And(QStringLiteral("B.Confirmed = TRUE"));
        else if (form.rptShowing->ItemIndex() == 2)
            sql.And(QStringLiteral("(B.Confirmed = FALSE OR B.Confirmed IS NULL)"));
        sql.Add(QStringLiteral("ORDER BY V.COMPANY, B.BEGDATE, B.STARTTIME"));

        db::Query q(form.Connection);
        applyAndOpen(q, sql);
        PleaseWait(LoadZarnResString(5000));
        const QList<QVariantMap> bookings = ReadRows(q);
        QMultiHash<QString, TProductLine> products; // by number, type and contractor
        // The second statement runs only if its lines will be printed and there is a booking to
        // print them for.
        if (details_ && !bookings.isEmpty())
            products = productLines(form, day);
        PleaseWait(LoadZarnResString(5001));

        // The destructor completes the page and ends the wait message on each way out from here,
        // the early return and an exception included.
        struct Finally {
            TUnitRpt &r;
            ~Finally()
            {
                r.FillOut();
                r.PleaseWaitEnd();
            }
        } finally{*this};
        // A day without bookings writes no rows and no list of unassigned contractors, yet still
        // counts as a successful run.
        if (bookings.isEmpty())
            return true;
        // The blank line goes between bookings only. unassigned() writes its own gap when it has
        // something to list.
        for (qsizetype i = 0; i < bookings.size(); ++i) {
            writeBooking(form, bookings[i], products);
            if (i + 1 < bookings.size())
                AddLine(QString());
        }
        unassigned(form, day, discipline);
        return true;
    }

private:
    // The control character keeps the parts apart: without it, number 12 with type 3 and number 1
    // with type 23 would share a key. Trimming lets padded database values match, so both filling
    // and lookup must go through this method.
    static QString productKey(const QString &number, const QString &type, const QString &vend)
    {
        return number.trimmed() + QLatin1Char('\x1f') + type.trimmed() + QLatin1Char('\x1f') + vend.trimmed();
    }

    // Reads the product lines of the day's booked documents at once and groups them by productKey.
    // The discipline and Show choices are not applied, so the result may hold keys that no printed
    // booking asks for; they are simply not looked up.
    QMultiHash<QString, TProductLine> productLines(TfrmBookingSheetRpt &form, const QDate &day)
    {
        TReportSql sql({QStringLiteral("SELECT D.NUMBER, D.TYPE, D.PARENTVEND, D.[DESC], D.QTYSHIP, D.QTYORDER, D.RECORDNO"),
                        QStringLiteral("FROM OEDet D LEFT OUTER JOIN Item I ON D.ITEM = I.ITEM"),
                        QStringLiteral("  LEFT OUTER JOIN ItemClass C ON C.CLASS = I.CLASS")});
        const QString d = sql.Bind(day);
        // Only items whose class is marked as a main or secondary product pass. A line without an
        // item or class has nulls here and is left out in spite of the outer joins.
        sql.Add(QStringLiteral("WHERE ((C.MAINPROD = TRUE) OR (C.SECPROD = TRUE))"));
        // EXISTS tests for a booking without joining to it. With a join, a document booked twice
        // for the same contractor on that day would return each of its product lines twice.
        sql.And(QStringLiteral("EXISTS (SELECT B.ID FROM Booking B WHERE B.OEINV = D.NUMBER AND B.OEDT = D.TYPE"
                               " AND B.VENDID = D.PARENTVEND AND %1 BETWEEN B.BEGDATE AND B.ENDDATE)")
                    .arg(d));
        // RECORDNO keeps the lines of one document in record order, and the reversed insert below
        // carries that order into the hash.
        sql.Add(QStringLiteral("ORDER BY D.NUMBER, D.TYPE, D.RECORDNO"));
        db::Query q(form.Connection);
        applyAndOpen(q, sql);
        QMultiHash<QString, TProductLine> out;
        // The rows wait in a list because they arrive first to last but must enter the hash last
        // to first.
        QList<std::pair<QString, TProductLine>> ordered;
        q.open();
        for (q.first(); !q.eof(); q.next())
            ordered.append({productKey(str(q, "NUMBER"), str(q, "TYPE"), str(q, "PARENTVEND")),
                            {q[QStringLiteral("DESC")].asString().trimmed(), q[QStringLiteral("QTYSHIP")].asFloat(),
                             q[QStringLiteral("QTYORDER")].asFloat()}});
        q.close();
        // A multi-hash gives the latest first: insert backwards.
        for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
            out.insert(it->first, it->second);
        return out;
    }

    // Lays several lists of unequal length side by side: address, products, notes and the
    // booking's own facts. The first row is always written, the next five only if they hold
    // something, and further rows follow while products or notes remain.
    void writeBooking(TfrmBookingSheetRpt &form, const QVariantMap &b, const QMultiHash<QString, TProductLine> &products)
    {
        const QString oeInv = s(b, "OEINV"), oeDt = s(b, "OEDT");
        // Number and type identify a document only together, so a booking with just one of them is
        // treated as having none.
        const bool document = !oeInv.isEmpty() && !oeDt.isEmpty();
        QStringList addr(6);
        QString company;
        // ONUMBER comes from the joined order, so an empty value means no such order was found and
        // the ship-to lines stay blank.
        if (document && !s(b, "ONUMBER").isEmpty())
            for (int i = 0; i < 6; ++i)
                addr[i] = b.value(QStringLiteral("SHIPTO%1").arg(i + 1)).toString().trimmed();
        // The customer takes precedence when a booking has both a customer and a prospect. The
        // letter is the column prefix used by the main statement.
        const char *party = !s(b, "CID").isEmpty() ? "C" : (!s(b, "PID").isEmpty() ? "P" : nullptr);
        if (party) {
            // Joins prefix and name, so "C" and "ADDR1" read CADDR1. The temporary Latin-1 bytes
            // live until the call to s() has returned, which is long enough.
            const auto f = [&](const char *n) { return s(b, (QLatin1String(party) + QLatin1String(n)).toLatin1().constData()); };
            company = partyName(b.value(QLatin1String(party) + QLatin1String("BUSRES")).toBool(), f("TITLE"), f("FIRST"),
                                f("COMPANY"));
            // The party's own address is used only without a document. With one, the ship-to lines
            // stand and only the company name comes from the party.
            if (!document) {
                addr.fill(QString());
                addr[0] = company;
                addr[1] = f("ADDR1");
                const QString city = ConcatWithSeperator({f("CITY"), f("ZIP"), f("STATE"), f("ZIPCODE")}, QStringLiteral(", "));
                // The city line moves up when there is no second address line, so the block has no
                // gap: company, ADDR1, city, then three empty lines.
                if (!f("ADDR2").isEmpty()) {
                    addr[2] = f("ADDR2");
                    addr[3] = city;
                } else {
                    addr[2] = city;
                }
            }
        }
        QList<TProductLine> lines;
        // Without details the list stays empty, so product and quantity remain blank and the later
        // tests on product need no extra check.
        if (details_ && document)
            lines = products.values(productKey(oeInv, oeDt, s(b, "VENDID")));
        // The document type decides for the whole booking whether the shipped or the ordered
        // quantity is printed.
        const bool shipped = CountsQtyShip(GetDocType(oeDt));
        qsizetype next = 0;
        QString product, quantity;
        // Moves on to the next product line, or to blanks once the list is used up. Clearing first
        // keeps an old product from being printed again, and a line without a description shows no
        // quantity.
        const auto advance = [&] {
            product.clear();
            quantity.clear();
            if (next < lines.size()) {
                const TProductLine &l = lines[next++];
                product = l.Desc;
                if (!product.isEmpty())
                    quantity = MoneyText(db::Money::fromDouble(shipped ? l.QtyShip : l.QtyOrder), form.QtyFormat);
            }
        };
        const QStringList notes = pieces(b.value(QStringLiteral("NOTE")).toString(), kSheetNotePiece);
        qsizetype note = 0;
        const auto nextPiece = [&] { return note < notes.size() ? notes[note++] : QString(); };
        // Takes product and quantity by reference, not as arguments, so advance() must have run
        // for a row before that row is written.
        const auto write = [&](const QString &first, const QString &address, const QString &confirmed,
                               const QString &layer, const QString &comment) {
            if (details_)
                Row({first, address, product, quantity, confirmed, layer, comment});
            else
                Row({first, address, confirmed, layer, comment});
        };
        advance();
        QString comment = nextPiece();
        // The name of a generic contractor is suppressed and the Layer column left blank.
        write(company, addr[0], b.value(QStringLiteral("CONFIRMED")).toBool() ? QStringLiteral("Confirmed") : QString(),
              b.value(QStringLiteral("GENERICCONTRACTOR")).toBool() ? QString() : s(b, "COMPANY"), comment);
        // The first column carries the time span in row 1, the document name and number in row 2
        // and the job number in row 3. Rows 4 and 5 have only address, product and note.
        for (int i = 1; i < 6; ++i) {
            advance();
            comment = nextPiece();
            QString extra;
            if (i == 1)
                extra = timeText(b.value(QStringLiteral("STARTTIME")).toInt()) + QStringLiteral(" to ") +
                        timeText(b.value(QStringLiteral("FINISHTIME")).toInt());
            else if (i == 2 && document)
                extra = GetDocName(oeDt) + QStringLiteral(" : ") + oeInv;
            else if (i == 3 && !s(b, "JOBNO").isEmpty())
                extra = QStringLiteral("Job Number : ") + s(b, "JOBNO");
            // Skips a row with nothing to show, so a booking with a short address and few notes
            // takes less than six rows.
            if (!product.isEmpty() || !addr[i].isEmpty() || !comment.isEmpty() || !extra.isEmpty())
                write(extra, addr[i], {}, {}, comment);
        }
        // Continues while the previous row had a product or a note. With nine described products
        // and two notes, six rows are written above and three here; the fourth pass finds both
        // blank and ends the loop.
        while (!product.isEmpty() || !comment.isEmpty()) {
            advance();
            comment = nextPiece();
            // Tested again after moving on, since otherwise the last pass would print an empty
            // row.
            if (!product.isEmpty() || !comment.isEmpty())
                write({}, {}, {}, {}, comment);
        }
    }

    // Lists the contractors without a booking on the day, plain and generic ones apart. The Show
    // choice plays no part, so an unconfirmed booking also keeps a contractor off the list.
    void unassigned(TfrmBookingSheetRpt &form, const QDate &day, const QString &discipline)
    {
        TReportSql sql({QStringLiteral("SELECT COMPANY, GenericContractor, DISCIPLINE"), QStringLiteral("FROM Vend"),
                        QStringLiteral("WHERE CONTRACTOR = TRUE")});
        // The null test is essential: one null in the list of a NOT IN makes the condition unknown
        // for every contractor not found in it, and the result would be empty.
        QString sub = QStringLiteral("SELECT B.VENDID FROM Booking B LEFT OUTER JOIN Vend W ON B.VENDID = W.ID WHERE %1 "
                                     "BETWEEN B.BEGDATE AND B.ENDDATE AND B.VENDID IS NOT NULL")
                          .arg(sql.Bind(day));
        if (!discipline.isEmpty())
            sub += QStringLiteral(" AND W.DISCIPLINE = %1").arg(sql.Bind(discipline));
        sql.And(QStringLiteral("NOT ID IN (%1)").arg(sub));
        sql.Add(QStringLiteral("ORDER BY COMPANY"));
        db::Query q(form.Connection);
        applyAndOpen(q, sql);
        QStringList plain, generic;
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            // A chosen discipline limits both lists.
            if (!discipline.isEmpty() && str(q, "DISCIPLINE") != discipline)
                continue;
            (q[QStringLiteral("GENERICCONTRACTOR")].asBoolean() ? generic : plain) << str(q, "COMPANY");
        }
        q.close();
        // Leaves before the separator is written, so the report does not end in a rule with
        // nothing below it.
        if (plain.isEmpty() && generic.isEmpty())
            return;
        AddLine(QString());
        AddLine(QString(ReportWidth, QLatin1Char('-')));
        // Joins the names into one text and wraps it to the report width, so a break can fall
        // inside a company name of several words.
        const auto list = [&](const QString &heading, const QStringList &names) {
            AddLine(heading);
            for (const QString &line : WrapWords(names.join(QStringLiteral(", ")), ReportWidth))
                AddLine(line);
        };
        if (!plain.isEmpty()) {
            list(QStringLiteral("Unassigned Layers."), plain);
            // The gap is needed only when the second list follows.
            if (!generic.isEmpty())
                AddLine(QString());
        }
        if (!generic.isEmpty())
            list(QStringLiteral("Unassigned Generic Layers."), generic);
    }

    bool details_;
};

// ---- booking lists ---------------------------------------------------------

constexpr int kListNotePiece = 50;

// One report for two lists: bookings of prospects, and customer bookings without a document. The
// flag selects title, heading, joined table and filter, while the row layout is shared.
class TListRpt : public TUnitRpt {
public:
    explicit TListRpt(bool prospects)
        : TUnitRpt(prospects ? QStringLiteral("Prospects With Bookings")
                             : QStringLiteral("Bookings without OE Documents Assigned"),
                   {{6, 25, 6, 25, 16, 16, 50},
                    {taRightJustify, taLeftJustify, taRightJustify, taLeftJustify, taRightJustify, taRightJustify,
                     taLeftJustify},
                    {QStringLiteral("ID #"), prospects ? QStringLiteral("Prospect") : QStringLiteral("Customer"),
                     QStringLiteral("ID #"), QStringLiteral("Contractor"), QStringLiteral("Start"), QStringLiteral("End"),
                     QStringLiteral("Notes")},
                    QStringLiteral("=======")},
                   TKvoReportOrientation::roLandscape),
          prospects_(prospects)
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TBookingListDialog>();
        // The letter is the alias of the party table in either FROM clause, so a single column
        // list serves both variants.
        const QString p = prospects_ ? QStringLiteral("P") : QStringLiteral("C");
        TReportSql sql({QStringLiteral("SELECT %1.ID, %1.COMPANY, %1.BUSRES, %1.TITLE, %1.FIRSTNAME, B.VENDID, B.BEGDATE, "
                                       "B.ENDDATE, B.STARTTIME, B.FINISHTIME, B.NOTE, V.COMPANY VCOMPANY")
                            .arg(p),
                        prospects_ ? QStringLiteral("FROM Booking B INNER JOIN Prospect P ON B.ProspectID = P.ID")
                                   : QStringLiteral("FROM Cust C INNER JOIN Booking B ON C.ID = B.CUSTID"),
                        QStringLiteral("  LEFT OUTER JOIN Vend V ON V.ID = B.VENDID"),
                        prospects_ ? QStringLiteral("WHERE 0=0") : QStringLiteral("WHERE B.OEINV IS NULL")});
        // Both variants already end in a WHERE clause, if only 0=0, so this condition can be added
        // with And in either case.
        sql.And(BookingCoversRange(sql, QStringLiteral("B"), form.StartDate(), form.EndDate()));
        sql.Add(QStringLiteral("ORDER BY B.BEGDATE, B.STARTTIME"));
        // The query belongs to the dialog and may still be open from an earlier run, so it is
        // closed before it gets a new statement.
        form.qryData_->close();
        sql.ApplyTo(*form.qryData_);
        // The shop's date and time of minutes, as its other dates print, so
        // the pair stays within its sixteen characters.
        const auto at = [&](db::Query &q, const char *date, const char *time) {
            return db::formatValue(db::FieldType::DateTime,
                                   QDateTime(q[QLatin1String(date)].asDate(),
                                             MinutesToTime(q[QLatin1String(time)].asInteger())),
                                   QString());
        };
        // The outcome of the walk is also the result of the report. Each booking gives one full
        // row, followed by rows for the rest of its notes.
        return WalkQuery(*form.qryData_, [&](db::Query &q) {
            const QStringList notes = pieces(q[QStringLiteral("NOTE")].asString(), kListNotePiece);
            Row({str(q, "ID"),
                 partyName(q[QStringLiteral("BUSRES")].asBoolean(), str(q, "TITLE"), str(q, "FIRSTNAME"), str(q, "COMPANY")),
                 str(q, "VENDID"), str(q, "VCOMPANY"), at(q, "BEGDATE", "STARTTIME"), at(q, "ENDDATE", "FINISHTIME"),
                 notes.value(0)});
            // Starts at 1 because the first piece is already in the main row, where value(0) gives
            // an empty string for a booking without notes. A note cut into three pieces adds two
            // rows with only the last column filled.
            for (qsizetype i = 1; i < notes.size(); ++i)
                Row({{}, {}, {}, {}, {}, {}, notes[i]});
        });
    }

private:
    bool prospects_;
};

} // namespace uSchedulerRpts

using namespace uSchedulerRpts;

// ---- dialogs ----------------------------------------------------------------

TfrmBookingSheetRpt::TfrmBookingSheetRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TfrmBookingSheetRpt(std::move(connection), owner, userName, false)
{
}

// The base class takes over the connection by move, so the code below works with the member
// Connection and never with the parameter. MakeParamTable must run before the DATE field is
// touched or the date edit is bound to it.
TfrmBookingSheetRpt::TfrmBookingSheetRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                         bool details)
    : TZarnReportUnit(std::move(connection), owner, userName, details), Details(details)
{
    setObjectName(QStringLiteral("frmBookingSheetRpt"));
    setWindowTitle(QStringLiteral("Booking Sheet"));
    // The day lives in the parameter table, shown by a data-aware edit; the
    // calendar pick (Pick or a double-click) writes the field.
    MakeParamTable({QStringLiteral("DATE")});
    // The sheet opens on tomorrow's date.
    tblUser_->fieldByName(QStringLiteral("DATE")).setAsDate(QDate::currentDate().addDays(1));
    tblUser_->post();
    // Puts the record back into edit state after the post, so the calendar and the date edit can
    // write to it.
    tblUser_->edit();
    gbDate = new QGroupBox(QStringLiteral("Date"), pnlForm);
    gbDate->setObjectName(QStringLiteral("gbDate"));
    auto *row = new QHBoxLayout(gbDate);
    row->addWidget(new QLabel(QStringLiteral("Date :"), gbDate));
    dbedDate = new ui::DBDateEdit(tblUser_, QStringLiteral("DATE"), QStringLiteral("Date"), gbDate);
    dbedDate->setObjectName(QStringLiteral("dbedDate"));
    dbedDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    dbedDate->installEventFilter(this);
    row->addWidget(dbedDate, 1);
    AddControl(gbDate);
    // The Pick button serves the date only while the date edit has the focus; otherwise the click
    // does nothing.
    pnlButtons->OnPickClick = [this](QObject *, QWidget *) {
        if (DateFocused())
            PickDay();
    };
    // The signal reports focus changes in the whole application, so the button also follows when
    // the focus leaves this dialog. With this as the context object, Qt drops the connection when
    // the dialog is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this] { pnlButtons->SetPick(DateFocused()); });
    rptDate = new reportcontrols::TKvoRptNVC(this);
    rptDate->setObjectName(QStringLiteral("rptDate"));
    rptDate->DisplayLabel = QStringLiteral("Date");
    // Works out the text when the footer is requested, so it shows the day in the table at that
    // moment and not the one set at construction.
    rptDate->OnGetFooter = [this](QObject *, QString &text) { text = QLocale().toString(Day(), QLocale::LongFormat); };
    // The order of the items matters: MakeReport tests the index, with 1 for confirmed and 2 for
    // unconfirmed. GetReportDefaults repeats the same list and must stay in step.
    rptShowing = radio(*this, QStringLiteral("rptShowing"), QStringLiteral("Show"), QStringLiteral("Showing"),
                       {QStringLiteral("All"), QStringLiteral("Confirmed"), QStringLiteral("Unconfirmed")});
    // Nulls are left out and the disciplines grouped, so each stored value is offered once.
    rptcmbDisciplines = combo(*this, QStringLiteral("rptcmbDisciplines"), QStringLiteral("Discipline"),
                              QStringLiteral("Disciplines"),
                              QStringLiteral("SELECT DISCIPLINE FROM Vend WHERE CONTRACTOR = TRUE AND DISCIPLINE IS NOT NULL "
                                             "GROUP BY DISCIPLINE ORDER BY DISCIPLINE"));
    rptcmbDisciplines->DisplayLabel = QStringLiteral("Discipline");
    FinishLayout();
}

// The parameter table is the only place where the day is kept; the report, the footer and the
// calendar all work on this field.
QDate TfrmBookingSheetRpt::Day() const
{
    return tblUser_->fieldByName(QStringLiteral("DATE")).asDate();
}

void TfrmBookingSheetRpt::SetDay(const QDate &day)
{
    // A field can be written only in an edit state, so a table that is merely browsing is switched
    // first. The new value is not posted here.
    if (tblUser_->state() == db::DataSetState::Browse)
        tblUser_->edit();
    tblUser_->fieldByName(QStringLiteral("DATE")).setAsDate(day);
}

bool TfrmBookingSheetRpt::DateFocused() const
{
    const QWidget *focus = QApplication::focusWidget();
    // The focus may sit on a child widget inside the date edit, so descendants count as well. No
    // focus widget at all gives false.
    return focus && (focus == dbedDate || dbedDate->isAncestorOf(focus));
}

bool TfrmBookingSheetRpt::PickDay()
{
    return PickCalendar(tblUser_->fieldByName(QStringLiteral("DATE")));
}

bool TfrmBookingSheetRpt::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbedDate && event->type() == QEvent::MouseButtonDblClick) {
        PickDay();
        // Returning true stops the double-click here, so the edit does not handle it as well.
        // Other events go on to the base class.
        return true;
    }
    return TZarnReportUnit::eventFilter(watched, event);
}

// Describes the same options as the dialog's controls, under the same object names. Clearing first
// keeps a repeated call from adding the entries twice.
void TfrmBookingSheetRpt::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    auto &show = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptShowing"), QStringLiteral("Show"));
    show.SetLines({QStringLiteral("All"), QStringLiteral("Confirmed"), QStringLiteral("Unconfirmed")});
    show.ItemIndex = 0;
    auto &d = defaults.Add<TDefaultItemAllCombo>(QStringLiteral("rptcmbDisciplines"), QStringLiteral("Discipline"));
    d.AllCaption = QStringLiteral("Disciplines");
    d.AllChecked = true;
    d.SetMode(TComboMode::cmSQL);
    d.SQLInfo = {QStringLiteral("Discipline"), QStringLiteral("Discipline"),
                 QStringLiteral("SELECT Discipline FROM Vend WHERE Contractor = TRUE GROUP BY Discipline ORDER BY Discipline")};
}

void TfrmBookingSheetRpt::RunDetailsReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
{
    // The leading true is the details mode, which reaches the report through Mode() in
    // GetReportClass.
    RunModeReport<TfrmBookingSheetRpt>(true, std::move(connection), owner, userName);
}

TReportResults TfrmBookingSheetRpt::RunDetailsReport(db::ConnectionPtr connection, QWidget *owner,
                                                     const QString &userName, const TOptionList &options,
                                                     const TDirectEmailInfo &emailInfo, QString &errorText)
{
    return RunModeReportEmail<TfrmBookingSheetRpt>(true, std::move(connection), owner, userName, options, emailInfo,
                                                   errorText);
}

std::unique_ptr<TKvoReport_Package> TfrmBookingSheetRpt::GetReportClass()
{
    // The mode decides between the layout with product lines and the one without.
    return std::make_unique<TSheetRpt>(Mode());
}

// Common base of the two list dialogs, which differ only in the flag and their object names. The
// flag sets the window title here and is handed to TListRpt later.
TBookingListDialog::TBookingListDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                       bool prospects)
    : TZarnReportUnit(std::move(connection), owner, userName), prospects_(prospects)
{
    setWindowTitle(prospects ? QStringLiteral("Prospects With Bookings")
                             : QStringLiteral("Bookings without OE Documents Assigned"));
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("dddd, d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("d/MM/yyyy"));
    // Created with the dialog as parent, so it is freed together with the dialog. It has no
    // statement yet; TListRpt supplies one on each run.
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
}

void TBookingListDialog::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    // Uses the name given to AddDateRange in the constructor, so both have to change together.
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
}

std::unique_ptr<TKvoReport_Package> TBookingListDialog::GetReportClass()
{
    return std::make_unique<TListRpt>(prospects_);
}

// The false selects customer bookings whose OEINV is null.
TfrmBookingsNoOEDocs::TfrmBookingsNoOEDocs(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TBookingListDialog(std::move(connection), owner, userName, false)
{
    setObjectName(QStringLiteral("frmBookingsNoOEDocs"));
}

// The true selects bookings joined to a prospect, whether or not they have a document.
TfrmProspectWithBookings::TfrmProspectWithBookings(db::ConnectionPtr connection, QWidget *owner,
                                                   const QString &userName)
    : TBookingListDialog(std::move(connection), owner, userName, true)
{
    setObjectName(QStringLiteral("frmProspectWithBookings"));
}

} // namespace zarn::reports
