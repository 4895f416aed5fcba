/*
 * Clears small customer balances by writing one debit or credit memo for each item the user ticks.
 * The dialog has the rules check the account, lists the open items within a limit, and hands the
 * ticked ones to MakeBatch, which writes all the memos in one transaction. It then offers to print
 * the memo journal and posts only after that has been printed. The dialog keeps the last accepted
 * account apart from the typed text, and its list of items matches the grid row for row.
 */
#include "zarn/ar/BalanceWriteOff.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/ledgers/MemoEdit.h"
#include "zarn/ledgers/PostingClient.h"
#include "zarn/ar/ARJournals.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ar {

namespace {

QString rf(const char *s) { return QString::fromLatin1(s); }

constexpr int kLabelAccount = 82;
constexpr int kLabelARAccount = 36;
constexpr int kNotForEntity = 6108, kHeaderForEntity = 6109, kSameAsControl = 6202;
constexpr int kChangedMeanwhile = 6253;
constexpr int kFound = 10040, kWriteOffNow = 10041, kSure = 10042;

// For display only: it always uses English separators and two decimals, whatever the user's
// locale.
QString money(db::Money m) { return QLocale(QLocale::English).toString(m.toDouble(), 'f', 2); }

} // namespace

// Chooses the memo that brings the balance to zero, with an amount that is never negative. A UN
// item works the other way round from the rest: a balance of 5 gives D 5 for UN and C 5 for IN,
// while -5 gives C 5 for UN and D 5 for IN.
TWriteOffMemo WriteOffMemoOf(const QString &type, db::Money balance)
{
    if (type.trimmed().toUpper() == QLatin1String("UN"))
        return balance > db::Money() ? TWriteOffMemo{rf("D"), balance} : TWriteOffMemo{rf("C"), -balance};
    return balance >= db::Money() ? TWriteOffMemo{rf("C"), balance} : TWriteOffMemo{rf("D"), -balance};
}

TBalanceWriteOff::TBalanceWriteOff(TdmSys &sys) : sys_(sys) {}

// Returns the account to keep, or throws with the reason for refusing it. With several entities
// the account must exist and be postable in every one of them, because MakeBatch later builds each
// memo's account from the entity of its item.
QString TBalanceWriteOff::CheckAccount(const QString &typed) const
{
    db::Connection &con = *sys_.MainCon();
    const QString acct = typed.trimmed();
    QString stored = acct;
    if (sys_.MultiAcct()) {
        db::Query q(sys_.MainCon());
        q.setSql(rf("SELECT ENTITY, [DESC] FROM ENTITY ORDER BY ENTITY"));
        q.open();
        // Puts each entity in turn in front of the typed cost centre and account. The first entity
        // that fails ends the check, and its description goes into the message.
        for (; !q.eof(); q.next()) {
            const QString full =
                BuildFullAccount(q[rf("ENTITY")].asString(), CostCentreOfAccount(acct), AccountOfAccount(acct));
            const QVariantList row =
                con.row(rf("SELECT HEADER FROM ACCT WHERE UPPER(ACCT) = UPPER(:A)"), {{rf("A"), full}});
            const QString desc = q[rf("DESC")].asString().trimmed();
            // Tested before the header flag is read, since an unknown account has no first value.
            if (row.isEmpty())
                throw EZarnException(kNotForEntity, {kLabelAccount}, {desc});
            if (row.first().toBool())
                throw EZarnException(kHeaderForEntity, {kLabelAccount}, {desc});
        }
        // Needed only on this path; the memo check used for a single entity covers inventory
        // accounts itself.
        if (sys_.IsInventoryAccount(acct))
            throw EZarnException(rf("Account is an Item Inventory Account."));
    } else {
        // The memo account's own checks: unknown, header, inventory.
        stored = ledgers::CheckMemoAccount(sys_, acct, QString());
    }
    // Only the account part is compared, so the receivables account is refused under any entity or
    // cost centre. Writing off to it would put both sides of the memo on the same account.
    const QString control = sys_.Sys()[rf("ARACCT")].asString();
    if (AccountOfAccount(acct).trimmed().compare(AccountOfAccount(control).trimmed(), Qt::CaseInsensitive) == 0)
        throw EZarnException(kSameAsControl, {kLabelAccount, kLabelARAccount});
    return stored;
}

