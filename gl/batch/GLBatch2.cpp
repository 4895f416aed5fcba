/*
 * Runs a modal window for one general ledger batch: a header record kept in edit, a grid of its
 * lines, and the checks that let it be stored. The constructor opens the tables, attaches hooks to
 * the header and line data sets, loads the totals, then builds the widgets, and that order
 * matters. From then on the hooks do most of the work: editing, posting, cancelling or deleting a
 * line adjusts debits_ and credits_, and the labels and buttons are redrawn from those sums. Line
 * order lives in the ListOrder column and is changed by SQL inside a transaction, after which the
 * data set and grid are read again. OK and the close box post the pending line first and the
 * header last, and the header refuses to post while the two sums differ.
 */
#include "zarn/gl/GLBatch2.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/ledgers/Batch.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Transaction.h"
#include "zarn/gl/GLMain.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::gl {

namespace {

using db::Money;

// Numbers of resource texts, not the texts themselves. LoadZarnResString turns one into words, and
// EZarnException takes them in its second argument to fill in its message.
constexpr int kTextAccount = 82;
constexpr int kTextPeriod = 153;
constexpr int kTextBatch = 215;
constexpr int kTextTaxRate = 219;
constexpr int kTextJournalBatch = 299;
constexpr int kTextJournalLine = 301;

// The constructor's initialisers go through here, so a missing module ends in error 6017 before
// any table object is built, instead of a null dereference.
TdmSys &sysModule()
{
    TdmSys *dm = dmSys();
    if (!dm)
        throw EZarnException(6017);
    return *dm;
}

// For display only: the amount passes through a double and gets two decimals in the system locale,
// so 1234.5 reads 1,234.50 under an English one. Sums and comparisons stay in Money.
QString moneyText(Money m)
{
    return QLocale::system().toString(m.toDouble(), 'f', 2);
}

// A sum as the database answers it (a money value, a decimal or a text).
Money sumOf(const QVariant &v)
{
    // SUM over a batch with no lines answers null, which has to count as zero.
    if (v.isNull())
        return Money();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    // Text is parsed as money first; the double conversion is the fallback for what parse does not
    // take.
    return Money::parse(v.toString()).value_or(Money::fromDouble(v.toDouble()));
}

// The message shows the expected format in capitals, so dd/MM/yyyy appears as DD/MM/YYYY. Being
// noreturn, it lets callers go on as if the date were valid after the call.
[[noreturn]] void refuseTypedDate()
{
    throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
}

// A typed date: the short date format, else 6023; a date the field's own
// check refuses is reported the same way (what the user typed was wrong).
void setTypedDate(db::Field &f, const QString &text)
{
    const QString t = text.trimmed();
    // Blank text empties the field without an error here; on a batch line the null date is caught
    // later, by beforePost.
    if (t.isEmpty()) {
        f.clear();
        return;
    }
    const QDate d = QDate::fromString(t, db::shortDateFormat());
    if (!d.isValid())
        refuseTypedDate();
    try {
        f.setAsDate(d);
    } catch (const EZarnException &) {
        refuseTypedDate();
    }
}

// Blank text means zero, so emptying a debit cell frees the line for a credit. Text that is not an
// amount gives 6087 and leaves the field as it was.
void setTypedMoney(db::Field &f, const QString &text)
{
    const QString t = text.trimmed();
    const auto m = t.isEmpty() ? std::optional<Money>(Money()) : db::typedMoney(t);
    if (!m)
        throw EZarnException(6087);
    f.setAsMoney(*m);
}

// Renumbering statements of the line order.
const char *const kSetOrderOfLine = "UPDATE BatchDet SET ListOrder = :Pos WHERE DetailID = :ID";

} // namespace

// An empty answer from the selection ends the call without opening anything; the answer NEW is
// passed on and makes openHeader create a batch. The form lives on the stack, so the modal run has
// to finish before this function returns.
void EditGLBatch()
{
    const QString batch = ledgers::SelectBatchOrNew(QStringLiteral("GL"), true, 0);
    if (batch.isEmpty())
        return;
    TfrmGLMain *main = TfrmGLMain::Instance();
    // Without a main window the user name comes from the module's current user and the dialog has
    // no parent.
    const QString user = main ? main->FUserName : CurrentModuleUser().userName;
    TfrmGLBatch2 form(batch, user, main);
    ui::prompter().runModal(form);
}

// The steps depend on each other: the header hooks must exist before openHeader writes fields, and
// the header must stand on its record before Batch() can supply the key for the line range and the
// sums. The widgets come last because they bind to the open data sets.
TfrmGLBatch2::TfrmGLBatch2(const QString &batch, const QString &userName, QWidget *parent)
    : QDialog(parent),
      tblPeriods(sysModule().MainCon(), QStringLiteral("PERIODS")),
      tblBatchTTL(sysModule().MainCon(), QStringLiteral("BATCHTTL")),
      tblGSTRates(sysModule().MainCon(), QStringLiteral("GSTRATES")),
      qryBatchDet(sysModule().MainCon(), QStringLiteral("BatchDet")),
      qryAcct(sysModule().MainCon()),
      userName_(userName)
{
    setObjectName(QStringLiteral("frmGLBatch2"));
    tblPeriods.setIndexName(QStringLiteral("PK_PERIOD"));
    tblBatchTTL.setIndexName(QStringLiteral("PK_BATCH"));
    // Whatever goes wrong in open is reported as 6115 with the name text of the table, and the
    // original exception travels along as the cause.
    const auto opening = [](db::DataSet &ds, int text) {
        try {
            ds.open();
        } catch (const std::exception &) {
            throw EZarnException(6115, {text}, {}, std::current_exception());
        }
    };
    opening(tblPeriods, 1013);
    opening(tblBatchTTL, 1001);
    // Attached before openHeader, because creating a new batch relies on the period hook to fit
    // the date to the period.
    attachHeaderRules();
    openHeader(batch);

    qryBatchDet.setIndexName(QStringLiteral("LISTORDER"));
    qryAcct.setSql(QStringLiteral("SELECT Acct, Header, \"Desc\" FROM ACCT"));
    opening(qryBatchDet, 1002);
    // Both ends of the range are this batch number, so the data set holds this batch's lines and
    // no others.
    qryBatchDet.setRange({Batch()}, {Batch()});
    opening(qryAcct, 1003);
    opening(tblGSTRates, 1025);
    attachLineRules();

    // The sums are read from the database once. After this the line hooks keep debits_ and
    // credits_ current by adding and subtracting single lines.
    const QVariant d = sysModule().MainCon()->scalar(
        QStringLiteral("SELECT SUM(Debit) D FROM BatchDet WHERE Batch = :Batch"), {{QStringLiteral("Batch"), Batch()}});
    const QVariant c = sysModule().MainCon()->scalar(
        QStringLiteral("SELECT SUM(Credit) C FROM BatchDet WHERE Batch = :Batch"), {{QStringLiteral("Batch"), Batch()}});
    debits_ = sumOf(d);
    credits_ = sumOf(c);
    // Moving the cursor can fire afterScroll while the widgets do not exist yet; the null checks
    // at the top of refreshChecks and UpdateButtons are there for such calls.
    qryBatchDet.first();
    maxListOrder_ = MaxListOrder();

    buildForm();
    setWindowTitle(QStringLiteral("General Ledger Batch : ") + Batch().trimmed());
    refreshTotals();
    refreshChecks();
    UpdateButtons();
}

