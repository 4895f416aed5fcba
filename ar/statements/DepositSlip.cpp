/*
 * Collects banking payments for one date or one batch and prints them as a deposit slip, either
 * for the bank or as an office copy. The dialog keeps the choice in sel_, which its setters change
 * only after the checks pass. BuildDepositSlip turns that selection into plain data: payment
 * lines, a footer per payment method, a header per batch and account, and totals per account.
 * PrintDepositSlip builds the data itself and hands the four sets to the layout run by name.
 * ShowBankDepositSlip and ShowOfficeInfoSlip differ only in the office flag, which widens the
 * payment methods and changes the slip mark in the headers.
 */
#include "StatementSupport.h"
#include "zarn/ar/DailyBanking.h"

#include "zarn/ar/Statements.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/orders/PaymentReceipt.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace zarn::ar {

using stmt::rs;
using stmt::mv;

namespace {

} // namespace

// Brings a typed batch number to the form the queries compare with: trimmed, upper-cased and
// right-justified to 8 characters. Blank input stays empty instead of becoming padding, so
// CheckSlipBatch can recognise it as no batch.
QString SlipBatchText(const QString &typed)
{
    const QString t = typed.trimmed();
    return t.isEmpty() ? QString() : RightJustify(t.toUpper(), 8);
}

// Today and earlier dates pass, a later one raises 6380. An invalid date passes too, so the caller
// has to deal with text that does not parse.
void CheckSlipDate(const QDate &date)
{
    if (date.isValid() && date > QDate::currentDate())
        throw EZarnException(6380, QList<int>{4});
}

// Expects the batch as SlipBatchText returns it, because the comparison is with the stored value
// as it is. An empty batch is accepted without a query; any other must occur in at least one
// Banking row.
void CheckSlipBatch(db::Connection &con, const QString &batch)
{
    if (batch.isEmpty())
        return;
    if (con.scalar(rs("SELECT COUNT(*) FROM Banking WHERE BATCH = :B"), {{rs("B"), batch}}).toInt() == 0)
        throw EZarnException(6006, QList<int>{215});
}

