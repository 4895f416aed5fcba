// Ledger writes: marks the invoice a manual cheque pays (AP MPDTODAY, cheque
// number and date) and corrects its number and due date; the cheque posting
// writes the payment.
#include "zarn/ap/ManChk.h"

#include "zarn/ap/APMain.h"
#include "zarn/ap/ChequeDialogs.h"
#include "zarn/base/Calc.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ap {

namespace manchk {

QString mc(const char *s) { return QString::fromLatin1(s); }

// Most of these number the messages EZarnException raises; kMcPleaseWait is loaded with
// LoadZarnResString, and kMcChequesText is an argument to the kMcNoTable message.
constexpr int kMcOverBalance = 6189, kMcNegative = 6190, kMcNoInvoices = 6191, kMcBadDate = 6023, kMcNoAmount = 6087;
constexpr int kMcNoTable = 6115, kMcChequesText = 1010, kMcPleaseWait = 9003, kMcChanged = 17303;

// One fixed batch name, so each rebuild reuses the same BATCHTTL header instead of adding another.
const QString kMcManualBatch = QStringLiteral("APMAN");

// Shared by the list and the rebuild, so both start from the same invoices: open ones not yet in a
// cheque batch. It must end inside its WHERE clause, because both callers append further AND
// conditions and an ORDER BY. %1 takes the record number column.
const char *const kMcSelect =
    "SELECT %1 AS RECNO, A.DueDate, A.ID, A.CustID, A.Bal, A.PDToday, A.InvNo, A.\"Date\", A.Amt, A.\"Desc\", "
    "A.Reference, A.\"Type\", A.InvSeq, A.MPDToday, A.\"Check\", A.CKDate FROM AP A "
    "WHERE A.\"Type\" = 'IN' AND A.Bal <> 0 AND A.CKBatch IS NULL";

// The English locale is fixed, so the text does not follow the system settings: 1234.5 gives
// 1,234.50. The F5 calculator handler takes the commas out again before it reads the amount.
QString mcMoney(db::Money m) { return QLocale(QLocale::English).toString(m.toDouble(), 'f', 2); }

} // namespace manchk

using namespace manchk;
using db::Money;

TManChkRules::TManChkRules(TdmSys &sys) : sys_(sys) {}

