// The purchase order report: every line of the orders raised or required in
// a range, vendor by vendor, with the order's state letter and what is still
// to come; for the cost right the line values and totals; the letters'
// legend last.
#include "zarn/reports/PurchaseOrderReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QHash>
#include <QSet>

namespace zarn::reports {

namespace uPOReport {

using enum TAlignment;

// The span of the first twelve columns and the amount under "Total Cost".
constexpr quint8 kTotalCaption = 178, kTotalAmount = 12;

// Widths, Aligns, Captions and Rule describe the same columns by position, so a column has to be
// added to all four. There are eleven without costs and thirteen with them.
TColumns layout(bool costs)
{
    TColumns c{{10, 1, 10, 10, 6, 35, 15, 35, 15, 12, 6},
               {taRightJustify, taCenter, taCenter, taCenter, taRightJustify, taLeftJustify, taRightJustify,
                taLeftJustify, taLeftJustify, taRightJustify, taLeftJustify},
               {QStringLiteral("P.O. #"), QStringLiteral("S"), QStringLiteral("Raised"), QStringLiteral("Date Reqd"),
                QStringLiteral("Cust #"), QStringLiteral("Customer"), QStringLiteral("Item #"),
                QStringLiteral("Description"), QStringLiteral("Colour"), QStringLiteral("Quantity"),
                QStringLiteral("Units")},
               QString(11, QLatin1Char('='))};
    if (costs) {
        // The twelve widths up to "Unit Cost" add up to 167, and eleven single gaps between them
        // make the 178 of kTotalCaption. A changed width here has to be carried into that
        // constant, or the totals no longer sit under "Total Cost".
        c.Widths << 12 << 12;
        c.Aligns << taRightJustify << taRightJustify;
        c.Captions << QStringLiteral("Unit Cost") << QStringLiteral("Total Cost");
        c.Rule += QStringLiteral("==");
    }
    return c;
}

QString text(db::Query &q, const char *name)
{
    return q[QLatin1String(name)].asString().trimmed();
}

// One order line as printed, its value already worked out.
struct TLine {
    QStringList Cells; // "Cust #" through "Units", and the costs
    // Filled whether or not costs are shown, while Cells holds it as text only for users with the
    // cost right.
    db::Money Ext;
};

// Joins orders and lines in memory: readLines first gathers the lines by order number, then
// MakeReport walks the orders sorted by vendor and picks up each order's own lines. Both
// statements take their conditions from andOrders, so they cover the same orders.
class TRpt : public TUnitRpt {
public:
    // The cost right is read as the writer is made: the page is measured
    // for the report's width before the body runs.
    explicit TRpt(bool showCosts)
        : TUnitRpt(QStringLiteral("Purchase Order Report."), layout(showCosts), TKvoReportOrientation::roLandscape),
          showCosts_(showCosts)
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmPOReport>();
        // The destructor runs on every way out of the body, the early return for an empty range
        // and an exception included. It refers to the form's queries and to this writer, so both
        // must outlive the body.
        struct Finally {
            TRpt &r;
            TfrmPOReport &f;
            ~Finally()
            {
                r.FillOut();
                r.PleaseWaitEnd();
                f.tblIPDet_->close();
                f.qryIP_->close();
            }
        } finally{*this, form};
        PleaseWait(LoadZarnResString(5000));
        // Reading all the lines up front saves a query per order.
        const QHash<QString, QList<TLine>> lines = readLines(form);
        db::Query &q = *form.qryIP_;
        form.Statement().ApplyTo(q);
        q.open();
        PleaseWait(LoadZarnResString(5001));
        q.first();
        // Returning here also keeps the code below from reading a vendor out of an empty result.
        // The legend is not printed in this case.
        if (q.eof()) {
            // The page header alone: the range held no order.
            NewPage();
            return true;
        }
        // The ID is kept as stored, because the break test compares it with the untrimmed field of
        // the next row. Only the printed heading trims it.
        QString vendor = q[QStringLiteral("ID")].asString(), company = q[QStringLiteral("VCOMPANY")].asString();
        AddLine(QStringLiteral("Vendor : ") + vendor.trimmed() + QStringLiteral(" - ") + company);
        AddLine(QString());
        db::Money vendorTotal, grandTotal;
        while (!q.eof()) {
            // These four cells fill the columns "P.O. #" to "Date Reqd"; the cells of a TLine
            // follow from "Cust #" on.
            QStringList order{text(q, "NUMBER"),
                              TfrmPOReport::StatusLetter(q[QStringLiteral("POSTED")].asBoolean(),
                                                         q[QStringLiteral("PORECEIPT")].asBoolean(),
                                                         q[QStringLiteral("CLOSED")].asBoolean(),
                                                         q[QStringLiteral("APDOCKET")].asBoolean(),
                                                         q[QStringLiteral("CANCELED")].asBoolean()),
                              FieldDate(q[QStringLiteral("DATE")]), FieldDate(q[QStringLiteral("REQUIREDDATE")])};
            // The key is trimmed here just as in readLines, otherwise padded numbers would not
            // match. An order without lines gives an empty list.
            const QList<TLine> own = lines.value(text(q, "NUMBER"));
            if (own.isEmpty()) {
                // The line cells stay empty, each cut to its column.
                QStringList cells = order;
                // Pads the four order cells to eleven, or to thirteen when costs are shown.
                while (cells.size() < Columns.Widths.size())
                    cells << QString();
                Row(cells);
            }
            for (const TLine &l : own) {
                Row(order + l.Cells);
                // Only the first line of an order carries its number, letter and dates. An order
                // with three lines shows them once and then has four blank cells on the other two
                // rows.
                order = QStringList(4, QString());
                vendorTotal += l.Ext;
            }
            // The query moves on before the vendor test, so from here q is on the next order,
            // while vendor and company still name the one just finished. They must not be
            // reassigned until its total has been printed.
            q.next();
            if (!q.eof() && q[QStringLiteral("ID")].asString() == vendor)
                continue;
            // Reached once per vendor, the last one included, because the end of the data does not
            // take the continue above. Vendors worth 100.00 and 50.00 thus give a grand total of
            // 150.00.
            grandTotal += vendorTotal;
            if (showCosts_) {
                AddSeparators({kTotalCaption, kTotalAmount}, QStringLiteral(" -"));
                totalLine(QStringLiteral("Total For Vendor : ") + vendor + QStringLiteral(" - ") + company, vendorTotal,
                          form);
            }
            vendorTotal = db::Money();
            // After the last vendor there is no row left to take a heading from.
            if (q.eof())
                break;
            vendor = q[QStringLiteral("ID")].asString();
            company = q[QStringLiteral("VCOMPANY")].asString();
            AddLine(QString());
            AddLine(QStringLiteral("Vendor : ") + vendor.trimmed() + QStringLiteral(" - ") + company);
            AddLine(QString());
        }
        if (showCosts_) {
            AddLine(QString());
            AddSeparators({kTotalCaption, kTotalAmount}, QStringLiteral(" ="));
            totalLine(QStringLiteral("Grand Total"), grandTotal, form);
        }
        AddLine(QString());
        AddLine(QString());
        AddLine(LoadZarnResString(5063));
        AddSeparators({15}, QStringLiteral("="));
        const std::pair<const char *, int> legend[] = {{"B : ", 5057}, {"C : ", 5058}, {"P : ", 5059},
                                                       {"R : ", 5060}, {"U : ", 5061}, {"X : ", 5062}};
        // The letters are those StatusLetter returns, so a letter added there needs an entry here
        // too.
        for (const auto &[letter, message] : legend)
            AddLine(QLatin1String(letter) + LoadZarnResString(message));
        return true;
    }

private:
    void totalLine(const QString &caption, db::Money amount, TfrmPOReport &form)
    {
        // Uses two spans instead of the report's columns, so a long vendor caption can run across
        // the first twelve.
        AddColsFixedWidths({kTotalCaption, kTotalAmount}, {taLeftJustify, taRightJustify},
                           {caption, MoneyText(amount, form.PriceFormat)});
    }