std::vector<TWriteOffItem> TBalanceWriteOff::Candidates(db::Money limit) const
{
    // The sign of the limit does not matter: 5 and -5 both list balances from -5 to 5, ends
    // included.
    const db::Money l = limit < db::Money() ? -limit : limit;
    std::vector<TWriteOffItem> out;
    db::Query q(sys_.MainCon());
    // The outer join with the IS NULL test leaves out items that already have a memo waiting, so
    // none is written off twice. An item whose customer is not in CUST drops out through the inner
    // join. The record number is fetched because MakeBatch finds the row by it.
    q.setSql(rf("SELECT A.%1 AS RECNO, A.ID, C.COMPANY, A.REFERENCE, A.INVNO, A.[DATE], A.[DESC], A.BAL, A.AMT, "
                "A.[TYPE], A.ENTITY, A.BATCH "
                "FROM ((AR A LEFT JOIN ARMEMO M ON A.REFERENCE = M.REFERENCE) INNER JOIN CUST C ON A.ID = C.ID) "
                "WHERE (A.BAL <> 0) AND ((A.BAL <= :L) AND (A.BAL >= :NL)) AND M.REFERENCE IS NULL "
                "AND UPPER(A.[TYPE]) IN ('IN', 'LC', 'UN') ORDER BY A.ID, A.REFERENCE, A.%1")
                 .arg(QLatin1String(db::RecNoColumn)));
    q.setParam(rf("L"), QVariant::fromValue(l));
    q.setParam(rf("NL"), QVariant::fromValue(-l));
    q.open();
    for (; !q.eof(); q.next()) {
        TWriteOffItem i;
        i.recNo = q[rf("RECNO")].value().toLongLong();
        i.id = q[rf("ID")].asString();
        i.company = q[rf("COMPANY")].asString();
        i.reference = q[rf("REFERENCE")].asString();
        i.invNo = q[rf("INVNO")].asString();
        i.date = q[rf("DATE")].asDate();
        i.desc = q[rf("DESC")].asString();
        i.bal = q[rf("BAL")].asMoney();
        i.amt = q[rf("AMT")].asMoney();
        i.type = q[rf("TYPE")].asString();
        i.entity = q[rf("ENTITY")].asString();
        i.batch = q[rf("BATCH")].asString();
        // Tested again as Money, so an item that comes to zero in that type is dropped even if the
        // SQL comparison let it through.
        if (!i.bal.isZero())
            out.push_back(i);
    }
    return out;
}

