/*
 * Provides what reports share: a parameter dialog, a builder for the SQL conditions and a writer
 * for the rows. The dialog's Add methods place controls on a panel, with the date range bound to a
 * one-row parameter table. On OK, pending edits are committed to that table, checked, and the
 * dialog is accepted. The And methods then turn the state of the controls into conditions and
 * bound parameters in a TReportSql, and ApplyTo passes those to a query. WalkQuery runs a query
 * and calls back for each row. Parameter tables are pooled between dialogs per connection.
 */
#include "zarn/reports/ReportUnit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/ui/Prompt.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/ReportUtils.h"

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace zarn::reports {

using namespace reportcontrols;

// 30 December 1899 is day zero of OLE Automation dates, the date that a plain 0 stands for there.
bool IsZeroDate(const QDate &date)
{
    return date == QDate(1899, 12, 30);
}

// Throws at the first rule broken, testing the start before the end. dcOrderOnly accepts a missing
// date on either side, while the modes handled after it need both dates.
void CheckDateRange(const QDate &start, const QDate &end, TDateCheck check)
{
    if (check == TDateCheck::dcNone)
        return;
    if (check == TDateCheck::dcOrderOnly) {
        // Both dates must be valid before they are compared. An invalid QDate sorts before real
        // dates, so an empty end would otherwise look earlier than the start.
        if (start.isValid() && end.isValid() && end < start)
            throw EZarnException(6007, {4, 4});
        return;
    }
    // The zero date counts as missing except under dcZeroAllowed. An invalid date is missing in
    // either case.
    const auto missing = [check](const QDate &d) {
        return !d.isValid() || (check != TDateCheck::dcZeroAllowed && IsZeroDate(d));
    };
    if (missing(start))
        throw EZarnException(6042, {32});
    if (missing(end))
        throw EZarnException(6042, {33});
    if (end < start)
        throw EZarnException(check == TDateCheck::dcEndAfter ? 6043 : 6007, {4, 4});
}

// ---- statements --------------------------------------------------------------

TReportSql::TReportSql(QStringList lines) : lines_(std::move(lines)) {}

// Stores the value under the next free name and returns the placeholder for the SQL text. With two
// parameters already held, the value becomes P3 and the result is ":P3". Values thus never become
// part of the statement text.
QString TReportSql::bind(const QVariant &value)
{
    const QString name = QStringLiteral("P%1").arg(params_.size() + 1);
    params_.insert(name, value);
    return QLatin1Char(':') + name;
}

// Conditions are appended with a leading AND, so the lines given to the constructor must already
// end inside a WHERE clause.
void TReportSql::And(const QString &condition)
{
    lines_ << QStringLiteral("AND ") + condition;
}

void TReportSql::AndBetween(const QString &expr, const QDate &start, const QDate &end)
{
    // Bound in its own statement so that the start gets the lower number whatever order the
    // compiler evaluates arguments in. On an empty parameter set this gives "AND x BETWEEN :P1 AND
    // :P2", with both end dates included.
    const QString from = bind(start);
    And(QStringLiteral("%1 BETWEEN %2 AND %3").arg(expr, from, bind(end)));
}

void TReportSql::AndEquals(const QString &expr, const QVariant &value)
{
    And(QStringLiteral("%1 = %2").arg(expr, bind(value)));
}

void TReportSql::AndIn(const QString &expr, const QStringList &values)
{
    // An empty IN () is not valid standard SQL. Choosing nothing must also select nothing, so a
    // condition that is false for all rows takes its place.
    if (values.isEmpty()) {
        And(QStringLiteral("0=1"));
        return;
    }
    QStringList names;
    for (const QString &v : values)
        names << bind(v);
    And(QStringLiteral("%1 IN (%2)").arg(expr, names.join(QStringLiteral(", "))));
}

void TReportSql::AndCombo(const QString &expr, const TKvoRptAllCmb &combo)
{
    // No condition means no restriction. isHidden, unlike !isVisible, does not become true merely
    // because the dialog is off the screen, so the filter can still be built after the dialog has
    // closed.
    if (combo.isHidden() || combo.GetAllChecked())
        return;
    AndEquals(expr, combo.GetKey());
}

void TReportSql::AndList(const QString &expr, const TKvoADSRptAllListBox &list)
{
    // A list that is neither hidden nor set to all, but holds no keys, goes on to AndIn and
    // selects no rows.
    if (list.isHidden() || list.GetAllChecked())
        return;
    QStringList keys;
    for (int i = 0; i < list.GetCount(); ++i)
        keys << list.GetKeyValue(i);
    AndIn(expr, keys);
}

// Leaves the statement unchanged, so it can be applied to more than one query. Closing the query
// and clearing its parameters first lets a used query object take a new statement without leftover
// names.
void TReportSql::ApplyTo(db::Query &query) const
{
    query.close();
    query.clearParams();
    query.setSql(lines_);
    for (auto it = params_.constBegin(); it != params_.constEnd(); ++it)
        query.setParam(it.key(), it.value());
}

// ---- rights and amounts --------------------------------------------------------

TReportRights TReportRights::Read(const QString &userName, db::Connection &con)
{
    // The rights are copied into plain flags, so a change made to them afterwards is not seen
    // until Read is called again.
    TReportRights r;
    r.ShowCosts = CheckRights(userName, 3, con);
    r.TrueCosts = CheckRights(userName, 4, con);
    r.Right51 = CheckRights(userName, 51, con);
    return r;
}

QString MoneyText(db::Money value, const QString &fmt)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(value), fmt);
}