    // The lines of every listed order, read once for the run.
    QHash<QString, QList<TLine>> readLines(TfrmPOReport &form) const
    {
        // Lines are appended in the order they are read, so the statement's sort by RECID decides
        // how they print under each order.
        QHash<QString, QList<TLine>> lines;
        QSet<qint64> seen;
        db::Query &d = *form.tblIPDet_;
        form.LinesStatement().ApplyTo(d);
        d.open();
        // The continue below still runs d.next(), so a skipped row cannot stall the loop.
        for (d.first(); !d.eof(); d.next()) {
            // A document key held by two customers would repeat the line.
            if (!seenOnce(seen, d[QStringLiteral("RECID")].asInteger()))
                continue;
            // What is still to come is ordered less received, and a null received quantity counts
            // as nothing received. Ordering 10 and receiving 4 leaves 6; receiving 12 gives -2,
            // and the line's value then lowers the totals.
            const double qty = d[QStringLiteral("QTY")].asFloat() -
                               (d[QStringLiteral("QTYREC")].isNull() ? 0.0 : d[QStringLiteral("QTYREC")].asFloat());
            const db::Money cost = d[QStringLiteral("COST")].asMoney();
            TLine l;
            // Rounded line by line, so the totals add amounts already cut to two decimals. A cost
            // of 2.50 with 6 to come gives 15.00.
            l.Ext = cost.multipliedBy(qty).rounded(2);
            QString customer;
            // CUST_ is the key from the customer table itself, so null means no record was found.
            // The name then stays empty, though "Cust #" still prints the key the order or
            // document holds.
            if (!d[QStringLiteral("CUST_")].isNull())
                customer = CustomerReportName(d[QStringLiteral("COMPANY")].asString(), d[QStringLiteral("TITLE")].asString(),
                                              d[QStringLiteral("FIRSTNAME")].asString(),
                                              d[QStringLiteral("BUSRES")].asBoolean());
            l.Cells << text(d, "CUSTKEY") << customer << text(d, "ITEM") << d[QStringLiteral("DESC")].asString()
                    << d[QStringLiteral("REALNO")].asString()
                    << db::formatValue(db::FieldType::Double, qty, form.QtyFormat) << d[QStringLiteral("UOFM")].asString();
            // These two cells match the two columns layout adds for the same flag. Without them
            // the row has seven line cells, with them nine.
            if (showCosts_)
                l.Cells << MoneyText(cost, form.PriceFormat) << MoneyText(l.Ext, form.PriceFormat);
            lines[text(d, "NUMBER")].append(l);
        }
        d.close();
        return lines;
    }

