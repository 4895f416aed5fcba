// Ledger writes: a renamed account, cost centre or entity code is renamed in
// every table that names it, the ledgers among them (GL, AP, AR); a rename,
// not a posting.
#include "zarn/ad/CodeEditors.h"

#include "zarn/ad/AcctDM.h"
#include "zarn/ad/EditAcct.h"
#include "zarn/base/TblSys.h"
#include "zarn/base/EditFields.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Schema.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/db/Transaction.h"
#include "zarn/schema/AccountUsageColumns.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

// Literals are read as Latin-1, so text passed through here has to stay within that character set.
QString cs(const char *t) { return QLatin1String(t); }

// Gives null both for an undeclared table and for a declared table without the column, so callers
// need only one test.
const db::FieldDef *declared(const char *table, const char *column)
{
    const db::TableDef *def = db::SchemaRegistry::instance().find(QLatin1String(table));
    return def ? def->field(QLatin1String(column)) : nullptr;
}

// Whether the dataset has the column at all (a table no subsystem declares
// holds nothing to test or rewrite).
bool hasColumn(const char *table, const char *column) { return declared(table, column) != nullptr; }

// The characters `column` of `table` stores; 0 when it is not declared.
int storedChars(const char *table, const char *column)
{
    const db::FieldDef *f = declared(table, column);
    return f ? f->size : 0;
}

// Both members are LIKE patterns with the code already escaped. They go in as bound parameters and
// are not meant for equality tests.
struct Patterns {
    QString accounts; // account numbers holding the code in its segment
    QString jobCost;  // job-costing values holding it
};

// Fixes the code in its own segment and puts wildcards in the others. With the entity ahead of the
// cost centre, separator "-" and cost centre 100, jobCost is the entity wildcard followed by
// "-100"; with the cost centre first it is "100-" followed by the entity wildcard.
Patterns patternsOf(const AccountLayout &l, CodeKind kind, const QString &code)
{
    // Escaping makes a code or separator that contains a LIKE wildcard character match only
    // itself. Without it a code such as "1_0" would also match accounts of 110 or 120.
    const QString c = db::likeEscape(code), sep = db::likeEscape(l.separator);
    const QString ent = SegmentWildcard(l.entLen), cc = SegmentWildcard(l.cstCtrLen), acct = SegmentWildcard(l.acctLen);
    const bool entity1st = l.entPos < l.cstCtrPos;
    if (kind == CodeKind::CostCentre)
        return {AccountPattern(l, ent, c, acct), entity1st ? ent + sep + c : c + sep + ent};
    return {AccountPattern(l, c, cc, acct), entity1st ? c + sep + cc : cc + sep + c};
}

// Takes the number apart and rebuilds it with one segment replaced. A value whose segment is not
// exactly oldCode comes back unchanged, which renameColumn and RenameCode both read as nothing to
// do.
QString renamedAccount(const AccountLayout &l, CodeKind kind, const QString &value, const QString &oldCode,
                       const QString &newCode)
{
    if (kind == CodeKind::CostCentre)
        return CostCentreOfAccount(l, value) == oldCode
                   ? BuildFullAccount(l, EntityOfAccount(l, value), newCode, AccountOfAccount(l, value))
                   : value;
    return EntityOfAccount(l, value) == oldCode
               ? BuildFullAccount(l, newCode, CostCentreOfAccount(l, value), AccountOfAccount(l, value))
               : value;
}

// Does the same for job-costing values, which hold only the entity and cost centre. It does not
// compare the old code, so the caller must pass only values that matched patternsOf(...).jobCost.
QString renamedJobCostCentre(const AccountLayout &l, CodeKind kind, const QString &value, const QString &newCode)
{
    const bool entity1st = l.entPos < l.cstCtrPos;
    if (kind == CodeKind::CostCentre) {
        // Positions in the layout count from 1 and mid() counts from 0, hence the minus one. With
        // entPos 1, entLen 2 and separator "-", "01-100" gives "01", and a rename to 200 yields
        // "01-200".
        const QString e = value.mid(l.entPos - 1, l.entLen);
        return entity1st ? e + l.separator + newCode : newCode + l.separator + e;
    }
    // The mirror case keeps the cost centre. With cstCtrPos 4 and cstCtrLen 3, "01-100" gives
    // "100", so renaming the entity to 02 yields "02-100".
    const QString c = value.mid(l.cstCtrPos - 1, l.cstCtrLen);
    return entity1st ? newCode + l.separator + c : c + l.separator + newCode;
}

