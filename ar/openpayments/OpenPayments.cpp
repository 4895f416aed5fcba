/*
 * Lists the payments of a batch by type, from the dialog that asks for batch and order to the
 * finished lines. The report creates its dialog and hands it to the base class, keeping a plain
 * pointer through which MakeReport reads the batch and the order. SetBatchText has to find the
 * batch before OK comes on, so the menu commands build a report only after that check. One column
 * table per payment type supplies widths, alignments, titles and cell values alike, which keeps
 * the heading, rows and totals of a group in step.
 */
#include "zarn/ar/OpenPayments.h"

#include "zarn/ledgers/BatchFind.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace zarn::ar {

namespace {

QString ps(const char *s) { return QString::fromLatin1(s); }
constexpr int kBatchLabel = 215;

using enum TAlignment;

// One payment as the report query gives it.
struct TPaymentRow {
    // All strings, already formatted, so a layout only chooses among them. bankOrCard is the
    // TYPEDESC text: the bank of a cheque or the kind of card. accName prints as the branch for a
    // cheque and as the holder for a card.
    QString id, payType, company, receipt, date, amount, bankOrCard, acc, accName, expiry, type;
};

// The columns of one payment type's layout: title, width, alignment and
// the value each payment puts there.
struct TColumn {
    const char *title;
    quint8 width;
    TAlignment align;
    std::function<QString(const TPaymentRow &)> value;
};

// Each layout fills the same line. With one blank between columns, All gives 118 + 7 = 125 for
// cheques, 117 + 8 for cards and 121 + 4 for the rest; Bank gives 115 + 7 = 122 and 118 + 4. A
// column that grows has to be made up for in another. Customer must stay second and Amount last,
// because the totals line is filled by position.
QList<TColumn> layoutFor(const QString &type, bool bank)
{
    const TColumn id{"Cust #", 6, taRightJustify, [](const TPaymentRow &r) { return r.id; }};
    const auto customer = [](quint8 width) {
        return TColumn{"Customer", width, taLeftJustify, [](const TPaymentRow &r) { return r.company; }};
    };
    const TColumn receipt{"Receipt", 9, taLeftJustify, [](const TPaymentRow &r) { return r.receipt; }};
    const TColumn date{"Date", 10, taCenter, [](const TPaymentRow &r) { return r.date; }};
    const TColumn amount{"Amount", 10, taRightJustify, [](const TPaymentRow &r) { return r.amount; }};
    if (type == QLatin1String("C"))
        return {id,
                customer(bank ? 20 : 23),
                {"Bank", 20, taLeftJustify, [](const TPaymentRow &r) { return r.bankOrCard; }},
                {"Branch", 20, taLeftJustify, [](const TPaymentRow &r) { return r.accName; }},
                {"Account", 20, taLeftJustify, [](const TPaymentRow &r) { return r.acc; }},
                receipt,
                date,
                amount};
    // Bank asks for R only while the constructor measures widths, as its query admits just A and
    // C. It then gets the plain layout below, which does not change the maximum.
    if (type == QLatin1String("R") && !bank)
        return {id,
                customer(20),
                {"Card Type", 20, taLeftJustify, [](const TPaymentRow &r) { return r.bankOrCard; }},
                {"Card Number", 15, taLeftJustify, [](const TPaymentRow &r) { return CardLastFour(r.acc); }},
                {"Card Holder's Name", 20, taLeftJustify, [](const TPaymentRow &r) { return r.accName; }},
                {"Expiry", 7, taCenter, [](const TPaymentRow &r) { return r.expiry; }},
                receipt,
                date,
                amount};
    return {id, customer(bank ? 83 : 86), receipt, date, amount};
}

// Column order is kept here and in alignsOf, because widths, alignments and texts are matched by
// index.
TWidths widthsOf(const QList<TColumn> &layout)
{
    TWidths out;
    for (const TColumn &c : layout)
        out << c.width;
    return out;
}

TAligns alignsOf(const QList<TColumn> &layout)
{
    TAligns out;
    for (const TColumn &c : layout)
        out << c.align;
    return out;
}

} // namespace

// Blanks and dashes are dropped before counting, so 4111 1111 1111 4242 gives 4242. A number of
// four digits or fewer comes back whole, and text without digits gives an empty string.
QString CardLastFour(const QString &number)
{
    QString digits;
    for (const QChar c : number)
        if (c.isDigit())
            digits += c;
    return digits.right(4);
}

// ---- the dialog --------------------------------------------------------------------------