    // Tells whether the key is new and records it in the same step, so asking twice about one key
    // gives a different answer. RECIDs 12, 12, 13 give true, false, true.
    static bool seenOnce(QSet<qint64> &seen, qint64 key)
    {
        if (seen.contains(key))
            return false;
        seen.insert(key);
        return true;
    }

    // Fixed at construction, since it must agree with the columns laid out there; cells and totals
    // are both decided by it.
    const bool showCosts_;
};

} // namespace uPOReport

TfrmPOReport::TfrmPOReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmPOReport"));
    setWindowTitle(QStringLiteral("Purchase Order Report"));
    DateCheck = TDateCheck::dcEndAfter;
    AddDateRange(QStringLiteral("rptDates"));
    rptDateRange->DisplayFormat = QStringLiteral("dddd, d MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("d/MM/yyyy"));
    rptDateType = new TKvoRptRadioGroup(pnlForm);
    rptDateType->setObjectName(QStringLiteral("rptDateType"));
    rptDateType->DisplayLabel = QStringLiteral("Date Type");
    rptDateType->setTitle(QStringLiteral("Date Type"));
    // The position matters: andOrders takes index 1 as the required date and anything else as the
    // date raised.
    rptDateType->SetItems({QStringLiteral("Create"), QStringLiteral("Required")});
    rptDateType->SetItemIndex(0);
    AddControl(rptDateType);
    rptStatues = new TKvoRptRadioGroup(pnlForm);
    rptStatues->setObjectName(QStringLiteral("rptStatues"));
    rptStatues->DisplayLabel = QStringLiteral("Status");
    rptStatues->setTitle(QStringLiteral("Status"));
    // The order of these captions is that of the states table in andOrders, so the two have to
    // change together, as does the list in GetReportDefaults.
    rptStatues->SetItems({QStringLiteral("All"), QStringLiteral("Unposted"), QStringLiteral("Posted"),
                          QStringLiteral("Receipted"), QStringLiteral("On Back Order"), QStringLiteral("Closed"),
                          QStringLiteral("Cancelled")});
    rptStatues->SetColumns(2);
    rptStatues->SetItemIndex(0);
    AddControl(rptStatues);
    // Both queries start without SQL. Their statements depend on the choices in the form, so
    // MakeReport and readLines apply them on each run.
    qryIP_ = new db::Query(Connection, QString(), this);
    qryIP_->setObjectName(QStringLiteral("qryIP_"));
    tblIPDet_ = new db::Query(Connection, QString(), this);
    tblIPDet_->setObjectName(QStringLiteral("tblIPDet_"));
    FinishLayout();
}