// Text wider than the column is replaced by five asterisks instead of being cut, since a cut
// number would read as a different amount. At width 6, "1234.56" has 7 characters and is replaced.
QString MarginText(db::Money sell, db::Money cost, const QString &fmt, int width)
{
    const QString text = MoneyText(CalcMargin(sell, cost), fmt);
    return text.size() > width ? QStringLiteral("*****") : text;
}

// ---- the writer ------------------------------------------------------------------

TUnitRpt::TUnitRpt(const QString &title, TColumns columns, TKvoReportOrientation orientation)
    : Columns(std::move(columns))
{
    Title = title;
    SetOrientation(orientation);
    // Uses the member Columns; the parameter of nearly the same name has already been moved from.
    ReportWidth = Columns.Width();
}

// The captions use the same widths and alignments as Row, which keeps them above their data.
void TUnitRpt::Header()
{
    TKvoReport_Package::Header();
    AddCols(Columns.Widths, Columns.Aligns, Columns.Captions, true);
    AddSeparators(Columns.Widths, Columns.Rule);
}

void TUnitRpt::Row(const QStringList &texts)
{
    AddColsWrapped(Columns.Widths, Columns.Aligns, texts);
}

bool TUnitRpt::WalkQuery(db::Query &query, const std::function<void(db::Query &)> &row,
                         const std::function<void()> &after)
{
    // Runs its clean-up on a normal return and also when opening the query, row or after throws:
    // the query is closed, the page filled out and the wait message ended.
    struct Finally {
        TUnitRpt &r;
        db::Query &q;
        ~Finally()
        {
            q.close();
            r.FillOut();
            r.PleaseWaitEnd();
        }
    } finally{*this, query};
    PleaseWait(LoadZarnResString(5000));
    // A query that is already open is used as it is, and first() below takes it back to its first
    // record.
    if (!query.isActive())
        query.open();
    PleaseWait(LoadZarnResString(5001));
    for (query.first(); !query.eof(); query.next())
        row(query);
    // Called while the guard is still pending, so whatever it prints comes before FillOut. It is
    // also called when the query had no rows.
    if (after)
        after();
    return true;
}

