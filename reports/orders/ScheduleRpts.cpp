// The schedules by contractor and by customer, the uninvoiced bookings and
// the booked lines without stock.
#include "zarn/db/LikePattern.h"
#include "zarn/reports/SchedulerReports.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/DocTypes.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/ReportUtils.h"

#include <QLocale>

#include <algorithm>

namespace zarn::reports {

namespace uScheduleRpts {

using enum TAlignment;

// Reads one column of a fetched row as trimmed text. A column that is absent from the map or holds
// NULL comes back as an empty string, so the callers need just one isEmpty() test for both cases.
QString val(const QVariantMap &r, const char *name)
{
    return r.value(QLatin1String(name)).toString().trimmed();
}

// The AP in the format switches hh to the 12-hour clock, so half past one in the afternoon prints
// as "01:30 PM".
QString hhnn(int minutes)
{
    return MinutesToTime(minutes).toString(QStringLiteral("hh:mm AP"));
}

// The label column as wide as its longest label, "Contractor :".
const TWidths kLabel{12, 83};
// Item, description and quantity, in the order in which documentLines() fills its string lists. A
// change to the columns has to be made in both places and in the alignments block() passes.
const TWidths kDetail{15, 15, 12};

// Prints both schedules from the Groups and Rows that the dialog's BuildBookings() prepares. The
// byCustomer flag swaps the roles: the party that owns the group goes into the heading, the other
// one into the body of the block.
class TScheduleRpt : public TKvoReport_Package {
public:
    explicit TScheduleRpt(bool byCustomer) : byCustomer_(byCustomer)
    {
        Title = byCustomer ? QStringLiteral("Schedule Report (By Customter)") : QStringLiteral("Schedule Report");
        // ReportWidth is also the width heading() centres in and block() wraps the work text to,
        // so it has to be set before the report is made.
        ReportWidth = CalcWidth(kLabel);
    }

protected:
    // Prints one label and value line in the kLabel columns. Going through this one helper keeps
    // the values of a block aligned under each other.
    void pair(const QString &label, const QString &value)
    {
        AddColsWrapped(kLabel, {taLeftJustify, taLeftJustify}, {label, value});
    }

    // Walks the sorted groups and their days and prints one block per day entry. The optional data
    // is read up front, so no statement is run inside the loops.
    bool MakeReport() override
    {
        // The cast is unchecked. It holds because TScheduleDialog::GetReportClass() is what
        // creates this report, so the class must not be attached to another kind of dialog.
        auto &form = static_cast<TScheduleDialog &>(*Form());
        // The destructor finishes the last page and then takes the wait message down, whichever
        // way the method is left, an exception from a query included. It stands before the first
        // PleaseWait() so that a failure there is covered too.
        struct Finally {
            TKvoReport_Package &r;
            ~Finally()
            {
                r.FillOut();
                r.PleaseWaitEnd();
            }
        } finally{*this};
        PleaseWait(LoadZarnResString(5000));
        // Has to come before the rest: it fills form.Rows and form.Groups, and otherBookings()
        // takes its date span from form.Rows.
        form.BuildBookings();
        // The three indexes follow the order of the captions the dialog gives to rptOps: one
        // booking per page, other contractors, details. Reordering the captions would silently
        // swap the options.
        const bool perPage = form.rptOps->CheckBox(0)->isChecked();
        const bool others = form.rptOps->CheckBox(1)->isChecked();
        const bool details = form.rptOps->CheckBox(2)->isChecked();
        // Document lines and other contractors: one statement each per run.
        QMultiHash<QString, QStringList> lines;
        // Without the details option the hash stays empty and the query is saved.
        if (details)
            lines = documentLines(form);
        QList<QVariantMap> otherRows;
        // The schedule by customer does not read other contractors. Its list stays empty, so
        // block() prints no such lines there even when the option is ticked.
        if (others && !byCustomer_)
            otherRows = otherBookings(form);
        PleaseWait(LoadZarnResString(5001));
        // Tells the first block from the later ones across all groups. The inner index d cannot do
        // that, since it starts again at 0 for each group.
        bool written = false;
        for (qsizetype g = 0; g < form.Groups.size(); ++g) {
            const TScheduleGroup &group = form.Groups[g];
            for (qsizetype d = 0; d < group.Days.size(); ++d) {
                const TScheduleDay &day = group.Days[d];
                const QVariantMap &b = form.Rows[day.Row];
                // With one booking per page each day entry gets its own heading and page. A
                // booking that runs for three days therefore takes three pages.
                if (perPage) {
                    // The page is closed before a new block, not after it, so the first block
                    // causes no empty page and the last page is left to the Finally object.
                    if (written)
                        FillOut();
                    heading(b);
                    if (byCustomer_)
                        AddLine(TextRule(QLatin1Char('=')));
                } else {
                    // The heading is printed once per group, above its first day.
                    if (d == 0) {
                        // A new contractor starts on a new page, while customers follow each other
                        // with a blank line between them. The first group (g = 0) takes neither
                        // branch, as nothing stands above it yet.
                        if (g > 0 && !byCustomer_)
                            FillOut();
                        else if (g > 0)
                            AddLine(QString());
                        heading(b);
                        AddLine(TextRule(QLatin1Char('=')));
                    } else {
                        // Further days of the same group are set apart by a dashed rule instead of
                        // a new heading.
                        AddLine(QString());
                        AddLine(TextRule(QLatin1Char('-')));
                    }
                }
                written = true;
                block(b, day.Day, details, others, lines, otherRows);
            }
        }
        return true;
    }

private:
    // The row passed in may be that of any day of the group, since the rows of a group share the
    // customer or contractor ID and the heading uses just that party's columns.
    void heading(const QVariantMap &b)
    {
        const QString text = byCustomer_ ? QStringLiteral("Customer : ") + val(b, "CUSTCO") + QLatin1Char(' ') +
                                               val(b, "FIRSTNAME")
                                         : QStringLiteral("Contractor : ") + val(b, "VENDCO") + QStringLiteral(" (") +
                                               val(b, "DISCIPLINE") + QLatin1Char(')');
        AddLine(Center(text, ReportWidth));
    }