// Writes a memo for each ticked item and returns how many were written. It is all or nothing: an
// exception for one item leaves before the commit, so the memos already inserted for the others do
// not stay.
int TBalanceWriteOff::MakeBatch(const std::vector<TWriteOffItem> &items, const QString &acct, const QString &desc,
                                const QDate &date) const
{
    db::Connection &con = *sys_.MainCon();
    const bool multi = sys_.MultiAcct();
    int written = 0;
    db::Transaction tx(con);
    for (const TWriteOffItem &i : items) {
        if (!i.doIt)
            continue;
        // The item as listed, taken for this unit, and still without a memo.
        const int taken = con.execute(rf("UPDATE AR SET BAL = BAL WHERE %1 = :R AND BAL = :B")
                                          .arg(QLatin1String(db::RecNoColumn)),
                                      {{rf("R"), i.recNo}, {rf("B"), QVariant::fromValue(i.bal)}});
        // This also sees the memos inserted earlier in this same transaction, so two ticked items
        // with one reference stop the batch.
        const bool waiting =
            con.scalar(rf("SELECT COUNT(*) FROM ARMEMO WHERE REFERENCE = :R"), {{rf("R"), i.reference}}).toInt() > 0;
        // The update above sets BAL to itself and matches only a row that still has the listed
        // balance. If an item listed at 0.01 has since been paid to 0, it matches no row and the
        // whole batch is refused.
        if (taken != 1 || waiting)
            throw EZarnException(kChangedMeanwhile, {}, {i.id.trimmed(), i.invNo.trimmed(), i.reference.trimmed(),
                                                         i.type.trimmed()});
        const TWriteOffMemo memo = WriteOffMemoOf(i.type, i.bal);
        // With several entities the account is rebuilt for each item from the item's own entity,
        // so one typed account serves them all.
        con.execute(rf("INSERT INTO ARMEMO (REFERENCE, DRCR, AMT, [DATE], [DESC], ID, ACCT, [TYPE]) "
                       "VALUES (:R, :DC, :A, :D, :X, :I, :AC, :T)"),
                    {{rf("R"), i.reference},
                     {rf("DC"), memo.drcr},
                     {rf("A"), QVariant::fromValue(memo.amount)},
                     {rf("D"), date},
                     {rf("X"), desc},
                     {rf("I"), i.id},
                     {rf("AC"), multi ? BuildFullAccount(i.entity, CostCentreOfAccount(acct), AccountOfAccount(acct))
                                      : acct},
                     {rf("T"), i.type}});
        ++written;
    }
    // New memos want the memo journal printed again before they post.
    if (written > 0)
        con.execute(rf("UPDATE Sys SET ARMEMOPRN = FALSE"));
    tx.commit();
    // The flag was changed by direct SQL, so the open Sys row would otherwise still show the old
    // value.
    sys_.Sys().refresh();
    return written;
}

// ---- the dialog ------------------------------------------------------------------

// The edits' leaving signals must not reach the rules while the dialog goes.
TfrmBalWriteOff::~TfrmBalWriteOff()
{
    for (QWidget *w : findChildren<QWidget *>())
        w->blockSignals(true);
}