TDefaultItemAllPick &AddAllPickDefault(TDefaultList &defaults, const QString &name, const QString &caption,
                                       const QString &sql, const QString &key, const QString &desc,
                                       const QList<std::pair<QString, int>> &fields, int pickIndex)
{
    auto &p = defaults.Add<TDefaultItemAllPick>(name, caption);
    p.SQL = sql;
    p.AllChecked = true;
    p.AllCaption = caption;
    p.KeyField = key;
    p.DescriptioField = desc;
    for (const auto &[field, message] : fields) {
        // Searching and sorting need the qualified field, but display needs the bare column name:
        // "c.[NAME]" is shown from "NAME". section with -1 takes the part after the last dot, or
        // the whole text if there is no dot.
        const QString shown = field.section(QLatin1Char('.'), -1).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        p.FindByFields.Add(field, LoadZarnResString(message));
        p.OrderByFields.Add(field, LoadZarnResString(message));
        p.DisplayFields.Add(shown, LoadZarnResString(message));
    }
    // One index serves both lists because the loop above fills them in the same order.
    p.PickOrderIndex = pickIndex;
    p.PickFindIndex = pickIndex;
    return p;
}

// Null gives blank text, while a stored zero is still formatted as an amount.
QString FieldMoney(const db::Field &field, const QString &fmt)
{
    return field.isNull() ? QString() : MoneyText(field.asMoney(), fmt);
}

QString FieldDate(const db::Field &field)
{
    return db::formatValue(db::FieldType::Date, field.value(), {});
}

// The null test comes first, so asDate is not called on a null field. The zero date is left blank
// as well.
QString FieldDayOrBlank(const db::Field &field)
{
    return field.isNull() || IsZeroDate(field.asDate()) ? QString() : FieldDate(field);
}

// ---- the dialog -------------------------------------------------------------------