// The child widgets still exist while this body runs, so the cancel hooks can go on writing to
// labels and buttons.
TfrmGLBatch2::~TfrmGLBatch2()
{
    // Whatever is still pending goes; the header's lock goes with its edit.
    if (qryBatchDet.isActive() && qryBatchDet.state() != db::DataSetState::Browse)
        qryBatchDet.cancel();
    if (tblBatchTTL.isActive() && tblBatchTTL.state() != db::DataSetState::Browse)
        tblBatchTTL.cancel();
}

// Reads the key from the header's current record, so it is valid only while that table is open and
// stands on the batch; a closed table gives an empty string.
QString TfrmGLBatch2::Batch() const
{
    return tblBatchTTL.isActive() ? tblBatchTTL[QStringLiteral("BATCH")].asString() : QString();
}

// Asks the database rather than the grid: 0 means the batch has no lines, and -1 means the query
// failed. actNext and actLast do nothing on -1.
int TfrmGLBatch2::MaxListOrder()
{
    try {
        return sysModule()
            .MainCon()
            ->scalar(QStringLiteral("SELECT IFNULL(MAX([ListOrder]), 0) iMax FROM BatchDet WHERE [Batch] = :Batch"),
                     {{QStringLiteral("Batch"), Batch()}})
            .toInt();
    } catch (const std::exception &) {
        return -1;
    }
}

void TfrmGLBatch2::openHeader(const QString &batch)
{
    TdmSys &sys = sysModule();
    if (batch == QLatin1String("NEW")) {
        // A number taken, a date moved or a post refused can each fail, so all of it shares one
        // handler: the half-made record is cancelled and the cause is wrapped in 6232.
        try {
            tblBatchTTL.append();
            // The date goes in while PERIOD is still empty, which the date's validator lets pass.
            // Setting PERIOD next fires its change hook, which moves the date if today lies
            // outside that period.
            tblBatchTTL[QStringLiteral("DATE")].setAsDate(QDate::currentDate());
            tblBatchTTL[QStringLiteral("PERIOD")].setAsString(sys.Sys()[QStringLiteral("GLPERIOD")].asString());
            TSysNumbers(sys).SetNextBatchNumber(tblBatchTTL[QStringLiteral("BATCH")]);
            tblBatchTTL[QStringLiteral("BATCHTYPE")].setAsString(QStringLiteral("GL"));
            tblBatchTTL[QStringLiteral("CLOSING")].setAsBoolean(false);
            tblBatchTTL[QStringLiteral("PRNJRNL")].setAsBoolean(false);
            // The new header is stored at once, with both sums still zero, so that lines have a
            // batch record to belong to.
            tblBatchTTL.post();
        } catch (const std::exception &) {
            if (tblBatchTTL.state() != db::DataSetState::Browse)
                tblBatchTTL.cancel();
            throw EZarnException(6232, {kTextBatch}, {}, std::current_exception());
        }
    } else {
        // An existing batch must be found by its key and be of type GL; other types are refused
        // with 6246 before the record is put into edit.
        if (!tblBatchTTL.findKey({batch}))
            throw EZarnException(6006, {kTextBatch});
        if (tblBatchTTL[QStringLiteral("BATCHTYPE")].asString() != QLatin1String("GL"))
            throw EZarnException(6246, {39});
    }
    // The edit started here stays open for the life of the window: clearJournalPrinted writes into
    // it, writeAll posts it, and the destructor cancels what is left.
    sys.EditRecord(tblBatchTTL);
}

void TfrmGLBatch2::attachHeaderRules()
{
    db::Field &period = tblBatchTTL[QStringLiteral("PERIOD")];
    // An unknown period is refused with 6006 and a closed one with 6120. The closed flag is judged
    // after locate, so a period that does not exist is not reported as closed.
    period.onValidate = [this](db::Field &f) {
        const QString p = f.asString();
        const QVariant closed = tblPeriods.lookup(QStringLiteral("PERIOD"), {p}, QStringLiteral("CLOSED"));
        if (!tblPeriods.locate(QStringLiteral("PERIOD"), {p}))
            throw EZarnException(6006, {kTextPeriod});
        if (closed.toString() == QLatin1String("Y"))
            throw EZarnException(6120);
    };
    period.onChange = [this](db::Field &f) {
        // The date moves into the new period.
        if (!tblPeriods.locate(QStringLiteral("PERIOD"), {f.asString()}))
            return;
        const QDate start = tblPeriods[QStringLiteral("START")].asDate();
        const QDate end = tblPeriods[QStringLiteral("END")].asDate();
        db::Field &date = tblBatchTTL[QStringLiteral("DATE")];
        const QDate today = QDate::currentDate();
        const QDate set = date.asDate();
        // A date that already fits the new period is kept; only a missing or outside date is
        // moved.
        if (set.isValid() && set >= start && set <= end)
            return;
        // Today is clamped into the period. For a period of 1 to 31 March, 10 April gives 31
        // March, 15 March stays 15 March, and 20 February gives 1 March.
        QDate moved = today >= end ? end : today > start ? today : start;
        const auto keep = std::move(date.onValidate);
        date.setAsDate(moved);
        date.onValidate = keep;
        refreshChecks();
    };
    db::Field &date = tblBatchTTL[QStringLiteral("DATE")];
    // An empty period or an empty date passes. openHeader needs the first case, since it writes
    // the date before the period.
    date.onValidate = [this](db::Field &f) {
        const QString p = tblBatchTTL[QStringLiteral("PERIOD")].asString();
        if (!p.isEmpty() && f.asDate().isValid() && !IsDateInPeriod(tblPeriods, p, f.asDate()))
            throw EZarnException(6123);
    };
    date.onSetText = [](db::Field &f, const QString &text) { setTypedDate(f, text); };
    date.onChange = [this](db::Field &) { refreshChecks(); };
    // Unlike the line amounts, a blank total becomes null and not zero, because actOK asks a
    // different question when no total was entered than when it differs.
    tblBatchTTL[QStringLiteral("TOTAL")].onSetText = [](db::Field &f, const QString &text) {
        if (text.trimmed().isEmpty())
            f.clear();
        else
            setTypedMoney(f, text);
    };
    // The stored sums come from the running totals and are not typed. Throwing 6146 here stops the
    // post, so an unbalanced header is not written by whichever path tries it.
    tblBatchTTL.beforePost = [this](db::DataSet &ds) {
        ds[QStringLiteral("CREDITS")].setAsMoney(credits_);
        ds[QStringLiteral("DEBITS")].setAsMoney(debits_);
        if (credits_ != debits_)
            throw EZarnException(6146);
    };
}