// Works in three steps: read the payments into raw with their cash account resolved, group them by
// batch and account, then total each group and each account. It reads the database and changes
// nothing there. An empty result is not an error here; callers test headers.
TSlipData BuildDepositSlip(TdmSys &sys, const TSlipSelection &s)
{
    db::ConnectionPtr con = sys.MainCon();
    // Read again so the two settings below reflect the table as it is now, not as it was when last
    // loaded.
    sys.Sys().refresh();
    const bool ownAccounts = sys.Sys()[rs("AllowCustCashAccts")].asBoolean();
    const QString defaultAcct = sys.Sys()[rs("CSHACCT")].asString();
    // Bank number to cash account, keyed by the trimmed number. The lookup below trims as well, so
    // padding in either table does not matter.
    QHash<QString, QString> bankAccts;
    {
        db::Query b(con, rs("SELECT BankNo, CshAcct FROM BankList"));
        b.open();
        for (; !b.eof(); b.next())
            bankAccts.insert(b[rs("BankNo")].asString().trimmed(), b[rs("CshAcct")].asString());
    }
    // The bank takes cash and cheques, and payments without a method.
    const QString methods = s.office ? QString()
                                     : rs(" AND (UPPER(TRIM(B.PayMethod)) IN ('CASH', 'CHEQUE', '') OR B.PayMethod IS NULL)");
    // Banking rows that agree in all grouped columns become one line with their amounts summed,
    // while a different Payref keeps payments apart. Only the fixed column test and method filter
    // are put into the text; the user's date or batch is bound as :V.
    db::Query q(con, rs("SELECT B.Receipt, C.Company, C.FirstName, C.Busres, SUM(B.Amt) AS Amt, B.PayMethod, B.Acc, "
                        "B.AccName, B.Name, B.ExpyDate, B.Batch, B.Payref, C.UseDiffCashAcct, C.CashAcct, B.Entity "
                        "FROM Banking B INNER JOIN Cust C ON (B.ID = C.ID) WHERE %1%2 "
                        "GROUP BY B.Payref, B.Batch, B.Receipt, C.Company, C.FirstName, C.Busres, B.PayMethod, B.Acc, "
                        "B.AccName, B.Name, B.ExpyDate, C.UseDiffCashAcct, C.CashAcct, B.Entity "
                        "ORDER BY B.Batch, B.PayMethod, B.Receipt")
                        .arg(s.byBatch ? rs("B.Batch = :V") : rs("B.[Date] = :V"), methods));
    q.setParam(rs("V"), s.byBatch ? QVariant(s.batch) : QVariant(s.date));
    q.open();
    std::vector<TSlipLine> raw;
    for (; !q.eof(); q.next()) {
        TSlipLine l;
        const auto f = [&q](const char *n) { return q[QLatin1String(n)].asString(); };
        l.receipt = f("Receipt");
        l.company = f("Company");
        l.firstName = f("FirstName");
        l.business = q[rs("Busres")].asBoolean();
        l.amount = q[rs("Amt")].asMoney();
        l.payMethod = f("PayMethod");
        l.name = f("Name");
        l.accName = f("AccName");
        l.expiry = f("ExpyDate");
        l.batch = f("Batch");
        // A card prints its last four digits whatever the row holds.
        l.acc = l.expiry.trimmed().isEmpty() ? f("Acc") : orders::CardNumberLastFour(f("Acc"));
        // A customer's own account counts only when the system setting and the customer's flag are
        // both on. CashAcct then holds a bank number that is looked up in bankAccts; a number not
        // listed gives an empty code, not the default account.
        const QString code = ownAccounts && q[rs("UseDiffCashAcct")].asBoolean()
                                 ? bankAccts.value(f("CashAcct").trimmed())
                                 : defaultAcct;
        // The entity is put in before grouping, so the headers and account totals go by the final
        // account.
        l.acct = SubstituteEntity(code, f("Entity").trimmed());
        // The outer trim removes the joining space when either the first name or the company is
        // blank.
        l.displayName = l.business ? l.company.trimmed()
                                   : (l.firstName.trimmed() + QLatin1Char(' ') + l.company.trimmed()).trimmed();
        raw.push_back(std::move(l));
    }
    QHash<QString, QString> acctDescs;
    {
        db::Query a(con, rs("SELECT Acct, [Desc] FROM Acct"));
        a.open();
        for (; !a.eof(); a.next())
            acctDescs.insert(a[rs("Acct")].asString().trimmed(), a[rs("Desc")].asString());
    }
    TSlipData out;
    // The map orders the slips by batch, then account. It holds pointers into raw, so raw must not
    // grow or be reordered from here on.
    std::map<std::pair<QString, QString>, std::vector<const TSlipLine *>> byHeader;
    for (const TSlipLine &l : raw)
        byHeader[{l.batch, l.acct}].push_back(&l);
    std::map<QString, db::Money> perAcct;
    for (auto &[key, lines] : byHeader) {
        // The date is the day the slip is made, not the payment date. The slip mark is true for
        // the bank slip and false for the office copy.
        TSlipHeader h{key.first, key.second, acctDescs.value(key.second.trimmed()), QDate::currentDate(), !s.office, {}};
        // Equal methods must be adjacent for the footers below. The stable sort keeps the query's
        // receipt order within a method.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const TSlipLine *a, const TSlipLine *b) { return a->payMethod < b->payMethod; });
        for (size_t i = 0; i < lines.size(); ++i) {
            // A new footer starts at the first line and at each change of method. Lines of cash
            // 20, cheque 50 and cash 30 are sorted to 20, 30, 50, giving a cash footer of 50, a
            // cheque footer of 50 and a header total of 100.
            if (i == 0 || lines[i]->payMethod != lines[i - 1]->payMethod)
                out.footers.push_back({h.batch, lines[i]->payMethod.trimmed(), h.acct, {}});
            out.footers.back().total += lines[i]->amount;
            h.total += lines[i]->amount;
            out.lines.push_back(*lines[i]);
        }
        // One account can appear under several batches, so totals of 100 and 40 become one overall
        // entry of 140. This has to be done before h is moved away.
        perAcct[h.acct] += h.total;
        out.headers.push_back(std::move(h));
    }
    for (const auto &[acct, amount] : perAcct)
        out.overall.push_back({acct, acctDescs.value(acct.trimmed()), amount});
    return out;
}