    // Prints one booking for one of its days. For a booking over several days it is called once
    // per day with the same row, so only the date line and the other contractors can differ
    // between the calls.
    void block(const QVariantMap &b, const QDate &day, bool details, bool others,
               const QMultiHash<QString, QStringList> &lines, const QList<QVariantMap> &otherRows)
    {
        pair(QStringLiteral("Date :"), QLocale().toString(day, QStringLiteral("dddd")) + QStringLiteral(" - ") +
                                           QLocale().toString(day, QLocale::ShortFormat));
        pair(QStringLiteral("Time :"), hhnn(b.value(QStringLiteral("STARTTIME")).toInt()) + QStringLiteral(" - ") +
                                           hhnn(b.value(QStringLiteral("FINISHTIME")).toInt()));
        AddLine(QStringLiteral(" "));
        // Names the party that the heading does not show. In the schedule by contractor this may
        // be a customer or a prospect, and the label is chosen by whether the row carries a
        // prospect ID.
        if (byCustomer_)
            pair(QStringLiteral("Contractor :"), val(b, "VENDCO") + QStringLiteral(" (") + val(b, "DISCIPLINE") + QLatin1Char(')'));
        else
            pair((val(b, "PROSPECTID").isEmpty() ? LoadZarnResString(27) : LoadZarnResString(28)) + QStringLiteral(" :"),
                 val(b, "CUSTCO") + QLatin1Char(' ') + val(b, "FIRSTNAME"));
        pair(QStringLiteral("Address :"), ConcatWithSeperator({val(b, "ADDR1"), val(b, "ADDR2"), val(b, "CITY"), val(b, "ZIP")},
                                                              QStringLiteral(", ")));
        const std::pair<const char *, const char *> phones[] = {
            {"Phone :", "PHONE"}, {"Fax :", "FAX"}, {"Alt Ph :", "ALTPHONE"}, {"Work Ph :", "PHONEW"}};
        // Numbers that are empty get no line at all, so a party with just a phone number takes one
        // line instead of four.
        for (const auto &[label, field] : phones)
            if (!val(b, field).isEmpty())
                pair(QLatin1String(label), val(b, field));
        const QString oeInv = val(b, "OEINV"), oeDt = val(b, "OEDT");
        // A document is identified by number and type together. If either is empty, the document
        // line, the job, the shipping address and the details are all left out.
        if (!oeInv.isEmpty() && !oeDt.isEmpty()) {
            pair(GetDocName(oeDt) + QStringLiteral(" :"), oeInv);
            pair(QStringLiteral("Job # :"), val(b, "JOBNO") + QStringLiteral(" - ") + val(b, "JOBDESC"));
            pair(QStringLiteral("Ship To :"),
                 ConcatWithSeperator({val(b, "SHIPTO1"), val(b, "SHIPTO2"), val(b, "SHIPTO3"), val(b, "SHIPTO4"),
                                      val(b, "SHIPTO5"), val(b, "SHIPTO6")},
                                     QStringLiteral(", ")));
            if (details) {
                AddLine(QString());
                // The key must be put together exactly as in documentLines(): number, type,
                // contractor. The control character between the parts keeps them apart, as
                // otherwise number "1" with type "23" would give the same key as "12" with "3".
                QList<QStringList> mine = lines.values(oeInv + QLatin1Char('\x1f') + oeDt + QLatin1Char('\x1f') + val(b, "VENDID"));
                // QMultiHash::values() returns the most recently inserted value first. Lines
                // inserted as A, B, C come back as C, B, A, and the reversal restores the record
                // order of the document.
                std::reverse(mine.begin(), mine.end());
                for (const QStringList &l : mine)
                    AddColsFixedWidths(kDetail, {taRightJustify, taLeftJustify, taRightJustify}, l);
            }
        }
        AddLine(QStringLiteral(" "));
        if (others) {
            bool any = false;
            for (const QVariantMap &o : otherRows) {
                // Skips rows that do not belong here: another customer, the contractor of this
                // very booking, or a booking that does not include this day. Both ends count, so a
                // booking from the 3rd to the 5th is listed on the 5th but not on the 6th. The
                // test for an empty ID comes first because prospect bookings without a customer
                // would otherwise match each other.
                if (val(o, "CUSTID").isEmpty() || val(o, "CUSTID") != val(b, "CUSTID") || val(o, "VENDID") == val(b, "VENDID") ||
                    o.value(QStringLiteral("BEGDATE")).toDate() > day || o.value(QStringLiteral("ENDDATE")).toDate() < day)
                    continue;
                AddLine(QStringLiteral("Other ") + val(o, "DISCIPLINE") + QStringLiteral(" : ") + val(o, "COMPANY"));
                any = true;
            }
            // The closing blank line is added only when something was listed, so the option leaves
            // no gap on days without other contractors.
            if (any)
                AddLine(QString());
        }
        AddLine(QStringLiteral("Work To Do :"));
        // The text is taken as stored, without the trimming val() does, and is broken into lines
        // of at most the report width.
        for (const QString &l : WrapWords(b.value(QStringLiteral("TODO")).toString(), ReportWidth))
            AddLine(l);
    }

    // The booked contractors' lines of the documents of the run's rows.
    QMultiHash<QString, QStringList> documentLines(TScheduleDialog &form)
    {
        QMultiHash<QString, QStringList> out;
        // EXISTS returns a document line once even if several bookings match it, where a join
        // would repeat it per booking. The filter checks the dates but not the area, discipline or
        // party choices, so more lines than needed may be read. Those stay in the hash without
        // being looked up.
        TReportSql sql({QStringLiteral("SELECT D.NUMBER, D.TYPE, D.PARENTVEND, D.ITEM, D.[DESC], D.QTYSHIP, D.QTYORDER"),
                        QStringLiteral("FROM OEDet D"), QStringLiteral("WHERE EXISTS (SELECT B.ID FROM Booking B WHERE "
                                                                       "B.OEINV = D.NUMBER AND B.OEDT = D.TYPE AND "
                                                                       "B.VENDID = D.PARENTVEND AND ")});
        // The date condition completes the EXISTS subquery opened above, which is why the closing
        // parenthesis is added here. It has to be in place before ORDER BY.
        sql.Add(BookingCoversRange(sql, QStringLiteral("B"), form.StartDate(), form.EndDate()) + QLatin1Char(')'));
        // RECORDNO gives the order of the lines within a document. The insertion order into the
        // hash carries it on to block(), which relies on it.
        sql.Add(QStringLiteral("ORDER BY D.NUMBER, D.TYPE, D.RECORDNO"));
        db::Query q(form.Connection);
        sql.ApplyTo(q);
        for (const QVariantMap &r : ReadRows(q)) {
            // The document type decides which quantity is shown: the shipped one for types that
            // count it, otherwise the ordered one.
            const bool shipped = CountsQtyShip(GetDocType(val(r, "TYPE")));
            const double qty = r.value(shipped ? QStringLiteral("QTYSHIP") : QStringLiteral("QTYORDER")).toDouble();
            // The quantity is formatted here with the dialog's QtyFormat, so block() can print the
            // three texts as they are.
            out.insert(val(r, "NUMBER") + QLatin1Char('\x1f') + val(r, "TYPE") + QLatin1Char('\x1f') + val(r, "PARENTVEND"),
                       {val(r, "ITEM"), val(r, "DESC"), MoneyText(db::Money::fromDouble(qty), form.QtyFormat)});
        }
        return out;
    }