// Replaces the whole of rows_, so row numbers and references taken before a call no longer hold
// after it. An unreadable due date throws before rows_ is touched, and the earlier list stays as
// it was.
void TManChkRules::RefreshInvoices(TManualFind by, const QString &text)
{
    QString sql = mc(kMcSelect).arg(QLatin1String(db::RecNoColumn));
    db::Params params;
    const QString find = text.trimmed();
    // Blank text adds no condition and lists all the open invoices, whichever field is chosen.
    if (!find.isEmpty()) {
        switch (by) {
        case TManualFind::Due: {
            const std::optional<QDate> d = db::readShortDate(find);
            if (!d)
                throw EZarnException(kMcBadDate, {}, {db::shortDateFormat().toUpper()});
            sql += mc(" AND A.DueDate = :F");
            params.insert(mc("F"), *d);
            break;
        }
        case TManualFind::ID:
            // Both columns are searched because an invoice may be held against a vendor ID or a
            // customer ID. The single parameter :F serves both places, and upper case on both
            // sides makes the match ignore case.
            sql += mc(" AND (UPPER(A.ID) LIKE :F OR UPPER(A.CustID) LIKE :F)");
            params.insert(mc("F"), db::likeContains(find.toUpper()));
            break;
        case TManualFind::Balance:
            // A balance that is no number lists every invoice.
            if (const std::optional<Money> m = Money::parse(QString(find).remove(QLatin1Char(',')))) {
                // The amount is bound as Money and must match exactly: 1,250.00 loses its comma
                // and finds balances of 1250.00, not 1250.01.
                sql += mc(" AND A.Bal = :F");
                params.insert(mc("F"), QVariant::fromValue(*m));
            }
            break;
        }
    }
    // The record number breaks ties, so invoices with the same due date and ID keep their order
    // from one refresh to the next.
    sql += mc(" ORDER BY A.DueDate, A.ID, %1").arg(QLatin1String(db::RecNoColumn));
    db::Connection &con = *sys_.MainCon();
    rows_.clear();
    db::Query q(sys_.MainCon(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    for (; !q.eof(); q.next()) {
        const auto f = [&q](const char *name) -> db::Field & { return q[QLatin1String(name)]; };
        TManualRow r;
        r.recNo = f("RECNO").value().toLongLong();
        r.dueDate = f("DueDate").asDate();
        r.id = f("ID").asString();
        r.custId = f("CustID").asString();
        r.bal = f("Bal").asMoney();
        r.pdToday = f("PDToday").asMoney();
        r.invNo = f("InvNo").asString();
        r.date = f("Date").asDate();
        r.amt = f("Amt").asMoney();
        r.desc = f("Desc").asString();
        r.reference = f("Reference").asString();
        r.type = f("Type").asString();
        r.invSeq = f("InvSeq").asString();
        // Null stays an empty optional, apart from a stored zero: no entry shows as a blank cell,
        // a zero as 0.00.
        if (!f("MPDToday").isNull())
            r.mpdToday = f("MPDToday").asMoney();
        r.check = f("Check").asString();
        r.ckDate = f("CKDate").asDate();
        // The name comes from VEND by ID when CustID is blank, otherwise from CUST by CustID. This
        // is one more query for each invoice listed.
        r.vendor = r.custId.trimmed().isEmpty()
                       ? con.scalar(mc("SELECT COMPANY FROM VEND WHERE ID = :I"), {{mc("I"), r.id}}).toString()
                       : con.scalar(mc("SELECT COMPANY FROM CUST WHERE ID = :I"), {{mc("I"), r.custId}}).toString();
        rows_.push_back(r);
    }
}

// The one place here that writes an entry to AP; an empty cheque number, an invalid date and no
// amount are each stored as null. The row in memory is changed only after the update has
// succeeded, so a refusal leaves the two in step.
void TManChkRules::store(TManualRow &row, const QString &check, const QDate &date, const std::optional<Money> &amount)
{
    // Only while the invoice is still open here as it was when checked.
    const int changed = sys_.MainCon()->execute(
        mc("UPDATE AP SET MPDToday = :M, \"Check\" = :C, CKDate = :D WHERE %1 = :R AND Bal = :B AND CKBatch IS NULL "
           "AND IFNULL(PDToday, 0) = :P")
            .arg(QLatin1String(db::RecNoColumn)),
        {{mc("M"), amount ? QVariant::fromValue(*amount) : QVariant()},
         {mc("C"), check.isEmpty() ? QVariant() : QVariant(check)},
         {mc("D"), date.isValid() ? QVariant(date) : QVariant()},
         {mc("R"), row.recNo},
         {mc("B"), QVariant::fromValue(row.bal)},
         {mc("P"), QVariant::fromValue(row.pdToday)}});
    // No row matches when the balance, PDToday or CKBatch has changed since the list was read. If
    // the list shows a balance of 500.00 and another program has since paid 200.00, Bal = 500.00
    // finds nothing and the entry is refused with the invoice number.
    if (changed != 1)
        throw EZarnException(kMcChanged, {}, {row.invNo.trimmed()});
    row.mpdToday = amount;
    row.check = check;
    row.ckDate = date;
}

// Checks the amount against the balance as listed, then stores it. With a balance of 100.00, an
// entry of 100.00 is taken, 100.01 and -1.00 are refused, and zero or no amount wipes the entry.
void TManChkRules::SetEntry(int row, const QString &check, const QDate &date, const std::optional<Money> &amount)
{
    // at() throws on a row outside the list; a row of -1 becomes a huge index and is caught the
    // same way.
    TManualRow &r = rows_.at(std::size_t(row));
    const Money m = amount.value_or(Money());
    if (m > r.bal)
        throw EZarnException(kMcOverBalance);
    if (m < Money())
        throw EZarnException(kMcNegative);
    // Without an amount there is no cheque, so the number and date passed in are dropped as well
    // and all three columns go back to null.
    if (m.isZero()) {
        store(r, {}, {}, std::nullopt);
        return;
    }
    // The width of 6 agrees with the length limit on the cheque edit. The number is trimmed again
    // wherever the window shows it.
    store(r, check.trimmed().isEmpty() ? QString() : RightJustify(check, 6), date, m);
}

// Goes straight to store, past the amount checks in SetEntry, but still fails if the invoice has
// changed since it was listed.
void TManChkRules::Clear(int row) { store(rows_.at(std::size_t(row)), {}, {}, std::nullopt); }

// Rebuilds the manual rows of CHECKS from the entries stored on the invoices, not from rows_, so
// the current search in the window does not limit what is written. Running it again with the same
// entries gives the same cheques.
void TManChkRules::BuildManualCheques()
{
    db::Connection &con = *sys_.MainCon();
    const QString batch = RightJustify(kMcManualBatch, 8);
    PleaseWait(LoadZarnResString(kMcPleaseWait));
    // The guard ends the wait message on each way out, including a throw from one of the
    // statements below.
    const auto done = qScopeGuard([] { PleaseWaitEnd(); });
    sys_.Sys().refresh();
    const QString period = sys_.Sys()[mc("APPERIOD")].asString();
    // The header is made once; a second program making it at the same time
    // is refused by its key and finds this one's.
    if (con.row(mc("SELECT BATCH FROM BATCHTTL WHERE BATCH = :B"), {{mc("B"), batch}}).isEmpty())
        con.executeIgnoringError(mc("INSERT INTO BATCHTTL (BATCH, \"DATE\", \"DESC\", BATCHTYPE, PERIOD) VALUES (:B, :D, "
                                    "'AP Manual Cheques', 'MC', :P)"),
                                 {{mc("B"), batch}, {mc("D"), QDate::currentDate()}, {mc("P"), period}});
    // Begun after the header insert, so an insert refused as a duplicate is no part of this
    // transaction. The delete and the inserts below take effect together at the commit; a throw on
    // the way never reaches it.
    db::Transaction tx(con);
    // The header stepped on before anything else: a second rebuild at the
    // same time waits here for this one to end, and then deletes the rows
    // this one wrote instead of adding to them.
    con.execute(mc("UPDATE BATCHTTL SET BATCH = BATCH WHERE BATCH = :B"), {{mc("B"), batch}});
    // Goes by the MANUAL flag alone, whatever the batch, so cheques for entries cleared since the
    // last rebuild go too.
    con.execute(mc("DELETE FROM CHECKS WHERE \"MANUAL\" = TRUE"));
    // Read inside the unit of work: what is written is what is stored now.
    db::Query q(sys_.MainCon(), mc(kMcSelect).arg(QLatin1String(db::RecNoColumn)) +
                                    mc(" AND A.MPDToday > 0 AND (A.MPDToday <= A.Bal) ORDER BY %1")
                                        .arg(QLatin1String(db::RecNoColumn)));
    // An entry that now exceeds its balance is passed over: 80.00 entered on an invoice since
    // reduced to 50.00 makes no cheque row, though the entry stays on the invoice.
    q.open();
    for (; !q.eof(); q.next()) {
        const QString id = q[mc("ID")].asString();
        // A blank vendor ID means the invoice belongs to a customer. One of ID and CustID is
        // written and the other is left null.
        const bool customer = id.trimmed().isEmpty();
        // One row for each invoice, not for each cheque number: two invoices paid by the same
        // cheque give two rows with that number. INVNUMBERS takes the InvSeq value.
        con.execute(mc("INSERT INTO CHECKS (\"MANUAL\", ID, CustID, \"CHECK\", \"DATE\", JOURNALED, INVNUMBERS, AMOUNT, "
                       "BATCH) VALUES (TRUE, :I, :C, :K, :D, FALSE, :N, :A, :B)"),
                    {{mc("I"), customer ? QVariant() : QVariant(id)},
                     {mc("C"), customer ? QVariant(q[mc("CustID")].asString()) : QVariant()},
                     {mc("K"), q[mc("Check")].value()},
                     {mc("D"), q[mc("CKDate")].value()},
                     {mc("N"), q[mc("InvSeq")].asString()},
                     {mc("A"), QVariant::fromValue(q[mc("MPDToday")].asMoney())},
                     {mc("B"), batch}});
    }
    q.close();
    tx.commit();
}

// ---- the window ------------------------------------------------------------------

TfrmManChk::~TfrmManChk()
{
    // The child widgets are destroyed after this class's own members, and may still signal a lost
    // focus or a changed cell as they go. Blocking them keeps the handlers from reaching rules_
    // once it is gone.
    for (QWidget *w : findChildren<QWidget *>())
        w->blockSignals(true);
}

TfrmManChk::TfrmManChk(TdmSys &sys, QWidget *parent) : QWidget(parent), rules_(sys)
{
    setObjectName(mc("frmManChk"));
    setWindowTitle(mc("Manual Cheque Entry"));
    setAttribute(Qt::WA_DeleteOnClose);
    try {
        // The count itself is not used; the query only proves that CHECKS can be read. A failure
        // here is reported as a missing table before any widget is built.
        sys.MainCon()->scalar(mc("SELECT COUNT(*) FROM CHECKS"));
    } catch (const std::exception &) {
        throw EZarnException(kMcNoTable, {kMcChequesText});
    }
    rules_.RefreshInvoices();
    // An empty list refuses the window only at opening. A later search that finds nothing shows an
    // empty grid instead.
    if (rules_.Invoices().empty())
        throw EZarnException(kMcNoInvoices);

    auto *outer = new QVBoxLayout(this);
    auto *findBox = new QGroupBox(LoadZarnResString(5033), this);
    auto *findLay = new QHBoxLayout(findBox);
    cbFindBy = new QComboBox(findBox);
    cbFindBy->setObjectName(mc("cbFindBy"));
    // The order has to follow TManualFind, because Find casts the index of the chosen item
    // straight to it.
    cbFindBy->addItems({LoadZarnResString(3078), LoadZarnResString(3119), LoadZarnResString(3076)});
    cbFindBy->setCurrentIndex(1);
    edFind = new QLineEdit(findBox);
    edFind->setObjectName(mc("edFind"));
    bbnFind = new QPushButton(LoadZarnResString(2007), findBox);
    bbnFind->setObjectName(mc("bbnFind"));
    bbnFind->setEnabled(false);
    findLay->addWidget(cbFindBy);
    findLay->addWidget(edFind, 1);
    findLay->addWidget(bbnFind);
    outer->addWidget(findBox);

    // The nine columns are laid down in three places: these headings, the fields array below and
    // the cells built in fill. Their order must agree, and positions 4 and 5 are also used by
    // number for the balance and the amount.
    dbgInvoices = new QTableWidget(0, 9, this);
    dbgInvoices->setObjectName(mc("dbgInvoices"));
    dbgInvoices->setAccessibleName(mc("Invoices"));
    dbgInvoices->setHorizontalHeaderLabels({LoadZarnResString(3078), LoadZarnResString(3119), LoadZarnResString(3121),
                                            LoadZarnResString(3036), LoadZarnResString(3076), LoadZarnResString(3117),
                                            LoadZarnResString(3118), LoadZarnResString(3122), LoadZarnResString(3007)});
    dbgInvoices->verticalHeader()->hide();
    dbgInvoices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgInvoices->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgInvoices->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgInvoices->setColumnWidth(2, 180);
    outer->addWidget(dbgInvoices, 1);
    // The list is read-only: the entry is typed in the edits below, but F5 on
    // its amount cell makes the entry from the calculator. The invoice's own
    // figures are the ledger's and are never written here.
    QList<ui::LineGridColumn> columns;
    const char *const fields[] = {"DueDate", "DSP_ID", "Vendor", "InvNo", "Bal", "MPDToday", "Check", "CKDate", "Desc"};
    for (int c = 0; c < 9; ++c)
        columns << (c == 5 ? ui::LineGridColumn(mc(fields[c]), ui::CellKind::Money).untyped()
                           : ui::LineGridColumn(mc(fields[c]), ui::CellKind::ReadOnly))
                       .at(c);
    auto *grid = new ui::LineGridEditor(dbgInvoices, columns, this);
    // The same canEnter test picks the page in showCurrent, so the grid takes an amount exactly
    // where the edits are offered. The range check comes first because the list may be empty.
    grid->setAllowed([this](int row, const QString &) {
        return row >= 0 && row < int(rules_.Invoices().size()) && rules_.Invoices()[std::size_t(row)].canEnter();
    });
    grid->setStore([this](int row, const QString &, const QString &text) { storeAmount(row, text); });
    // Esc puts back an entry not yet posted: the invoice keeps what is stored.
    grid->setEscape([this](int) {
        if (!pending_)
            return false;
        showCurrent();
        return true;
    });

    gbManual = new QGroupBox(mc("Manual Cheque"), this);
    // The order of the pages matters: showCurrent selects the edits as 0 and the refusal label as
    // 1, and reaches this layout by a cast of the group box's layout.
    auto *stack = new QStackedLayout(gbManual);
    auto *edits = new QWidget(gbManual);
    auto *form = new QFormLayout(edits);
    dbeCheck = new QLineEdit(edits);
    dbeCheck->setObjectName(mc("dbeCheck"));
    dbeCheck->setMaxLength(6);
    dbeCKDate = new QLineEdit(edits);
    dbeCKDate->setObjectName(mc("dbeCKDate"));
    dbeMPDToday = new QLineEdit(edits);
    dbeMPDToday->setObjectName(mc("dbeMPDToday"));
    form->addRow(LoadZarnResString(3118), dbeCheck);
    form->addRow(LoadZarnResString(3122), dbeCKDate);
    form->addRow(LoadZarnResString(3117), dbeMPDToday);
    stack->addWidget(edits);
    lblCantEnter = new QLabel(mc("Can't Enter A Manual Check Against This Invoice"), gbManual);
    lblCantEnter->setObjectName(mc("lblCantEnter"));
    lblCantEnter->setAlignment(Qt::AlignCenter);
    stack->addWidget(lblCantEnter);
    outer->addWidget(gbManual);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, int caption) {
        auto *b = new QPushButton(LoadZarnResString(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    bbnPick = button("bbnPick", 2002);
    bbnPick->setEnabled(false);
    // Pick is enabled only while the date edit has the focus. If a click moved the focus to the
    // button, it would be disabled before the click was complete.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnClear = button("bbnClear", 2033);
    bbnChgDue = button("bbnChgDue", 2052);
    buttons->addStretch(1);
    bbnOK = button("bbnOK", 2000);
    bbnCancel = button("bbnCancel", 2001);
    bbnHelp = button("bbnHelp", 2003);
    bbnHelp->setEnabled(false);
    outer->addLayout(buttons);

    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { bbnPick->setEnabled(now == dbeCKDate); });
    // F5 in the amount opens the calculator on it; its result is the entry.
    auto *calc = new QShortcut(QKeySequence(Qt::Key_F5), dbeMPDToday, nullptr, nullptr, Qt::WidgetShortcut);
    connect(calc, &QShortcut::activated, this, [this] {
        QString result;
        if (!CalcCellText(QString(dbeMPDToday->text()).remove(QLatin1Char(',')), true, result))
            return;
        // setText does not emit textEdited, so the entry is marked as pending by hand; otherwise
        // the calculator's result would never be posted.
        startEdit();
        dbeMPDToday->setText(result);
    });
    connect(bbnPick, &QPushButton::clicked, this, &TfrmManChk::pickDate);
    // A double-click on the date picks as Pick does.
    dbeCKDate->installEventFilter(this);
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &t) {
        bbnFind->setEnabled(!t.trimmed().isEmpty());
        // Emptying the search brings back the full list at once, without Find being pressed.
        if (t.isEmpty())
            Find();
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            Find();
    });
    connect(bbnFind, &QPushButton::clicked, this, &TfrmManChk::Find);
    // Text typed for one field means nothing in another. Clearing it also relists everything
    // through textChanged, unless it was already empty.
    connect(cbFindBy, &QComboBox::currentIndexChanged, this, [this] { edFind->clear(); });
    // textEdited comes from the user's typing and not from setText, so loading a row into the
    // edits in showCurrent does not make it look like a new entry.
    for (QLineEdit *e : {dbeCheck, dbeCKDate, dbeMPDToday})
        connect(e, &QLineEdit::textEdited, this, [this] { startEdit(); });
    connect(dbeCheck, &QLineEdit::textChanged, this,
            [this](const QString &t) { bbnClear->setEnabled(!t.trimmed().isEmpty()); });
    connect(dbeMPDToday, &QLineEdit::editingFinished, this, [this] {
        if (!pending_)
            return;
        // After a posted zero or blank amount the invoice has no entry left, and the focus goes
        // back to the list.
        if (PostEntry() && current_ >= 0 && !rules_.Invoices()[std::size_t(current_)].mpdToday)
            dbgInvoices->setFocus();
    });
    connect(dbgInvoices, &QTableWidget::currentCellChanged, this, [this](int row, int column, int previous, int previousColumn) {
        if (filling_)
            return;
        // A pending entry is posted first; refused, the row stays current.
        const bool posted = !pending_ || previous < 0 || PostEntry();
        // Posting refills the grid and puts its cursor back on the old row, so the wanted cell is
        // set once more; after a refusal the cursor returns to where it was. filling_ keeps this
        // move from running the handler again.
        filling_ = true;
        dbgInvoices->setCurrentCell(posted ? row : previous, std::max(0, posted ? column : previousColumn));
        filling_ = false;
        if (!posted)
            return;
        current_ = row;
        showCurrent();
    });
    connect(bbnClear, &QPushButton::clicked, this, [this] {
        if (current_ < 0)
            return;
        // Dropped first, so that what is still in the edits is not posted over the cleared
        // invoice.
        pending_ = false;
        ui::runGuarded([this] { rules_.Clear(current_); });
        fill();
    });
    connect(bbnChgDue, &QPushButton::clicked, this, [this] {
        if (current_ < 0 || !PostEntry())
            return;
        ui::runGuarded([this] {
            db::Query row(dmSys()->MainCon(), mc("SELECT REFERENCE, INVNO, DUEDATE, \"TYPE\" FROM AP WHERE %1 = :R")
                                                  .arg(QLatin1String(db::RecNoColumn)));
            // Asks for an updatable row, as the query itself is handed to EditInvoiceInfo. The
            // invoice is read afresh by record number, and nothing opens if it has gone.
            row.setRequestLive(true);
            row.setParam(mc("R"), rules_.Invoices()[std::size_t(current_)].recNo);
            row.open();
            if (!row.eof())
                EditInvoiceInfo(row, false, 13);
        });
        // Read again under the same search: a changed due date can move the invoice in the order
        // or take it out of the result.
        Find();
    });
    connect(bbnOK, &QPushButton::clicked, this, &TfrmManChk::bbnOKClick);
    // Close passes through closeEvent, so Cancel also posts a pending entry. Entries already
    // posted stay on their invoices; what Cancel leaves out is the rebuild of CHECKS.
    connect(bbnCancel, &QPushButton::clicked, this, &QWidget::close);
    fill();
    resize(820, 520);
}

bool TfrmManChk::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbeCKDate && event->type() == QEvent::MouseButtonDblClick) {
        pickDate();
        // The event is consumed, so the edit does not also select the word under the mouse.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmManChk::pickDate()
{
    const QString picked = PickCalendar1(dbeCKDate->text());
    if (!picked.isEmpty()) {
        // Called before setText: it may put today's date in an empty edit, which the picked date
        // then replaces.
        startEdit();
        dbeCKDate->setText(picked);
    }
}

// A pending entry belongs to a row of the present list, so it is posted before that list is
// replaced. If it is refused, neither the search nor the list changes.
void TfrmManChk::Find()
{
    if (!PostEntry())
        return;
    const TManualFind by = TManualFind(cbFindBy->currentIndex());
    ui::runGuarded([&] { rules_.RefreshInvoices(by, edFind->text()); });
    fill();
}

// Redraws the grid from rules_ without reading the database, then loads the current row into the
// edits. An entry still pending is lost here, so callers post it or drop it first.
void TfrmManChk::fill()
{
    // Read before the row count changes, since removing rows can move or clear the current cell.
    const int column = std::max(0, dbgInvoices->currentColumn());
    // Keeps the currentCellChanged handler quiet while rows come and go; it would otherwise post
    // or load a half-filled list.
    filling_ = true;
    const std::vector<TManualRow> &rows = rules_.Invoices();
    dbgInvoices->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const TManualRow &r = rows[std::size_t(i)];
        const QStringList cells{r.dueDate.toString(db::shortDateFormat()),
                                r.displayID().trimmed(),
                                r.vendor.trimmed(),
                                r.invNo.trimmed(),
                                mcMoney(r.bal),
                                r.mpdToday ? mcMoney(*r.mpdToday) : QString(),
                                r.check.trimmed(),
                                r.ckDate.toString(db::shortDateFormat()),
                                r.desc.trimmed()};
        for (int c = 0; c < cells.size(); ++c) {
            // The table owns its items and deletes the one this replaces.
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == 4 || c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgInvoices->setItem(i, c, item);
        }
    }
    // Every column as wide as its longest value, and all of them in view.
    for (int c = 0; c < dbgInvoices->columnCount(); ++c)
        ui::growColumnToContents(*dbgInvoices, c);
    ui::widenToColumns(*dbgInvoices);
    // Holds the position in the list, not the invoice: with current_ at 7 and three rows left it
    // becomes 2, and -1 becomes 0 once there are rows again.
    if (!rows.empty())
        current_ = std::clamp(current_, 0, int(rows.size()) - 1);
    else
        current_ = -1;
    // The cursor stays on its column.
    if (current_ >= 0)
        dbgInvoices->setCurrentCell(current_, column);
    filling_ = false;
    showCurrent();
}