// Prints the selection, or writes it to pdfPath when one is given; in that case no printer is
// needed. Raises 6547 without a printer and 6002 when no payment matches. Otherwise returns the
// result of the layout run.
bool PrintDepositSlip(TdmSys &sys, const TSlipSelection &s, const QString &pdfPath)
{
    if (pdfPath.isEmpty() && !PrinterInstalled())
        throw EZarnException(6547);
    const TSlipData d = BuildDepositSlip(sys, s);
    if (d.headers.empty())
        throw EZarnException(6002);
    EnsureStatementLayouts();
    layout::TLayoutRun run(&sys);
    if (!pdfPath.isEmpty()) {
        run.SetDestination(layout::TLayoutDestination::File);
        run.SetOutputFile(pdfPath);
    }
    // The values in each row are matched to the column names below by position, so a field added
    // or moved here needs the same change in the name list of its SetConnection call.
    std::vector<QVariantList> headers, footers, lines, overall;
    for (const TSlipHeader &h : d.headers)
        headers.push_back({h.batch, h.date, h.slip, mv(h.total), h.acct, h.acctDesc});
    for (const TSlipFooter &f : d.footers)
        footers.push_back({f.batch, f.type, mv(f.total), f.acct});
    for (const TSlipLine &l : d.lines)
        lines.push_back({l.company, l.firstName, l.business, mv(l.amount), l.payMethod, l.acc, l.accName, l.name, l.expiry,
                         l.receipt, l.batch, l.acct, l.displayName});
    for (const TSlipAccountTotal &o : d.overall)
        overall.push_back({o.acct, mv(o.amount), o.acctDesc});
    run.SetConnection(rs("rvARDepositSlipHeader"),
                      std::make_shared<stmt::TRows>(QStringList{rs("Batch"), rs("Date"), rs("DepositSlip"), rs("BatchTotal"),
                                                          rs("Acct"), rs("AcctDesc")},
                                              std::move(headers)));
    run.SetConnection(rs("rvARDepositSlipFooter"),
                      std::make_shared<stmt::TRows>(QStringList{rs("Batch"), rs("PayMethod"), rs("PaymentTotal"), rs("Acct")},
                                              std::move(footers)));
    run.SetConnection(rs("rvARDepositSlipDetails"),
                      std::make_shared<stmt::TRows>(QStringList{rs("CompanyName"), rs("FirstName"), rs("BusinesCustomer"),
                                                          rs("PaymentAmount"), rs("PaymentMethod"),
                                                          rs("AccountNameOrCardNumber"), rs("BranchNameOrCardHolder"),
                                                          rs("BankOrCCName"), rs("CCExpiryDate"), rs("ReceiptNumber"),
                                                          rs("Batch"), rs("Acct"), rs("DisplayName")},
                                              std::move(lines)));
    run.SetConnection(rs("rvARBankingOverAllFooter"),
                      std::make_shared<stmt::TRows>(QStringList{rs("Acct"), rs("AMT"), rs("AcctDesc")}, std::move(overall)));
    return run.Execute(kLayoutBanking);
}

// ---- the dialog ---------------------------------------------------------------------------