void TfrmGLBatch2::attachLineRules()
{
    // Gives a new line its defaults. Period and date are copied from the header, and both amounts
    // start at zero so that either one can be filled in without tripping the 6303 check.
    qryBatchDet.onNewRecord = [this](db::DataSet &ds) {
        ds[QStringLiteral("BATCH")].setAsString(Batch());
        ds[QStringLiteral("PERIOD")].setAsString(tblBatchTTL[QStringLiteral("PERIOD")].asString());
        ds[QStringLiteral("DATE")].setValue(tblBatchTTL[QStringLiteral("DATE")].value());
        ds[QStringLiteral("REVERSING")].setAsBoolean(false);
        ds[QStringLiteral("SOURCE")].setAsString(QStringLiteral("GL"));
        ds[QStringLiteral("MISCCASH")].setAsBoolean(false);
        ds[QStringLiteral("DEBIT")].setAsMoney(Money());
        ds[QStringLiteral("CREDIT")].setAsMoney(Money());
        ds[QStringLiteral("USERNAME")].setAsString(userName_);
        ds[QStringLiteral("ListOrder")].setAsInteger(MaxListOrder() + 1);
        // Repeats the description of the line entered before, to save typing it again.
        if (!lastDesc_.isEmpty())
            ds[QStringLiteral("DESC")].setAsString(lastDesc_);
    };
    // Checks an account as soon as it is entered. A blank passes here and is refused when the line
    // is posted; an account flagged as Header gives 6062, since lines may not be booked on it.
    qryBatchDet[QStringLiteral("ACCT")].onValidate = [this](db::Field &f) {
        const QString acct = f.asString();
        if (acct.isEmpty())
            return;
        db::LocateOptions opt;
        opt.caseInsensitive = true;
        if (!qryAcct.locate(QStringLiteral("Acct"), {acct}, opt))
            throw EZarnException(6006, {kTextAccount});
        if (qryAcct[QStringLiteral("Header")].asBoolean())
            throw EZarnException(6062, {kTextAccount});
    };
    qryBatchDet[QStringLiteral("ACCT")].onChange = [this](db::Field &) { refreshChecks(); };
    db::Field &date = qryBatchDet[QStringLiteral("DATE")];
    // Line dates are held to the period of the batch header, not to the line's own PERIOD field.
    // An empty date passes until beforePost.
    date.onValidate = [this](db::Field &f) {
        const QString p = tblBatchTTL[QStringLiteral("PERIOD")].asString();
        if (f.asDate().isValid() && !IsDateInPeriod(tblPeriods, p, f.asDate()))
            throw EZarnException(6123);
    };
    date.onSetText = [](db::Field &f, const QString &text) { setTypedDate(f, text); };
    for (const char *name : {"DEBIT", "CREDIT"}) {
        // Each amount watches its opposite, and the name is captured by value because the loop
        // variable is gone when the hook runs.
        const QString other = QLatin1String(name) == QLatin1String("DEBIT") ? QStringLiteral("CREDIT") : QStringLiteral("DEBIT");
        db::Field &amount = qryBatchDet[QLatin1String(name)];
        amount.onSetText = [](db::Field &f, const QString &text) { setTypedMoney(f, text); };
        // One line cannot hold both a debit and a credit. To turn a debit of 100 into a credit,
        // the debit must first be set to zero.
        amount.onValidate = [this, other](db::Field &f) {
            if (!f.asMoney().isZero() && !qryBatchDet[other].asMoney().isZero())
                throw EZarnException(6303);
        };
    }
    db::Field &tax = qryBatchDet[QStringLiteral("TAXCODE")];
    tax.onSetText = [](db::Field &f, const QString &text) { f.setAsString(text.toUpper()); };
    // The code was put in capitals by onSetText when typed. A blank code is allowed; any other
    // must exist in the rate table.
    tax.onValidate = [this](db::Field &f) {
        const QString code = f.asString().trimmed();
        if (!code.isEmpty() && !tblGSTRates.locate(QStringLiteral("ID"), {code}))
            throw EZarnException(6006, {kTextTaxRate});
    };

    // While a line is being edited its old amounts are out of the totals. With debits of 500 and a
    // line of 100, the edit shows 400; posting 150 gives 550, and cancelling returns to 500. The
    // old amounts are noted before the edit and taken off only after it has really begun.
    qryBatchDet.beforeEdit = [this](db::DataSet &ds) {
        editDebit_ = ds[QStringLiteral("DEBIT")].asMoney();
        editCredit_ = ds[QStringLiteral("CREDIT")].asMoney();
    };
    qryBatchDet.afterEdit = [this](db::DataSet &) {
        debits_ -= editDebit_;
        credits_ -= editCredit_;
        refreshTotals();
    };
    // The state has to be read before the cancel, since afterwards it no longer tells an edit from
    // an insert. Only an edit took amounts off, so only an edit puts them back.
    qryBatchDet.beforeCancel = [this](db::DataSet &ds) {
        if (ds.state() == db::DataSetState::Edit) {
            debits_ += editDebit_;
            credits_ += editCredit_;
        }
        // A cancelled insert must forget its place, or the next line added at the end would be
        // moved there.
        insertPosition_ = 0;
    };
    // A new line has no account yet: the Info panel follows it, and the line
    // shown again once it is cancelled.
    qryBatchDet.afterInsert = [this](db::DataSet &) { refreshChecks(); };
    qryBatchDet.afterCancel = [this](db::DataSet &) {
        refreshTotals();
        refreshChecks();
        UpdateButtons();
    };
    // Gathers all gaps of the line and reports them in one 6009 message, so the user need not post
    // again and again to find the next one. Throwing keeps the line pending.
    qryBatchDet.beforePost = [this](db::DataSet &ds) {
        QString missing;
        const auto add = [&](int text) { missing += QLatin1Char('\r') + LoadZarnResString(text) + QLatin1Char(','); };
        if (AccountOfAccount(ds[QStringLiteral("ACCT")].asString()).trimmed().isEmpty())
            add(kTextAccount);
        if (ds[QStringLiteral("DATE")].isNull())
            add(4);
        // The two flags being equal covers both bad cases, no amount at all and two amounts; a
        // valid line has exactly one that is not zero.
        const bool debit = !ds[QStringLiteral("DEBIT")].asMoney().isZero();
        const bool credit = !ds[QStringLiteral("CREDIT")].asMoney().isZero();
        if (debit == credit)
            add(13056);
        if (ds[QStringLiteral("DESC")].asString().trimmed().isEmpty())
            add(162);
        if (!missing.isEmpty()) {
            // Each entry was added with a comma behind it; the last comma is cut and a full stop
            // takes its place, so entries A and B read "A," and then "B." on separate lines.
            missing.chop(1);
            throw EZarnException(6009, {}, {missing + QLatin1Char('.')});
        }
        // Only a newly inserted line supplies the description offered next; changing an older line
        // leaves it alone.
        if (ds.state() == db::DataSetState::Insert)
            lastDesc_ = ds[QStringLiteral("DESC")].asString();
    };
    // The posted amounts go into the totals here, for inserts and edits alike, because an edit
    // took its old amounts off when it began. Any stored change also resets the header's printed
    // mark.
    qryBatchDet.afterPost = [this](db::DataSet &ds) {
        debits_ += ds[QStringLiteral("DEBIT")].asMoney();
        credits_ += ds[QStringLiteral("CREDIT")].asMoney();
        clearJournalPrinted();
        const int pos = insertPosition_;
        insertPosition_ = 0;
        if (pos > 0) {
            // Id and stored position are read before renumber, which refreshes the data set and
            // may leave another record current.
            const qint64 id = ds[QStringLiteral("DetailID")].asLargeInt();
            const int placed = ds[QStringLiteral("ListOrder")].asInteger();
            renumber(
                [&](db::Connection &con) {
                    // The new line stands last: the lines from the insert
                    // position down make room, then it takes the position.
                    con.execute(QStringLiteral("UPDATE BatchDet SET ListOrder = ListOrder + 1 WHERE Batch = :Batch"
                                               " AND ListOrder >= :Pos AND ListOrder < :Placed"),
                                {{QStringLiteral("Batch"), Batch()}, {QStringLiteral("Pos"), pos}, {QStringLiteral("Placed"), placed}});
                    if (id > 0)
                        con.execute(QLatin1String(kSetOrderOfLine), {{QStringLiteral("Pos"), pos}, {QStringLiteral("ID"), id}});
                    else
                        con.execute(QStringLiteral("UPDATE BatchDet SET ListOrder = :Pos WHERE Batch = :Batch AND ListOrder = :Placed"),
                                    {{QStringLiteral("Batch"), Batch()}, {QStringLiteral("Pos"), pos}, {QStringLiteral("Placed"), placed}});
                },
                id);
        }
        // Read again after the renumbering, because UpdateButtons compares the current line with
        // this value to decide which arrows are enabled.
        maxListOrder_ = MaxListOrder();
        refreshTotals();
        UpdateButtons();
    };
    // The question is skipped while the whole batch is being deleted. Throwing on a refusal stops
    // the deletion before anything is counted off.
    qryBatchDet.beforeDelete = [this](db::DataSet &ds) {
        if (!killing_ && !ui::confirm(5002, LoadZarnResString(5002, {kTextJournalLine})))
            throw db::SilentAbort();
        // Kept aside because the record is gone by the time afterDelete subtracts its amounts.
        deleteDebit_ = ds[QStringLiteral("DEBIT")].asMoney();
        deleteCredit_ = ds[QStringLiteral("CREDIT")].asMoney();
    };
    qryBatchDet.afterDelete = [this](db::DataSet &) {
        debits_ -= deleteDebit_;
        credits_ -= deleteCredit_;
        clearJournalPrinted();
        maxListOrder_ = MaxListOrder();
        refreshTotals();
        UpdateButtons();
    };
    qryBatchDet.afterScroll = [this](db::DataSet &) {
        refreshChecks();
        UpdateButtons();
    };
}

