// The required orders detail report: order lines waiting on posted purchase
// orders not yet receipted, a page per required day, each document's lines
// with their cut lengths and special order instructions, then the
// document's customer, job type and the customer and lay addresses.
#include "zarn/reports/PurchaseHistoryReports.h"

#include "zarn/common/DocTypes.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/SchedulerReports.h"

#include <QHash>

namespace zarn::reports {

namespace uReqdOrders {

using enum TAlignment;

// Reads a result column by name without the blanks around its value. Keys built from it match only
// keys whose text was trimmed as well.
QString text(db::Query &q, const char *name)
{
    return q[QLatin1String(name)].asString().trimmed();
}

// A line's cuts and notes are found by the line's document and record.
QString lineKey(const QString &number, const QString &type, double record)
{
    // The separator keeps neighbouring parts apart, so number 12 with type 3 cannot read like
    // number 1 with type 23. The record number is written with four decimals, so 2 read from OEDET
    // and 2 read from a PARENTREC column both give 2.0000. The type goes in untrimmed and must
    // come in the same form from each query.
    return number.trimmed() + QLatin1Char('\x1f') + type + QLatin1Char('\x1f') + QString::number(record, 'f', 4);
}

// What the footer prints for one document: the customer's name and job type, up to three address
// lines and up to six lines of the lay address.
struct TCustomer {
    QString Company, JobType;
    QString Addr[3], ShipTo[6];
};

// Prints the order lines from one main query and three lookups that are read beforehand, so no
// further statement is needed per line. The lookups are joined to the lines in memory, by the keys
// described at the fields below.
class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Required Orders Detail Report"),
                   {{15, 35, 35, 12, 30},
                    {taRightJustify, taLeftJustify, taLeftJustify, taRightJustify, taLeftJustify},
                    {QStringLiteral("Item #"), QStringLiteral("Description"), QStringLiteral("Vendor"),
                     QStringLiteral("Quantity"), QStringLiteral("Cut Lengths")},
                    QStringLiteral("=====")})
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmReqdOrders>();
        const QString price = form.PriceFormat;
        // The lookups must be filled before the walk starts, since rows and footers take from them
        // at once. readCuts appends to its lists and counts on cuts_ being empty, as it is in the
        // new object GetReportClass makes.
        readCuts(form, price);
        readNotes(form);
        readCustomers(form);
        form.LinesStatement().ApplyTo(*form.qryAnalysis_);
        bool first = true;
        QDate day;
        QString number, type;
        return WalkQuery(
            *form.qryAnalysis_,
            [&](db::Query &q) {
                const QDate lineDay = q[QStringLiteral("REQUIREDDATE")].asDate();
                const QString lineNumber = q[QStringLiteral("NUMBER")].asString();
                const QString lineType = q[QStringLiteral("TYPE")].asString();
                // A new document starts when the day, number or type differs from the line before.
                // This relies on the order of LinesStatement: unsorted lines would repeat headings
                // and footers. A document whose purchase orders are required on two days is
                // printed under both, with a footer each time.
                if (first || lineDay != day || lineNumber != number || lineType != type) {
                    // The footer belongs to the document just finished, so it is written while
                    // type and number still hold the old values, and before FillOut so that it
                    // stays on the old day's page.
                    if (!first)
                        footer(type, number);
                    if (first || lineDay != day) {
                        // Each required day starts a page of its own.
                        if (!first)
                            FillOut();
                        AddLine(QStringLiteral("Date required : ") + FieldDate(q[QStringLiteral("REQUIREDDATE")]));
                    }
                    AddLine(QString());
                    AddLine(heading(lineType, lineNumber));
                    first = false;
                    day = lineDay;
                    number = lineNumber;
                    type = lineType;
                }
                // The same key finds the cuts and the note. For the cuts the item is added,
                // because ITEMCUTS is matched by item as well.
                const QString key = lineKey(lineNumber, lineType, q[QStringLiteral("RECORDNO")].asFloat());
                // A line without cuts finds no entry in the hash; the empty list joins to an empty
                // text and the cell stays blank.
                Row({text(q, "ITEM"), text(q, "DESC"), text(q, "VENDOR"),
                     MoneyText(db::Money::fromDouble(q[QStringLiteral("QTYSHIP")].asFloat()), price),
                     cuts_.value(key + QLatin1Char('\x1f') + text(q, "ITEM")).join(QStringLiteral(", "))});
                // The instructions wrap by words at the report's width, their
                // own line breaks kept, the same on every screen.
                const QStringList note = WrapWords(notes_.value(key), ReportWidth);
                // Returns from this row alone, and the walk goes on with the next line. A line
                // with no note gets neither the caption nor the blank lines around it.
                if (note.isEmpty())
                    return;
                AddLine(QString());
                AddLine(QStringLiteral("Special order instructions :"));
                for (const QString &l : note)
                    AddLine(l);
                AddLine(QString());
            },
            [&] {
                // Footers are otherwise written when the next document begins, so the last
                // document gets its own here. If the query gave no rows, first is still true and
                // no footer is printed.
                if (!first)
                    footer(type, number);
            });
    }