void TfrmManChk::showCurrent()
{
    // Showing a row abandons whatever was typed, which is how Esc undoes an entry.
    pending_ = false;
    const bool has = current_ >= 0 && current_ < int(rules_.Invoices().size());
    auto *stack = static_cast<QStackedLayout *>(gbManual->layout());
    if (!has) {
        stack->setCurrentIndex(1);
        return;
    }
    const TManualRow &r = rules_.Invoices()[std::size_t(current_)];
    stack->setCurrentIndex(r.canEnter() ? 0 : 1);
    dbeCheck->setText(r.check.trimmed());
    dbeCKDate->setText(r.ckDate.toString(db::shortDateFormat()));
    dbeMPDToday->setText(r.mpdToday ? mcMoney(*r.mpdToday) : QString());
    // Set here as well, because setText emits no textChanged when the new text equals the old.
    bbnClear->setEnabled(!r.check.trimmed().isEmpty());
}

// Acts on the first change of an entry only. A date deleted while the entry is pending is
// therefore not filled in again, and is stored as null.
void TfrmManChk::startEdit()
{
    if (pending_)
        return;
    pending_ = true;
    // A new entry is dated today.
    if (dbeCKDate->text().trimmed().isEmpty())
        dbeCKDate->setText(QDate::currentDate().toString(db::shortDateFormat()));
}