TfrmBalWriteOff::TfrmBalWriteOff(TdmSys &sys, QWidget *parent) : QDialog(parent), sys_(sys), rules_(sys)
{
    setObjectName(rf("frmBalWriteOff"));
    setWindowTitle(rf("AR Balance Write Off"));
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *params = new QGroupBox(rf("Parameters"), this);
    auto *form = new QFormLayout(params);
    // The starting value goes in through the constructor, before the signal is connected. That
    // matters because setRun reads all four edits, and some of them do not exist yet at this
    // point.
    const auto edit = [&](const char *name, const char *label, const QString &value) {
        auto *e = new QLineEdit(value, params);
        e->setObjectName(rf(name));
        form->addRow(rf(label), e);
        connect(e, &QLineEdit::textChanged, this, [this] { setRun(); });
        return e;
    };
    dbedAccount_ = edit("dbedAccount", "Account to Post to", QString());
    dbedAmount_ = edit("dbedAmount", "Balances Less than", rf("0.01"));
    edDEsc_ = edit("edDEsc", "Description", rf("AR Balance Write Off"));
    dbedDate_ = edit("dbedDate", "Date", QLocale().toString(QDate::currentDate(), db::shortDateFormat()));
    // Only a text that differs from the accepted account is checked. After a check the edit shows
    // the accepted one again, so leaving it once more does nothing.
    connect(dbedAccount_, &QLineEdit::editingFinished, this, [this] {
        if (dbedAccount_->text().trimmed() != acct_)
            checkAccount();
    });
    left->addWidget(params);
    auto *details = new QGroupBox(rf("Details"), this);
    auto *dl = new QVBoxLayout(details);
    dbgRecords_ = new QTableWidget(0, 7, details);
    dbgRecords_->setObjectName(rf("dbgRecords"));
    dbgRecords_->setAccessibleName(details->title());
    QStringList titles;
    // Six titles from the resources and the literal one after them fill the seven columns.
    for (int n : {3027, 3036, 3002, 3007, 3076, 3084})
        titles << LoadZarnResString(n);
    titles << rf("W/Off");
    dbgRecords_->setHorizontalHeaderLabels(titles);
    // Each text as wide as it is stored, every column in view at once.
    ui::setColumnStored(*dbgRecords_, 0, rf("CUST"), rf("COMPANY"));
    ui::setColumnStored(*dbgRecords_, 1, rf("AR"), rf("INVNO"));
    ui::setColumnStored(*dbgRecords_, 3, rf("AR"), rf("DESC"));
    ui::setColumnStored(*dbgRecords_, 5, rf("AR"), rf("TYPE"));
    ui::setColumnTextWidth(*dbgRecords_, 6, 0);
    ui::widenToColumns(*dbgRecords_);
    dbgRecords_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgRecords_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRecords_->verticalHeader()->hide();
    dbgRecords_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgRecords_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Toggle(row); });
    connect(dbgRecords_, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu;
        QAction *all = menu.addAction(rf("&All"), [this] { SetAll(true); });
        QAction *none = menu.addAction(rf("&None"), [this] { SetAll(false); });
        all->setEnabled(!items_.empty());
        none->setEnabled(!items_.empty());
        menu.exec(dbgRecords_->viewport()->mapToGlobal(at));
    });
    dl->addWidget(dbgRecords_);
    left->addWidget(details, 1);
    outer->addLayout(left, 1);
    auto *buttons = new QVBoxLayout;
    const auto button = [&](const char *name, int caption, auto slot) {
        auto *b = new QPushButton(LoadZarnResString(caption), this);
        b->setObjectName(rf(name));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button("bbnOK", 2000, &QDialog::accept);
    bbnRun_ = button("bbnRun", 2024, &TfrmBalWriteOff::bbnRunClick);
    bbnMake_ = button("bbnMake", 2066, &TfrmBalWriteOff::bbnMakeClick);
    bbnMake_->setText(rf("&Make Batch"));
    bbnPick_ = button("bbnPick", 2002, &TfrmBalWriteOff::bbnPickClick);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    setRun();
    setMake();
    resize(780, 480);
}

void TfrmBalWriteOff::setRun()
{
    bbnRun_->setEnabled(!dbedAccount_->text().trimmed().isEmpty() && !dbedAmount_->text().trimmed().isEmpty() &&
                        !edDEsc_->text().trimmed().isEmpty() && !dbedDate_->text().trimmed().isEmpty());
}

void TfrmBalWriteOff::setMake()
{
    // Goes by the accepted account and not by the text in the edit, since the accepted one is what
    // the memos get.
    const bool ticked = std::any_of(items_.begin(), items_.end(), [](const TWriteOffItem &i) { return i.doIt; });
    bbnMake_->setEnabled(ticked && !AccountOfAccount(acct_).trimmed().isEmpty());
}

// Makes the typed account the accepted one, or shows the error and puts the earlier one back. The
// member changes only when the rules return, so a refusal cannot damage it; the result tells the
// Run button whether to go on.
bool TfrmBalWriteOff::checkAccount()
{
    const QString typed = dbedAccount_->text().trimmed();
    try {
        acct_ = rules_.CheckAccount(typed);
        dbedAccount_->setText(acct_);
    } catch (const std::exception &e) {
        // The account kept is the one accepted before.
        ui::showError(e);
        dbedAccount_->setText(acct_);
        setMake();
        return false;
    }
    setMake();
    return true;
}