TfrmPaymentbyTypeRpt::TfrmPaymentbyTypeRpt(bool bank, QWidget *parent) : TKvoRptForm(parent), bank_(bank)
{
    setObjectName(bank ? ps("frmPaymentbyTypeBankRpt") : ps("frmPaymentbyTypeAllRpt"));
    setWindowTitle(bank ? ps("Open Payments (Bank)") : ps("Open Payments"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *left = new QVBoxLayout;
    auto *gbPayment = new QGroupBox(ps("Payment Batch"), this);
    gbPayment->setObjectName(ps("gbPayment"));
    auto *gl = new QHBoxLayout(gbPayment);
    dbebatch_ = new QLineEdit(gbPayment);
    dbebatch_->setObjectName(ps("dbebatch"));
    dbebatch_->setMaxLength(8);
    auto *label = new QLabel(ps("Batch :"), gbPayment);
    label->setBuddy(dbebatch_);
    gl->addWidget(label);
    gl->addWidget(dbebatch_);
    left->addWidget(gbPayment);
    rgOrder_ = new reportcontrols::TKvoRptRadioGroup(this);
    rgOrder_->setObjectName(ps("rgOrder"));
    rgOrder_->setTitle(ps("Order By"));
    rgOrder_->DisplayLabel = ps("Ordered By");
    // The item order is that of the Order enum and of the orders array in MakeReport, since
    // OrderBy turns the index straight into the enum.
    rgOrder_->SetItems({ps("Customer"), ps("Date"), ps("Amount")});
    rgOrder_->SetItemIndex(0);
    left->addWidget(rgOrder_);
    left->addStretch();
    layout->addLayout(left);

    // What the options block says besides the order: the batch, and for the
    // Bank report the company's bank.
    const auto option = [this](const QString &label, std::function<QString()> value) {
        auto *nvc = new reportcontrols::TKvoRptNVC(this);
        nvc->DisplayLabel = label;
        // The value is fetched when the footer is asked for, not now: the batch is still empty
        // while the constructor runs.
        nvc->OnGetFooter = [value = std::move(value)](QObject *, QString &out) { out = value(); };
    };
    option(ps("Payment Batch"), [this] { return batch_.trimmed(); });
    if (bank_) {
        TdmSys *dm = dmSys();
        dm->Sys().refresh();
        // The captions do not follow the column names: the account name comes from BANKCODE and
        // the account number from BANKENCD. Unlike the batch, these texts are fixed once the
        // dialog is built.
        for (const auto &[label, field] : {std::pair{"Bank Name", "BANKNAME"}, std::pair{"Branch", "BANKBRANCH"},
                                           std::pair{"Account Name", "BANKCODE"}, std::pair{"Account Number", "BANKENCD"}}) {
            const QString value = dm->Sys()[QLatin1String(field)].asString().trimmed();
            option(QLatin1String(label), [value] { return value; });
        }
    }

    auto *buttons = new QVBoxLayout;
    const auto button = [this, buttons](const char *name, int caption) {
        auto *b = new QPushButton(LoadZarnResString(caption), this);
        b->setObjectName(QLatin1String(name));
        // With autoDefault on, a focused button would become the dialog's default and take Enter
        // away from OK.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    bbnPick_ = button("bbnPick", 2002);
    bbnOK_ = button("bbnOK", 2000);
    QPushButton *cancel = button("bbnCancel", 2001);
    QPushButton *help = button("bbnHelp", 2003);
    help->setEnabled(false); // help files are not shipped
    buttons->addStretch();
    layout->addLayout(buttons);
    bbnOK_->setEnabled(false);
    bbnOK_->setDefault(true);
    bbnPick_->setEnabled(false);
    connect(bbnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // SetBatchText throws for a batch it does not find, and Qt does not support exceptions leaving
    // a slot, hence the guarded call here and below.
    connect(bbnPick_, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { pick(); }); });
    connect(dbebatch_, &QLineEdit::editingFinished, this,
            [this] { ui::runGuarded([this] { SetBatchText(dbebatch_->text()); }); });
    // Edited text is unchecked until editingFinished, so OK goes off with the first keystroke.
    // setText does not emit textEdited, so the rewrite in SetBatchText does not pass through here.
    connect(dbebatch_, &QLineEdit::textEdited, this, [this] { bbnOK_->setEnabled(false); });
    // Pick serves the batch edit only.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Clicking Pick can move the focus to it, and reacting to that would disable the button in
        // the middle of its own click. A null now means the application lost the focus; Pick then
        // stays as it was.
        if (now && now != bbnPick_)
            bbnPick_->setEnabled(now == dbebatch_);
    });
    CenterFormOnScreen(this);
}

