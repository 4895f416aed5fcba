// The purchase-order back orders report: posted orders not yet closed on
// which receipting has begun, newest first, a section for each kind of
// order; optionally each order's received lines with what is still owed.
#include "zarn/reports/InventoryReports.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptDate.h"

#include <QCheckBox>
#include <QHash>

namespace zarn::reports {

namespace uBackOrderRpt {

using enum TAlignment;
using TReportStage = TfrmBackOrders::TReportStage;

// Prints one section or three, each by reading the received lines into memory first and then
// walking the orders. When All is chosen, MakeReport steps the form's stage through stock,
// customer and multi, and Kind answers with that stage; any other choice fixes the kind by itself.
// Kind feeds the section title and, through andOrders, both SQL statements, so the stage has to be
// set before a section is printed. The right to see costs decides the column layout, on which the
// constructor, AfterFormShow and the row building in section must agree.
TColumns orderLayout(bool costs)
{
    // The vendor ID is as wide as its heading.
    TColumns c{{10, 8, 30, 10}, {taRightJustify, taRightJustify, taLeftJustify, taCenter},
               {QStringLiteral("PO #"), QStringLiteral("Vendor #"), QStringLiteral("Vendor"), QStringLiteral("Date")},
               QStringLiteral("====")};
    // The lists grow together and Rule gains one character per column, which gives seven columns
    // without the cost and eight with it. The order here fixes the order of the texts built in
    // section.
    if (costs) {
        c.Widths << 11;
        c.Aligns << taRightJustify;
        c.Captions << QStringLiteral("Cost");
        c.Rule += QLatin1Char('=');
    }
    c.Widths << 10 << 6 << 30;
    c.Aligns << taLeftJustify << taRightJustify << taLeftJustify;
    c.Captions << QStringLiteral("Invoice") << QStringLiteral("Cust #") << QStringLiteral("Customer");
    c.Rule += QStringLiteral("===");
    return c;
}

// Trimmed values also serve as the order-number keys in section, so padding in one table cannot
// part lines from their order.
QString text(db::Query &q, const char *name)
{
    return q[QLatin1String(name)].asString().trimmed();
}

const char *sectionTitle(TReportStage kind)
{
    switch (kind) {
    case TReportStage::rsCustomer:
        return "Customer Orders.";
    case TReportStage::rsMulti:
        return "Multi Orders.";
    // Stock leaves the switch for the final return, which also gives any unexpected value a title.
    case TReportStage::rsStock:
        break;
    }
    return "Stock Orders.";
}

struct TLine {
    QString Item, Desc;
    double Qty = 0, QtyRec = 0;
};

class TRpt : public TUnitRpt {
public:
    // The cost right is read as the writer is made: the page is measured
    // for the report's width before the body runs.
    explicit TRpt(bool showCosts)
        : TUnitRpt(QStringLiteral("Purchase Orders : Back Orders."), orderLayout(showCosts)), showCosts_(showCosts)
    {
    }

protected:
    // Relies on detail_, which MakeReport fills before it adds a line. The second set of captions
    // follows the order captions only when details are ticked.
    void Header() override
    {
        TUnitRpt::Header();
        if (!Dialog<TfrmBackOrders>().ShowDetails())
            return;
        AddCols(detail_.Widths, detail_.Aligns, detail_.Captions, true);
        AddSeparators(detail_.Widths, detail_.Rule);
    }

    // The printer is measured for the report's width before any line is
    // made: the width the user's rights give is known by then.
    void AfterFormShow() override
    {
        auto &form = Dialog<TfrmBackOrders>();
        ReportWidth = orderLayout(TReportRights::Read(form.UserName, *form.Connection).ShowCosts).Width();
    }