// Rewrites each distinct matching value of one column; reads only the rows
// that match.
void renameColumn(db::Connection &con, const char *table, const char *column, const QString &pattern,
                  const std::function<QString(const QString &)> &rename, const std::function<void()> &afterRow)
{
    // Undeclared columns are passed over quietly, so the rename lists may name tables that this
    // dataset does not have.
    if (!hasColumn(table, column))
        return;
    const QString t = QLatin1String(table), c = QLatin1String(column);
    // The matching values are collected before the first update, so rewriting the column does not
    // disturb the loop. DISTINCT keeps the work to one UPDATE per value: 500 rows spread over 3
    // accounts take three statements.
    for (const QVariantList &r :
         QueryRows(con, cs("SELECT DISTINCT [%1] FROM %2 WHERE [%1] LIKE :P").arg(c, t), {{cs("P"), pattern}})) {
        const QString old = r.value(0).toString(), renamed = rename(old);
        // The pattern only preselects; the rename function decides. An unchanged result costs no
        // write.
        if (renamed != old)
            con.execute(cs("UPDATE %2 SET [%1] = :N WHERE [%1] = :O").arg(c, t), {{cs("N"), renamed}, {cs("O"), old}});
        // Runs once per distinct value, whether or not it was rewritten. The callback may be
        // empty, and calling an empty std::function would throw.
        if (afterRow)
            afterRow();
    }
}

} // namespace

// The two descriptions are function statics, so the returned reference stays valid for the life of
// the program and callers may hold on to it. The table and field names in them go straight into
// SQL text, so they must remain plain identifiers.
const CodeTable &CodeTableOf(CodeKind kind)
{
    static const CodeTable costCentres{"CSTCTR", "CSTCTR", "Default", 2, 80, 3004,
                                       "Please set a Cost Centre as the Default Cost Centre"};
    static const CodeTable entities{"ENTITY", "ENTITY", "OEDEFAULT", 90, 81, 3006,
                                    "Please set an Entity as the Default Entity"};
    return kind == CodeKind::CostCentre ? costCentres : entities;
}

int CodeLength(const AccountLayout &layout, CodeKind kind)
{
    return kind == CodeKind::CostCentre ? layout.cstCtrLen : layout.entLen;
}

// The length must be exact, not just within a maximum, because renamedJobCostCentre cuts segments
// out by position. With a length of 3, "10" is refused while " 100 " passes, since outer blanks
// are trimmed before counting.
void CheckCodeLength(const AccountLayout &layout, CodeKind kind, const QString &code)
{
    const int len = CodeLength(layout, kind);
    if (code.trimmed().size() != len)
        throw EZarnException(6469, {}, {LoadZarnResString(CodeTableOf(kind).noun), len});
}