TfrmPaymentbyTypeRpt::~TfrmPaymentbyTypeRpt()
{
    // Hiding the dialog moves the focus out of the batch edit, after this
    // part of it is gone.
    disconnect(focusWatch_);
    // Qt would cut the connections to this object only in ~QObject, too late for lambdas that use
    // the members. editingFinished is also sent on loss of focus.
    disconnect(dbebatch_, nullptr, this, nullptr);
}

// Stores first and checks second: after a refusal Batch() holds the new value and OK is off.
// Typing 97 for a batch of another type leaves 97 padded to 8 in batch_ and raises 6006.
void TfrmPaymentbyTypeRpt::SetBatchText(const QString &typed)
{
    // The look-up may let events run, and the edit's focus-out asks again.
    if (settingBatch_)
        return;
    settingBatch_ = true;
    // Clears the flag when the look-up throws as well; otherwise each later call would return at
    // once.
    const auto done = qScopeGuard([this] { settingBatch_ = false; });
    batch_ = ledgers::RightAligned(typed, 8);
    if (dbebatch_->text() != batch_.trimmed())
        dbebatch_->setText(batch_.trimmed());
    bbnOK_->setEnabled(false);
    // An empty batch is no error: nothing is looked up or raised, and OK stays off.
    if (batch_.isEmpty())
        return;
    // Looked up in its padded form, unlike the payments query, which trims both sides.
    const int found = dmSys()
                          ->MainCon()
                          ->scalar(ps("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B AND BATCHTYPE = 'PA'"),
                                   {{ps("B"), QString(batch_)}})
                          .toInt();
    if (found == 0)
        throw EZarnException(6006, {kBatchLabel});
    bbnOK_->setEnabled(true);
}

TfrmPaymentbyTypeRpt::Order TfrmPaymentbyTypeRpt::OrderBy() const
{
    // An index of -1 counts as Customer. The result can always be used as an index into orders.
    return Order(std::clamp(rgOrder_->ItemIndex(), 0, 2));
}

void TfrmPaymentbyTypeRpt::pick()
{
    QVariant picked;
    // Columns, sort expressions and caption numbers run in parallel: the fourth of each belongs to
    // TOTAL. On false the present batch is left alone.
    if (!PickRecordRes(dmSys()->MainCon(),
                       ps("SELECT B.BATCH, B.[DATE], B.PERIOD, B.TOTAL FROM BATCHTTL B WHERE B.BATCHTYPE = 'PA'"),
                       ps("Batch"), ps("BATCH"), picked, 0, {3079, 3002, 3054, 3023},
                       {ps("B.BATCH"), ps("B.[DATE]"), ps("B.PERIOD"), ps("B.TOTAL")}, {3079, 3002, 3054, 3023}))
        return;
    SetBatchText(picked.toString());
}

// ---- the report ----------------------------------------------------------------------------

TOpenPaymentsReport::TOpenPaymentsReport(bool bank) : bank_(bank)
{
    Title = bank ? ps("Open Payments (Bank)") : ps("Open Payments (All)");
    int width = 0;
    // Groups of different types share the page, so the widest layout counts. A stands here for the
    // types with the plain layout.
    for (const char *type : {"A", "C", "R"})
        width = std::max(width, CalcWidth(widthsOf(layoutFor(QLatin1String(type), bank))));
    ReportWidth = width;
    std::unique_ptr<TfrmPaymentbyTypeRpt> dialog;
    if (bank)
        dialog = std::make_unique<TfrmPaymentbyTypeBankRpt>(ui::dialogOwner());
    else
        dialog = std::make_unique<TfrmPaymentbyTypeAllRpt>(ui::dialogOwner());
    // Taken before the move empties the local pointer. The base class holds the dialog from then
    // on, so dialog_ only refers to it.
    dialog_ = dialog.get();
    AdoptForm(std::move(dialog));
}

