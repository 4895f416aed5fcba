// The receipted item history report: one line per receipt of purchase-order
// goods in a range of receipt days, with its order, vendor, item, the roll's
// references and the document and salesperson the order was raised for.
#include "zarn/reports/PurchaseHistoryReports.h"

#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"

namespace zarn::reports {

namespace uReceiptedRpt {

using enum TAlignment;

// Reads a result column by name without the blanks around its value, so padded database text lines
// up in the report. The name is the one the statement gives the column: OENUMBER, for instance,
// not P.PONUMBER.
QString text(db::Query &q, const char *name)
{
    return q[QLatin1String(name)].asString().trimmed();
}

// The layout; the stock location column only where stock is kept per
// location.
TColumns layout(bool multiLoc)
{
    // The vendor column as wide as its caption, "Vend. #".
    TColumns c{{10, 7, 25, 10, 15}, {taRightJustify, taRightJustify, taLeftJustify, taCenter, taRightJustify},
               {QStringLiteral("PO #"), QStringLiteral("Vend. #"), QStringLiteral("Vendor"), QStringLiteral("Receipted"),
                QStringLiteral("Item #")},
               QStringLiteral("=====")};
    // The location column stands between the item number and the description, so its width,
    // alignment, caption and rule mark are added before the rest. MakeReport adds the SHORTNAME
    // cell at the same place under the same condition; the two have to change together.
    if (multiLoc) {
        c.Widths << 5;
        c.Aligns << taLeftJustify;
        c.Captions << QStringLiteral("S Loc");
        c.Rule += QLatin1Char('=');
    }
    c.Widths << 25 << 12 << 6 << 15 << 15 << 15 << 1 << 8 << 20;
    c.Aligns << taLeftJustify << taRightJustify << taLeftJustify << taLeftJustify << taLeftJustify << taLeftJustify
             << taCenter << taRightJustify << taLeftJustify;
    c.Captions << QStringLiteral("Description") << QStringLiteral("Quantiry") << QStringLiteral("U / M")
               << QStringLiteral("Docket") << QStringLiteral("Roll #") << QStringLiteral("Dye Batch") << QStringLiteral("T")
               << QStringLiteral("Doc #") << QStringLiteral("Sales Person");
    // The rule holds one mark per column: 5 to start with and 9 here make 14, or 15 with the
    // location column. A new column needs a mark here as well as a width, an alignment and a
    // caption.
    c.Rule += QStringLiteral("=========");
    return c;
}

// Turns the rows of TfrmReceiptedRpt::Statement into report lines. The user's choices are read
// from the form through Dialog, so the constructor takes no arguments.
class TRpt : public TUnitRpt {
public:
    // The layout without locations is provisional: the form is not consulted here, and
    // AfterFormShow replaces the columns once MultiLoc can be read.
    TRpt() : TUnitRpt(QStringLiteral("Receipted Item History"), layout(false), TKvoReportOrientation::roLandscape) {}

protected:
    // The printer is measured for the report's width before any line is
    // made: set it as soon as the dialog is known.
    void AfterFormShow() override
    {
        Columns = layout(Dialog<TfrmReceiptedRpt>().MultiLoc);
        ReportWidth = Columns.Width();
    }