// A changed line makes the printed journal out of date. The mark is set in the header's open edit
// and reaches the database when writeAll posts the header; outside an edit nothing is written.
void TfrmGLBatch2::clearJournalPrinted()
{
    if (tblBatchTTL.state() == db::DataSetState::Edit)
        tblBatchTTL[QStringLiteral("PRNJRNL")].setAsBoolean(false);
}

// True for an insert as well as an edit, since any state but Browse counts.
bool TfrmGLBatch2::lineEditing() const
{
    return qryBatchDet.isActive() && qryBatchDet.state() != db::DataSetState::Browse;
}

// Common frame for changes of line order. The statements run directly on the table, past the data
// set, so both the data set and the grid model must be read again. Callers that want to stay on
// their line look it up again by DetailID, as its position has changed.
void TfrmGLBatch2::renumber(const std::function<void(db::Connection &)> &statements, qint64)
{
    db::Connection &con = *sysModule().MainCon();
    {
        // Shifting the others and placing the line belong together: commit is reached only if both
        // worked, so a failure between them does not leave two lines with one number.
        db::Transaction tx(con);
        statements(con);
        tx.commit();
    }
    qryBatchDet.refresh();
    if (dbgbatch)
        dbgbatch->dataSetModel()->reload();
}

// Creates the widgets and wires them up. It expects open data sets with their rules attached, and
// it runs once, from the constructor.
void TfrmGLBatch2::buildForm()
{
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    root->addLayout(left, 1);

    auto *info = new QGroupBox(QStringLiteral("Batch Information"), this);
    auto *infoGrid = new QGridLayout(info);
    dbeDate = new ui::DBEdit(&tblBatchTTL, QStringLiteral("DATE"), LoadZarnResString(3002), info);
    dbeDate->setObjectName(QStringLiteral("dbeDate"));
    dbePeriod = new ui::DBEdit(&tblBatchTTL, QStringLiteral("PERIOD"), QStringLiteral("Period"), info);
    dbePeriod->setObjectName(QStringLiteral("dbePeriod"));
    dbeTotal = new ui::DBEdit(&tblBatchTTL, QStringLiteral("TOTAL"), QStringLiteral("Total"), info);
    dbeTotal->setObjectName(QStringLiteral("dbeTotal"));
    dbeDesc = new ui::DBEdit(&tblBatchTTL, QStringLiteral("DESC"), LoadZarnResString(3007), info);
    dbeDesc->setObjectName(QStringLiteral("dbeDesc"));
    const auto row = [&](int r, int c, const QString &caption, QWidget *w) {
        auto *l = new QLabel(caption + QStringLiteral(" :"), info);
        // Makes the caption the label of its input field, which Qt uses for shortcuts and for
        // screen readers.
        l->setBuddy(w);
        infoGrid->addWidget(l, r, c);
        infoGrid->addWidget(w, r, c + 1);
    };
    row(0, 0, LoadZarnResString(3002), dbeDate);
    row(0, 2, QStringLiteral("Period"), dbePeriod);
    row(1, 0, QStringLiteral("Total"), dbeTotal);
    row(1, 2, LoadZarnResString(3007), dbeDesc);

    auto *totals = new QGroupBox(QStringLiteral("Totals"), this);
    auto *totalsGrid = new QGridLayout(totals);
    lblCredits = new QLabel(totals);
    lblDebits = new QLabel(totals);
    lblDifference = new QLabel(totals);
    for (QLabel *l : {lblCredits, lblDebits, lblDifference})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCredits->setObjectName(QStringLiteral("lblCredits"));
    lblDebits->setObjectName(QStringLiteral("lblDebits"));
    lblDifference->setObjectName(QStringLiteral("lblDifference"));
    totalsGrid->addWidget(new QLabel(QStringLiteral("Credits :"), totals), 0, 0);
    totalsGrid->addWidget(lblCredits, 0, 1);
    totalsGrid->addWidget(new QLabel(QStringLiteral("Debits :"), totals), 1, 0);
    totalsGrid->addWidget(lblDebits, 1, 1);
    totalsGrid->addWidget(new QLabel(QStringLiteral("Difference :"), totals), 2, 0);
    totalsGrid->addWidget(lblDifference, 2, 1);

    auto *messages = new QGroupBox(QStringLiteral("Messages"), this);
    auto *messagesBox = new QVBoxLayout(messages);
    lblHeaderDateCheck = new QLabel(messages);
    lblLineDateCheck = new QLabel(messages);
    lblPerCheck = new QLabel(messages);
    // A check shows only while it has something to say: an empty line would
    // be read out under the panel's name.
    for (QLabel *l : {lblHeaderDateCheck, lblLineDateCheck, lblPerCheck}) {
        l->setStyleSheet(QStringLiteral("color: red"));
        l->setVisible(false);
        messagesBox->addWidget(l);
    }
    auto *infoBox = new QGroupBox(QStringLiteral("Info"), this);
    auto *infoLine = new QHBoxLayout(infoBox);
    lblAcctDsp = new QLabel(infoBox);
    lblAcctDsp->setObjectName(QStringLiteral("lblAcctDsp"));
    infoLine->addWidget(new QLabel(LoadZarnResString(3050) + QStringLiteral(" :"), infoBox));
    infoLine->addWidget(lblAcctDsp, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(info, 2);
    top->addWidget(totals, 1);
    left->addLayout(top);
    auto *middle = new QHBoxLayout;
    middle->addWidget(messages, 1);
    middle->addWidget(infoBox, 1);
    left->addLayout(middle);

    auto *lines = new QGroupBox(QStringLiteral("Transactions"), this);
    auto *linesBox = new QHBoxLayout(lines);
    const std::pair<const char *, QString> titles[] = {
        {"ACCT", LoadZarnResString(3050)}, {"DATE", LoadZarnResString(3002)}, {"DEBIT", LoadZarnResString(3080)},
        {"CREDIT", LoadZarnResString(3081)}, {"DESC", LoadZarnResString(3007)}, {"TAXCODE", QStringLiteral("T")}};
    for (const auto &[field, title] : titles)
        qryBatchDet[QLatin1String(field)].displayLabel = title;
    // Accounts are typed through the shop's account edit mask.
    qryBatchDet[QStringLiteral("ACCT")].editMask = sysModule().GetEditMask();
    dbgbatch = new ui::DBGrid(&qryBatchDet, QStringLiteral("Transactions"), lines);
    dbgbatch->setObjectName(QStringLiteral("dbgbatch"));
    // The order of these columns is relied on elsewhere: Pick List tests for columns 0, 1 and 5,
    // the tax code's Enter step returns to column 0, and buildLineKeys lists its columns in the
    // same sequence.
    dbgbatch->dataSetModel()->setColumns(
        {QStringLiteral("ACCT"), QStringLiteral("DATE"), QStringLiteral("DEBIT"), QStringLiteral("CREDIT"),
         QStringLiteral("DESC"), QStringLiteral("TAXCODE")});
    // One width per column, in the order set above. They add up to 650, which fits into the
    // minimum width of 680.
    const int widths[] = {140, 80, 90, 90, 214, 36};
    for (int i = 0; i < 6; ++i)
        dbgbatch->setColumnWidth(i, widths[i]);
    dbgbatch->setMinimumWidth(680);
    linesBox->addWidget(dbgbatch, 1);
    auto *arrows = new QVBoxLayout;
    // These four move the current line within the batch by changing ListOrder; they do not merely
    // move the cursor.
    bbnFirst = new QPushButton(QStringLiteral("First"), lines);
    bbnPrior = new QPushButton(QStringLiteral("Prior"), lines);
    bbnNext = new QPushButton(QStringLiteral("Next"), lines);
    bbnLast = new QPushButton(QStringLiteral("Last"), lines);
    const std::pair<QPushButton *, const char *> arrowNames[] = {
        {bbnFirst, "actFirst"}, {bbnPrior, "actPrior"}, {bbnNext, "actNext"}, {bbnLast, "actLast"}};
    for (const auto &[b, name] : arrowNames) {
        b->setObjectName(QLatin1String(name));
        arrows->addWidget(b);
    }
    arrows->addStretch();
    linesBox->addLayout(arrows);
    left->addWidget(lines, 1);

    auto *find = new QHBoxLayout;
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setAccessibleName(LoadZarnResString(5033));
    find->addWidget(new QLabel(LoadZarnResString(5033) + QStringLiteral(" :"), this));
    find->addWidget(edFind, 1);
    cmbFindBy = new QComboBox(this);
    cmbFindBy->setObjectName(QStringLiteral("cmbFindBy"));
    cmbFindBy->setAccessibleName(LoadZarnResString(5034));
    // findFrom works with the index of the entry, so the order is fixed: 0 account, 1 date, 2
    // debit, 3 credit, and 4, added below and preselected, the description.
    for (int text : {3050, 3002, 3080, 3081})
        cmbFindBy->addItem(LoadZarnResString(text));
    cmbFindBy->addItem(QStringLiteral("Desc"));
    cmbFindBy->setCurrentIndex(4);
    find->addWidget(new QLabel(LoadZarnResString(5034) + QStringLiteral(" :"), this));
    find->addWidget(cmbFindBy);
    bbnFind = new QPushButton(LoadZarnResString(2007), this);
    bbnFind->setObjectName(QStringLiteral("actFind"));
    bbnFind->setEnabled(false);
    // In a QDialog a push button can answer the Enter key by default. Switching that off leaves
    // Enter in the search field to the returnPressed handler.
    bbnFind->setAutoDefault(false);
    bbnFindAgain = new QPushButton(LoadZarnResString(2017), this);
    bbnFindAgain->setObjectName(QStringLiteral("actFindAgain"));
    bbnFindAgain->setEnabled(false);
    bbnFindAgain->setAutoDefault(false);
    find->addWidget(bbnFind);
    find->addWidget(bbnFindAgain);
    left->addLayout(find);
    // A changed text has not been searched for yet, so Find Again stays off until a search with it
    // succeeds.
    connect(edFind, &QLineEdit::textChanged, this, [this] {
        bbnFindAgain->setEnabled(false);
        UpdateButtons();
    });
    // Text typed for one column rarely suits another, a date for instance being no amount, so a
    // change of column starts with an empty field.
    connect(cmbFindBy, &QComboBox::currentIndexChanged, this, [this] { edFind->clear(); });
    // Enter obeys the same condition as the button, so it does nothing for a blank text or while a
    // line is being edited.
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            ui::runGuarded([this] { actFind(); });
    });

    auto *buttons = new QVBoxLayout;
    root->addLayout(buttons);
    const auto button = [&](int text, const char *name) {
        auto *b = new QPushButton(LoadZarnResString(text), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    bbnOK = button(2000, "bbnOK");
    bbnPick = button(2002, "bbnPick");
    bbnReverse = button(2069, "bbnReverse");
    bbnAdd = button(2006, "bbnAdd");
    bbnDelete = button(2004, "bbnDelete");
    bbnKill = button(2060, "bbnKill");
    bbnSave = button(2058, "bbnSave");
    bbnLoad = button(2059, "bbnLoad");
    bbnKillSaved = button(2160, "bbnKillSaved");
    bbnHelp = button(2003, "bbnHelp");
    bbnHelp->setEnabled(false); // help files are not shipped
    buttons->addStretch();

    // Wraps a member function for use as a click handler. The inner call runs under runGuarded
    // because the actions report refusals by throwing, and an exception must not escape through
    // Qt's event loop.
    const auto guarded = [this](void (TfrmGLBatch2::*work)()) {
        return [this, work] { ui::runGuarded([&] { (this->*work)(); }); };
    };
    connect(bbnOK, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actOK));
    connect(bbnPick, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actPick));
    connect(bbnReverse, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actReverse));
    connect(bbnAdd, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actAdd));
    connect(bbnDelete, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actDelete));
    connect(bbnKill, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actKillBatch));
    connect(bbnSave, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actSaveBatch));
    connect(bbnLoad, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actLoadBatch));
    connect(bbnKillSaved, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actKillSaved));
    connect(bbnFind, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actFind));
    connect(bbnFindAgain, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actFindAgain));
    connect(bbnFirst, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actFirst));
    connect(bbnPrior, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actPrior));
    connect(bbnNext, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actNext));
    connect(bbnLast, &QPushButton::clicked, this, guarded(&TfrmGLBatch2::actLast));
    connect(&qryBatchDet, &db::DataSet::stateChanged, this, &TfrmGLBatch2::UpdateButtons);
    // Pick List serves the batch date and period and the grid's account,
    // date and tax code columns.
    const auto pickable = [this] {
        QWidget *focus = QApplication::focusWidget();
        if (focus == dbeDate || focus == dbePeriod)
            return true;
        if (!dbgbatch || !(focus == dbgbatch || dbgbatch->isAncestorOf(focus)))
            return false;
        const int column = dbgbatch->currentIndex().column();
        return column == 0 || column == 1 || column == 5;
    };
    connect(qApp, &QApplication::focusChanged, this, [this, pickable] { bbnPick->setEnabled(pickable()); });
    connect(dbgbatch->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, pickable] { bbnPick->setEnabled(pickable()); });
    dbgbatch->installEventFilter(this);
    buildLineKeys();
    bbnPick->setEnabled(false);
    resize(1000, 560);
}