void TfrmPOReport::GetReportDefaults(TDefaultList &defaults)
{
    TZarnReportBase::GetReportDefaults(defaults);
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    // The name, choices and starting index repeat those set in the constructor, and need to stay
    // in step with them.
    auto &type = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptDateType"), QStringLiteral("Date Type"));
    type.SetLines({QStringLiteral("Create"), QStringLiteral("Required")});
    type.ItemIndex = 0;
    auto &status = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptStatues"), QStringLiteral("Status"));
    status.SetLines({QStringLiteral("All"), QStringLiteral("Unposted"), QStringLiteral("Posted"), QStringLiteral("Receipted"),
                     QStringLiteral("On Back Order"), QStringLiteral("Closed"), QStringLiteral("Cancelled")});
    status.ItemIndex = 0;
}

// Each test relies on the ones before it having failed, so the order decides the letter. A posted
// and cancelled order gives X. One posted and received but not closed gives B, and once closed it
// gives C or R depending on the docket flag.
QString TfrmPOReport::StatusLetter(bool posted, bool received, bool closed, bool docketed, bool cancelled)
{
    // The legend's letters, tried in this order.
    if (cancelled)
        return QStringLiteral("X");
    if (!posted)
        return QStringLiteral("U");
    if (!received)
        return QStringLiteral("P");
    if (!closed)
        return QStringLiteral("B");
    return docketed ? QStringLiteral("C") : QStringLiteral("R");
}