// True means there is nothing left to post, which includes nothing having been typed; false means
// the entry was refused. A refused entry stays pending with its text in the edits, and callers
// must stop there.
bool TfrmManChk::PostEntry()
{
    if (!pending_ || current_ < 0)
        return true;
    const bool posted = ui::runGuarded([this] {
        const std::optional<Money> amount = typedAmount(dbeMPDToday->text());
        QDate date;
        if (!dbeCKDate->text().trimmed().isEmpty()) {
            // Unreadable text becomes an invalid date and is refused below, while an empty edit
            // skips this and passes no date on.
            date = db::readShortDate(dbeCKDate->text().trimmed()).value_or(QDate());
            if (!date.isValid())
                throw EZarnException(kMcBadDate, {}, {db::shortDateFormat().toUpper()});
        }
        rules_.SetEntry(current_, dbeCheck->text(), date, amount);
    });
    if (!posted)
        return false;
    pending_ = false;
    const int keep = current_;
    // SetEntry has already updated the row in rules_, so the refill shows the posted entry without
    // another query.
    fill();
    current_ = keep;
    return true;
}

// Tells apart no entry, which returns empty, and text that is no amount, which throws. A typed
// zero is returned as zero, and SetEntry then clears the entry.
std::optional<Money> TfrmManChk::typedAmount(const QString &text)
{
    // Read by the one rule of typed money; nothing typed is no entry.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    if (const std::optional<Money> amount = db::typedMoney(text.trimmed()))
        return amount;
    throw EZarnException(kMcNoAmount);
}