void TfrmGLBatch2::refreshTotals()
{
    if (!lblCredits)
        return;
    lblCredits->setText(moneyText(credits_));
    lblDebits->setText(moneyText(debits_));
    // The difference is shown without a sign: debits of 100 and credits of 150 give 50.00. Which
    // side is larger can be seen from the two sums above it.
    const Money diff = debits_ - credits_;
    lblDifference->setText(moneyText(diff < Money() ? -diff : diff));
}

// These messages only warn. The validators refuse new values, but a batch or line stored earlier
// may still carry a date outside the period, and this is where it shows.
void TfrmGLBatch2::refreshChecks()
{
    if (!lblHeaderDateCheck || !tblBatchTTL.isActive())
        return;
    TdmSys &sys = sysModule();
    const QString period = tblBatchTTL[QStringLiteral("PERIOD")].asString();
    const QDate date = tblBatchTTL[QStringLiteral("DATE")].asDate();
    lblHeaderDateCheck->setText(date.isValid() && !IsDateInPeriod(tblPeriods, period, date) ? LoadZarnResString(6123)
                                                                                             : QString());
    // A batch may belong to a period other than the current one in the system record; this is
    // pointed out, not forbidden.
    const QString glPeriod = sys.Sys()[QStringLiteral("GLPERIOD")].asString();
    lblPerCheck->setText(period != glPeriod ? LoadZarnResString(6177, {300}) : QString());
    QString lineCheck, acctDsp;
    // With no current line both texts stay empty, which clears what the previous line had left on
    // the panel.
    if (qryBatchDet.isActive() && !qryBatchDet.isEmpty()) {
        const QDate lineDate = qryBatchDet[QStringLiteral("DATE")].asDate();
        if (lineDate.isValid() && !IsDateInPeriod(tblPeriods, period, lineDate))
            lineCheck = LoadZarnResString(6123);
        acctDsp = qryAcct.lookup(QStringLiteral("Acct"), {qryBatchDet[QStringLiteral("ACCT")].asString()},
                                 QStringLiteral("Desc"))
                      .toString();
    }
    lblLineDateCheck->setText(lineCheck);
    lblAcctDsp->setText(acctDsp);
    for (QLabel *l : {lblHeaderDateCheck, lblLineDateCheck, lblPerCheck})
        l->setVisible(!l->text().isEmpty());
}