// Walks the usage table and throws at the first place where the code is found, so the user sees
// one use at a time. A normal return means that no listed and declared column holds the code.
// bbnDeleteClick relies on this before it deletes.
void CheckCodeUsage(db::Connection &con, const AccountLayout &layout, CodeKind kind, const QString &code)
{
    const Patterns p = patternsOf(layout, kind, code);
    const QString noun = LoadZarnResString(CodeTableOf(kind).noun);
    for (const schema::CodeUsageRow &row : schema::CodeUsageRows()) {
        // Each usage row says which kinds of code it applies to; rows for the other kind and
        // undeclared columns are skipped.
        if (!(kind == CodeKind::CostCentre ? row.costCentres : row.entities) || !hasColumn(row.table, row.column))
            continue;
        const QString t = QLatin1String(row.table), c = QLatin1String(row.column);
        QString sql;
        QVariant value;
        // The kind of test decides how the code is looked for: whole value for a code column, LIKE
        // over the account segment for account columns, LIKE over the shorter entity and cost
        // centre value for job costing.
        switch (row.test) {
        case schema::CodeTest::CodeColumn:
            sql = cs("SELECT COUNT(*) FROM %1 WHERE [%2] = :V");
            value = code;
            break;
        case schema::CodeTest::AccountColumn:
        case schema::CodeTest::SysAccount:
            sql = cs("SELECT COUNT(*) FROM %1 WHERE [%2] LIKE :V");
            value = p.accounts;
            break;
        case schema::CodeTest::JobCostCentre:
            // Job-costing rows may also hold the cost centre on its own.
            sql = kind == CodeKind::CostCentre ? cs("SELECT COUNT(*) FROM %1 WHERE [%2] LIKE :V OR [%2] = :C")
                                               : cs("SELECT COUNT(*) FROM %1 WHERE [%2] LIKE :V");
            value = p.jobCost;
            break;
        }
        db::Params params{{cs("V"), value}};
        // Only the job-costing query for cost centres names :C, so the parameter is added only
        // when the text contains it and the bound set fits the statement.
        if (sql.contains(cs(":C")))
            params.insert(cs("C"), code);
        const int n = con.scalar(sql.arg(t, c), params).toInt();
        if (n == 0)
            continue;
        // A match in a system setting is reported by its label alone; other matches also give the
        // number of rows found.
        if (row.test == schema::CodeTest::SysAccount)
            throw EZarnException(6468, {}, {noun, LoadZarnResString(row.label)});
        throw EZarnException(6047, {}, {noun, n, LoadZarnResString(row.label)});
    }
}

// Replaces oldCode by newCode in the accounts, the columns that hold account numbers, the plain
// code columns, job costing and the SYS settings. The row in the code table itself is expected to
// be saved already: tblData_AfterPost calls this after the post. An exception at any step leaves
// before unit.commit().
void RenameCode(db::Connection &con, const AccountLayout &l, CodeKind kind, const QString &oldCode,
                const QString &newCode, const std::function<void()> &afterRow)
{
    db::Transaction unit(con);
    const Patterns p = patternsOf(l, kind, oldCode);
    const auto rename = [&](const QString &v) { return renamedAccount(l, kind, v, oldCode, newCode); };
    // Holds the accounts first: an account another program is adding under
    // one of them is waited for, so the reads below see it and rename it too.
    con.execute(cs("UPDATE Acct SET Header = Header WHERE Acct LIKE :P"), {{cs("P"), p.accounts}});
    // Two ledgers must never fold into one account number.
    for (const QVariantList &r : QueryRows(con, cs("SELECT Acct FROM Acct WHERE Acct LIKE :P"), {{cs("P"), p.accounts}})) {
        // tblData_BeforePost looks for duplicates only in the code table, so accounts carrying the
        // new code can still exist without a row there. This test covers all affected accounts
        // before any number is changed.
        const QString renamed = rename(r.value(0).toString());
        if (renamed != r.value(0).toString() &&
            con.scalar(cs("SELECT COUNT(*) FROM Acct WHERE Acct = :A"), {{cs("A"), renamed}}).toInt() > 0)
            throw EZarnException(6004, {82});
    }
    for (const schema::RenameColumn &c : schema::RenameAccountColumns())
        renameColumn(con, c.table, c.column, p.accounts, rename, afterRow);
    // The tree hangs on Parent: it follows its header's new number.
    renameColumn(con, "ACCT", "Parent", p.accounts, rename, afterRow);
    // Only plain code columns are handled here, by whole value. Rows with the other tests hold the
    // code inside a longer value and need the segment-wise rewriting done by renameColumn.
    for (const schema::CodeUsageRow &row : schema::CodeUsageRows()) {
        if (row.test != schema::CodeTest::CodeColumn || !(kind == CodeKind::CostCentre ? row.costCentres : row.entities) ||
            !hasColumn(row.table, row.column))
            continue;
        con.execute(cs("UPDATE %1 SET [%2] = :N WHERE [%2] = :O").arg(QLatin1String(row.table), QLatin1String(row.column)),
                    {{cs("N"), newCode}, {cs("O"), oldCode}});
    }
    // These values lack the account segment, so they need their own pattern and their own rename
    // function.
    renameColumn(con, "JC", "CSTCTR", p.jobCost,
                 [&](const QString &v) { return renamedJobCostCentre(l, kind, v, newCode); }, afterRow);
    // Job costing may also hold a cost centre on its own, which the two-segment pattern does not
    // match. CheckCodeUsage counts the same two forms, so the two methods have to be kept in step.
    if (kind == CodeKind::CostCentre)
        con.execute(cs("UPDATE JC SET CSTCTR = :N WHERE CSTCTR = :O"), {{cs("N"), newCode}, {cs("O"), oldCode}});
    for (const char *column : schema::RenameSysColumns())
        renameColumn(con, "SYS", column, p.accounts, rename, afterRow);
    unit.commit();
}