private:
    static QString heading(const QString &type, const QString &number)
    {
        return GetDocName(type) + QStringLiteral(" # : ") + number.trimmed();
    }

    // Prints two texts side by side in columns of 40, apart from the report's own five columns.
    void pair(const QString &left, const QString &right)
    {
        AddColsFixedWidths({40, 40}, {taLeftJustify, taLeftJustify}, {left, right});
    }

    void footer(const QString &type, const QString &number)
    {
        // The key is the type and then the trimmed number, built the same way in readCustomers. A
        // document that is not found, for instance because it has no customer record, gives an
        // empty TCustomer, and the footer prints its captions without values.
        const TCustomer c = customers_.value(type + QLatin1Char('\x1f') + number.trimmed());
        AddLine(QString());
        AddLine(QStringLiteral("Job Type : ") + c.JobType);
        AddLine(QString());
        pair(QStringLiteral("Customer : ") + c.Company, heading(type, number));
        pair(QStringLiteral("Address"), QStringLiteral("Lay Address"));
        // The first three rows may hold text on either side, and a row is left out when both sides
        // are empty. With no second customer address but a second lay address, the left half is
        // blank and the right half is printed.
        for (int i = 0; i < 3; ++i)
            if (!c.Addr[i].isEmpty() || !c.ShipTo[i].isEmpty())
                pair(c.Addr[i], c.ShipTo[i]);
        // The customer has three address lines at most, so lines four to six have the lay address
        // alone.
        for (int i = 3; i < 6; ++i)
            if (!c.ShipTo[i].isEmpty())
                pair(QString(), c.ShipTo[i]);
        AddLine(QString());
    }

    // Collects the cut lengths, formatted for printing, into one list per line and item. The
    // statement sorts by CUTID within a line, and the lengths are appended and later printed in
    // that order.
    void readCuts(TfrmReqdOrders &form, const QString &price)
    {
        form.CutsStatement().ApplyTo(*form.qryItemCuts_);
        form.qryItemCuts_->open();
        for (db::Query &q = *form.qryItemCuts_; !q.eof(); q.next())
            cuts_[lineKey(q[QStringLiteral("NUMBER")].asString(), q[QStringLiteral("LTYPE")].asString(),
                          q[QStringLiteral("PARENTREC")].asFloat()) +
                  QLatin1Char('\x1f') + text(q, "ITEM")]
                << MoneyText(db::Money::fromDouble(q[QStringLiteral("QUANTITY")].asFloat()), price);
        form.qryItemCuts_->close();
    }

    // Keeps one note per order line. The statement sorts the notes of a line by zrecno, so the one
    // kept has the lowest.
    void readNotes(TfrmReqdOrders &form)
    {
        form.NotesStatement().ApplyTo(*form.qryOEDTNote_);
        form.qryOEDTNote_->open();
        for (db::Query &q = *form.qryOEDTNote_; !q.eof(); q.next()) {
            const QString key = lineKey(q[QStringLiteral("NUMBER")].asString(), q[QStringLiteral("TYPE")].asString(),
                                        q[QStringLiteral("PARENTREC")].asFloat());
            // The line's first note is the one its memo shows.
            if (!notes_.contains(key))
                notes_.insert(key, q[QStringLiteral("PODESC")].asString());
        }
        form.qryOEDTNote_->close();
    }

    // Loads the customer and address details of each document that has a line in the report, so
    // footer needs no query.
    void readCustomers(TfrmReqdOrders &form)
    {
        form.CustomerStatement().ApplyTo(*form.qryCust_);
        form.qryCust_->open();
        for (db::Query &q = *form.qryCust_; !q.eof(); q.next()) {
            TCustomer c;
            c.Company = text(q, "COMPANY");
            c.JobType = text(q, "FULLDESC");
            c.Addr[0] = text(q, "ADDR1");
            c.Addr[1] = text(q, "ADDR2");
            c.Addr[2] = text(q, "CITY");
            // The columns count from 1 and the array from 0: i = 0 reads SHIPTO1 and i = 5 reads
            // SHIPTO6.
            for (int i = 0; i < 6; ++i)
                c.ShipTo[i] = q[QStringLiteral("SHIPTO%1").arg(i + 1)].asString().trimmed();
            customers_.insert(q[QStringLiteral("TYPE")].asString() + QLatin1Char('\x1f') + text(q, "NUMBER"), c);
        }
        form.qryCust_->close();
    }

    // Keyed by lineKey, the separator and the trimmed item number; holds the formatted lengths.
    QHash<QString, QStringList> cuts_;
    // Keyed by lineKey alone; holds the note's text as stored, which MakeReport wraps.
    QHash<QString, QString> notes_;
    // Keyed by type, separator and trimmed number, the reverse of the order lineKey uses.
    QHash<QString, TCustomer> customers_;
};

} // namespace uReqdOrders