// Derives the state of all these buttons afresh from the data sets and totals, so it can be called
// after any event and in any order.
void TfrmGLBatch2::UpdateButtons()
{
    if (!bbnOK)
        return;
    const bool editing = lineEditing();
    // A first line still being typed does not count as a line yet: the data set is then in Insert
    // and the stored maximum is 0.
    const bool hasLines = qryBatchDet.isActive() && !qryBatchDet.isEmpty() &&
                          !(qryBatchDet.state() == db::DataSetState::Insert && maxListOrder_ == 0);
    // During an edit the totals lack the line being changed, so their being equal would prove
    // nothing; hence both conditions.
    bbnOK->setEnabled(!editing && debits_ == credits_);
    bbnFind->setEnabled(!editing && !edFind->text().trimmed().isEmpty());
    bbnAdd->setEnabled(!editing);
    bbnLoad->setEnabled(!editing);
    bbnKill->setEnabled(hasLines && !editing);
    bbnSave->setEnabled(hasLines && !editing);
    bbnReverse->setEnabled(hasLines && !editing);
    // Delete stays available during an edit, because actDelete also serves to drop a pending line.
    bbnDelete->setEnabled(hasLines);
    // Lines copy the period when they are created and their dates are checked against it, so the
    // header's period is locked once there are lines.
    dbePeriod->setEnabled(!hasLines);
    // The position is read only when a settled line is current; the 0 used otherwise is never a
    // reason to enable an arrow, since each arrow tests the same two conditions.
    const int order = hasLines && !editing ? qryBatchDet[QStringLiteral("ListOrder")].asInteger() : 0;
    bbnFirst->setEnabled(hasLines && !editing && order != 1);
    bbnPrior->setEnabled(hasLines && !editing && order != 1);
    bbnNext->setEnabled(hasLines && !editing && order != maxListOrder_);
    bbnLast->setEnabled(hasLines && !editing && order != maxListOrder_);
}

// A pending line is settled first. If it is refused, the exception leaves here and no second line
// is started.
void TfrmGLBatch2::actAdd()
{
    qryBatchDet.checkBrowseMode();
    qryBatchDet.append();
    dbgbatch->setFocus();
}

// Opens a line that will end up above the current one. It is still appended at the end; only the
// wanted place is remembered, and afterPost moves the line there.
void TfrmGLBatch2::actInsert()
{
    qryBatchDet.checkBrowseMode();
    // Read after the pending line is settled, since its post or cancel resets the member, and
    // before append, which changes the current record. In an empty batch 0 means there is nothing
    // to move.
    insertPosition_ = qryBatchDet.isEmpty() ? 0 : qryBatchDet[QStringLiteral("ListOrder")].asInteger();
    qryBatchDet.append();
}

// A line not yet stored is simply dropped, without a question; a stored one goes through
// beforeDelete, which asks.
void TfrmGLBatch2::actDelete()
{
    if (qryBatchDet.state() == db::DataSetState::Insert) {
        qryBatchDet.cancel();
        return;
    }
    // The cancel puts the old amounts back into the totals, so that afterDelete takes them off
    // exactly once.
    if (qryBatchDet.state() == db::DataSetState::Edit)
        qryBatchDet.cancel();
    if (!qryBatchDet.isEmpty())
        qryBatchDet.deleteRecord();
}

// Adds and posts one line in code, under the same hooks as a typed one. The given values replace
// the defaults from onNewRecord; an empty period keeps the header's.
void TfrmGLBatch2::appendLine(const QString &acct, const QString &period, const QDate &date, Money debit, Money credit,
                              const QString &desc, const QString &taxCode, bool reversing)
{
    qryBatchDet.append();
    try {
        qryBatchDet[QStringLiteral("REVERSING")].setAsBoolean(reversing);
        qryBatchDet[QStringLiteral("ACCT")].setAsString(acct);
        if (!period.isEmpty())
            qryBatchDet[QStringLiteral("PERIOD")].setAsString(period);
        qryBatchDet[QStringLiteral("DATE")].setAsDate(date);
        qryBatchDet[QStringLiteral("DEBIT")].setAsMoney(debit);
        qryBatchDet[QStringLiteral("CREDIT")].setAsMoney(credit);
        qryBatchDet[QStringLiteral("DESC")].setAsString(desc);
        qryBatchDet[QStringLiteral("TAXCODE")].setAsString(taxCode);
        qryBatchDet.post();
    } catch (...) {
        // The data set is returned to Browse before the error goes on, so a refused line does not
        // stay pending in the grid.
        if (qryBatchDet.state() != db::DataSetState::Browse)
            qryBatchDet.cancel();
        throw;
    }
}