    bool MakeReport() override
    {
        auto &form = Dialog<TfrmBackOrders>();
        // The four columns after the blank one take 66 characters and four gaps, 70 in all, so the
        // blank column takes up the rest and the details end flush with the orders. At a report
        // width of 110 it is 40. The cast needs a ReportWidth from 70 to 325.
        detail_ = {{quint8(ReportWidth - 70), 15, 35, 8, 8},
                   {taLeftJustify, taRightJustify, taLeftJustify, taRightJustify, taRightJustify},
                   {QString(), QStringLiteral("Item #"), QStringLiteral("Description"), QStringLiteral("Ordered"),
                    QStringLiteral("B / Order")},
                   QStringLiteral(" ====")};
        // Its destructor runs on every way out of MakeReport, exceptions included, so the queries
        // are closed and the wait message is ended even if a section fails halfway.
        struct Finally {
            TRpt &r;
            TfrmBackOrders &f;
            ~Finally()
            {
                f.qryIP_->close();
                f.tblIPDet_->close();
                r.FillOut();
                r.PleaseWaitEnd();
            }
        } finally{*this, form};
        PleaseWait(LoadZarnResString(5000));
        PleaseWait(LoadZarnResString(5001));
        // Index 0 is All. Kind then returns the stage, so SetStage has to come before section
        // reads it; for the other indexes the radio group decides and one section is enough.
        if (form.rgType->ItemIndex() == 0) {
            bool first = true;
            for (TReportStage stage : {TReportStage::rsStock, TReportStage::rsCustomer, TReportStage::rsMulti}) {
                form.SetStage(stage);
                if (!first)
                    AddLine(QString());
                first = false;
                section(form);
            }
        } else {
            section(form);
        }
        return true;
    }

private:
    void section(TfrmBackOrders &form)
    {
        AddLine(QLatin1String(sectionTitle(form.Kind())));
        AddLine(QString());
        // The received lines of every listed order, read once for the section.
        QHash<QString, QList<TLine>> lines;
        if (form.ShowDetails()) {
            db::Query &d = *form.tblIPDet_;
            form.LinesStatement().ApplyTo(d);
            d.open();
            for (d.first(); !d.eof(); d.next())
                lines[text(d, "NUMBER")].append(TLine
                    {text(d, "ITEM"), text(d, "DESC"), d[QStringLiteral("QTY")].asFloat(), d[QStringLiteral("QTYREC")].asFloat()});
            d.close();
        }
        db::Query &q = *form.qryIP_;
        form.Statement().ApplyTo(q);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QString customer;
            // The customer join is an outer one, so a null CUSTID_ means that no customer was
            // found, and the column stays blank.
            if (!q[QStringLiteral("CUSTID_")].isNull())
                customer = q[QStringLiteral("BUSRES")].asBoolean()
                               ? text(q, "CCOMPANY")
                               : ConcatWithSeperator({text(q, "TITLE"), text(q, "FIRSTNAME"), text(q, "CCOMPANY")},
                                                     QStringLiteral(" "));
            QStringList texts{text(q, "NUMBER"), text(q, "ID"), text(q, "VCOMPANY"), FieldDate(q[QStringLiteral("DATE")])};
            // Texts are matched to columns by position, so this has to follow the same flag that
            // orderLayout was given, or the later values shift by one column.
            if (showCosts_)
                texts << FieldMoney(q[QStringLiteral("COST")], form.PriceFormat);
            texts << text(q, "PONUMBER") << text(q, "CUSTID") << customer;
            Row(texts);
            // An order without entries in the hash gets an empty list. The last column is ordered
            // less received: 12 ordered with 5 received shows 7, and a line fully received still
            // appears, with zero.
            for (const TLine &l : lines.value(text(q, "NUMBER")))
                AddColsFixedWidths(detail_.Widths, detail_.Aligns,
                                   {QString(), l.Item, l.Desc, MoneyText(db::Money::fromDouble(l.Qty), form.QtyFormat),
                                    MoneyText(db::Money::fromDouble(l.Qty) - db::Money::fromDouble(l.QtyRec), form.QtyFormat)});
        }
        q.close();
    }

    const bool showCosts_;
    TColumns detail_;
};

} // namespace uBackOrderRpt

TfrmBackOrders::TfrmBackOrders(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmBackOrders"));
    setWindowTitle(QStringLiteral("PO Back Orders"));
    AddDateRange(QStringLiteral("DateRng"));
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rgType = new TKvoRptRadioGroup(pnlForm);
    rgType->setObjectName(QStringLiteral("rgType"));
    rgType->DisplayLabel = QStringLiteral("Back Order Type");
    rgType->setTitle(QStringLiteral("Type"));
    // The item order is tied to the cases in Kind and to the index tested in MakeReport, and
    // GetReportDefaults repeats the list.
    rgType->SetItems({QStringLiteral("All"), QStringLiteral("Stock"), QStringLiteral("Customer"), QStringLiteral("Multi Order")});
    rgType->SetItemIndex(0);
    AddControl(rgType);
    ckbOptions = new TKvoRptCheckGroup(pnlForm);
    ckbOptions->setObjectName(QStringLiteral("ckbOptions"));
    ckbOptions->DisplayLabel = QStringLiteral("Misc Options");
    ckbOptions->setTitle(QStringLiteral("Options"));
    ckbOptions->SetItems({QStringLiteral("Show Details")});
    // Named, so that an unattended run can tick it.
    ckbOptions->CheckBox(0)->setObjectName(QStringLiteral("ckbShowDetails"));
    ckbOptions->SetMyEnabled(true);
    AddControl(ckbOptions);
    qryIP_ = new db::Query(Connection, QString(), this);
    qryIP_->setObjectName(QStringLiteral("qryIP_"));
    tblIPDet_ = new db::Query(Connection, QString(), this);
    tblIPDet_->setObjectName(QStringLiteral("tblIPDet_"));
    FinishLayout();
}