// Leaves the given code as the only possible default by clearing the flag on the other rows. It
// does not set the flag on the code itself; tblData_AfterPost calls it only when the saved row
// already carries it.
void ClearOtherDefaults(db::Connection &con, CodeKind kind, const QString &code)
{
    const CodeTable &t = CodeTableOf(kind);
    // The flag column is put in brackets because one of its names, Default, is also an SQL
    // keyword.
    con.execute(cs("UPDATE %1 SET [%2] = FALSE WHERE %3 <> :C").arg(QLatin1String(t.table), QLatin1String(t.defaultField),
                                                                    QLatin1String(t.codeField)),
                {{cs("C"), code}});
}

// ---- the list window

TfrmEditCodes::TfrmEditCodes(CodeKind kind, db::ConnectionPtr con, QWidget *parent)
    : QWidget(parent), kind_(kind), con_(std::move(con)), layout_(AccountLayout::Of(*dmSys()))
{
    const CodeTable &t = CodeTableOf(kind_);
    setObjectName(kind_ == CodeKind::CostCentre ? cs("frmEditCostCenters") : cs("frmEditEntities"));
    setWindowTitle(cs("Edit ") + LoadZarnResString(t.plural));
    auto *list = new QGroupBox(cs("Available ") + LoadZarnResString(t.plural), this);
    grid_ = new QTableWidget(0, 3, list);
    grid_->setObjectName(cs("s"));
    grid_->setAccessibleName(list->title());
    grid_->setHorizontalHeaderLabels({LoadZarnResString(t.codeLabel), LoadZarnResString(3007), LoadZarnResString(3195)});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // The code and its description as wide as they are stored (a longer
    // description than the house shows whole scrolls), each title whole,
    // and the window wide enough for them.
    const QFontMetrics fm = grid_->fontMetrics();
    ui::setColumnTextWidth(*grid_, 0, ui::textWidthForChars(fm, CodeLength(layout_, kind_)) + 12);
    ui::setColumnTextWidth(*grid_, 1, ui::textWidthForChars(fm, storedChars(t.table, "DESC")) + 12);
    ui::setColumnTextWidth(*grid_, 2, 0);
    ui::widenToColumns(*grid_);
    (new QVBoxLayout(list))->addWidget(grid_);

    auto *findGroup = new QGroupBox(LoadZarnResString(5033), this);
    edFind_ = new QLineEdit(findGroup);
    edFind_->setObjectName(cs("edFindCode"));
    find_ = new QPushButton(LoadZarnResString(2007), findGroup);
    // Each pair of choices is exclusive within its own group.
    auto *by = new QGroupBox(LoadZarnResString(5034), findGroup);
    auto *order = new QGroupBox(LoadZarnResString(5035), findGroup);
    byCode_ = new QRadioButton(LoadZarnResString(t.codeLabel), by);
    byDesc_ = new QRadioButton(LoadZarnResString(3007), by);
    byCode_->setChecked(true);
    orderCode_ = new QRadioButton(LoadZarnResString(t.codeLabel), order);
    orderDesc_ = new QRadioButton(LoadZarnResString(3007), order);
    orderCode_->setChecked(true);
    descending_ = new QCheckBox(LoadZarnResString(5036), order);
    auto *fl = new QVBoxLayout(findGroup);
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(edFind_);
    findRow->addWidget(find_);
    fl->addLayout(findRow);
    auto *byl = new QHBoxLayout(by);
    byl->addWidget(byCode_);
    byl->addWidget(byDesc_);
    auto *ol = new QHBoxLayout(order);
    ol->addWidget(orderCode_);
    ol->addWidget(orderDesc_);
    ol->addWidget(descending_);
    fl->addWidget(by);
    fl->addWidget(order);

    ok_ = new QPushButton(LoadZarnResString(2000), this);
    edit_ = new QPushButton(LoadZarnResString(2027), this);
    add_ = new QPushButton(LoadZarnResString(2006), this);
    delete_ = new QPushButton(LoadZarnResString(2004), this);
    help_ = new QPushButton(LoadZarnResString(2003), this);
    auto *buttons = new QVBoxLayout;
    ok_->setObjectName(cs("bbnOK"));
    edit_->setObjectName(cs("bbnEdit"));
    add_->setObjectName(cs("bbnAdd"));
    delete_->setObjectName(cs("bbnDelete"));
    find_->setObjectName(cs("bbnFind"));
    for (QPushButton *b : {ok_, edit_, add_, delete_, help_})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(list, 1);
    left->addWidget(findGroup);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);
    resize(560, 420);

    // OK only asks the window to close. The checks on pending edits and on the default run in
    // closeEvent, so other ways of closing the window pass through them too.
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
    connect(add_, &QPushButton::clicked, this, &TfrmEditCodes::bbnAddClick);
    connect(edit_, &QPushButton::clicked, this, &TfrmEditCodes::bbnEditClick);
    connect(delete_, &QPushButton::clicked, this, &TfrmEditCodes::bbnDeleteClick);
    connect(find_, &QPushButton::clicked, this, &TfrmEditCodes::RefreshList);
    // The Enter key does not go through the button, so the button's enabled state is tested here
    // to keep a blank search from running.
    connect(edFind_, &QLineEdit::returnPressed, this, [this] {
        if (find_->isEnabled())
            RefreshList();
    });
    // Emptying the box brings back the full list at once. Text made only of blanks disables the
    // button but leaves the list as it is.
    connect(edFind_, &QLineEdit::textChanged, this, [this](const QString &text) {
        find_->setEnabled(!text.trimmed().isEmpty());
        if (text.isEmpty())
            RefreshList();
    });
    // Switching from one radio button to the other emits toggled twice, once for each button;
    // testing on makes the handler act once. Clearing the text also reloads the list if there was
    // a search, through textChanged.
    for (QRadioButton *r : {byCode_, byDesc_})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                edFind_->clear();
        });
    for (QRadioButton *r : {orderCode_, orderDesc_})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RefreshList();
        });
    connect(descending_, &QCheckBox::toggled, this, &TfrmEditCodes::RefreshList);
    connect(grid_, &QTableWidget::itemSelectionChanged, this, &TfrmEditCodes::enableButtons);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TfrmEditCodes::bbnEditClick);

    // enableButtons reads the state of tblData_, so the table has to exist before the first
    // RefreshList at the end of the constructor.
    tblData_ = std::make_unique<db::Table>(con_, QLatin1String(t.table));
    // Remembers the code as it was before editing. tblData_AfterPost compares it with the saved
    // code to decide whether a rename is due.
    tblData_->beforeEdit = [this](db::DataSet &ds) { FOldCode = ds[QLatin1String(CodeTableOf(kind_).codeField)].asString(); };
    // An empty FOldCode marks a new record, so an earlier edit cannot make the insert look like a
    // rename.
    tblData_->onNewRecord = [this](db::DataSet &ds) {
        ds[QLatin1String(CodeTableOf(kind_).defaultField)].setValue(false);
        FOldCode.clear();
    };
    tblData_->beforePost = [this](db::DataSet &) { tblData_BeforePost(); };
    tblData_->afterPost = [this](db::DataSet &) { tblData_AfterPost(); };
    tblData_->open();
    (*tblData_)[QLatin1String(t.codeField)].onSetText = [](db::Field &f, const QString &text) {
        f.setValue(text.trimmed());
    };
    (*tblData_)[QLatin1String(t.codeField)].onValidate = [this](db::Field &f) {
        // An empty code passes here so that the field can be left while blank; tblData_BeforePost
        // reports it together with a missing description.
        if (!f.isNull())
            CheckCodeLength(layout_, kind_, f.asString());
    };
    find_->setEnabled(false);
    RefreshList();
}