// Appends a counter-entry for each line of the batch. Because the sides are swapped, both totals
// grow by the sum of the other: debits of 300 and credits of 200 become 500 and 500.
void TfrmGLBatch2::actReverse()
{
    if (!ui::confirm(13057, LoadZarnResString(13057)))
        return;
    qryBatchDet.checkBrowseMode();
    // The lines are copied out before any is added. Appending during the walk would move the
    // cursor and bring the new lines into the loop as well.
    struct Copy {
        Money credit, debit;
        QString period, desc, acct;
        QDate date;
    };
    std::vector<Copy> copies;
    const db::Bookmark here = qryBatchDet.bookmark();
    for (qryBatchDet.first(); !qryBatchDet.eof(); qryBatchDet.next())
        copies.push_back({qryBatchDet[QStringLiteral("CREDIT")].asMoney(), qryBatchDet[QStringLiteral("DEBIT")].asMoney(),
                          qryBatchDet[QStringLiteral("PERIOD")].asString().left(4),
                          qryBatchDet[QStringLiteral("DESC")].asString().left(40),
                          qryBatchDet[QStringLiteral("ACCT")].asString().left(40), qryBatchDet[QStringLiteral("DATE")].asDate()});
    try {
        // Credit is passed where appendLine expects the debit and the other way round, which is
        // the reversal itself. The suffix has 11 characters, so a description of 35 grows to 46
        // and is cut to 40. The tax code is left blank.
        for (const Copy &c : copies)
            appendLine(c.acct, c.period, c.date, c.credit, c.debit, (c.desc.trimmed() + QStringLiteral(" (Reversal)")).left(40),
                       QString(), true);
    } catch (...) {
        qryBatchDet.gotoBookmark(here);
        throw;
    }
    qryBatchDet.gotoBookmark(here);
}