    bool MakeReport() override
    {
        auto &form = Dialog<TfrmReceiptedRpt>();
        // The columns are set again from the same MultiLoc that decides the cells below, so a row
        // cannot have more or fewer cells than the layout has columns.
        Columns = layout(form.MultiLoc);
        ReportWidth = Columns.Width();
        form.Statement().ApplyTo(*form.qryData_);
        const QString price = form.PriceFormat;
        return WalkQuery(*form.qryData_, [&](db::Query &q) {
            // The cells follow the order of layout: five here, the location if kept, then nine
            // more, 14 or 15 in all. PONUMBER is the purchase order's own number, while OENUMBER
            // further on is the number of the document it was raised for.
            QStringList texts{text(q, "PONUMBER"), text(q, "ID"), text(q, "VCOMPANY"), FieldDate(q[QStringLiteral("RECEIPTED")]),
                              text(q, "ITEM")};
            if (form.MultiLoc)
                texts << text(q, "SHORTNAME");
            texts << text(q, "IDESC") << MoneyText(db::Money::fromDouble(q[QStringLiteral("QTY")].asFloat()), price)
                  << text(q, "UOFMSALES") << text(q, "SUPPLYRFNO") << text(q, "LOCALREFNO") << text(q, "SUPPLYLOT")
                  << text(q, "OEDT") << text(q, "OENUMBER") << text(q, "SALESMAN");
            Row(texts);
        });
    }
};

} // namespace uReceiptedRpt

TfrmReceiptedRpt::TfrmReceiptedRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmReceiptedRpt"));
    setWindowTitle(QStringLiteral("Receipted Item History Report"));
    AddDateRange(QStringLiteral("rptDates"));
    tblUser_->setObjectName(QStringLiteral("mtblUser_"));
    // The start day is today. Posting stores it in the user record, and edit() opens the record
    // again so that later input can still be written to it.
    tblUser_->fieldByName(QStringLiteral("START")).setAsDate(QDate::currentDate());
    tblUser_->post();
    tblUser_->edit();
    rptDateRange->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDateRange->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    rptClasses = NewReportAllList(pnlForm, QStringLiteral("rptClasses"));
    rptClasses->SetSQL({QStringLiteral("SELECT * FROM ITEMCLASS")});
    rptClasses->SetKeyField(QStringLiteral("CLASS"));
    rptClasses->SetDescField(QStringLiteral("CLASSDESC"));
    // Both class fields go into the find, order and display lists in one pass, so each field has
    // the same caption in the three of them.
    for (const auto &[field, message] : {std::pair{"CLASS", 3145}, std::pair{"CLASSDESC", 3007}}) {
        rptClasses->FindByFields.Add(QLatin1String(field), LoadZarnResString(message));
        rptClasses->OrderByFields.Add(QLatin1String(field), LoadZarnResString(message));
        rptClasses->DisplayFields.Add(QLatin1String(field), LoadZarnResString(message));
    }
    rptClasses->SetPickFindIndex(1);
    rptClasses->SetPickOrderIndex(1);
    rptClasses->SetRowCount(6);
    rptClasses->setTitle(QStringLiteral("Item Classes"));
    rptClasses->DisplayLabel = QStringLiteral("Item Class");
    rptClasses->PickCaption = QStringLiteral("Item Classes");
    rptClasses->SetAllCaption(QStringLiteral("Item Classes"));
    // This list keeps the pick dialog's own gathering text.
    rptClasses->GatheringDataMsg = QStringLiteral("Gathering Data...");
    AddControl(rptClasses);
    rgRptOrder = new TKvoRptRadioGroup(pnlForm);
    rgRptOrder->setObjectName(QStringLiteral("rgRptOrder"));
    rgRptOrder->setTitle(QStringLiteral("Order"));
    rgRptOrder->DisplayLabel = QStringLiteral("Ordered by");
    rgRptOrder->SetItems({QStringLiteral("Sales Person"), QStringLiteral("Item Number"), QStringLiteral("OE Doc. Number")});
    rgRptOrder->SetItemIndex(0);
    AddControl(rgRptOrder);
    // The query is made without a statement. MakeReport applies the text from Statement when the
    // report runs, so it reflects the choices made by then.
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    // The handler covers later changes to the list; the SetOK call at the end of the constructor
    // sets the button's first state.
    rptClasses->OnChange = [this](QObject *) { SetOK(); };
    FinishLayout();
    SetOK();
}

// Enables OK while there is a class to report on: either the whole list is ticked or at least one
// class is picked. With neither, the report cannot be started from the button.
void TfrmReceiptedRpt::SetOK()
{
    pnlButtons->SetOK(rptClasses->GetAllChecked() || rptClasses->GetCount() > 0);
}