void TfrmManChk::storeAmount(int row, const QString &text)
{
    // An entry pending on the edits is posted first; refused, it says why.
    if (!PostEntry())
        throw db::SilentAbort();
    // The cheque number and any date already on the invoice are kept, so the calculator changes
    // the amount alone. A refusal from SetEntry is not caught here and passes to the grid editor.
    const TManualRow &r = rules_.Invoices().at(std::size_t(row));
    // A new entry is dated today, as typing one is.
    rules_.SetEntry(row, r.check, r.ckDate.isValid() ? r.ckDate : QDate::currentDate(), typedAmount(text));
    fill();
}

void TfrmManChk::bbnOKClick()
{
    if (!PostEntry())
        return;
    // If the rebuild fails the window stays open, and the entries are still on their invoices for
    // another try.
    if (!ui::runGuarded([this] { rules_.BuildManualCheques(); }))
        return;
    // Tells closeEvent that the entries are dealt with, so it does not try to post again.
    done_ = true;
    close();
}

void TfrmManChk::closeEvent(QCloseEvent *event)
{
    // A pending entry is posted; a refused one keeps the window open.
    if (!done_ && !PostEntry()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void ShowManualCheques()
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    ui::runGuarded([&] {
        // Not deleted here: the window deletes itself on closing. A constructor that throws, as
        // when no invoice is open, ends in the guard with no window shown.
        auto *form = new TfrmManChk(*sys);
        if (TModuleMainWindow *main = TModuleMainWindow::Current()) {
            // The cheque commands follow the rows the window leaves.
            QObject::connect(form, &QObject::destroyed, main, [] {
                if (TfrmAPMain *ap = TfrmAPMain::Instance())
                    ap->RefreshBatchState();
            });
            main->trackWindow(mc("ManualCheque"), form);
            main->ShowChildCentred(form);
        } else {
            form->show();
        }
    });
}

} // namespace zarn::ap