// Deletes the batch with its lines after two separate confirmations, the second one a warning.
void TfrmGLBatch2::actKillBatch()
{
    if (!ui::confirm(5183, LoadZarnResString(5183, {kTextJournalBatch})))
        return;
    if (ui::showMessage(ui::MessageKind::Warning, 5184, LoadZarnResString(5184, {kTextJournalBatch}),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    // The number is copied while the header still stands on the record, as Batch() reads it from
    // there.
    const QString batch = Batch();
    killing_ = true;
    if (lineEditing())
        qryBatchDet.cancel();
    // The header's edit is given up before the procedure removes the batch, so nothing is left
    // that could write the record back.
    tblBatchTTL.cancel();
    sysModule().MainCon()->execute(QStringLiteral("EXECUTE PROCEDURE DeleteBatch (:Batch)"), {{QStringLiteral("Batch"), batch}});
    killing_ = false;
    accepted_ = true;
    done(QDialog::Accepted);
}

// Stores the batch and closes. A missing or differing total leads to a question and not to a
// refusal: a total of 500 against credits of 480 may be accepted by the user.
void TfrmGLBatch2::actOK()
{
    const db::Field &total = tblBatchTTL[QStringLiteral("TOTAL")];
    if (total.isNull()) {
        if (!ui::confirm(5186, LoadZarnResString(5186)))
            return;
    } else if (total.asMoney() != credits_) {
        if (!ui::confirm(5187, LoadZarnResString(5187, {kTextJournalLine})))
            return;
    }
    // The error has already been shown by then; returning here keeps the window open for
    // correction.
    if (!writeAll())
        return;
    accepted_ = true;
    done(QDialog::Accepted);
}

// Lines first, header last: posting a line changes the sums, and the header's beforePost stores
// those sums and checks that they agree. The result is false if either post was refused.
bool TfrmGLBatch2::writeAll()
{
    return ui::runGuarded([this] {
        qryBatchDet.checkBrowseMode();
        if (tblBatchTTL.state() != db::DataSetState::Browse)
            tblBatchTTL.post();
    });
}

void TfrmGLBatch2::closeEvent(QCloseEvent *event)
{
    // Once the batch has been stored or deleted, a close goes through without being checked again.
    if (accepted_) {
        event->accept();
        return;
    }
    // The event is refused in any case; if all goes well, actOK closes the dialog through done
    // instead.
    event->ignore();
    // The close box writes what stands and, on a balanced batch, asks what
    // OK asks; an unbalanced batch keeps the window open (6146).
    if (!ui::runGuarded([this] { qryBatchDet.checkBrowseMode(); }))
        return;
    if (debits_ != credits_) {
        ui::showError(EZarnException(6146));
        return;
    }
    ui::runGuarded([this] { actOK(); });
}

bool TfrmGLBatch2::eventFilter(QObject *watched, QEvent *event)
{
    // Insert on a line marks its place for the new line the grid opens.
    if (watched == dbgbatch && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert) {
        ui::runGuarded([this] { actInsert(); });
        // The key counts as handled even if actInsert failed, so it does not travel on to the grid
        // and act a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Escape works in two stages: it first drops the pending line, and with no line pending it closes
// the window. It calls close because QDialog's own Escape handling would reject the dialog and
// pass by the checks in closeEvent.
void TfrmGLBatch2::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && lineEditing()) {
        qryBatchDet.cancel();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmGLBatch2::actFirst()
{
    const int pos = qryBatchDet[QStringLiteral("ListOrder")].asInteger();
    const qint64 id = qryBatchDet[QStringLiteral("DetailID")].asLargeInt();
    if (pos == 1)
        return;
    renumber(
        [&](db::Connection &con) {
            con.execute(QStringLiteral("UPDATE BatchDet SET ListOrder = ListOrder + 1 WHERE Batch = :Batch AND ListOrder < :Pos"),
                        {{QStringLiteral("Batch"), Batch()}, {QStringLiteral("Pos"), pos}});
            con.execute(QLatin1String(kSetOrderOfLine), {{QStringLiteral("Pos"), 1}, {QStringLiteral("ID"), id}});
        },
        id);
    qryBatchDet.locate(QStringLiteral("DetailID"), {id});
}

void TfrmGLBatch2::actLast()
{
    const int pos = qryBatchDet[QStringLiteral("ListOrder")].asInteger();
    const qint64 id = qryBatchDet[QStringLiteral("DetailID")].asLargeInt();
    const int max = MaxListOrder();
    if (max == -1 || max == pos)
        return;
    renumber(
        [&](db::Connection &con) {
            con.execute(QStringLiteral("UPDATE BatchDet SET ListOrder = ListOrder - 1 WHERE Batch = :Batch AND ListOrder > :Pos"),
                        {{QStringLiteral("Batch"), Batch()}, {QStringLiteral("Pos"), pos}});
            con.execute(QLatin1String(kSetOrderOfLine), {{QStringLiteral("Pos"), max}, {QStringLiteral("ID"), id}});
        },
        id);
    qryBatchDet.locate(QStringLiteral("DetailID"), {id});
}

// Does nothing on the last line, or when the maximum could not be read.
void TfrmGLBatch2::actNext()
{
    const int max = MaxListOrder();
    if (max == -1 || max == qryBatchDet[QStringLiteral("ListOrder")].asInteger())
        return;
    exchangeWithNeighbour(true);
}

void TfrmGLBatch2::actPrior()
{
    if (qryBatchDet[QStringLiteral("ListOrder")].asInteger() == 1)
        return;
    exchangeWithNeighbour(false);
}

// Swaps positions with the line before or after. The callers have made sure that the current line
// is not already at that end.
void TfrmGLBatch2::exchangeWithNeighbour(bool following)
{
    const int pos = qryBatchDet[QStringLiteral("ListOrder")].asInteger();
    const qint64 id = qryBatchDet[QStringLiteral("DetailID")].asLargeInt();
    if (following)
        qryBatchDet.next();
    else
        qryBatchDet.prior();
    // The cursor now stands on the neighbour, so this is its position; the id and position of the
    // moved line were read before the step.
    const int other = qryBatchDet[QStringLiteral("ListOrder")].asInteger();
    renumber(
        [&](db::Connection &con) {
            // From 3 to 4: the neighbour holding 4 gets 3, then the moved line gets 4 by its id.
            // In the opposite order both would hold 4 and the search by position would hit the two
            // of them.
            con.execute(QStringLiteral("UPDATE BatchDet SET ListOrder = :Pos WHERE Batch = :Batch AND ListOrder = :Other"),
                        {{QStringLiteral("Batch"), Batch()}, {QStringLiteral("Pos"), pos}, {QStringLiteral("Other"), other}});
            con.execute(QLatin1String(kSetOrderOfLine), {{QStringLiteral("Pos"), other}, {QStringLiteral("ID"), id}});
        },
        id);
    qryBatchDet.locate(QStringLiteral("DetailID"), {id});
}

void TfrmGLBatch2::actFind()
{
    findFrom(true);
}

void TfrmGLBatch2::actFindAgain()
{
    findFrom(false);
}

// Searches the lines forward from the first one, or from the one after the current for Find Again.
// It does not wrap around at the end.
void TfrmGLBatch2::findFrom(bool fromStart)
{
    const QString text = edFind->text().trimmed();
    const int by = cmbFindBy->currentIndex();
    QDate date;
    Money amount;
    // Dates and amounts are converted before the cursor moves, so a text that cannot be read
    // raises its error and leaves the current line where it is.
    if (by == 1) {
        date = QDate::fromString(text, db::shortDateFormat());
        if (!date.isValid())
            refuseTypedDate();
    } else if (by == 2 || by == 3) {
        const auto m = db::typedMoney(text);
        if (!m)
            throw EZarnException(6087);
        amount = *m;
    }
    // Account and description match on any part of the text, without regard to case; dates and
    // amounts must be equal, so 100 finds 100.00 but not 1100.00.
    const auto matches = [&] {
        switch (by) {
        case 0: return qryBatchDet[QStringLiteral("ACCT")].asString().toUpper().contains(text.toUpper());
        case 1: return qryBatchDet[QStringLiteral("DATE")].asDate() == date;
        case 2: return qryBatchDet[QStringLiteral("DEBIT")].asMoney() == amount;
        case 3: return qryBatchDet[QStringLiteral("CREDIT")].asMoney() == amount;
        default: return qryBatchDet[QStringLiteral("DESC")].asString().toUpper().contains(text.toUpper());
        }
    };
    // The starting line is remembered so that a search without result returns to it instead of
    // stopping at the end.
    const db::Bookmark start = qryBatchDet.bookmark();
    if (fromStart)
        qryBatchDet.first();
    else
        qryBatchDet.next();
    for (; !qryBatchDet.eof(); qryBatchDet.next())
        if (matches()) {
            bbnFindAgain->setEnabled(true);
            return;
        }
    qryBatchDet.gotoBookmark(start);
    bbnFindAgain->setEnabled(false);
    ui::showMessage(ui::MessageKind::Info, 6077, LoadZarnResString(6077));
}

// Serves two header fields directly and hands any other case to the grid's editor, which opens the
// list belonging to the current column.
void TfrmGLBatch2::actPick()
{
    QWidget *focus = focusWidget();
    if (focus == dbeDate) {
        PickCalendar(tblBatchTTL[QStringLiteral("DATE")]);
        return;
    }
    if (focus == dbePeriod) {
        QString period;
        // Closed periods appear in this list too, but the choice is written through the field,
        // whose validator still refuses a closed one with 6120.
        if (picklists::CallPickPeriod(sysModule().MainCon(), picklists::PeriodScope::IncludeClosed, period))
            tblBatchTTL[QStringLiteral("PERIOD")].setAsString(period);
        return;
    }
    lineKeys_->pickCurrent();
}

// Equips the grid's cells with their pick lists, amount entry and Enter handling.
void TfrmGLBatch2::buildLineKeys()
{
    // The account and the tax code chosen land in the cell as typed text
    // would; the date's calendar writes the line's date itself.
    const auto pickAcct = [](int, const QString &current) -> std::optional<QString> {
        QString acct;
        acctpick::PickPostingAcct(current, QString(), acct);
        // A choice equal to what the cell already holds returns nothing, so there is nothing to
        // type into the cell.
        return acct != current ? std::optional<QString>(acct) : std::nullopt;
    };
    const auto pickDate = [this](int, const QString &) -> std::optional<QString> {
        PickCalendar(qryBatchDet[QStringLiteral("DATE")]);
        return std::nullopt;
    };
    const auto pickTax = [](int, const QString &) -> std::optional<QString> {
        QVariant id;
        // A list left without a choice returns nothing and the cell keeps its code; otherwise the
        // chosen ID goes in and passes the same check as a typed one.
        if (!PickRecordExRes(sysModule().MainCon(), QStringLiteral("SELECT G.ID, G.TAXDESC, G.RATE FROM GSTRATES G WHERE 0=0"),
                             QStringLiteral("Tax Rate"), QStringLiteral("ID"), id, 0, {3127, 3128, 3129},
                             {QStringLiteral("G.ID"), QStringLiteral("G.TAXDESC")}, {3127, 3128}, {3085}))
            return std::nullopt;
        return id.toString();
    };
    // Enter on the tax code stores the line (a refusal stops there), then a
    // new line is typed from its account.
    const auto nextLine = [this](int) {
        // A refused post ends the step with the line still pending, so it can be corrected before
        // another one is begun.
        if (lineEditing() && !ui::runGuarded([this] { qryBatchDet.post(); }))
            return true;
        actAdd();
        // actAdd has made the new line current; its row is kept and the column set back to 0, so
        // typing goes on with the account.
        dbgbatch->setCurrentIndex(dbgbatch->model()->index(dbgbatch->currentIndex().row(), 0));
        return true;
    };
    constexpr unsigned kPickList = ui::PickByButton | ui::PickByDoubleClick;
    // The calculator's result goes into the amount as it comes.
    lineKeys_ = new ui::LineGridEditor(
        dbgbatch, {ui::LineGridColumn(QStringLiteral("ACCT")).picked(pickAcct, kPickList),
                   ui::LineGridColumn(QStringLiteral("DATE")).picked(pickDate, kPickList),
                   ui::LineGridColumn(QStringLiteral("DEBIT"), ui::CellKind::Money).unrounded(),
                   ui::LineGridColumn(QStringLiteral("CREDIT"), ui::CellKind::Money).unrounded(),
                   ui::LineGridColumn(QStringLiteral("DESC")),
                   ui::LineGridColumn(QStringLiteral("TAXCODE")).picked(pickTax, kPickList).onEnter(nextLine)},
        this);
}

} // namespace zarn::gl