bool TOpenPaymentsReport::MakeReport()
{
    PleaseWait(LoadZarnResString(5000));
    // Runs on every way out, be it the normal end, the early return without payments or an
    // exception, so the wait message never stays up.
    const auto ended = qScopeGuard([this] {
        FillOut();
        PleaseWaitEnd();
    });
    try {
        TdmSys &sys = *dmSys();
        const QString format = sys.GetPriceDisplayFormat();
        const auto money = [&format](db::Money m) {
            return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format);
        };
        // PAYTYPE leads each order so that rows of a type lie together; the loop closes a group
        // when the type changes and would otherwise split it.
        const char *orders[] = {"PAYTYPE, C.COMPANY", "PAYTYPE, P.[DATE]", "PAYTYPE, P.AMOUNT DESC"};
        // P.NAME is the key into PAYOPSDET, not a text. The outer join keeps payments without such
        // a detail, with an empty TYPEDESC; the inner joins take only payments whose type and
        // customer exist.
        db::Query q(sys.MainCon(),
                    ps("SELECT P.ID, O.[DESC] AS PAYTYPE, C.COMPANY, P.[CHECK] AS RECEIPT, P.AMOUNT, P.[DATE], P.NAME, "
                       "P.ACC, P.ACCNAME, P.EXPYDATE, P.[TYPE], D.[DESC] AS TYPEDESC "
                       "FROM ((PAYMENTS P INNER JOIN PAYOPS O ON P.[TYPE] = O.[TYPE]) INNER JOIN CUST C ON P.ID = C.ID) "
                       "LEFT OUTER JOIN PAYOPSDET D ON D.[KEY] = P.NAME WHERE %1TRIM(P.BATCH) = :B ORDER BY %2")
                        .arg(bank_ ? ps("UPPER(TRIM(P.[TYPE])) IN ('A', 'C') AND ") : QString(),
                             QLatin1String(orders[int(dialog_->OrderBy())])));
        q.setParam(ps("B"), dialog_->Batch().trimmed());
        q.open();
        PleaseWait(LoadZarnResString(5001));
        const auto field = [&q](const char *name) { return q[QLatin1String(name)].asString().trimmed(); };
        QString groupType, groupName;
        QList<TColumn> layout;
        db::Money groupTotal, grandTotal;
        int groupCount = 0, grandCount = 0;
        // Uses the layout of the group being closed, so it has to run before the loop sets the
        // next one.
        const auto endGroup = [&] {
            const TWidths widths = widthsOf(layout);
            AddLine(QString());
            // One character per column, blank except for the last, so the rule stands over the
            // total alone: five columns give four blanks and a dash.
            AddSeparators(widths, QString(widths.size() - 1, QLatin1Char(' ')) + QLatin1Char('-'));
            QStringList totals(widths.size());
            totals[1] = ps("Totals for %1 (%2)").arg(groupName).arg(groupCount);
            totals.back() = money(groupTotal);
            // Not cut to the column: the description and count run on
            // over the empty columns beside it.
            AddCols(widths, alignsOf(layout), totals);
            AddLine(QString());
            grandTotal += groupTotal;
            grandCount += groupCount;
            groupTotal = {};
            // Zero also tells the loop that the next row opens a group.
            groupCount = 0;
        };
        for (; !q.eof(); q.next()) {
            const QString type = field("TYPE").toUpper();
            if (groupCount > 0 && type != groupType)
                endGroup();
            if (groupCount == 0) {
                groupType = type;
                groupName = field("PAYTYPE");
                layout = layoutFor(type, bank_);
                AddLine(groupName + ps(" Payments."));
                QStringList titles;
                for (const TColumn &c : layout)
                    titles << QLatin1String(c.title);
                AddColsFixedWidths(widthsOf(layout), alignsOf(layout), titles, true);
                AddSeparators(widthsOf(layout), QString(layout.size(), QLatin1Char('=')));
            }
            const db::Money amount = q[ps("AMOUNT")].asMoney();
            // Filled by position, and the members are all strings, so a swapped pair would still
            // compile and print in the wrong columns.
            const TPaymentRow row{field("ID"),       groupName,        field("COMPANY"),
                                  field("RECEIPT"),  q[ps("DATE")].asDate().toString(db::shortDateFormat()),
                                  money(amount),     field("TYPEDESC"), field("ACC"),
                                  field("ACCNAME"),  field("EXPYDATE"), type};
            QStringList texts;
            for (const TColumn &c : layout)
                texts << c.value(row);
            AddColsFixedWidths(widthsOf(layout), alignsOf(layout), texts);
            groupTotal += amount;
            ++groupCount;
        }
        // Without payments: the page header and options alone.
        if (groupCount == 0 && grandCount == 0) {
            NewPage();
            return true;
        }
        // The last group has no following row to close it.
        endGroup();
        AddSeparators({quint8(ReportWidth)}, ps("-"));
        AddLineCenter(ps("Grand Total (%1)").arg(grandCount), QString(), money(grandTotal));
    } catch (const std::exception &e) {
        // The guard lies outside the try block, so the wait message is taken down while this
        // exception leaves.
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

namespace {

void showOpenPayments(bool bank)
{
    TOpenPaymentsReport report(bank);
    // Accepted means the batch was found, as OK is off otherwise. The report, and with it the
    // dialog, lives until RunReport returns.
    if (TKvoRptForm *form = report.Form(); form && ui::prompter().runModal(*form) == QDialog::Accepted)
        report.RunReport();
}

} // namespace

void ShowOpenPaymentsAllReport()
{
    showOpenPayments(false);
}

void ShowOpenPaymentsBankReport()
{
    showOpenPayments(true);
}

} // namespace zarn::ar