    // Customers' bookings of other contractors over the days the run's
    // bookings cover.
    QList<QVariantMap> otherBookings(TScheduleDialog &form)
    {
        // Finds the earliest start and the latest end among the rows; bookings from the 3rd to the
        // 5th and from the 4th to the 9th give the 3rd to the 9th. The dialog's own range would be
        // too narrow, because BuildBookings() prints all days of a booking, including those
        // outside the chosen range.
        QDate first, last;
        for (const QVariantMap &r : form.Rows) {
            const QDate b = r.value(QStringLiteral("BEGDATE")).toDate(), e = r.value(QStringLiteral("ENDDATE")).toDate();
            if (!first.isValid() || b < first)
                first = b;
            if (!last.isValid() || e > last)
                last = e;
        }
        // With no bookings in the run the dates stay invalid, and the query is skipped.
        if (!first.isValid())
            return {};
        // Bookings without a customer are excluded at once, since block() matches these rows by
        // customer ID. The span covers the whole run, so block() still has to compare the dates
        // for the single day.
        TReportSql sql({QStringLiteral("SELECT V.ID, V.COMPANY, V.DISCIPLINE, B.CUSTID, B.VENDID, B.BEGDATE, B.ENDDATE"),
                        QStringLiteral("FROM Vend V INNER JOIN Booking B ON B.VENDID = V.ID"),
                        QStringLiteral("WHERE B.CUSTID IS NOT NULL")});
        sql.And(BookingCoversRange(sql, QStringLiteral("B"), first, last));
        // This order is also the order in which block() lists the other contractors, as it walks
        // the rows from front to back.
        sql.Add(QStringLiteral("ORDER BY V.COMPANY, V.ID"));
        db::Query q(form.Connection);
        sql.ApplyTo(q);
        return ReadRows(q);
    }