TfrmEditCodes::~TfrmEditCodes()
{
    // Ends a unit still open while the connection it was built on is certainly alive, since
    // members are destroyed only after this body has run.
    unit_.reset();
}

// Returns an empty string when no row is current; the edit and delete handlers take that as
// nothing to do.
QString TfrmEditCodes::currentCode() const
{
    const int row = grid_->currentRow();
    return row >= 0 && grid_->item(row, 0) ? grid_->item(row, 0)->text() : QString();
}

// Reads the list straight from the database rather than through tblData_, using the search and
// sort choices on the window. The current code stays selected if it is still listed, otherwise the
// first row is taken.
void TfrmEditCodes::RefreshList()
{
    const CodeTable &t = CodeTableOf(kind_);
    const QString code = QLatin1String(t.codeField), table = QLatin1String(t.table);
    // DESC is an SQL keyword, so the description column must be quoted wherever it is named.
    const QString sortCol = orderCode_->isChecked() ? code : cs("\"DESC\"");
    const QString findCol = byCode_->isChecked() ? code : cs("\"DESC\"");
    const QString keep = currentCode();
    QString sql = cs("SELECT %1, \"DESC\", [%2], UPPER(%3) SORTFLD FROM %4 WHERE 0=0")
                      .arg(code, QLatin1String(t.defaultField), sortCol, table);
    db::Params p;
    // The text and the column are both put in upper case, so "ad" finds "Admin". Sorting uses an
    // upper-case key for the same reason, so case does not split the order.
    const QString text = edFind_->text().trimmed().toUpper();
    if (!text.isEmpty()) {
        sql += cs(" AND UPPER(%1) LIKE :F").arg(findCol);
        p.insert(cs("F"), db::likeContains(text));
    }
    sql += descending_->isChecked() ? cs(" ORDER BY SORTFLD DESC") : cs(" ORDER BY SORTFLD");
    const auto rows = QueryRows(*con_, sql, p);
    grid_->setRowCount(int(rows.size()));
    int select = rows.empty() ? -1 : 0;
    for (int i = 0; i < int(rows.size()); ++i) {
        grid_->setItem(i, 0, new QTableWidgetItem(rows[i].value(0).toString()));
        grid_->setItem(i, 1, new QTableWidgetItem(rows[i].value(1).toString()));
        grid_->setItem(i, 2, new QTableWidgetItem(rows[i].value(2).toBool() ? QString(QChar(0x2713)) : QString()));
        if (rows[i].value(0).toString() == keep)
            select = i;
    }
    if (select >= 0)
        grid_->setCurrentCell(select, 0);
    enableButtons();
}