// Describes the settings whose defaults can be kept. The names given are the object names of the
// controls made in the constructor, so a renamed control has to be renamed here too.
void TfrmReceiptedRpt::GetReportDefaults(TDefaultList &defaults)
{
    TZarnReportBase::GetReportDefaults(defaults);
    defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDates"), QStringLiteral("Date Range"));
    AddAllPickDefault(defaults, QStringLiteral("rptClasses"), LoadZarnResString(140), QStringLiteral("SELECT * FROM ITEMCLASS"),
                      QStringLiteral("Class"), QStringLiteral("ClassDesc"),
                      {{QStringLiteral("Class"), 3145}, {QStringLiteral("ClassDesc"), 3007}}, 1);
    auto &order = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgRptOrder"), QStringLiteral("Order"));
    // The lines stand in the same order as the radio group's items, because a choice is held as an
    // index and Statement uses that index to pick the sort key.
    order.SetLines({QStringLiteral("Sales Person"), QStringLiteral("Item Number"), QStringLiteral("OE Doc. Number")});
    order.ItemIndex = 0;
}

// Builds the query from the form's present choices. The inner joins drop a receipt whose purchase
// order or item record is gone; the outer joins keep one without a sales document, vendor or
// location.
TReportSql TfrmReceiptedRpt::Statement() const
{
    // A stock order has no salesperson nor document: its empty key sorts
    // first on every backend, not where each puts a null.
    static const char *const sortKeys[] = {"COALESCE(UPPER(O.SALESMAN), '')", "UPPER(R.ITEM)",
                                           "COALESCE(UPPER(P.PONUMBER), '')"};
    // The index is held within the three sort keys, so a group with nothing selected, index -1,
    // sorts by salesperson instead of reading outside the array. Index 1 gives UPPER(R.ITEM),
    // which needs no COALESCE because the inner join on the item rules out a null.
    const int order = qBound(0, rgRptOrder->ItemIndex(), 2);
    // WHERE 0=0 filters nothing; it gives the conditions added below a WHERE clause to extend. The
    // sales document is matched by number and type together, as the number alone could match
    // documents of different types.
    TReportSql sql({QStringLiteral("SELECT R.ITEM, R.PONUMBER, R.QTY, R.RECEIPTED, P.ID, P.PONUMBER OENUMBER, P.POTYPE OEDT, "
                                   "O.SALESMAN, R.ITEMLOC, %1 SORTFLD,")
                        .arg(QLatin1String(sortKeys[order])),
                    QStringLiteral(" V.COMPANY VCOMPANY, I.[DESC] IDESC, I.UOFMSALES, I.SUPPLYRFNO, I.LOCALREFNO, I.SUPPLYLOT, "
                                   "L.SHORTNAME"),
                    QStringLiteral("FROM RECEIPTED R INNER JOIN IP P ON R.PONUMBER = P.NUMBER"),
                    QStringLiteral(" LEFT OUTER JOIN OE O ON (P.PONUMBER = O.NUMBER AND P.POTYPE = O.TYPE)"),
                    QStringLiteral(" INNER JOIN ITEM I ON R.ITEM = I.ITEM"),
                    QStringLiteral(" LEFT OUTER JOIN VEND V ON P.ID = V.ID"),
                    QStringLiteral(" LEFT OUTER JOIN ITEMLOCATIONS L ON R.ITEMLOC = L.ID"),
                    QStringLiteral("WHERE 0=0")});
    sql.AndBetween(QStringLiteral("R.RECEIPTED"), StartDate(), EndDate());
    sql.AndList(QStringLiteral("I.CLASS"), *rptClasses);
    // The receipts of one sort value in the order they were logged.
    sql.Add(QStringLiteral("ORDER BY SORTFLD, R.RECEIPTED, R.PONUMBER, R.ITEM, R.QTY"));
    return sql;
}

// Hands the caller a new report object, which it then owns.
std::unique_ptr<TKvoReport_Package> TfrmReceiptedRpt::GetReportClass()
{
    return std::make_unique<uReceiptedRpt::TRpt>();
}

} // namespace zarn::reports