// Adds the date and status conditions shared by Statement and LinesStatement. Both must call the
// IP table I, since the conditions are written with that alias.
void TfrmPOReport::andOrders(TReportSql &sql) const
{
    sql.AndBetween(rptDateType->ItemIndex() == 1 ? QStringLiteral("I.REQUIREDDATE") : QStringLiteral("I.[DATE]"),
                   StartDate(), EndDate());
    // An empty flag counts as not set, as the letters read it.
    struct TState {
        const char *set, *clear;
    };
    // Indexed by the chosen status: the first string names the flags that must be true, the second
    // those that must not be. Index 3 asks for POSTED, PORECEIPT and CLOSED to be true and for
    // CANCELED and APDOCKET not to be; index 0 adds no condition.
    static const TState states[] = {
        {"", ""},
        {"", "POSTED CANCELED"},
        {"POSTED", "PORECEIPT CANCELED"},
        {"POSTED PORECEIPT CLOSED", "CANCELED APDOCKET"},
        {"POSTED PORECEIPT", "CLOSED CANCELED"},
        {"POSTED APDOCKET", "CANCELED"},
        {"CANCELED", ""},
    };
    // The clamp keeps the read inside the seven entries: a negative index falls back to "All" and
    // one above 6 to "Cancelled". The limit has to grow with the table.
    const TState &state = states[std::clamp(rptStatues->ItemIndex(), 0, 6)];
    for (const QString &flag : QString::fromLatin1(state.set).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        sql.And(QStringLiteral("I.%1 = TRUE").arg(flag));
    // IS NOT TRUE accepts false and null alike, where a test for = FALSE would lose the orders
    // with an empty flag.
    for (const QString &flag : QString::fromLatin1(state.clear).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        sql.And(QStringLiteral("I.%1 IS NOT TRUE").arg(flag));
}

TReportSql TfrmPOReport::Statement() const
{
    TReportSql sql({QStringLiteral("SELECT I.ID, I.NUMBER, I.CUSTID, I.[DATE], I.POSTED, I.CLOSED, I.PORECEIPT, I.CANCELED,"),
                    QStringLiteral(" I.APDOCKET, I.REQUIREDDATE, I.TYPE, V.COMPANY VCOMPANY"),
                    QStringLiteral("FROM IP I LEFT OUTER JOIN VEND V ON V.ID = I.ID"), QStringLiteral("WHERE 0=0")});
    andOrders(sql);
    // MakeReport starts a new vendor block whenever the ID changes, so the rows must come sorted
    // by I.ID first. The clause is added last, after the conditions.
    sql.Add(QStringLiteral("ORDER BY I.ID, I.NUMBER"));
    return sql;
}

TReportSql TfrmPOReport::LinesStatement() const
{
    // The customer of a customer order is the order's; of a multi order's
    // line the customer of the line's own document.
    TReportSql sql(
        {QStringLiteral("SELECT D.RECID, D.NUMBER, D.ITEM, D.QTYREC, D.QTY, D.COST, D.[DESC], D.UOFM, T.REALNO,"),
         QStringLiteral(" CASE UPPER(I.TYPE) WHEN 'P' THEN I.CUSTID WHEN 'M' THEN O.ID END CUSTKEY,"),
         QStringLiteral(" C.ID CUST_, C.COMPANY, C.TITLE, C.FIRSTNAME, C.BUSRES"),
         QStringLiteral("FROM (((IPDET D INNER JOIN IP I ON I.NUMBER = D.NUMBER) LEFT OUTER JOIN ITEM T ON T.ITEM = D.ITEM)"),
         QStringLiteral(" LEFT OUTER JOIN OE O ON O.NUMBER = D.PONUMBER AND O.TYPE = D.POTYPE AND UPPER(I.TYPE) = 'M')"),
         QStringLiteral(" LEFT OUTER JOIN CUST C ON C.ID = (CASE UPPER(I.TYPE) WHEN 'P' THEN I.CUSTID WHEN 'M' THEN O.ID END)"),
         QStringLiteral("WHERE 0=0")});
    // The same conditions as in Statement keep this to the lines of the orders being listed.
    andOrders(sql);
    sql.Add(QStringLiteral("ORDER BY D.NUMBER, D.RECID"));
    return sql;
}

std::unique_ptr<TKvoReport_Package> TfrmPOReport::GetReportClass()
{
    // The right is looked up each time a writer is made and passed to its constructor, which needs
    // it to choose the columns.
    return std::make_unique<uPOReport::TRpt>(TReportRights::Read(UserName, *Connection).ShowCosts);
}

} // namespace zarn::reports