// Adding, editing and deleting are offered only while the table is browsing and no rename is
// running; the last two also need a current row.
void TfrmEditCodes::enableButtons()
{
    const bool browsing = tblData_->state() == db::DataSetState::Browse && !renaming_;
    add_->setEnabled(browsing);
    edit_->setEnabled(browsing && grid_->rowCount() > 0 && grid_->currentRow() >= 0);
    delete_->setEnabled(browsing && grid_->rowCount() > 0 && grid_->currentRow() >= 0);
}

// Switches the window off during a rename, which lets events through between rows. Disabling the
// grid matters as much as the buttons, because a double click on it calls bbnEditClick directly.
// The find button is set apart, as it depends on the search text too.
void TfrmEditCodes::setBusy(bool busy)
{
    renaming_ = busy;
    for (QWidget *w : std::initializer_list<QWidget *>{grid_, edFind_, byCode_, byDesc_, orderCode_, orderDesc_,
                                                       descending_, ok_, help_})
        w->setEnabled(!busy);
    find_->setEnabled(!busy && !edFind_->text().trimmed().isEmpty());
    enableButtons();
}

void TfrmEditCodes::bbnAddClick()
{
    // Without multiAcct in the layout a single entity is allowed, so a second one is refused
    // before a record is started.
    if (kind_ == CodeKind::Entity && !layout_.multiAcct &&
        con_->scalar(cs("SELECT COUNT(*) FROM ENTITY")).toInt() > 0) {
        ui::showError(EZarnException(6475));
        return;
    }
    try {
        tblData_->append();
        ShowEditFields(*tblData_, LoadZarnResString(CodeTableOf(kind_).noun));
    } catch (const std::exception &e) {
        ui::showError(e);
    }
    // A record still being edited after the dialog or an error was not saved and is dropped. The
    // reset then ends a unit that tblData_BeforePost opened for a post that failed before
    // tblData_AfterPost could run.
    if (tblData_->state() != db::DataSetState::Browse)
        tblData_->cancel();
    unit_.reset();
    RefreshList();
}