TfrmDepositSlipRave::TfrmDepositSlipRave(bool office, QWidget *parent) : QDialog(parent)
{
    sel_.office = office;
    setObjectName(rs("frmDepositSlipRave"));
    setWindowTitle(rs("Deposit Slip"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    rgPrintBy = new reportcontrols::TKvoRptRadioGroup(this);
    rgPrintBy->setObjectName(rs("rgPrintBy"));
    rgPrintBy->setTitle(rs("Print By"));
    rgPrintBy->SetItems({rs("Date"), rs("Batch")});
    rgPrintBy->SetItemIndex(0);
    left->addWidget(rgPrintBy);
    // The edit is passed as a reference to the member pointer, so the call also sets dbeDate or
    // dbeBatch.
    const auto group = [this, left](const char *name, const char *title, const char *label, QLineEdit *&edit,
                                    const char *editName) {
        auto *g = new QGroupBox(QLatin1String(title), this);
        g->setObjectName(QLatin1String(name));
        auto *gl = new QHBoxLayout(g);
        edit = new QLineEdit(g);
        edit->setObjectName(QLatin1String(editName));
        auto *l = new QLabel(QLatin1String(label), g);
        l->setBuddy(edit);
        gl->addWidget(l);
        gl->addWidget(edit);
        left->addWidget(g);
        return g;
    };
    QGroupBox *gbDate = group("gbDate", "Payment Date", "Date :", dbeDate, "dbeDate");
    QGroupBox *gbBatch = group("gbBatch", "Payment Batch", "Batch # :", dbeBatch, "dbeBatch");
    dbeDate->setText(sel_.date.toString(db::shortDateFormat()));
    // Matches the 8 characters SlipBatchText justifies to.
    dbeBatch->setMaxLength(8);
    gbBatch->setVisible(false);
    left->addStretch();
    layout->addLayout(left);
    const stmt::TButtonColumn buttons = stmt::AddButtonColumn(this, layout, true);
    bbnOK = buttons.ok;
    bbnCancel = buttons.cancel;
    bbnPick = buttons.pick;
    bbnHelp = buttons.help;
    // The handlers that can throw run inside runGuarded, since Qt does not support exceptions
    // leaving a slot.
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (int i = 0; i < 2; ++i)
        if (QRadioButton *b = rgPrintBy->Button(i))
            connect(b, &QRadioButton::toggled, this, [this, gbDate, gbBatch] {
                sel_.byBatch = rgPrintBy->ItemIndex() == 1;
                gbDate->setVisible(!sel_.byBatch);
                gbBatch->setVisible(sel_.byBatch);
                checkOK();
            });
    connect(dbeDate, &QLineEdit::textChanged, this, [this] { checkOK(); });
    connect(dbeBatch, &QLineEdit::textChanged, this, [this] { checkOK(); });
    connect(dbeDate, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([this] { SetDateText(dbeDate->text()); }); });
    connect(dbeBatch, &QLineEdit::editingFinished, this,
            [this] { ui::runGuarded([this] { SetBatchText(dbeBatch->text()); }); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Pick is enabled while one of the two edits has the focus. A move to Pick itself is
        // ignored, or the button would be disabled before its click arrived, and so is a null
        // widget, as when the application loses the focus.
        if (now && now != bbnPick)
            bbnPick->setEnabled(now == dbeDate || now == dbeBatch);
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            if (sel_.byBatch) {
                PickBatch();
            } else if (const std::optional<QDate> d = ui::prompter().pickDate(windowTitle(), sel_.date)) {
                dbeDate->setText(d->toString(db::shortDateFormat()));
                // setText does not emit editingFinished, so the picked date has to be checked and
                // stored explicitly.
                SetDateText(dbeDate->text());
            }
        });
    });
    CenterFormOnScreen(this);
    checkOK();
}

// Destroying the child widgets can still move the focus and end an edit. The base class would drop
// these connections only after this class's members are gone, so they are cut here first.
TfrmDepositSlipRave::~TfrmDepositSlipRave()
{
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(dbeDate, nullptr, this, nullptr);
    disconnect(dbeBatch, nullptr, this, nullptr);
}