TfrmReqdOrders::TfrmReqdOrders(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmReqdOrders"));
    setWindowTitle(QStringLiteral("Required Orders Detail Report"));
    AddDateRange(QStringLiteral("rptDates"));
    tblUser_->setObjectName(QStringLiteral("mtblUser_"));
    rptDateRange->DisplayFormat = QStringLiteral("d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    DateCheck = TDateCheck::dcEndAfter;
    // Makes a named query with no statement yet; MakeReport gives each of the four its text when
    // the report runs.
    const auto query = [this](const char *name) {
        auto *q = new db::Query(Connection, QString(), this);
        q->setObjectName(QLatin1String(name));
        return q;
    };
    qryAnalysis_ = query("qryAnalysis_");
    qryItemCuts_ = query("qryItemCuts_");
    qryOEDTNote_ = query("qryOEDTNote_");
    qryCust_ = query("qryCust_");
    FinishLayout();
}

void TfrmReqdOrders::GetReportDefaults(TDefaultList &defaults)
{
    TZarnReportBase::GetReportDefaults(defaults);
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
}

// The conditions that decide which order lines are reported, shared by the four statements so that
// lines, cuts, notes and customers cover the same set. The calling statement must have IP under
// the alias P and a WHERE clause already open. A null in either flag fails its test, so such a
// purchase order is left out.
void TfrmReqdOrders::andLines(TReportSql &sql) const
{
    sql.And(QStringLiteral("P.PORECEIPT = FALSE"));
    sql.And(QStringLiteral("P.POSTED = TRUE"));
    sql.AndBetween(QStringLiteral("P.REQUIREDDATE"), StartDate(), EndDate());
}

// One row per order line tied to a purchase order; a line without one is dropped by the inner
// join. The sort order is part of the contract with MakeReport, which starts pages and documents
// wherever these columns change.
TReportSql TfrmReqdOrders::LinesStatement() const
{
    TReportSql sql({QStringLiteral("SELECT D.NUMBER, D.ITEM, D.QTYSHIP, D.[DESC], P.REQUIREDDATE, P.ID, D.RECORDNO, D.TYPE, "
                                   "V.COMPANY VENDOR"),
                    QStringLiteral("FROM OEDET D INNER JOIN IP P ON D.PONUMBER = P.NUMBER"),
                    QStringLiteral(" LEFT OUTER JOIN VEND V ON P.ID = V.ID"), QStringLiteral("WHERE 0=0")});
    andLines(sql);
    sql.Add(QStringLiteral("ORDER BY P.REQUIREDDATE, D.NUMBER, D.TYPE, D.RECORDNO"));
    return sql;
}

TReportSql TfrmReqdOrders::CutsStatement() const
{
    // Every cut of a listed line, matched by its number, item and parent
    // record; the line's type comes along to key it.
    TReportSql sql({QStringLiteral("SELECT D.TYPE LTYPE, C.NUMBER, C.ITEM, C.QUANTITY, C.PARENTREC"),
                    QStringLiteral("FROM ITEMCUTS C INNER JOIN OEDET D ON (C.PARENTREC = D.RECORDNO AND C.ITEM = D.ITEM "
                                   "AND C.NUMBER = D.NUMBER)"),
                    QStringLiteral(" INNER JOIN IP P ON D.PONUMBER = P.NUMBER"), QStringLiteral("WHERE 0=0")});
    andLines(sql);
    sql.Add(QStringLiteral("ORDER BY C.NUMBER, C.PARENTREC, C.CUTID"));
    return sql;
}

// EXISTS picks the notes without multiplying them, as a join could if several lines matched. The
// bracket is left open so that andLines adds its conditions inside the subquery, where P is known,
// and it is closed right afterwards.
TReportSql TfrmReqdOrders::NotesStatement() const
{
    TReportSql sql({QStringLiteral("SELECT N.NUMBER, N.TYPE, N.PARENTREC, N.PODESC"), QStringLiteral("FROM OEDTNOTE N"),
                    QStringLiteral("WHERE EXISTS (SELECT 1 FROM OEDET D INNER JOIN IP P ON D.PONUMBER = P.NUMBER"),
                    QStringLiteral(" WHERE TRIM(D.NUMBER) = TRIM(N.NUMBER) AND D.TYPE = N.TYPE AND D.RECORDNO = N.PARENTREC")});
    andLines(sql);
    sql.Add(QStringLiteral(")"));
    sql.Add(QStringLiteral("ORDER BY N.NUMBER, N.TYPE, N.PARENTREC, N.zrecno"));
    return sql;
}

// Gives a document's details once however many of its lines are listed, since the lines are tested
// in a subquery and not joined. As in NotesStatement, andLines must run before the closing bracket
// is added. A missing customer type leaves the job type empty but keeps the row.
TReportSql TfrmReqdOrders::CustomerStatement() const
{
    TReportSql sql({QStringLiteral("SELECT O.TYPE, O.NUMBER, C.COMPANY, C.ADDR1, C.ADDR2, C.CITY, O.SHIPTO1, O.SHIPTO2, "
                                   "O.SHIPTO3, O.SHIPTO4, O.SHIPTO5, O.SHIPTO6, T.FULLDESC"),
                    QStringLiteral("FROM OE O INNER JOIN CUST C ON O.ID = C.ID"),
                    QStringLiteral(" LEFT OUTER JOIN CUSTTYPE T ON C.CUSTTYPE = T.TYPECODE"),
                    QStringLiteral("WHERE EXISTS (SELECT 1 FROM OEDET D INNER JOIN IP P ON D.PONUMBER = P.NUMBER"),
                    QStringLiteral(" WHERE D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE")});
    andLines(sql);
    sql.Add(QStringLiteral(")"));
    return sql;
}

std::unique_ptr<TKvoReport_Package> TfrmReqdOrders::GetReportClass()
{
    return std::make_unique<uReqdOrders::TRpt>();
}

} // namespace zarn::reports