void TfrmEditCodes::bbnEditClick()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    const CodeTable &t = CodeTableOf(kind_);
    try {
        // The grid is a copy of the data, so the chosen row may have gone in the meantime; it is
        // looked up again before editing.
        if (!tblData_->locate(QLatin1String(t.codeField), {code}))
            throw EZarnException(6006, {t.noun});
        dmSys()->EditRecord(*tblData_);
        ShowEditFields(*tblData_, LoadZarnResString(t.noun));
    } catch (const EZarnException &e) {
        ui::showError(e);
    } catch (const std::exception &e) {
        // Other failures are wrapped in a message naming the kind of code, with the original
        // exception kept as the cause.
        ui::showError(EZarnException(6544, {t.noun}, {}, std::current_exception()));
    }
    if (tblData_->state() != db::DataSetState::Browse)
        tblData_->cancel();
    unit_.reset();
    tblData_->refresh();
    RefreshList();
}

void TfrmEditCodes::bbnDeleteClick()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    const CodeTable &t = CodeTableOf(kind_);
    if (ui::showMessage(ui::MessageKind::Confirm, 5002, ZarnFormat(LoadZarnResString(5002), {LoadZarnResString(t.noun)}),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    try {
        // The usage check must come first, since it stops the deletion by throwing. The DELETE
        // goes past the dataset, which is why the table is refreshed afterwards.
        CheckCodeUsage(*con_, layout_, kind_, code);
        con_->execute(cs("DELETE FROM %1 WHERE %2 = :C").arg(QLatin1String(t.table), QLatin1String(t.codeField)),
                      {{cs("C"), code}});
        tblData_->refresh();
    } catch (const std::exception &e) {
        ui::showError(e);
    }
    RefreshList();
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
}

// Runs the checks in order: required fields, duplicate code, length. Each throws to stop the post,
// and the unit of work is opened only after all have passed.
void TfrmEditCodes::tblData_BeforePost()
{
    db::Table &d = *tblData_;
    const CodeTable &t = CodeTableOf(kind_);
    db::Field &codeField = d[QLatin1String(t.codeField)];
    QString missing;
    if (codeField.asString().trimmed().isEmpty())
        missing += QLatin1Char('\r') + LoadZarnResString(t.noun) + QLatin1Char(',');
    if (d[cs("DESC")].asString().trimmed().isEmpty())
        missing += QLatin1Char('\r') + LoadZarnResString(162) + QLatin1Char(',');
    if (!missing.isEmpty()) {
        // Each missing field was added as a line ending in a comma; the last comma becomes a full
        // stop. With both missing, the first line ends in "," and the second in ".".
        missing[missing.size() - 1] = QLatin1Char('.');
        throw EZarnException(6009, {}, {missing});
    }
    const QString code = codeField.asString().trimmed();
    if (codeField.asString() != code)
        codeField.setValue(code);
    // Noted now because tblData_AfterPost needs to know whether this was an edit or an insert, and
    // the posting changes the dataset state.
    postedFromEdit_ = d.state() == db::DataSetState::Edit;
    // A row edited without changing its code would find itself in the count, so its own code is
    // exempt. For an insert this is empty and the test runs.
    const QString own = postedFromEdit_ ? FOldCode : QString();
    if (code != own && con_->scalar(cs("SELECT COUNT(*) FROM %1 WHERE %2 = :C").arg(QLatin1String(t.table),
                                                                                   QLatin1String(t.codeField)),
                                    {{cs("C"), code}})
                               .toInt() > 0)
        throw EZarnException(6004, {t.noun});
    CheckCodeLength(layout_, kind_, code);
    // The saved row, the default flag and a rename are one unit of work.
    unit_.reset();
    // The old unit is reset separately beforehand because a plain assignment would start the new
    // transaction before ending the previous one.
    unit_ = std::make_unique<db::Transaction>(*con_);
}

// Finishes what tblData_BeforePost opened: rename if the code changed, clear the other defaults,
// commit, then refresh the open charts. On failure the unit is dropped uncommitted, the table is
// read again, and the exception goes on to whoever started the post.
void TfrmEditCodes::tblData_AfterPost()
{
    const CodeTable &t = CodeTableOf(kind_);
    const QString code = (*tblData_)[QLatin1String(t.codeField)].asString();
    try {
        if (postedFromEdit_ && !FOldCode.isEmpty() && FOldCode != code) {
            setBusy(true);
            PleaseWait(ZarnFormat(LoadZarnResString(5051), {LoadZarnResString(t.noun)}));
            // A local guard takes the wait message down when the block is left, including when
            // RenameCode throws.
            struct End {
                ~End() { PleaseWaitEnd(); }
            } end;
            // The window repaints between rows; its controls stay off.
            RenameCode(*con_, layout_, kind_, FOldCode, code, [] { QCoreApplication::processEvents(); });
            setBusy(false);
        }
        if ((*tblData_)[QLatin1String(t.defaultField)].asBoolean())
            ClearOtherDefaults(*con_, kind_, code);
        if (unit_)
            unit_->commit();
        unit_.reset();
        // Charts are refreshed after the commit so that they read the final numbers. FOldCode must
        // still hold the old code here, so it is updated only at the very end.
        if (postedFromEdit_ && !FOldCode.isEmpty() && FOldCode != code)
            RefreshOpenCharts(kind_ == CodeKind::Entity, FOldCode, code);
    } catch (...) {
        // The rename may have stopped midway with the controls off, so they are switched on again
        // before the error is shown.
        setBusy(false);
        unit_.reset();
        tblData_->refresh();
        throw;
    }
    FOldCode = code;
}

// Decides whether the window may close. It refuses during a rename, which can be asked because
// events are processed between rows. An edit in progress is posted first, and a failed post keeps
// the window open.
bool TfrmEditCodes::FormCloseQuery()
{
    if (renaming_ || !ok_->isEnabled())
        return false;
    const CodeTable &t = CodeTableOf(kind_);
    try {
        if (tblData_->state() != db::DataSetState::Browse)
            tblData_->post();
        const int rows = con_->scalar(cs("SELECT COUNT(*) FROM %1").arg(QLatin1String(t.table))).toInt();
        const int defaults =
            con_->scalar(cs("SELECT COUNT(*) FROM %1 WHERE [%2] = TRUE").arg(QLatin1String(t.table), QLatin1String(t.defaultField)))
                .toInt();
        // An empty table needs no default. A single row is made the default without asking; with
        // two or more and none marked, the user has to choose, so the window stays open.
        if (rows > 0 && defaults == 0) {
            if (rows == 1) {
                con_->execute(cs("UPDATE %1 SET [%2] = TRUE").arg(QLatin1String(t.table), QLatin1String(t.defaultField)));
            } else {
                ui::showMessage(ui::MessageKind::Info, 0, QLatin1String(t.noDefault), ui::Button::Ok);
                return false;
            }
        }
    } catch (const std::exception &e) {
        ui::showError(e);
        return false;
    }
    return true;
}

void TfrmEditCodes::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

} // namespace zarn::ad