// Blank text is accepted and stores a null date; checkOK keeps OK disabled in that case. Text that
// does not parse raises 6023 and a future date 6380, both before sel_.date is assigned, so the
// last accepted date survives.
void TfrmDepositSlipRave::SetDateText(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), db::shortDateFormat());
    if (!text.trimmed().isEmpty() && !d.isValid())
        throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
    CheckSlipDate(d);
    sel_.date = d;
}

// Stores the justified form for the query and shows the trimmed one: typing "ab1" displays "AB1".
// An unknown batch throws before anything is changed.
void TfrmDepositSlipRave::SetBatchText(const QString &text)
{
    const QString batch = SlipBatchText(text);
    CheckSlipBatch(*dmSys()->MainCon(), batch);
    sel_.batch = batch;
    if (dbeBatch->text() != batch.trimmed())
        dbeBatch->setText(batch.trimmed());
}

// The list is grouped by batch and date, so a batch with payments on two dates appears twice. Only
// the batch comes back, and the slip then covers both dates. An empty result leaves the dialog
// unchanged.
void TfrmDepositSlipRave::PickBatch()
{
    const QStringList titles = ResStrings({3079, 3002, 3023});
    const QString picked = ExecuteDocPickRes(dmSys()->MainCon(),
                                             rs("SELECT B.BATCH, B.[DATE], SUM(B.AMT) AS TOTAL FROM Banking B "
                                                "WHERE B.BATCH <> '' AND B.BATCH IS NOT NULL"),
                                             rs("GROUP BY B.BATCH, B.[DATE]"), 10024, 0, {3079, 3002, 3023},
                                             {3079, 3002}, {rs("B.BATCH"), rs("B.[DATE]")}, rs("BATCH"));
    if (!picked.isEmpty()) {
        dbeBatch->setText(picked.trimmed());
        SetBatchText(picked);
    }
}

// Tests just that the edit in use is not blank; whether its content is valid is settled by the
// setters.
void TfrmDepositSlipRave::checkOK()
{
    bbnOK->setEnabled(sel_.byBatch ? !dbeBatch->text().trimmed().isEmpty() : !dbeDate->text().trimmed().isEmpty());
}

void TfrmDepositSlipRave::bbnOKClick()
{
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
        return;
    }
    // The text is checked again as it stands now, so sel_ agrees with the edit on screen. A
    // rejected entry throws before the guard below exists and the dialog stays open.
    if (sel_.byBatch)
        SetBatchText(dbeBatch->text());
    else
        SetDateText(dbeDate->text());
    // From here on every way out closes the dialog with Accepted: nothing found, printed, or an
    // exception.
    const auto done = qScopeGuard([this] { accept(); });
    // Built here just to find out whether there is anything to print, so an empty result gives an
    // information message instead of the 6002 exception. PrintDepositSlip queries again for the
    // data it prints.
    const TSlipData d = BuildDepositSlip(*dmSys(), sel_);
    if (d.headers.empty()) {
        ui::showMessage(ui::MessageKind::Info, 6002, LoadZarnResString(6002));
        return;
    }
    PrintDepositSlip(*dmSys(), sel_);
}

namespace {

// The form is created inside runGuarded, so a failing constructor ends the command here. It is
// held outside the lambda because it must outlive the modal run.
void showSlip(bool office)
{
    std::unique_ptr<TfrmDepositSlipRave> form;
    if (!ui::runGuarded([&] { form = std::make_unique<TfrmDepositSlipRave>(office, ui::dialogOwner()); }))
        return;
    ui::prompter().runModal(*form);
}

} // namespace

void ShowBankDepositSlip()
{
    showSlip(false);
}

void ShowOfficeInfoSlip()
{
    showSlip(true);
}

} // namespace zarn::ar