    // Must agree with the flag of the dialog that supplies the rows, since it decides which
    // columns are read as the heading. GetReportClass() hands over the dialog's own value.
    bool byCustomer_;
};

// ---- uninvoiced bookings ----------------------------------------------------

class TUninvoicedRpt : public TUnitRpt {
public:
    // Widths, alignments and headings are parallel lists of eleven entries, and Row() in
    // MakeReport() has to pass eleven values in the same order. The columns add up to 123
    // characters, which is why the report is laid out in landscape.
    TUninvoicedRpt()
        : TUnitRpt(QStringLiteral("Uninvoiced Bookings"),
                   {{8, 6, 35, 35, 12, 10, 10, 1, 2, 2, 2},
                    {taRightJustify, taRightJustify, taLeftJustify, taLeftJustify, taRightJustify, taCenter, taCenter,
                     taCenter, taCenter, taCenter, taCenter},
                    {QStringLiteral("Doc #"), QStringLiteral("Job #"), QStringLiteral("Customer"), QStringLiteral("Address"),
                     QStringLiteral("Total (Inc)"), QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("T"),
                     QStringLiteral("Pr"), QStringLiteral("Cm"), QStringLiteral("Ps")},
                    QStringLiteral("===========")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    // Lists the bookings under discipline and contractor headings, detecting a new group by
    // comparing each row with the one before it.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmUnInvociesBookings>();
        // The order and the customer are joined as optional, so a booking still appears when its
        // document or customer record is missing. The contractor must exist. The second choice of
        // the Show group admits types 'I' and 'O'; otherwise only 'O' is listed.
        TReportSql sql({QStringLiteral("SELECT V.DISCIPLINE, V.ID, V.COMPANY, B.OEINV, B.CUSTID, B.BEGDATE, B.ENDDATE, B.OEDT,"),
                        QStringLiteral("  O.JOBNO, O.SHIPTO2, O.SUBTOTAL, O.FEDTAX, O.PRINTED, O.POSTED, O.COMPLETE,"),
                        QStringLiteral("  C.COMPANY CCOMPANY, C.FIRSTNAME, C.TITLE, C.BUSRES"),
                        QStringLiteral("FROM Booking B INNER JOIN Vend V ON B.VENDID = V.ID"),
                        QStringLiteral("  LEFT OUTER JOIN OE O ON O.NUMBER = B.OEINV AND O.TYPE = B.OEDT"),
                        QStringLiteral("  LEFT OUTER JOIN Cust C ON C.ID = B.CUSTID"),
                        form.rptShow->ItemIndex() == 1 ? QStringLiteral("WHERE B.OEDT IN ('I', 'O')")
                                                       : QStringLiteral("WHERE B.OEDT IN ('O')")});
        sql.And(BookingCoversRange(sql, QStringLiteral("B"), form.StartDate(), form.EndDate()));
        sql.AndList(QStringLiteral("V.DISCIPLINE"), *form.rptDisciplines);
        // The grouping below depends on this order. If the rows of a discipline or contractor were
        // not adjacent, their headings would be printed again.
        sql.Add(QStringLiteral("ORDER BY V.DISCIPLINE, V.ID, B.BEGDATE"));
        db::Query q(form.Connection);
        sql.ApplyTo(q);
        bool first = true;
        QString discipline, vend;
        // A set flag prints as an asterisk and a cleared one as blank, which fits the
        // two-character columns.
        const auto star = [](db::Query &r, const char *n) {
            return r[QLatin1String(n)].asBoolean() ? QStringLiteral("*") : QString();
        };
        return WalkQuery(q, [&](db::Query &r) {
            const QString d = r[QStringLiteral("DISCIPLINE")].asString();
            const QString v = r[QStringLiteral("ID")].asString();
            const QString contractor = QStringLiteral("Contractor : ") + v.trimmed() + QStringLiteral(" - ") +
                                       r[QStringLiteral("COMPANY")].asString().trimmed();
            // A new discipline also prints the contractor line, so a contractor heading is not
            // lost when the discipline changes but the ID does not. The first flag is needed
            // because the remembered discipline starts empty and would equal that of a first row
            // without one.
            if (first || d != discipline) {
                if (!first)
                    AddLine(QString());
                AddLine(QStringLiteral("Discipline : ") + d.trimmed());
                AddLine(QString());
                AddLine(contractor);
                AddLine(QString());
            } else if (v != vend) {
                AddLine(QString());
                AddLine(contractor);
                AddLine(QString());
            }
            // The remembered values are updated only after the comparisons above, so these see the
            // previous row.
            first = false;
            discipline = d;
            vend = v;
            // Because of the outer join a missing document shows only as NULL columns. If both the
            // job number and the subtotal are NULL, the total is left blank instead of being
            // printed as zero.
            const bool found = !r[QStringLiteral("JOBNO")].isNull() || !r[QStringLiteral("SUBTOTAL")].isNull();
            // With BUSRES set the company name stands alone. Otherwise title, first name and
            // company are joined with spaces, so "Mr", "John" and "Smith" print as "Mr John
            // Smith".
            const QString customer =
                r[QStringLiteral("BUSRES")].asBoolean()
                    ? r[QStringLiteral("CCOMPANY")].asString().trimmed()
                    : ConcatWithSeperator({r[QStringLiteral("TITLE")].asString(), r[QStringLiteral("FIRSTNAME")].asString(),
                                           r[QStringLiteral("CCOMPANY")].asString()},
                                          QStringLiteral(" "));
            // The values follow the column order of the constructor. The total is the subtotal
            // plus FEDTAX, so 100 and 10 give 110.
            Row({r[QStringLiteral("OEINV")].asString().trimmed(), r[QStringLiteral("JOBNO")].asString().trimmed(), customer,
                 r[QStringLiteral("SHIPTO2")].asString().trimmed(),
                 found ? MoneyText(r[QStringLiteral("SUBTOTAL")].asMoney() + r[QStringLiteral("FEDTAX")].asMoney(),
                                   form.PriceFormat)
                       : QString(),
                 FieldDate(r[QStringLiteral("BEGDATE")]), FieldDate(r[QStringLiteral("ENDDATE")]),
                 r[QStringLiteral("OEDT")].asString().trimmed(), star(r, "PRINTED"), star(r, "COMPLETE"),
                 star(r, "POSTED")});
        });
    }
};

// ---- no stock assigned ------------------------------------------------------

class TNoStockRpt : public TUnitRpt {
public:
    // Eight parallel columns. The first six identify the booking and its document, the last two
    // the item; MakeReport() leaves the first six blank on continuation rows.
    TNoStockRpt()
        : TUnitRpt(QStringLiteral("No Stock Assigned Report"),
                   {{6, 25, 6, 25, 10, 8, 15, 35},
                    {taRightJustify, taLeftJustify, taRightJustify, taLeftJustify, taLeftJustify, taRightJustify,
                     taRightJustify, taLeftJustify},
                    {QStringLiteral("Vend #"), QStringLiteral("Vendor"), QStringLiteral("Cust #"),
                     QStringLiteral("Customer"), QStringLiteral("Doc. Type"), QStringLiteral("Doc. #"),
                     QStringLiteral("Item #"), QStringLiteral("Description")},
                    QStringLiteral("========")})
    {
    }

protected:
    // Prints one row per document line that passes the stock test, with a heading per starting day
    // and the document's data only on its first row.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmSDNoStockRpt>();
        // Item is an inner join because its type and stock decide the selection, so a document
        // line whose item is not in that table is not listed. Contractor and customer are outer
        // joins and may be blank.
        TReportSql sql({QStringLiteral("SELECT b.VENDID, b.CUSTID, b.BEGDATE, b.OEINV, b.OEDT, d.ITEM, d.[DESC],"),
                        QStringLiteral("  V.COMPANY VCOMPANY, C.COMPANY CCOMPANY"), QStringLiteral("FROM Booking b"),
                        QStringLiteral("  INNER JOIN OEDet d ON (b.OEINV = d.NUMBER AND b.OEDT = d.TYPE)"),
                        QStringLiteral("  INNER JOIN Item i ON d.ITEM = i.ITEM"),
                        QStringLiteral("  LEFT OUTER JOIN Vend V ON V.ID = b.VENDID"),
                        QStringLiteral("  LEFT OUTER JOIN Cust C ON C.ID = b.CUSTID"),
                        QStringLiteral("WHERE b.OEDT IN ('O','I')")});
        // Unlike the other reports, this one goes by the starting day alone. For the range from
        // the 5th to the 7th, a booking from the 3rd to the 6th is left out.
        sql.AndBetween(QStringLiteral("b.BEGDATE"), form.StartDate(), form.EndDate());
        // A document can hold lines for several contractors. This keeps just those that belong to
        // the booked one.
        sql.And(QStringLiteral("b.VENDID = d.PARENTVEND"));
        // The cases follow the order of the captions in rptItemTypes. Index 0 and any unexpected
        // index fall to the default, which combines both conditions.
        switch (form.rptItemTypes->ItemIndex()) {
        case 1:
            // For items of type 0 the line alone is enough; stock on hand is not compared.
            sql.And(QStringLiteral("i.TYPE = 0"));
            break;
        case 2:
            // For items of type 5 a line counts only when the stock is below the shipped quantity:
            // 3 on hand for 5 shipped is listed, 5 on hand for 5 is not.
            sql.And(QStringLiteral("i.TYPE = 5 AND i.ONHAND < d.QTYSHIP"));
            break;
        default:
            // The outer parentheses hold the OR together. AND binds more tightly in SQL, so
            // without them the second half could escape the date and contractor conditions.
            sql.And(QStringLiteral("((i.TYPE = 0) OR (i.TYPE = 5 AND i.ONHAND < d.QTYSHIP))"));
        }
        // The day headings and the blanking of repeated documents compare neighbouring rows, so
        // day, type and number have to lead the sort. RECORDNO then keeps the lines in document
        // order.
        sql.Add(QStringLiteral("ORDER BY b.BEGDATE, b.OEDT, b.OEINV, d.RECORDNO"));
        db::Query q(form.Connection);
        sql.ApplyTo(q);
        bool first = true;
        QDate day;
        QString docType, docNo;
        // Captures day by reference and prints its current value, so day has to be assigned before
        // each call.
        const auto heading = [&] {
            AddLine(QStringLiteral("Bookings starting on %1.").arg(QLocale().toString(day, QLocale::LongFormat)));
            AddLine(QString());
        };
        return WalkQuery(q, [&](db::Query &r) {
            const QDate d = r[QStringLiteral("BEGDATE")].asDate();
            const QString t = r[QStringLiteral("OEDT")].asString().trimmed();
            const QString n = r[QStringLiteral("OEINV")].asString().trimmed();
            const QString item = r[QStringLiteral("ITEM")].asString().trimmed();
            const QString desc = r[QStringLiteral("DESC")].asString().trimmed();
            // Three cases are told apart in this order: the first row, a new day, and a further
            // line of the same document. As the day is tested first, a document that appears again
            // on another day gets its full row under the new heading.
            if (first) {
                day = d;
                heading();
            } else if (d != day) {
                AddLine(QString());
                day = d;
                heading();
            } else if (t == docType && n == docNo) {
                // A further line of the document shows only item and description. A document with
                // three lines thus prints its data once, followed by two short rows. The early
                // return may skip the updates below because type and number are unchanged.
                Row({{}, {}, {}, {}, {}, {}, item, desc});
                return;
            }
            first = false;
            docType = t;
            docNo = n;
            Row({r[QStringLiteral("VENDID")].asString().trimmed(), r[QStringLiteral("VCOMPANY")].asString().trimmed(),
                 r[QStringLiteral("CUSTID")].asString().trimmed(), r[QStringLiteral("CCOMPANY")].asString().trimmed(),
                 GetDocName(t), n, item, desc});
        });
    }
};

} // namespace uScheduleRpts

using namespace uScheduleRpts;

// ---- schedule dialogs -------------------------------------------------------

TScheduleDialog::TScheduleDialog(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                 bool byCustomer)
    : TZarnReportUnit(std::move(connection), owner, userName), byCustomer_(byCustomer)
{
    setWindowTitle(byCustomer ? QStringLiteral("Schedule By Customer Report") : QStringLiteral("Schedule Report"));
    // The name given here is the key GetReportDefaults() uses for the date range, so the two have
    // to stay equal.
    AddDateRange(QStringLiteral("rptDateRange"));
    rptDateRange->DisplayFormat = QStringLiteral("dddd, d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("d/MM/yyyy"));
    // The range starts out as today and tomorrow. The dates are written to the user record, which
    // is then posted and put straight back into edit mode so that later input can still change it.
    tblUser_->fieldByName(QStringLiteral("START")).setAsDate(QDate::currentDate());
    tblUser_->fieldByName(QStringLiteral("END")).setAsDate(QDate::currentDate().addDays(1));
    tblUser_->post();
    tblUser_->edit();
    // Builds a combo of the ZIP values in the Area table with all of them chosen at first. It is
    // shared by the area of the main party and the contractors' area; the caller stores the
    // returned pointer because the queries read the choice from it.
    const auto areaCombo = [this](const QString &name, const QString &caption) {
        auto *c = new TKvoRptAllCmb(pnlForm);
        c->setObjectName(name);
        c->setTitle(caption);
        c->DisplayLabel = caption;
        c->SetAllCaption(QStringLiteral("Areas"));
        db::Query q(Connection, QStringLiteral("SELECT ZIP FROM Area ORDER BY ZIP"));
        q.open();
        // The ZIP serves as both the key and the shown text, trimmed so that it can be compared
        // with the ZIP columns in the queries.
        for (q.first(); !q.eof(); q.next())
            c->AddItem(q[QStringLiteral("ZIP")].asString().trimmed(), q[QStringLiteral("ZIP")].asString().trimmed());
        q.close();
        c->SetAllChecked(true);
        AddControl(c);
        return c;
    };
    // Only the controls of one variant are created. Code shared by both variants has to test the
    // list pointers for null before using them.
    if (byCustomer) {
        rptCustomers = NewReportAllList(pnlForm, QStringLiteral("rptCustomers"));
        rptCustomers->SetSQL({QStringLiteral("SELECT C.ID, C.Company, C.Addr1, C.Phone"), QStringLiteral("FROM Cust C"),
                              QStringLiteral("WHERE C.Inactive = False")});
        rptCustomers->SetKeyField(QStringLiteral("ID"));
        rptCustomers->SetDescField(QStringLiteral("Company"));
        rptCustomers->FindByFields.Add(QStringLiteral("C.ID"), LoadZarnResString(3026));
        rptCustomers->FindByFields.Add(QStringLiteral("C.Company"), LoadZarnResString(3027));
        rptCustomers->OrderByFields.Add(QStringLiteral("C.ID"), LoadZarnResString(3026));
        rptCustomers->OrderByFields.Add(QStringLiteral("C.Company"), LoadZarnResString(3027));
        rptCustomers->DisplayFields.Add(QStringLiteral("ID"), LoadZarnResString(3026));
        rptCustomers->DisplayFields.Add(QStringLiteral("Company"), LoadZarnResString(3027));
        // Index 1 is the second field added above, so the pick list opens searching and sorting by
        // company instead of ID.
        rptCustomers->SetPickFindIndex(1);
        rptCustomers->SetPickOrderIndex(1);
        rptCustomers->setTitle(LoadZarnResString(52));
        rptCustomers->SetAllCaption(LoadZarnResString(52));
        rptCustomers->PickCaption = LoadZarnResString(52);
        rptCustomers->DisplayLabel = LoadZarnResString(27);
        AddControl(rptCustomers);
        rptcmbAreas = areaCombo(QStringLiteral("rptcmbAreas"), QStringLiteral("Area"));
        rptVendArea = areaCombo(QStringLiteral("rptVendArea"), QStringLiteral("Contractors Area"));
    } else {
        rptcmbAreas = areaCombo(QStringLiteral("rptcmbAreas"), QStringLiteral("Area"));
        rptAllLbDisciplines = NewReportAllList(pnlForm, QStringLiteral("rptAllLbDisciplines"));
        rptAllLbDisciplines->SetSQL({QStringLiteral("SELECT Discipline"), QStringLiteral("FROM Vend"),
                                     QStringLiteral("WHERE Contractor = TRUE")});
        // The list is drawn from the contractors, and many may share a discipline. The grouping
        // makes each discipline appear once.
        rptAllLbDisciplines->GroupBySQL = QStringLiteral("GROUP BY Discipline");
        rptAllLbDisciplines->SetKeyField(QStringLiteral("Discipline"));
        rptAllLbDisciplines->SetDescField(QStringLiteral("Discipline"));
        rptAllLbDisciplines->FindByFields.Add(QStringLiteral("Discipline"), LoadZarnResString(3042));
        rptAllLbDisciplines->OrderByFields.Add(QStringLiteral("Discipline"), LoadZarnResString(3042));
        rptAllLbDisciplines->DisplayFields.Add(QStringLiteral("Discipline"), LoadZarnResString(3042));
        rptAllLbDisciplines->setTitle(QStringLiteral("Discipline"));
        rptAllLbDisciplines->SetAllCaption(QStringLiteral("Disciplines"));
        rptAllLbDisciplines->PickCaption = QStringLiteral("Discipline");
        rptAllLbDisciplines->DisplayLabel = QStringLiteral("Disciplines");
        AddControl(rptAllLbDisciplines);
        rptlbContractor = NewReportAllList(pnlForm, QStringLiteral("rptlbContractor"));
        rptlbContractor->SetSQL({QStringLiteral("SELECT V.ID, V.COMPANY, V.DISCIPLINE, V.ZIP"), QStringLiteral("FROM VEND V"),
                                 QStringLiteral("WHERE CONTRACTOR = TRUE"), QStringLiteral("AND V.Inactive = FALSE")});
        rptlbContractor->SetKeyField(QStringLiteral("ID"));
        rptlbContractor->SetDescField(QStringLiteral("COMPANY"));
        // Pairs each column with the message number of its caption. The position in this array is
        // also the index that the find and order choices refer to.
        const std::pair<const char *, int> fields[] = {{"ID", 3015}, {"COMPANY", 3016}, {"DISCIPLINE", 3042}, {"ZIP", 3041}};
        for (const auto &[f, m] : fields) {
            // Find and order names go into SQL text and carry the table alias. Display names refer
            // to the columns of the result and therefore have none.
            rptlbContractor->FindByFields.Add(QStringLiteral("V.") + QLatin1String(f), LoadZarnResString(m));
            rptlbContractor->OrderByFields.Add(QStringLiteral("V.") + QLatin1String(f), LoadZarnResString(m));
            rptlbContractor->DisplayFields.Add(QLatin1String(f), LoadZarnResString(m));
        }
        rptlbContractor->SetPickFindIndex(1);
        rptlbContractor->SetPickOrderIndex(1);
        rptlbContractor->setTitle(QStringLiteral("Contractor"));
        rptlbContractor->SetAllCaption(QStringLiteral("Contractors"));
        rptlbContractor->PickCaption = QStringLiteral("Contractor");
        rptlbContractor->DisplayLabel = QStringLiteral("Contractor");
        AddControl(rptlbContractor);
    }
    rptOps = new TKvoRptCheckGroup(pnlForm);
    rptOps->setObjectName(QStringLiteral("rptOps"));
    rptOps->setTitle(QStringLiteral("Options"));
    rptOps->DisplayLabel = QStringLiteral("Options");
    // The report reads these boxes by position, and the defaults repeat the captions, so the order
    // and wording must be kept in step with TScheduleRpt::MakeReport() and addOptionsDefault().
    rptOps->SetItems({QStringLiteral("One Booking per Page"), QStringLiteral("Show Other Contractors"),
                      QStringLiteral("Include Details")});
    AddControl(rptOps);
    // The loop names the lists of both variants; those not created for this one are null and are
    // skipped.
    for (TKvoADSRptAllListBox *list : {rptCustomers, rptAllLbDisciplines, rptlbContractor})
        if (list)
            list->OnChange = [this](QObject *) { SetOK(); };
    // The party pick offers only the rows the area (and disciplines) leave;
    // a change of them drops what was picked under the old choice.
    TKvoADSRptAllListBox *party = byCustomer ? rptCustomers : rptlbContractor;
    // Lets PartyPickSql() supply the statement whenever the pick list is built, so that it follows
    // the current area and discipline choices instead of the fixed text set above.
    party->OnSQLBuild = [this](QObject *, const QString &find, int findIndex, int orderIndex, bool desc,
                               QStringList &sql, db::Params &params) {
        PartyPickSql(find, findIndex, orderIndex, desc, sql, params);
    };
    rptcmbAreas->OnChange = [this](QObject *) { ResetPartyList(); };
    // Replaces the plain SetOK() handler the loop gave this list. Nothing is lost, since
    // ResetPartyList() ends with SetOK().
    if (rptAllLbDisciplines)
        rptAllLbDisciplines->OnChange = [this](QObject *) { ResetPartyList(); };
    // Comes after all controls have been added. SetOK() follows so that the button matches the
    // initial choices before the user changes anything.
    FinishLayout();
    SetOK();
    AddActionList();
}

// The OK button is enabled only when each list that exists in this variant has a usable choice. A
// list that was not created does not block it.
void TScheduleDialog::SetOK()
{
    bool usable = true;
    for (TKvoADSRptAllListBox *list : {rptCustomers, rptAllLbDisciplines, rptlbContractor})
        usable = usable && (!list || ListUsable(*list));
    pnlButtons->SetOK(usable);
}

// Returns the customer or contractor list to "all" after its filter has changed, since earlier
// picks may no longer be in the offered set. The button state is then worked out again for the new
// choice.
void TScheduleDialog::ResetPartyList()
{
    TKvoADSRptAllListBox *party = byCustomer_ ? rptCustomers : rptlbContractor;
    party->Clear();
    party->SetAllChecked(true);
    SetOK();
}

// Builds the statement for the customer or contractor pick list from the dialog's filters, the
// typed search text and the chosen order. Both outputs are replaced together, because the
// placeholders in the text belong to the parameters returned with it.
void TScheduleDialog::PartyPickSql(const QString &find, int findIndex, int orderIndex, bool descending,
                                   QStringList &sql, db::Params &params) const
{
    TKvoADSRptAllListBox &party = byCustomer_ ? *rptCustomers : *rptlbContractor;
    // The selected columns and base conditions repeat those given to SetSQL() in the constructor.
    // They have to match, as the key, description and display fields are looked up in this result
    // too.
    TReportSql pick = byCustomer_
                          ? TReportSql({QStringLiteral("SELECT C.ID, C.Company, C.Addr1, C.Phone"), QStringLiteral("FROM Cust C"),
                                        QStringLiteral("WHERE C.Inactive = False")})
                          : TReportSql({QStringLiteral("SELECT V.ID, V.COMPANY, V.DISCIPLINE, V.ZIP"),
                                        QStringLiteral("FROM VEND V"), QStringLiteral("WHERE V.CONTRACTOR = TRUE"),
                                        QStringLiteral("AND V.Inactive = FALSE")});
    // The same area combo filters the customer's ZIP in one variant and the contractor's in the
    // other, just as in BuildBookings().
    pick.AndCombo(byCustomer_ ? QStringLiteral("C.ZIP") : QStringLiteral("V.ZIP"), *rptcmbAreas);
    if (rptAllLbDisciplines)
        pick.AndList(QStringLiteral("V.DISCIPLINE"), *rptAllLbDisciplines);
    // Searches for values that begin with the typed text, ignoring case, so "smi" finds "Smith".
    // The column name comes from the field list, which is why the index is checked first, while
    // the text itself is passed as a bound value. Blank input adds no condition.
    if (const QString typed = find.trimmed(); !typed.isEmpty() && findIndex >= 0 && findIndex < party.FindByFields.GetCount())
        pick.And(QStringLiteral("UPPER(%1) LIKE %2")
                     .arg(party.FindByFields.GetKey(findIndex), pick.Bind(db::LikePattern::StartsWith(typed.toUpper()))));
    // An index outside the list leaves the result unsorted instead of reading past the fields.
    // DESC is appended only together with a column.
    if (orderIndex >= 0 && orderIndex < party.OrderByFields.GetCount())
        pick.Add(QStringLiteral("ORDER BY ") + party.OrderByFields.GetKey(orderIndex) +
                 (descending ? QStringLiteral(" DESC") : QString()));
    sql = pick.Text().split(QLatin1Char('\n'));
    params = pick.Params();
}

void TScheduleDialog::CheckParams()
{
    // The schedule by customer closes without checks.
    if (!byCustomer_)
        TZarnReportUnit::CheckParams();
}

// Reads the bookings that match the dialog's choices and turns them into groups of single days for
// the report. The days refer to their booking by its index in Rows, so Rows must not be reordered
// or shortened afterwards. Both lists are cleared first, which allows repeated runs.
void TScheduleDialog::BuildBookings()
{
    Rows.clear();
    Groups.clear();
    // COALESCE takes the customer's data and falls back to the prospect's. By contractor, the
    // customer is joined only when no prospect is set, so a prospect booking shows the prospect.
    // By customer, a customer is required and the prospect join can never match (0=1); it is there
    // so that the P columns exist and one column list serves both. WHERE 0=0 gives the conditions
    // added below something to attach to.
    TReportSql sql({QStringLiteral("SELECT B.VENDID, B.CUSTID, B.ProspectID, B.BEGDATE, B.ENDDATE, B.STARTTIME, B.FINISHTIME,"),
                    QStringLiteral("  V.COMPANY VENDCO, V.DISCIPLINE, B.TODO, B.OEINV, B.OEDT,"),
                    QStringLiteral("  COALESCE(C.COMPANY, P.COMPANY) CUSTCO, COALESCE(C.FIRSTNAME, P.FIRSTNAME) FIRSTNAME,"),
                    QStringLiteral("  COALESCE(C.ADDR1, P.ADDR1) ADDR1, COALESCE(C.ADDR2, P.ADDR2) ADDR2,"),
                    QStringLiteral("  COALESCE(C.CITY, P.CITY) CITY, COALESCE(C.ZIP, P.ZIP) ZIP, COALESCE(C.PHONE, P.PHONE) PHONE,"),
                    QStringLiteral("  COALESCE(C.FAX, P.FAX) FAX, COALESCE(C.ALTPHONE, P.ALTPHONE) ALTPHONE,"),
                    QStringLiteral("  COALESCE(C.PHONEW, P.PHONEW) PHONEW,"),
                    QStringLiteral("  O.JOBNO, J.[DESC] JOBDESC, O.SHIPTO1, O.SHIPTO2, O.SHIPTO3, O.SHIPTO4, O.SHIPTO5, O.SHIPTO6"),
                    QStringLiteral("FROM Booking B INNER JOIN Vend V ON B.VENDID = V.ID"),
                    byCustomer_ ? QStringLiteral("  INNER JOIN Cust C ON B.CUSTID = C.ID")
                                : QStringLiteral("  LEFT OUTER JOIN Cust C ON B.CUSTID = C.ID AND B.ProspectID IS NULL"),
                    byCustomer_ ? QStringLiteral("  LEFT OUTER JOIN Prospect P ON 0=1")
                                : QStringLiteral("  LEFT OUTER JOIN Prospect P ON B.ProspectID = P.ID"),
                    QStringLiteral("  LEFT OUTER JOIN OE O ON O.NUMBER = B.OEINV AND O.TYPE = B.OEDT"),
                    QStringLiteral("  LEFT OUTER JOIN Jobs J ON J.JOBNO = O.JOBNO"), QStringLiteral("WHERE 0=0")});
    sql.And(BookingCoversRange(sql, QStringLiteral("B"), StartDate(), EndDate()));
    // By customer there are two area choices, one for the customer's ZIP and one for the
    // contractor's. By contractor the single area combo applies to the contractor's ZIP.
    if (byCustomer_) {
        sql.AndCombo(QStringLiteral("C.ZIP"), *rptcmbAreas);
        sql.AndCombo(QStringLiteral("V.ZIP"), *rptVendArea);
        sql.AndList(QStringLiteral("B.CUSTID"), *rptCustomers);
        sql.Add(QStringLiteral("ORDER BY B.CUSTID, B.BEGDATE, B.STARTTIME"));
    } else {
        sql.AndList(QStringLiteral("V.DISCIPLINE"), *rptAllLbDisciplines);
        sql.AndCombo(QStringLiteral("V.ZIP"), *rptcmbAreas);
        sql.AndList(QStringLiteral("V.ID"), *rptlbContractor);
        sql.Add(QStringLiteral("ORDER BY V.COMPANY, B.BEGDATE, B.STARTTIME"));
    }
    db::Query q(Connection);
    sql.ApplyTo(q);
    Rows = ReadRows(q);
    for (qsizetype i = 0; i < Rows.size(); ++i) {
        const QVariantMap &r = Rows[i];
        const QString id = val(r, byCustomer_ ? "CUSTID" : "VENDID");
        // Groups are matched by ID, not by name, so two contractors with the same company name
        // keep separate groups.
        auto group = std::find_if(Groups.begin(), Groups.end(), [&](const TScheduleGroup &g) { return g.ID == id; });
        if (group == Groups.end()) {
            // The name serves as the sort key. Upper case makes the order independent of spelling
            // in capitals, and only the first 35 characters count.
            Groups.append({id, val(r, byCustomer_ ? "CUSTCO" : "VENDCO").toUpper().left(35), {}});
            // Appending can move the list's storage, so the iterator is taken again from the new
            // end.
            group = Groups.end() - 1;
        }
        const QDate last = r.value(QStringLiteral("ENDDATE")).toDate();
        // Adds one entry per day, both ends included: a booking from the 3rd to the 5th gives
        // three. Days outside the chosen range are kept. An invalid start, or an end before the
        // start, gives no entry, and a group left without days prints nothing.
        for (QDate d = r.value(QStringLiteral("BEGDATE")).toDate(); d.isValid() && d <= last; d = d.addDays(1))
            group->Days.append({r.value(QStringLiteral("STARTTIME")).toInt(), d, i});
    }
    // Stable sorts keep equal names and equal days in the order read.
    std::stable_sort(Groups.begin(), Groups.end(),
                     [](const TScheduleGroup &a, const TScheduleGroup &b) { return a.Name < b.Name; });
    // Puts the days of different bookings in order of time. With booking A on the 3rd and 4th at
    // 14:00 and booking B on the 4th at 9:00, the result is A on the 3rd, B on the 4th, A on the
    // 4th.
    for (TScheduleGroup &g : Groups)
        std::stable_sort(g.Days.begin(), g.Days.end(), [](const TScheduleDay &a, const TScheduleDay &b) {
            return a.Day != b.Day ? a.Day < b.Day : a.StartTime < b.StartTime;
        });
}

// Passes on the dialog's own flag, so the report reads the groups the way BuildBookings() formed
// them.
std::unique_ptr<TKvoReport_Package> TScheduleDialog::GetReportClass()
{
    return std::make_unique<TScheduleRpt>(byCustomer_);
}

TfrmScheduleRpt::TfrmScheduleRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TScheduleDialog(std::move(connection), owner, userName, false)
{
    setObjectName(QStringLiteral("frmScheduleRpt"));
}

namespace uScheduleRpts {

// Shared by both schedule dialogs, which have the same option box. All three options are off by
// default.
void addOptionsDefault(TDefaultList &defaults)
{
    auto &ops = defaults.Add<TDefaultItemCheckList>(QStringLiteral("rptOps"), LoadZarnResString(5280));
    ops.Add(QStringLiteral("One Booking per Page"), false);
    ops.Add(QStringLiteral("Show Other Contractors"), false);
    ops.Add(QStringLiteral("Include Details"), false);
}

} // namespace uScheduleRpts

// Describes the stored defaults of this dialog. Each entry goes by the object name of the control
// it belongs to, so renaming a control in the constructor requires the same change here.
void TfrmScheduleRpt::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDateRange"), QStringLiteral("Date Range"));
    AddAreaDefault(defaults, QStringLiteral("rptcmbAreas"), QStringLiteral("Area"));
    // The call returns the new entry, which allows the grouping to be set on it afterwards. As in
    // the dialog, the grouping reduces the contractors' rows to one per discipline.
    AddAllPickDefault(defaults, QStringLiteral("rptAllLbDisciplines"), QStringLiteral("Discipline"),
                      QStringLiteral("SELECT Discipline FROM Vend WHERE Contractor = TRUE"), QStringLiteral("Discipline"),
                      QStringLiteral("Discipline"), {{QStringLiteral("Discipline"), 3042}}, 0)
        .GroupBySQL = QStringLiteral("GROUP BY Discipline");
    AddAllPickDefault(defaults, QStringLiteral("rptlbContractor"), LoadZarnResString(46),
                      QStringLiteral("SELECT V.ID, V.COMPANY, V.DISCIPLINE, V.ZIP FROM VEND V WHERE CONTRACTOR = TRUE AND "
                                     "V.Inactive = FALSE"),
                      QStringLiteral("ID"), QStringLiteral("Company"),
                      {{QStringLiteral("V.ID"), 3015}, {QStringLiteral("V.Company"), 3016},
                       {QStringLiteral("V.DISCIPLINE"), 3042}, {QStringLiteral("V.ZIP"), 3041}},
                      1);
    addOptionsDefault(defaults);
}

TfrmScheduleRptByCust::TfrmScheduleRptByCust(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TScheduleDialog(std::move(connection), owner, userName, true)
{
    setObjectName(QStringLiteral("frmScheduleRptByCust"));
}

// Differs from the schedule by contractor in offering customers and two areas: rptcmbAreas for the
// customer's ZIP and rptVendArea for the contractor's.
void TfrmScheduleRptByCust::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDateRange"), QStringLiteral("Date Range"));
    AddAllPickDefault(defaults, QStringLiteral("rptCustomers"), LoadZarnResString(52),
                      QStringLiteral("SELECT C.ID, C.Company, C.Addr1, C.Phone FROM Cust C WHERE C.Inactive = False"),
                      QStringLiteral("ID"), QStringLiteral("Company"),
                      {{QStringLiteral("C.ID"), 3026}, {QStringLiteral("C.Company"), 3027}, {QStringLiteral("C.Addr1"), 3043},
                       {QStringLiteral("C.Phone"), 3045}},
                      1);
    AddAreaDefault(defaults, QStringLiteral("rptcmbAreas"), QStringLiteral("Area"));
    AddAreaDefault(defaults, QStringLiteral("rptVendArea"), QStringLiteral("Contractors Area"));
    addOptionsDefault(defaults);
}

// ---- uninvoiced and no stock dialogs ------------------------------------------

TfrmUnInvociesBookings::TfrmUnInvociesBookings(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmUnInvociesBookings"));
    setWindowTitle(QStringLiteral("Uninvoiced Bookings"));
    // This dialog names its range control rptDates, although it is reached through the same
    // rptDateRange member as in the others. The defaults use the object name.
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("dddd, d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("d/MM/yyyy"));
    rptShow = new TKvoRptRadioGroup(pnlForm);
    rptShow->setObjectName(QStringLiteral("rptShow"));
    rptShow->setTitle(QStringLiteral("Show"));
    rptShow->DisplayLabel = QStringLiteral("Showing");
    // TUninvoicedRpt tests for index 1 to include both document types, so "All" has to stay in
    // second place.
    rptShow->SetItems({QStringLiteral("Uninvoiced"), QStringLiteral("All")});
    rptShow->SetItemIndex(0);
    AddControl(rptShow);
    rptDisciplines = NewReportAllList(pnlForm, QStringLiteral("rptDisciplines"));
    // The pick leaves out the installers' discipline; the pick list runs
    // text only, so the catalogue's word goes in with its quotes doubled.
    rptDisciplines->SetSQL({QStringLiteral("SELECT [Discipline]"), QStringLiteral("FROM Discpl"),
                            QStringLiteral("WHERE [Discipline] <> '%1'").arg(AddQuotes(LoadZarnResString(5037)))});
    rptDisciplines->SetKeyField(QStringLiteral("Discipline"));
    rptDisciplines->SetDescField(QStringLiteral("Discipline"));
    rptDisciplines->FindByFields.Add(QStringLiteral("[Discipline]"), LoadZarnResString(3042));
    rptDisciplines->OrderByFields.Add(QStringLiteral("[Discipline]"), LoadZarnResString(3042));
    rptDisciplines->DisplayFields.Add(QStringLiteral("Discipline"), LoadZarnResString(3042));
    rptDisciplines->setTitle(LoadZarnResString(168));
    rptDisciplines->SetAllCaption(LoadZarnResString(168));
    rptDisciplines->PickCaption = LoadZarnResString(168);
    rptDisciplines->DisplayLabel = LoadZarnResString(168);
    AddControl(rptDisciplines);
    rptDisciplines->OnChange = [this](QObject *) { SetOK(); };
    FinishLayout();
    SetOK();
}

// The discipline list is the only choice here that can be left unusable, so it alone decides about
// the OK button.
void TfrmUnInvociesBookings::SetOK()
{
    pnlButtons->SetOK(ListUsable(*rptDisciplines));
}

void TfrmUnInvociesBookings::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    // The captions and the preselected first entry mirror those of the dialog's own radio group.
    auto &show = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptShow"), QStringLiteral("Show"));
    show.SetLines({QStringLiteral("Uninvoiced"), QStringLiteral("All")});
    show.ItemIndex = 0;
    AddAllPickDefault(defaults, QStringLiteral("rptDisciplines"), LoadZarnResString(168),
                      QStringLiteral("SELECT [Discipline] FROM Discpl WHERE [Discipline] <> '%1'")
                          .arg(AddQuotes(LoadZarnResString(5037))),
                      QStringLiteral("Discipline"), QStringLiteral("Discipline"), {{QStringLiteral("[Discipline]"), 3042}}, 0);
}

// TUninvoicedRpt takes its choices from this dialog type, so the two classes have to be used as a
// pair.
std::unique_ptr<TKvoReport_Package> TfrmUnInvociesBookings::GetReportClass()
{
    return std::make_unique<TUninvoicedRpt>();
}

TfrmSDNoStockRpt::TfrmSDNoStockRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmSDNoStockRpt"));
    setWindowTitle(QStringLiteral("No Stock Assigned Report"));
    AddDateRange(QStringLiteral("rptDateRng"));
    rptDateRange->DisplayFormat = QStringLiteral("dddd, d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("d/MM/yyyy"));
    rptItemTypes = new TKvoRptRadioGroup(pnlForm);
    rptItemTypes->setObjectName(QStringLiteral("rptItemTypes"));
    rptItemTypes->setTitle(QStringLiteral("Item Types"));
    rptItemTypes->DisplayLabel = QStringLiteral("Item Type");
    // The position of each entry selects the case in TNoStockRpt::MakeReport(): all, type 0, type
    // 5. A new entry needs a case there and a line in GetReportDefaults().
    rptItemTypes->SetItems({QStringLiteral("All"), LoadZarnResString(148), LoadZarnResString(505)});
    rptItemTypes->SetItemIndex(0);
    AddControl(rptItemTypes);
    FinishLayout();
    AddActionList();
}

// The entry names and the order of the item types repeat the constructor, since a default is
// stored as an index into this list.
void TfrmSDNoStockRpt::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDateRng"), QStringLiteral("Date Range"));
    auto &types = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptItemTypes"), QStringLiteral("Item Types"));
    types.SetLines({QStringLiteral("All"), LoadZarnResString(148), LoadZarnResString(505)});
    types.ItemIndex = 0;
}

// The report reads the date range and rptItemTypes from this dialog type, so it cannot be run from
// another one.
std::unique_ptr<TKvoReport_Package> TfrmSDNoStockRpt::GetReportClass()
{
    return std::make_unique<TNoStockRpt>();
}

} // namespace zarn::reports