void TfrmBalWriteOff::bbnPickClick()
{
    QString chosen;
    acctpick::PickPostingAcct(dbedAccount_->text(), QString(), chosen);
    // An empty choice means nothing was picked, and the account stays as it was.
    if (!chosen.isEmpty()) {
        dbedAccount_->setText(chosen);
        checkAccount();
    }
}

// Rebuilds the grid from the items so that row r is item r. Toggle relies on this, so the grid
// must not be sorted on its own. It also decides the Make button again, which makes it the one
// call needed after any change to the items.
void TfrmBalWriteOff::fill()
{
    dbgRecords_->setRowCount(int(items_.size()));
    for (int r = 0; r < int(items_.size()); ++r) {
        const TWriteOffItem &i = items_[std::size_t(r)];
        const QStringList cells{i.company, i.invNo.trimmed(), QLocale().toString(i.date, db::shortDateFormat()),
                                i.desc, money(i.bal), i.type, i.doIt ? QString(QChar(0x2713)) : QString()};
        for (int c = 0; c < cells.size(); ++c)
            dbgRecords_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    setMake();
}

void TfrmBalWriteOff::bbnRunClick()
{
    // A text not yet accepted is checked first, and a refusal leaves the present list alone.
    if (dbedAccount_->text().trimmed() != acct_ && !checkAccount())
        return;
    const std::optional<db::Money> limit = db::Money::parse(dbedAmount_->text().trimmed());
    if (!limit) {
        ui::showMessage(ui::MessageKind::Error, 6087, LoadZarnResString(6087));
        return;
    }
    // Replaces the whole list, so ticks made before are lost.
    items_ = rules_.Candidates(*limit);
    fill();
    ui::showMessage(ui::MessageKind::Info, kFound, FormatZarnMessage(kFound, {int(items_.size())}));
}

void TfrmBalWriteOff::Toggle(int row)
{
    // Guards the index, because the row number comes from the grid and is used directly on the
    // items.
    if (row < 0 || row >= int(items_.size()))
        return;
    items_[std::size_t(row)].doIt = !items_[std::size_t(row)].doIt;
    fill();
}

void TfrmBalWriteOff::SetAll(bool ticked)
{
    for (TWriteOffItem &i : items_)
        i.doIt = ticked;
    fill();
}

void TfrmBalWriteOff::bbnMakeClick()
{
    // Read with the same locale and format that filled the edit at the start, so the proposed date
    // always reads back.
    const QDate date = QLocale().toDate(dbedDate_->text().trimmed(), db::shortDateFormat());
    if (!date.isValid()) {
        ui::showMessage(ui::MessageKind::Error, 6023, FormatZarnMessage(6023, {db::shortDateFormat().toUpper()}));
        return;
    }
    try {
        rules_.MakeBatch(items_, acct_, edDEsc_->text().trimmed(), date);
    } catch (const std::exception &e) {
        ui::showError(e);
        // Lists again after a refusal, so the user sees the balances as they are now; the ticks
        // have to be set anew.
        bbnRunClick();
        return;
    }
    // Emptied before the questions, since these items now have their memos and must not be offered
    // for a second batch.
    items_.clear();
    fill();
    // Each step runs only if the one before it succeeded: two confirmations, then the journal,
    // then the posting. Stopping at any of them leaves the memos stored and not posted.
    if (ui::confirm(kWriteOffNow, LoadZarnResString(kWriteOffNow)) && ui::confirm(kSure, LoadZarnResString(kSure)) &&
        PrintARMemoJournal())
        ledgers::PostARDrCrMemos();
    // The new list leaves out items whose memos are still waiting, as well as balances brought to
    // zero by posting.
    bbnRunClick();
}

void ShowBalanceWriteOff()
{
    TdmSys *sys = dmSys();
    // Without the data module there is nothing to work on, and no window opens.
    if (!sys)
        return;
    TfrmBalWriteOff dlg(*sys, ui::dialogOwner());
    ui::prompter().runModal(dlg);
}

} // namespace zarn::ar
