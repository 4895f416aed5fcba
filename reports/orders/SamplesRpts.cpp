// The samples due back and samples out reports. Loans to customers and to
// prospects come in one statement of two branches, ordered by the result's
// own columns so both backends accept the order.
#include "zarn/reports/ContactReports.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Transaction.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reports/ReportUtils.h"
#include "zarn/reports/SchedulerReports.h"

namespace zarn::reports {

namespace uSamplesRpts {

using enum TAlignment;

// Reads one text field of the current row with its outer spaces removed, so padded columns print
// cleanly. It takes a plain Latin-1 name, which keeps the long cell lists in both reports short.
QString text(db::Query &q, const char *name)
{
    return q[QLatin1String(name)].asString().trimmed();
}

// A database all-list with its statement, key and description, the fields
// it finds and orders by and the fields it shows.
TKvoADSRptAllListBox *allList(TZarnReportUnit &form, const QString &name, const QStringList &sql, const QString &key,
                              const QString &desc, const QList<std::pair<QString, int>> &findOrder,
                              const QList<std::pair<QString, int>> &display, int pickIndex, int caption,
                              int allCaption, int label)
{
    auto *l = NewReportAllList(form.pnlForm, name);
    l->SetSQL(sql);
    l->SetKeyField(key);
    l->SetDescField(desc);
    // Each find field is also an order field at the same position, which is why one pickIndex can
    // serve both settings below.
    for (const auto &[f, m] : findOrder) {
        l->FindByFields.Add(f, LoadZarnResString(m));
        l->OrderByFields.Add(f, LoadZarnResString(m));
    }
    for (const auto &[f, m] : display)
        l->DisplayFields.Add(f, LoadZarnResString(m));
    // The index counts from zero into findOrder, not into display. The item class list passes 1
    // and so starts on ClassDesc, while the others pass 0 for their first field.
    l->SetPickFindIndex(pickIndex);
    l->SetPickOrderIndex(pickIndex);
    l->setTitle(LoadZarnResString(caption));
    l->SetAllCaption(LoadZarnResString(allCaption));
    // The title and the pick caption share one string here. A form that wants them to differ sets
    // PickCaption again after the call, as the samples out form does.
    l->PickCaption = LoadZarnResString(caption);
    l->DisplayLabel = LoadZarnResString(label);
    form.AddControl(l);
    return l;
}

// ---- samples due back ---------------------------------------------------------

class TSamplesDueRpt : public TUnitRpt {
public:
    // Widths, alignments and headings match by position, seven of each. The row built in
    // MakeReport must supply its seven cells in the same order, so adding a column means changing
    // all four lists.
    TSamplesDueRpt()
        : TUnitRpt(QStringLiteral("Samples Due Back Report"),
                   {{35, 35, 12, 35, 10, 12, 10},
                    {taLeftJustify, taLeftJustify, taLeftJustify, taLeftJustify, taCenter, taRightJustify,
                     taRightJustify},
                    {QStringLiteral("Customer"), QStringLiteral("Address"), QStringLiteral("Phone#"),
                     QStringLiteral("Sample"), QStringLiteral("Date Out"), QStringLiteral("Issue Price"),
                     QStringLiteral("Days Out")},
                    QStringLiteral("=======")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmSamplesRpt>();
        // Today is read once, so the stored day counts and the overdue test use the same date even
        // if the run passes midnight.
        const QDate today = QDate::currentDate();
        // The figures are brought up to date before anything is listed; a
        // failure ends the run with its error.
        TfrmSamplesRpt::RefreshDaysOut(*form.Connection, today);
        // The statement is built afresh for each run from the current state of the lists and the
        // order group. It must follow the refresh, since it both selects and sorts by DAYSOUT.
        form.AnalysisSql().ApplyTo(*form.qryAnalysis_);
        // The box positions follow the order given to SetItems in the form's constructor: 0 is
        // overdue only, 1 is a page per salesperson.
        const bool overdueOnly = form.cmbOptions->CheckBox(0)->isChecked();
        const bool pagePerSalesman = form.cmbOptions->CheckBox(1)->isChecked();
        bool first = true;
        QString salesman, cls;
        return WalkQuery(*form.qryAnalysis_, [&](db::Query &q) {
            // The group keys are compared as stored, and only the printed salesperson is trimmed.
            // The class is compared by its code, so two classes with the same description still
            // get separate headings.
            const QString s = q[QStringLiteral("SALESMAN")].asString();
            const QString c = q[QStringLiteral("ITEMCLASS")].asString();
            const QString classLine = QStringLiteral("Class : ") + text(q, "ClassDesc");
            // A new salesperson always repeats the class line, even if the class is unchanged. For
            // rows Ann/A, Ann/B, Bob/B, the first prints both headings, the second only the class
            // heading, and the third both again. The first flag is needed because an empty
            // salesperson on the first row would equal the initial empty string and lose its
            // heading.
            if (first || s != salesman) {
                // Nothing is put before the very first group, so the report does not open with a
                // filled-out page or a blank line.
                if (!first) {
                    if (pagePerSalesman)
                        FillOut();
                    else
                        AddLine(QString());
                }
                AddLine(QStringLiteral("Sales Person : ") + s.trimmed());
                AddLine(classLine);
                AddLine(QString());
            } else if (c != cls) {
                AddLine(QString());
                AddLine(classLine);
                AddLine(QString());
            }
            // The keys are remembered before the overdue test below, so a row that is skipped
            // still counts as the previous row for the next comparison.
            first = false;
            salesman = s;
            cls = c;
            // A null due date is passed on as an invalid QDate, which Overdue counts as overdue.
            // Samples with no due date therefore stay in the list when only overdue ones are asked
            // for.
            const db::Field &due = q[QStringLiteral("DUE")];
            if (overdueOnly && !TfrmSamplesRpt::Overdue(due.isNull() ? QDate() : due.asDate(), today))
                return;
            // A missing price shows as (N/A), to keep it apart from a sample issued at a price of
            // zero.
            const db::Field &price = q[QStringLiteral("PRICE")];
            AddCols(Columns.Widths, Columns.Aligns,
                    {text(q, "COMPANY"),
                     ConcatWithSeperator({text(q, "ADDR1"), text(q, "ADDR2"), text(q, "CITY")}, QStringLiteral(" ")),
                     text(q, "PHONE"), text(q, "SAMPLEDESC"), FieldDate(q[QStringLiteral("DATEOUT")]),
                     price.isNull() ? QStringLiteral("(N/A)") : MoneyText(price.asMoney(), form.PriceFormat),
                     MoneyText(db::Money::fromDouble(q[QStringLiteral("DAYSOUT")].asFloat()), QStringLiteral(",0"))});
        });
    }
};

// ---- samples out --------------------------------------------------------------

class TSamplesOutRpt : public TUnitRpt {
public:
    // Nine widths, nine alignments and nine headings match by position with the nine cells built
    // in MakeReport.
    TSamplesOutRpt()
        : TUnitRpt(QStringLiteral("Samples Out."),
                   {{6, 25, 12, 25, 15, 25, 25, 10, 8},
                    {taRightJustify, taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify, taLeftJustify,
                     taLeftJustify, taCenter, taRightJustify},
                    {QStringLiteral("Cust #"), QStringLiteral("Customer"), QStringLiteral("Phone #"),
                     QStringLiteral("Sales Person"), QStringLiteral("Item #"), QStringLiteral("Family"),
                     QStringLiteral("Description"), QStringLiteral("Date Out"), QStringLiteral(" Appro #")},
                    QStringLiteral("=========")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmSamplesOutRpt>();
        form.DataSql().ApplyTo(*form.qryData_);
        // A prospect's number arrives under the name ID, because DataSql renames it, so the Cust #
        // column serves both kinds of borrower without a test here. A null date out leaves its
        // cell empty.
        return WalkQuery(*form.qryData_, [&](db::Query &q) {
            const db::Field &out = q[QStringLiteral("DATEOUT")];
            // A company, name or description longer than its column goes on
            // below it rather than over the next column.
            AddColsWrapped(Columns.Widths, Columns.Aligns,
                    {text(q, "ID"), text(q, "COMPANY"), text(q, "PHONE"), text(q, "Salesman"), text(q, "ITEM"),
                     text(q, "SORTKEY"), text(q, "DESC"),
                     out.isNull() ? QString() : out.asDate().toString(QStringLiteral("dd/MM/yyyy")),
                     text(q, "APPRODOCKT")});
        });
    }
};

} // namespace uSamplesRpts

using namespace uSamplesRpts;

// Builds the option controls, the three filter lists and the query. The order matters at the end:
// SetOK reads all three lists, so they must exist before it is first called.
TfrmSamplesRpt::TfrmSamplesRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmSamplesRpt"));
    setWindowTitle(QStringLiteral("Samples Due Back Report"));
    cmbOptions = new TKvoRptCheckGroup(pnlForm);
    cmbOptions->setObjectName(QStringLiteral("cmbOptions"));
    cmbOptions->setTitle(LoadZarnResString(5280));
    cmbOptions->DisplayLabel = QStringLiteral("Options");
    // The second caption is a resource text whose %s is filled with another resource string.
    // MakeReport finds the boxes by position, so reordering these items would swap their effects.
    cmbOptions->SetItems({QStringLiteral("Overdue Only"),
                          LoadZarnResString(5286).replace(QStringLiteral("%s"), LoadZarnResString(344))});
    // Names a script can tick them by.
    cmbOptions->CheckBox(0)->setObjectName(QStringLiteral("cbOverdueOnly"));
    cmbOptions->CheckBox(1)->setObjectName(QStringLiteral("cbPagePerSalesPerson"));
    AddControl(cmbOptions);
    rptrgOrder = new TKvoRptRadioGroup(pnlForm);
    rptrgOrder->setObjectName(QStringLiteral("rptrgOrder"));
    rptrgOrder->setTitle(LoadZarnResString(5035));
    rptrgOrder->DisplayLabel = QStringLiteral("Ordered by");
    // Item 0 orders by days out and item 1 by company. AnalysisSql tests for index 1, so the order
    // of these two strings must stay in step with it.
    rptrgOrder->SetItems({LoadZarnResString(369), LoadZarnResString(91)});
    rptrgOrder->SetItemIndex(0);
    AddControl(rptrgOrder);
    // Discontinued salespeople are left out of the list, while those whose flag was never set are
    // kept by the null test.
    rptSalesPerson = allList(*this, QStringLiteral("rptSalesPerson"),
                             {QStringLiteral("SELECT SALESMAN, DEPARTMENT"), QStringLiteral("FROM SALESMEN"),
                              QStringLiteral("WHERE ((DISCONTD = FALSE) OR (DISCONTD IS NULL))")},
                             QStringLiteral("SALESMAN"), QStringLiteral("SALESMAN"),
                             {{QStringLiteral("SALESMAN"), 3025}, {QStringLiteral("DEPARTMENT"), 3019}},
                             {{QStringLiteral("SALESMAN"), 3082}, {QStringLiteral("DEPARTMENT"), 3019}}, 0, 59, 59, 344);
    rptItemClass = allList(*this, QStringLiteral("rptItemClass"),
                           {QStringLiteral("SELECT Class, ClassDesc"), QStringLiteral("FROM itemClass"),
                            QStringLiteral("WHERE 0=0")},
                           QStringLiteral("Class"), QStringLiteral("ClassDesc"),
                           {{QStringLiteral("Class"), 3145}, {QStringLiteral("ClassDesc"), 3007}},
                           {{QStringLiteral("Class"), 3145}, {QStringLiteral("ClassDesc"), 3007}}, 1, 140, 140, 57);
    rptCustomerTypes = allList(*this, QStringLiteral("rptCustomerTypes"),
                               {QStringLiteral("SELECT TypeCode, FullDesc"), QStringLiteral("FROM CustType"),
                                QStringLiteral("WHERE 0=0")},
                               QStringLiteral("TypeCode"), QStringLiteral("FullDesc"),
                               {{QStringLiteral("FullDesc"), 3220}},
                               {{QStringLiteral("TypeCode"), 3219}, {QStringLiteral("FullDesc"), 3220}}, 0, 51, 51, 413);
    // The handlers are attached only after all three lists are made, because SetOK dereferences
    // every one of them whichever list changed.
    for (TKvoADSRptAllListBox *list : {rptSalesPerson, rptItemClass, rptCustomerTypes})
        list->OnChange = [this](QObject *) { SetOK(); };
    // The query starts with empty SQL. MakeReport fills it from AnalysisSql just before the rows
    // are walked.
    qryAnalysis_ = new db::Query(Connection, QString(), this);
    qryAnalysis_->setObjectName(QStringLiteral("qryAnalysis_"));
    FinishLayout();
    AddActionList();
    // Sets the button's first state, since no change may have fired yet to do so.
    SetOK();
}

// Allows the report to run only while all three lists are usable; a single unusable one is enough
// to block it.
void TfrmSamplesRpt::SetOK()
{
    pnlButtons->SetOK(ListUsable(*rptSalesPerson) && ListUsable(*rptItemClass) && ListUsable(*rptCustomerTypes));
}

// A sample is overdue from its due date onwards, not from the day after. With a due date of 10
// March it is overdue on 10 March but not on 9 March. An invalid date, which stands for no due
// date, always counts as overdue.
bool TfrmSamplesRpt::Overdue(const QDate &due, const QDate &today)
{
    return !due.isValid() || today >= due;
}

// Writes the day count into the table itself, so the report can sort by it in SQL. A sample out
// since 1 March gets 10 on 11 March. Only unreturned samples are touched, so a returned one keeps
// the count it last had. Running this report therefore changes data as well as reading it.
void TfrmSamplesRpt::RefreshDaysOut(db::Connection &con, const QDate &today)
{
    // Whole days between the date out and today; the date arithmetic is
    // each backend's own.
    const QString days = con.backend() == db::Backend::PostgreSQL
                             ? QStringLiteral("CAST(:T AS DATE) - DATEOUT")
                             : QStringLiteral("CAST(julianday(:T) - julianday(DATEOUT) AS INTEGER)");
    // The commit is reached only if the update succeeds, since an exception from execute leaves
    // the function first. Only the day expression is spliced into the text; the date itself is
    // bound as parameter T.
    db::Transaction tx(con);
    con.execute(QStringLiteral("UPDATE SAMPLEIO SET DAYSOUT = %1 WHERE DATERETURN IS NULL").arg(days),
                {{QStringLiteral("T"), today}});
    tx.commit();
}

// Builds the statement from two branches, customers matched on S.ID and prospects on S.ProspectID,
// each limited to samples not yet returned. The inner join drops a sample whose item is not in
// Item, while the outer join keeps one whose class has no description row. Both branches must
// select the same columns in the same order, because a union pairs them by position.
TReportSql TfrmSamplesRpt::AnalysisSql() const
{
    TReportSql sql({QStringLiteral("SELECT S.[DESC] SAMPLEDESC, S.DATEOUT, C.COMPANY, C.PHONE, C.ADDR1, C.ADDR2, C.CITY, S.DAYSOUT, "
                                   "S.SALESMAN, S.DUE, S.PRICE, I.Class ITEMCLASS, IC.ClassDesc"),
                    QStringLiteral("FROM SAMPLEIO S INNER JOIN CUST C ON S.ID = C.ID INNER JOIN Item I ON S.Item = I.Item"),
                    QStringLiteral("  LEFT OUTER JOIN ItemClass IC ON IC.Class = I.Class"),
                    QStringLiteral("WHERE S.DATERETURN IS NULL")});
    // Each filter adds to the WHERE of the branch being built, so these calls must come before
    // UNION ALL and be repeated for the second branch. Left out there, prospects would ignore the
    // user's choices.
    sql.AndList(QStringLiteral("S.SALESMAN"), *rptSalesPerson);
    sql.AndList(QStringLiteral("I.Class"), *rptItemClass);
    sql.AndList(QStringLiteral("C.CustType"), *rptCustomerTypes);
    // UNION ALL keeps identical rows, so two equal samples lent to the same borrower are both
    // listed; a plain UNION would fold them into one.
    sql.Add(QStringLiteral("UNION ALL"));
    sql.Add(QStringLiteral("SELECT S.[DESC] SAMPLEDESC, S.DATEOUT, P.COMPANY, P.PHONE, P.ADDR1, P.ADDR2, P.CITY, S.DAYSOUT, "
                           "S.SALESMAN, S.DUE, S.PRICE, I.Class ITEMCLASS, IC.ClassDesc"));
    sql.Add(QStringLiteral("FROM SAMPLEIO S INNER JOIN PROSPECT P ON S.ProspectID = P.ID INNER JOIN Item I ON S.Item = I.Item"));
    sql.Add(QStringLiteral("  LEFT OUTER JOIN ItemClass IC ON IC.Class = I.Class"));
    sql.Add(QStringLiteral("WHERE S.DATERETURN IS NULL"));
    sql.AndList(QStringLiteral("S.SALESMAN"), *rptSalesPerson);
    sql.AndList(QStringLiteral("I.Class"), *rptItemClass);
    // The type is taken from the prospect's own record here, as C is not part of this branch.
    sql.AndList(QStringLiteral("P.CustType"), *rptCustomerTypes);
    // Both orders begin with SALESMAN and ITEMCLASS, which the headings in TSamplesDueRpt depend
    // on. Any index other than 1, including no selection, gives the longest-out samples first
    // within each class.
    sql.Add(rptrgOrder->ItemIndex() == 1 ? QStringLiteral("ORDER BY SALESMAN, ITEMCLASS, COMPANY, DAYSOUT DESC, SAMPLEDESC")
                                         : QStringLiteral("ORDER BY SALESMAN, ITEMCLASS, DAYSOUT DESC, SAMPLEDESC"));
    return sql;
}

// Describes the starting state of the options under the same names as the form's controls. The
// SQL, fields and indexes repeat what the constructor sets, so a change to one normally needs the
// other changed too.
void TfrmSamplesRpt::GetReportDefaults(TDefaultList &defaults)
{
    // Clearing first keeps a second call from adding the same entries twice.
    defaults.Clear();
    AddAllPickDefault(defaults, QStringLiteral("rptSalesPerson"), LoadZarnResString(59),
                      QStringLiteral("SELECT SALESMAN, DEPARTMENT FROM SALESMEN WHERE ((DISCONTD = FALSE) OR (DISCONTD IS NULL))"),
                      QStringLiteral("SalesMan"), QStringLiteral("SalesMan"),
                      {{QStringLiteral("SalesMan"), 3018}, {QStringLiteral("Department"), 3019}}, 0);
    AddAllPickDefault(defaults, QStringLiteral("rptItemClass"), LoadZarnResString(140),
                      QStringLiteral("SELECT Class, ClassDesc FROM itemClass WHERE 0=0"), QStringLiteral("Class"),
                      QStringLiteral("ClassDesc"), {{QStringLiteral("Class"), 3145}, {QStringLiteral("ClassDesc"), 3007}},
                      1);
    // This list is filled in by hand because it shows two fields but finds and orders by FullDesc
    // alone, whereas the calls above pass a single field list.
    auto &types = defaults.Add<TDefaultItemAllPick>(QStringLiteral("rptCustomerTypes"), LoadZarnResString(413));
    types.SQL = QStringLiteral("SELECT TypeCode, FullDesc FROM CustType WHERE 0=0");
    types.AllChecked = true;
    types.AllCaption = LoadZarnResString(413);
    types.KeyField = QStringLiteral("TypeCode");
    types.DescriptioField = QStringLiteral("FullDesc");
    types.FindByFields.Add(QStringLiteral("FullDesc"), LoadZarnResString(3220));
    types.OrderByFields.Add(QStringLiteral("FullDesc"), LoadZarnResString(3220));
    types.DisplayFields.Add(QStringLiteral("TypeCode"), LoadZarnResString(3219));
    types.DisplayFields.Add(QStringLiteral("FullDesc"), LoadZarnResString(3220));
    types.PickOrderIndex = 0;
    types.PickFindIndex = 0;
    // The entries are in the order of the check boxes, and both start unticked: all samples are
    // listed, with salespeople following on without page breaks.
    auto &ops = defaults.Add<TDefaultItemCheckList>(QStringLiteral("cmbOptions"), LoadZarnResString(5280));
    ops.Add(QStringLiteral("Overdue Only"), false);
    ops.Add(QStringLiteral("One Sales Person per page"), false);
    auto &order = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptrgOrder"), QStringLiteral("Order By"));
    order.SetLines({QStringLiteral("Days out"), QStringLiteral("Company")});
    // Index 0 is days out, the same start as the constructor gives rptrgOrder.
    order.ItemIndex = 0;
}

// Makes a new report object on each call and hands its ownership to the caller. The report casts
// its dialog to TfrmSamplesRpt for options and SQL, so it belongs with this form only.
std::unique_ptr<TKvoReport_Package> TfrmSamplesRpt::GetReportClass()
{
    return std::make_unique<TSamplesDueRpt>();
}

TfrmSamplesOutRpt::TfrmSamplesOutRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setObjectName(QStringLiteral("frmSamplesOutRpt"));
    setWindowTitle(QStringLiteral("Samples Out"));
    // Many items can share one SORTKEY, so the GROUP BY set below reduces the list to one entry
    // for each family. Only items of type 2 supply families.
    rptFamilies = allList(*this, QStringLiteral("rptFamilies"),
                          {QStringLiteral("SELECT SortKey FROM Item WHERE Type = 2")}, QStringLiteral("SORTKEY"),
                          QStringLiteral("SORTKEY"), {{QStringLiteral("SORTKEY"), 3162}},
                          {{QStringLiteral("SORTKEY"), 3162}}, 0, 125, 365, 125);
    // Replaces the caption allList has just set, so this must come after that call.
    rptFamilies->PickCaption = LoadZarnResString(365);
    rptFamilies->GroupBySQL = QStringLiteral("GROUP BY SORTKEY");
    rptFamilies->OnChange = [this](QObject *) { SetOK(); };
    qryData_ = new db::Query(Connection, QString(), this);
    qryData_->setObjectName(QStringLiteral("qryData_"));
    FinishLayout();
    AddActionList();
    SetOK();
}

// The family list is the form's one filter, so it alone decides whether the report can run.
void TfrmSamplesOutRpt::SetOK()
{
    pnlButtons->SetOK(ListUsable(*rptFamilies));
}

// Joins customer loans and prospect loans in the same way as AnalysisSql, with the family filter
// repeated in each branch before the union goes on. The order is by DATEOUT alone, so customers
// and prospects are mixed by date.
TReportSql TfrmSamplesOutRpt::DataSql() const
{
    TReportSql sql({QStringLiteral("SELECT S.ID, S.ITEM, S.[DESC], S.DATEOUT, C.COMPANY, C.PHONE, S.APPRODOCKT, I.SORTKEY, "
                                   "S.SalesMan"),
                    QStringLiteral("FROM (SAMPLEIO S INNER JOIN ITEM I ON S.ITEM = I.ITEM) INNER JOIN CUST C ON S.ID = C.ID"),
                    QStringLiteral("WHERE S.DATERETURN IS NULL")});
    sql.AndList(QStringLiteral("I.SORTKEY"), *rptFamilies);
    sql.Add(QStringLiteral("UNION ALL"));
    // ProspectID is renamed to ID to line up with the customer branch, whose first column it must
    // match in position.
    sql.Add(QStringLiteral("SELECT S.ProspectID ID, S.ITEM, S.[DESC], S.DATEOUT, P.COMPANY, P.PHONE, S.APPRODOCKT, "
                           "I.SORTKEY, S.SalesMan"));
    sql.Add(QStringLiteral("FROM (SAMPLEIO S INNER JOIN ITEM I ON S.ITEM = I.ITEM) INNER JOIN PROSPECT P ON S.ProspectID = P.ID"));
    sql.Add(QStringLiteral("WHERE S.DATERETURN IS NULL"));
    sql.AndList(QStringLiteral("I.SORTKEY"), *rptFamilies);
    sql.Add(QStringLiteral("ORDER BY DATEOUT"));
    return sql;
}

// Mirrors the constructor's family list, again clearing first so that repeated calls do not pile
// up entries.
void TfrmSamplesOutRpt::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    auto &p = AddAllPickDefault(defaults, QStringLiteral("rptFamilies"), LoadZarnResString(125),
                                QStringLiteral("SELECT SortKey FROM Item WHERE Type = 2"), QStringLiteral("SortKey"),
                                QStringLiteral("SortKey"), {{QStringLiteral("SortKey"), 3162}}, 0);
    // The caption and the grouping are set on the returned reference, as they are not among the
    // arguments of the call above.
    p.AllCaption = LoadZarnResString(365);
    p.GroupBySQL = QStringLiteral("GROUP BY SORTKEY");
}

std::unique_ptr<TKvoReport_Package> TfrmSamplesOutRpt::GetReportClass()
{
    return std::make_unique<TSamplesOutRpt>();
}

} // namespace zarn::reports