void TfrmBackOrders::GetReportDefaults(TDefaultList &defaults)
{
    TZarnReportBase::GetReportDefaults(defaults);
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("DateRng"), QStringLiteral("Date Range"));
    auto &type = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgType"), QStringLiteral("Type"));
    type.SetLines({QStringLiteral("All"), QStringLiteral("Stock"), QStringLiteral("Customer"), QStringLiteral("Multi Order")});
    type.ItemIndex = 0;
    auto &options = defaults.Add<TDefaultItemCheckList>(QStringLiteral("ckbOptions"), LoadZarnResString(5280));
    options.Add(QStringLiteral("Show Details"), false);
}

// Indexes 1 to 3 name a kind directly; everything else, All included, gives the current stage.
TfrmBackOrders::TReportStage TfrmBackOrders::Kind() const
{
    switch (rgType->ItemIndex()) {
    case 1:
        return TReportStage::rsStock;
    case 2:
        return TReportStage::rsCustomer;
    case 3:
        return TReportStage::rsMulti;
    default:
        return stage_;
    }
}

bool TfrmBackOrders::ShowDetails() const
{
    return ckbOptions->CheckBox(0)->isChecked();
}

// Shared by both statements, so the lines read belong to the same orders as those listed. The
// conditions use the alias P, which each statement has to give to IP.
void TfrmBackOrders::andOrders(TReportSql &sql) const
{
    sql.AndBetween(QStringLiteral("P.[DATE]"), StartDate(), EndDate());
    sql.And(QStringLiteral("P.PORECEIPT = TRUE"));
    sql.And(QStringLiteral("P.CLOSED = FALSE"));
    sql.And(QStringLiteral("P.POSTED = TRUE"));
    switch (Kind()) {
    case TReportStage::rsStock:
        // A blank type is a stock order whether it was stored empty or not at all.
        sql.And(QStringLiteral("COALESCE(TRIM(P.TYPE), '') = ''"));
        break;
    case TReportStage::rsCustomer:
        sql.And(QStringLiteral("P.TYPE = 'P'"));
        break;
    case TReportStage::rsMulti:
        sql.And(QStringLiteral("P.TYPE = 'M'"));
        break;
    }
}

// Only NULL counts as not begun: a QTYREC of 0 is enough to list the order. The outer joins keep
// orders whose vendor or customer row is missing, and EXISTS avoids the repeated orders that a
// join to IPDET would bring.
TReportSql TfrmBackOrders::Statement() const
{
    // Receipting begun: some line has a received quantity; each order once.
    TReportSql sql({QStringLiteral("SELECT P.ID, P.TYPE, P.NUMBER, P.PONUMBER, P.CUSTID, P.[DATE], P.COST,"),
                    QStringLiteral(" V.COMPANY VCOMPANY, C.ID CUSTID_, C.COMPANY CCOMPANY, C.FIRSTNAME, C.BUSRES, C.TITLE"),
                    QStringLiteral("FROM (IP P LEFT OUTER JOIN VEND V ON V.ID = P.ID) LEFT OUTER JOIN CUST C ON C.ID = P.CUSTID"),
                    QStringLiteral("WHERE EXISTS (SELECT D.NUMBER FROM IPDET D WHERE D.NUMBER = P.NUMBER AND NOT (D.QTYREC IS NULL))")});
    andOrders(sql);
    sql.Add(QStringLiteral("ORDER BY P.[DATE] DESC, P.NUMBER"));
    return sql;
}

TReportSql TfrmBackOrders::LinesStatement() const
{
    // Lines whose received quantity is NULL are left out even when their order is listed, so the
    // details show only items with a receipt recorded.
    TReportSql sql({QStringLiteral("SELECT D.NUMBER, D.ITEM, D.[DESC], D.QTY, D.QTYREC"),
                    QStringLiteral("FROM IPDET D INNER JOIN IP P ON P.NUMBER = D.NUMBER"),
                    QStringLiteral("WHERE NOT (D.QTYREC IS NULL)")});
    andOrders(sql);
    sql.Add(QStringLiteral("ORDER BY D.NUMBER, D.RECID"));
    return sql;
}

std::unique_ptr<TKvoReport_Package> TfrmBackOrders::GetReportClass()
{
    return std::make_unique<uBackOrderRpt::TRpt>(TReportRights::Read(UserName, *Connection).ShowCosts);
}

} // namespace zarn::reports