TZarnReportUnit::TZarnReportUnit(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool mode)
    : TZarnReportBase(std::move(connection), owner, userName), mode_(mode)
{
    pnlForm = new QWidget(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    panel_ = new QVBoxLayout(pnlForm);
    panel_->setContentsMargins(4, 4, 4, 4);
    pnlButtons = new TKvoButtons(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    // The suite has no help topics yet: a Help button would do nothing.
    pnlButtons->SetOps(TKvoButtons::btOK | TKvoButtons::btCancel | TKvoButtons::btPick);
    pnlButtons->SetOKCaption(LoadZarnResString(2000));
    pnlButtons->SetCancelCaption(LoadZarnResString(2001));
    pnlButtons->SetPickCaption(LoadZarnResString(2002));
    pnlButtons->SetHelpCaption(LoadZarnResString(2003));
    // Starts disabled; UpdatePick enables it once a control that can pick has the focus.
    pnlButtons->SetPick(false);
    pnlButtons->OnOKClick = [this](QObject *) { bbnOKClick(); };
    pnlButtons->OnCancelClick = [this](QObject *) { reject(); };
    // The date range is tried first, then the list that has the focus. The lists are looked up at
    // click time, so those added after construction are found too.
    pnlButtons->OnPickClick = [this](QObject *, QWidget *) {
        if (rptDateRange && rptDateRange->EditActive())
            rptDateRange->CallPick();
        else
            for (TKvoADSRptAllListBox *list : findChildren<TKvoADSRptAllListBox *>())
                if (list->GetFocused())
                    list->CallPick();
    };
    auto *top = new QHBoxLayout(this);
    top->addWidget(pnlForm, 1);
    top->addWidget(pnlButtons, 0, Qt::AlignTop);
    // Passing this as the context object ends the connection when the dialog is destroyed, which
    // matters because qApp outlives it.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdatePick(); });
}

namespace {

// Parameter tables handed back by dialogs that went, with their connection
// and columns. The next dialog on that connection with those columns takes
// one instead of making a table: opening a dialog then changes no table of
// the database (after which the connection would prepare every statement
// again), and a long session does not gather a table per dialog opened.
struct SpareParamTable {
    // Weak, so that a spare table does not keep a connection alive after its last user has let it
    // go.
    std::weak_ptr<db::Connection> connection;
    QStringList fields;
    QString table;
};

std::vector<SpareParamTable> &spareParamTables()
{
    // Never destroyed: a dialog may go while the program's statics do.
    static auto *spare = new std::vector<SpareParamTable>;
    return *spare;
}

// A spare table of `con` with `fields`, or empty when there is none.
QString takeSpareParamTable(const db::ConnectionPtr &con, const QStringList &fields)
{
    auto &spare = spareParamTables();
    // Also clears out entries whose connection has gone. erase returns the next position, so the
    // iterator is advanced by hand only where an entry is kept.
    for (auto it = spare.begin(); it != spare.end();) {
        const db::ConnectionPtr owner = it->connection.lock();
        if (!owner) {
            it = spare.erase(it);
            continue;
        }
        // The columns must agree in name and order.
        if (owner != con || it->fields != fields) {
            ++it;
            continue;
        }
        // The name is copied before erase destroys the entry. The entry leaves the pool even if
        // its table turns out to be gone; the empty result then makes MakeParamTable create a new
        // one.
        const QString table = it->table;
        spare.erase(it);
        // A connection opened again has lost its temporary tables.
        return con->isOpen() && con->temporaryTableExists(table) ? table : QString();
    }
    return {};
}

} // namespace

TZarnReportUnit::~TZarnReportUnit()
{
    // The parameter table goes back empty for the next dialog; one that
    // cannot be emptied now (the connection busy in a unit of work, or
    // failing) stays as it is, unused.
    if (!tblUser_ || !Connection)
        return;
    // An exception must not leave a destructor, so a failure here just means that the table is not
    // offered again.
    try {
        const QString table = tblUser_->tableName();
        // An unposted row is dropped, not saved, since the table is about to be emptied.
        if (tblUser_->state() != db::DataSetState::Browse && tblUser_->state() != db::DataSetState::Inactive)
            tblUser_->cancel();
        tblUser_->close();
        if (!Connection->isOpen() || Connection->inTransaction())
            return;
        Connection->execute(QStringLiteral("DELETE FROM ") + table);
        // Reached only after the DELETE has succeeded, so tables in the pool are empty.
        // paramFields_ records the columns that the next dialog is matched against.
        spareParamTables().push_back({Connection, paramFields_, table});
    } catch (const std::exception &) {
    }
}

void TZarnReportUnit::AddControl(QWidget *control)
{
    panel_->addWidget(control);
}

// Leaves tblUser_ open on a newly appended, unposted row. The caller fills in the fields and posts
// it, as AddDateRange does.
void TZarnReportUnit::MakeParamTable(const QStringList &dateFields)
{
    paramFields_ = dateFields;
    QString table = takeSpareParamTable(Connection, dateFields);
    if (table.isEmpty()) {
        table = GetNextTemp();
        auto &schema = db::SchemaRegistry::instance();
        db::TableDef def{table, {}, {}};
        for (const QString &f : dateFields)
            def.fields.push_back({f, db::FieldType::Date});
        // Registration comes before creation, because def is moved away here and createTable gets
        // the definition back through find.
        schema.addWorkTable(std::move(def));
        schema.createTable(*Connection, *schema.find(table));
    }
    tblUser_ = new db::Table(Connection, table, this);
    tblUser_->setObjectName(QStringLiteral("tblUser_"));
    tblUser_->open();
    tblUser_->append();
}

TKvoRptDateRng *TZarnReportUnit::AddDateRange(const QString &name, const QString &caption)
{
    // The parameter table lives on the dialog's connection for as long as
    // the dialog does; declared so that its columns read as dates on every
    // backend.
    MakeParamTable({QStringLiteral("START"), QStringLiteral("END")});
    // Read once, so both defaults come from the same day even around midnight. On 17 May the range
    // starts out as 1 May to 17 May.
    const QDate today = QDate::currentDate();
    tblUser_->fieldByName(QStringLiteral("START")).setAsDate(QDate(today.year(), today.month(), 1));
    tblUser_->fieldByName(QStringLiteral("END")).setAsDate(today);
    tblUser_->post();
    // The row is put straight back into edit so that the date control can write to it.
    tblUser_->edit();
    rptDateRange = new TKvoRptDateRng(pnlForm);
    rptDateRange->setObjectName(name);
    rptDateRange->DisplayLabel = caption;
    rptDateRange->setTitle(caption);
    rptDateRange->SetDS(tblUser_);
    rptDateRange->SetStartFld(QStringLiteral("START"));
    rptDateRange->SetEndFld(QStringLiteral("END"));
    rptDateRange->OnPick = [this](TKvoRptDateRng *, TActiveDate which) {
        db::Field &f = tblUser_->fieldByName(which == TActiveDate::adStart ? QStringLiteral("START") : QStringLiteral("END"));
        // A cancelled prompt returns no value and leaves the field alone. If the row has been
        // posted in the meantime, it must return to edit before it can be set.
        if (const auto picked = ui::prompter().pickDate(rptDateRange->title(), f.asDate())) {
            if (tblUser_->state() == db::DataSetState::Browse)
                tblUser_->edit();
            f.setAsDate(*picked);
        }
    };
    AddControl(rptDateRange);
    return rptDateRange;
}

TKvoRptAllCmb *TZarnReportUnit::AddEntity(const QString &name)
{
    // The control is created even without MultiAcct and is then hidden. AndCombo adds no condition
    // for a hidden combo, so callers need no special case.
    rptEntity = new TKvoRptAllCmb(pnlForm);
    rptEntity->setObjectName(name);
    rptEntity->DisplayLabel = LoadZarnResString(90);
    rptEntity->setTitle(LoadZarnResString(90));
    rptEntity->SetAllCaption(LoadZarnResString(81));
    if (MultiAcct) {
        // DESC is an SQL keyword, so the column name needs its brackets.
        db::Query entities(Connection, QStringLiteral("SELECT ENTITY, [DESC] FROM Entity ORDER BY ENTITY"));
        entities.open();
        for (; !entities.eof(); entities.next())
            rptEntity->AddItem(entities[QStringLiteral("DESC")].asString().trimmed(),
                               entities[QStringLiteral("ENTITY")].asString());
    } else {
        rptEntity->hide();
    }
    AddControl(rptEntity);
    return rptEntity;
}

// The order of the tests is the order of the controls on the panel. The posted status must also
// come before the options, whose enabled state is derived from it.
void TZarnReportUnit::AddOEStandardControls(const TOEStandards &standard)
{
    using enum TOEStandard;
    const auto texts = [](std::initializer_list<int> numbers) {
        QStringList out;
        for (int n : numbers)
            out << LoadZarnResString(n);
        return out;
    };
    const auto radio = [this](const QString &name, int caption, const QStringList &items) {
        auto *r = new TKvoRptRadioGroup(pnlForm);
        r->setObjectName(name);
        r->DisplayLabel = LoadZarnResString(caption);
        r->setTitle(r->DisplayLabel);
        r->SetItems(items);
        r->SetItemIndex(0);
        AddControl(r);
        return r;
    };
    if (standard.contains(osDate))
        AddDateRange();
    if (standard.contains(osDateType))
        rptDateType = radio(QStringLiteral("rptDateType"), 5274, texts({5271, 5272, 5273}));
    if (standard.contains(osDocType)) {
        rptDocType = radio(QStringLiteral("rptDocType"), 5275, texts({5282, 5283, 5284}));
        rptDocType->OnClick = [this](QObject *) { docTypeClicked(); };
    }
    if (standard.contains(osPosted)) {
        rptPostedStatus = radio(QStringLiteral("rptPostedStatus"), 5276, texts({5277, 5278, 5279}));
        rptPostedStatus->OnClick = [this](QObject *) {
            // rptOptions is created further down, so it is tested when the click happens and not
            // when the handler is set.
            if (rptOptions)
                rptOptions->SetMyEnabled(rptPostedStatus->ItemIndex() == 2);
        };
    }
    if (standard.contains(osOptions)) {
        rptOptions = new TKvoRptCheckGroup(pnlForm);
        rptOptions->setObjectName(QStringLiteral("rptOptions"));
        rptOptions->DisplayLabel = LoadZarnResString(5280);
        rptOptions->setTitle(rptOptions->DisplayLabel);
        rptOptions->SetItems({LoadZarnResString(5281)});
        // Without a posted status group the options are simply enabled. With one they start
        // disabled, because the new group stands at index 0.
        rptOptions->SetMyEnabled(!rptPostedStatus || rptPostedStatus->ItemIndex() == 2);
        AddControl(rptOptions);
    }
}

void TZarnReportUnit::docTypeClicked()
{
    // Quotes and orders are never posted, and only invoices have a posted
    // date to filter on.
    const bool invoices = rptDocType->ItemIndex() == 0;
    if (rptPostedStatus) {
        rptPostedStatus->setEnabled(invoices);
        if (!invoices)
            rptPostedStatus->SetItemIndex(0);
    }
    if (rptDateType) {
        if (QWidget *posted = rptDateType->Button(2))
            posted->setVisible(invoices);
        // A choice that is now hidden must not stay selected, since AndOEStandard would still turn
        // its index into a column.
        if (!invoices && rptDateType->ItemIndex() == 2)
            rptDateType->SetItemIndex(0);
    }
}

// Call it after the controls have been added, because it measures the buttons present at that
// moment. A widest button of 150 gives 190 and is raised to 220; one of 300 gives 340.
void TZarnReportUnit::FinishLayout()
{
    // The group boxes lay their boxes out by hand: the widest caption sets
    // the panel's width.
    int widest = 0;
    for (QAbstractButton *b : pnlForm->findChildren<QAbstractButton *>())
        widest = std::max(widest, b->sizeHint().width());
    pnlForm->setMinimumWidth(std::max(220, widest + 40));
    adjustSize();
    CenterFormOnScreen(this);
}

// Gives an invalid date when the dialog has no parameter table. The value comes from the table and
// not from the edit box, so text still being typed shows up only after CommitEdit.
QDate TZarnReportUnit::StartDate() const
{
    return tblUser_ ? tblUser_->fieldByName(QStringLiteral("START")).asDate() : QDate();
}

QDate TZarnReportUnit::EndDate() const
{
    return tblUser_ ? tblUser_->fieldByName(QStringLiteral("END")).asDate() : QDate();
}

void TZarnReportUnit::AndEntity(TReportSql &sql, const QString &expr) const
{
    if (rptEntity)
        sql.AndCombo(expr, *rptEntity);
}

void TZarnReportUnit::AndOEStandard(TReportSql &sql, const QString &alias) const
{
    const QString a = alias + QLatin1Char('.');
    if (rptDateRange) {
        static const char *const fields[] = {"[DATE]", "LAYDATE", "REQDDATE"};
        // Without a date type group the first column is used. The clamp keeps the index inside the
        // array: with alias "h" and index 1 the condition is on h.LAYDATE.
        const int type = rptDateType ? std::clamp(rptDateType->ItemIndex(), 0, 2) : 0;
        sql.AndBetween(a + QLatin1String(fields[type]), StartDate(), EndDate());
    }
    if (rptDocType) {
        static const QStringList letters[] = {{QStringLiteral("I"), QStringLiteral("C")},
                                              {QStringLiteral("Q"), QStringLiteral("M")},
                                              {QStringLiteral("O")}};
        sql.AndIn(a + QStringLiteral("TYPE"), letters[std::clamp(rptDocType->ItemIndex(), 0, 2)]);
    }
    AndPostedStatus(sql, alias);
}

// Index 1 selects posted rows and index 2 unposted ones; another index, or a disabled group, adds
// no condition.
void TZarnReportUnit::AndPostedStatus(TReportSql &sql, const QString &alias) const
{
    const QString a = alias + QLatin1Char('.');
    if (rptPostedStatus && rptPostedStatus->isEnabled()) {
        if (rptPostedStatus->ItemIndex() == 1) {
            sql.And(a + QStringLiteral("POSTED = TRUE"));
        } else if (rptPostedStatus->ItemIndex() == 2) {
            // In SQL, NULL = FALSE is not true, so rows with no value need the IS NULL test to
            // count as unposted. The COMPLETE condition below does the same.
            sql.And(QStringLiteral("(%1POSTED IS NULL OR %1POSTED = FALSE)").arg(a));
            // A missing group or box counts as unticked, which restricts the unposted rows to
            // those not complete.
            const bool complete = rptOptions && rptOptions->CheckBox(0) && rptOptions->CheckBox(0)->isChecked();
            sql.And(complete ? a + QStringLiteral("COMPLETE = TRUE")
                             : QStringLiteral("(%1COMPLETE IS NULL OR %1COMPLETE = FALSE)").arg(a));
        }
    }
}

// Runs on each focus change in the application. It must accept the same controls that OnPickClick
// serves, otherwise the button would be enabled with nothing to open.
void TZarnReportUnit::UpdatePick()
{
    bool pickable = rptDateRange && rptDateRange->EditActive();
    for (TKvoADSRptAllListBox *list : findChildren<TKvoADSRptAllListBox *>())
        pickable = pickable || list->GetFocused();
    pnlButtons->SetPick(pickable);
}

void TZarnReportUnit::CheckParams()
{
    if (rptDateRange)
        CheckDateRange(StartDate(), EndDate(), DateCheck);
}

// Returns false and leaves the dialog open when CheckParams refuses the values. The commits must
// come first, because the check reads the dates from the parameter table.
bool TZarnReportUnit::PressOK()
{
    // The edit being typed in gives its value to the parameter table first.
    if (rptDateRange) {
        rptDateRange->CommitEdit(TActiveDate::adStart);
        rptDateRange->CommitEdit(TActiveDate::adEnd);
    }
    try {
        CheckParams();
    } catch (const EZarnException &e) {
        ShowZarnException(e);
        return false;
    }
    accept();
    return true;
}

void TZarnReportUnit::bbnOKClick()
{
    PressOK();
}

namespace {

// An action that presses its button and follows the button's enabled state,
// so the enabling rules stay in one place.
class TButtonAction : public QAction {
public:
    TButtonAction(const QString &name, QPushButton *button, QWidget *form)
        : QAction(button->text(), form), button_(button)
    {
        setObjectName(name);
        setEnabled(button->isEnabled());
        // QPushButton has no signal for a change of its enabled state, so the button's events are
        // watched instead.
        button->installEventFilter(this);
        connect(this, &QAction::triggered, button, &QPushButton::click);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ParentChange is included because a widget's enabled state also depends on its parent.
        // Returning false below lets the button handle the event itself.
        if (watched == button_ && (event->type() == QEvent::EnabledChange || event->type() == QEvent::ParentChange))
            setEnabled(button_->isEnabled());
        return false;
    }

private:
    QPushButton *button_;
};

} // namespace

// The button texts are copied into the actions at this point, so call it after the captions have
// been set. Buttons that do not exist are passed over.
void TZarnReportUnit::AddActionList()
{
    const std::pair<const char *, QPushButton *> actions[] = {
        {"actOK", pnlButtons->bbnOK}, {"actCancel", pnlButtons->bbnCancel}, {"actPick", pnlButtons->bbnPick}};
    for (const auto &[name, button] : actions)
        if (button)
            addAction(new TButtonAction(QLatin1String(name), button, this));
}

} // namespace zarn::reports
