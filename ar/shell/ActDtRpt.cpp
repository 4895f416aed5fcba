/*
 * Prints the account detail report: the chosen customers' IN, UN and LC items, the rows that refer
 * to them, a balance per customer and a grand total. ShowAccountDetailReport creates a
 * TActDtReport, whose constructor makes the dialog; once that is accepted, MakeReport reads the
 * choices back from the same dialog. The dates live in the one row of a temporary table shared by
 * the date controls, the validators and the getters. With a date range, MakeReport winds the
 * stored balances back to the end date. Refused input and failed queries travel as EZarnException.
 */
#include "zarn/ar/ActDtRpt.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ar {

namespace {

constexpr int kDateMissing = 6042;
constexpr int kEndBeforeStart = 6007;
// Passed as the argument of kDateMissing, so that one message serves both dates.
constexpr int kStartLabel = 32;
constexpr int kEndLabel = 33;
constexpr int kStartAfterEnd = 6043;
constexpr int kReportFailed = 6005;
const QString kActDtParamTable = QStringLiteral("#ActDtUser");

// The seven widths add up to 94, which leaves 6 of the ReportWidth of 100 for the gaps between the
// columns. Heads, rows and separators share this list, and changing it also affects the fixed 88
// and 12 of the grand total line.
const TWidths &detailWidths()
{
    static const TWidths widths{8, 2, 10, 10, 40, 12, 12};
    return widths;
}

// One entry per column, in the order of detailWidths.
const TAligns &detailAligns()
{
    using enum TAlignment;
    static const TAligns aligns{taRightJustify, taLeftJustify, taRightJustify, taCenter,
                                taLeftJustify,  taRightJustify, taRightJustify};
    return aligns;
}

// A ledger row hung under an item through its REFERENCE. The type is trimmed on loading because it
// is compared; batch and desc are trimmed only when printed.
struct Related {
    QString type, desc, batch;
    QDate date;
    db::Money amount, balance;
};

// Tells which related rows print with the opposite sign, in both amount and balance. A PA row
// stored as 50.00 shows as -50.00, while a DR row shows as stored.
bool negatedRelated(const QString &type)
{
    return type == QLatin1String("CR") || type == QLatin1String("PA") || type == QLatin1String("PP");
}

} // namespace

// The set-up order matters: the parameter row must exist before the date controls are tied to it,
// and the buttons before the handlers that switch them.
TActDtRptDlg::TActDtRptDlg(QWidget *parent) : TKvoRptForm(parent)
{
    setObjectName(QStringLiteral("ActDtRptDlg"));
    setWindowTitle(QStringLiteral("Account Detail Report"));
    const db::ConnectionPtr con = dmSys()->MainCon();

    // The parameter row: a temporary table of the connection, declared so
    // that its columns read as dates on every backend. The dialog is modal,
    // one at a time.
    auto &schema = db::SchemaRegistry::instance();
    // The registry is a single instance that outlasts the dialog, so the declaration is added only
    // the first time.
    if (!schema.find(kActDtParamTable))
        schema.add({kActDtParamTable, {{QStringLiteral("START"), db::FieldType::Date}, {QStringLiteral("END"), db::FieldType::Date}}, {}});
    // A table left on the connection by an earlier dialog is emptied and used again, so there is
    // one parameter row either way.
    if (con->tableExists(kActDtParamTable))
        con->execute(QStringLiteral("DELETE FROM %1").arg(kActDtParamTable));
    else
        schema.createTable(*con, *schema.find(kActDtParamTable));
    mtblUser_ = std::make_unique<db::Table>(con, kActDtParamTable);
    mtblUser_->open();
    mtblUser_->append();
    db::Field &start = (*mtblUser_)[QStringLiteral("START")];
    db::Field &end = (*mtblUser_)[QStringLiteral("END")];
    // Starts with the last 90 days. The defaults are posted before the validators are attached.
    start.setAsDate(QDate::currentDate().addDays(-90));
    end.setAsDate(QDate::currentDate());
    mtblUser_->post();
    // Leaves the row in edit state, so the controls and SetDates can write to its fields straight
    // away.
    mtblUser_->edit();
    // A date is refused when it leaves the range without one of its ends
    // or running backwards; the field keeps what it held.
    start.onValidate = [&end](db::Field &f) {
        // With the other end empty there is no range to break, so an empty date passes too.
        // CheckDates catches that case on OK.
        if (end.isNull())
            return;
        if (f.isNull())
            throw EZarnException(kDateMissing, QList<int>{kStartLabel});
        // Equal dates pass, which allows a range of a single day.
        if (end.asDate() < f.asDate())
            throw EZarnException(kEndBeforeStart, QList<int>{4, 4});
    };
    end.onValidate = [&start](db::Field &f) {
        if (start.isNull())
            return;
        if (f.isNull())
            throw EZarnException(kDateMissing, QList<int>{kEndLabel});
        if (start.asDate() > f.asDate())
            throw EZarnException(kStartAfterEnd, QList<int>{4, 4});
    };

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    rptDatesType = new reportcontrols::TKvoRptRadioGroup(this);
    rptDatesType->setObjectName(QStringLiteral("rptDatesType"));
    rptDatesType->DisplayLabel = QStringLiteral("Transactions");
    rptDatesType->setTitle(QStringLiteral("Transactions"));
    rptDatesType->SetItems({QStringLiteral("All"), QStringLiteral("Date Range")});
    rptDatesType->SetItemIndex(0);
    left->addWidget(rptDatesType);
    rptDates = new reportcontrols::TKvoRptDateRng(this);
    rptDates->setObjectName(QStringLiteral("rptDates"));
    rptDates->DisplayLabel = QStringLiteral("Date Range");
    rptDates->setTitle(QStringLiteral("Date Range"));
    rptDates->SetDS(mtblUser_.get());
    rptDates->SetStartFld(QStringLiteral("START"));
    rptDates->SetEndFld(QStringLiteral("END"));
    rptDates->DisplayFormat = QStringLiteral("dd MMMM yyyy");
    rptDates->SetEditFormat(QStringLiteral("dd/MM/yyyy"));
    left->addWidget(rptDates);
    left->addStretch();
    layout->addLayout(left);

    rptCustomers = new reportcontrols::TKvoADSRptAllListBox(this);
    rptCustomers->setObjectName(QStringLiteral("rptCustomers"));
    rptCustomers->DisplayLabel = QStringLiteral("Customer");
    rptCustomers->setTitle(QStringLiteral("Customer"));
    // Active customers; one never marked either way counts as active.
    rptCustomers->SetSQL({QStringLiteral("SELECT C.ID, C.COMPANY, C.ADDR1, C.PHONE"), QStringLiteral("FROM CUST C "),
                          QStringLiteral("WHERE (C.Inactive = FALSE OR C.Inactive IS NULL)")});
    rptCustomers->SetADSConnection(con);
    rptCustomers->Loaded();
    rptCustomers->SetKeyField(QStringLiteral("ID"));
    rptCustomers->SetDescField(QStringLiteral("COMPANY"));
    for (const auto &[column, text] : {std::pair{"ID", 3026}, {"COMPANY", 3027}, {"ADDR1", 3043}, {"PHONE", 3045}}) {
        const QString caption = LoadZarnResString(text);
        rptCustomers->DisplayFields.Add(QLatin1String(column), caption);
        // Find and order names carry the alias C of the SELECT above, while the display fields use
        // the bare column names of the result.
        rptCustomers->FindByFields.Add(QStringLiteral("C.") + QLatin1String(column), caption);
        rptCustomers->OrderByFields.Add(QStringLiteral("C.") + QLatin1String(column), caption);
    }
    rptCustomers->PickCaption = QStringLiteral("Customers");
    rptCustomers->SetAllCaption(QStringLiteral("Customers"));
    rptCustomers->OKButtonCaption = LoadZarnResString(2000);
    rptCustomers->CancelButtonCaption = LoadZarnResString(2001);
    rptCustomers->HelpButtonCaption = LoadZarnResString(2003);
    rptCustomers->FindButtonCaption = LoadZarnResString(2007);
    rptCustomers->FindByCaption = LoadZarnResString(5034);
    rptCustomers->OrderByCaption = LoadZarnResString(5035);
    rptCustomers->FindCaption = LoadZarnResString(5033);
    rptCustomers->DescendingCaption = LoadZarnResString(5036);
    // All customers is the starting choice, which fits an OK button that starts enabled.
    rptCustomers->SetAllChecked(true);
    layout->addWidget(rptCustomers, 0, Qt::AlignTop);

    auto *buttons = new QVBoxLayout;
    bbnPick = new QPushButton(LoadZarnResString(2002), this);
    bbnPick->setObjectName(QStringLiteral("bbnPick"));
    // It must not take the focus from the edit or list it picks for.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnOK->setDefault(true);
    auto *cancel = new QPushButton(LoadZarnResString(2001), this);
    cancel->setObjectName(QStringLiteral("bbnCancel"));
    auto *help = new QPushButton(LoadZarnResString(2003), this);
    help->setObjectName(QStringLiteral("bbnHelp"));
    help->setEnabled(false); // help files are not shipped
    for (QPushButton *b : {bbnPick, bbnOK, cancel, help})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, &TActDtRptDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A switch toggles both radio buttons, so this runs twice. It only reads the present choice,
    // so the second run changes nothing.
    for (int i = 0; i < 2; ++i)
        if (QAbstractButton *b = rptDatesType->Button(i))
            connect(b, &QAbstractButton::toggled, this, [this] { rptDates->setVisible(DateRange()); });

    // Pick: the calendar for the date edit that has the focus, else the
    // customer pick while the list has it.
    rptDates->OnPick = [this](reportcontrols::TKvoRptDateRng *, reportcontrols::TActiveDate which) {
        // Guarded because storing the picked date runs the field's validator, which may throw.
        ui::runGuarded([&] {
            PickCalendar((*mtblUser_)[which == reportcontrols::TActiveDate::adStart ? QStringLiteral("START")
                                                                                    : QStringLiteral("END")]);
        });
    };
    const auto enablePick = [this](QObject *) { bbnPick->setEnabled(true); };
    const auto disablePick = [this](QObject *) { bbnPick->setEnabled(false); };
    rptDates->OnStartEnter = rptDates->OnEndEnter = enablePick;
    rptDates->OnStartExit = rptDates->OnEndExit = disablePick;
    rptDates->OnStartDblClick = [this](QObject *) { rptDates->OnPick(rptDates, reportcontrols::TActiveDate::adStart); };
    rptDates->OnEndDblClick = [this](QObject *) { rptDates->OnPick(rptDates, reportcontrols::TActiveDate::adEnd); };
    rptCustomers->OnEnablePick = enablePick;
    rptCustomers->OnDisablePick = disablePick;
    // Attached after bbnOK has been created, as enableOK uses the button.
    rptCustomers->OnChange = [this](QObject *) { enableOK(); };
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        // The dates come first, as their OnPick already guards itself; the customer pick is
        // wrapped here.
        if (rptDates->EditActive())
            rptDates->CallPick();
        else if (rptCustomers->GetFocused())
            ui::runGuarded([this] { rptCustomers->CallPick(); });
    });
    // Matches the starting choice, All.
    rptDates->setVisible(false);
}

// An exception must not leave a destructor, so a failed DROP is swallowed, and the next dialog on
// this connection then empties the table instead.
TActDtRptDlg::~TActDtRptDlg()
{
    try {
        // Child widgets are deleted by the QWidget base after this class's members are gone, so
        // the date control has to let go of the table first.
        rptDates->SetDS(nullptr);
        // Fetched before the reset, as the connection is reached through the table object. The
        // table object is released before its table is dropped.
        const db::ConnectionPtr con = mtblUser_->connectionPtr();
        mtblUser_.reset();
        con->execute(QStringLiteral("DROP TABLE %1").arg(kActDtParamTable));
    } catch (const std::exception &) {
        // The table goes with its connection anyway.
    }
}

// OK needs either All or at least one picked customer. That is why an empty list from CustomerKeys
// can stand for all customers.
void TActDtRptDlg::enableOK()
{
    bbnOK->setEnabled(rptCustomers->GetAllChecked() || rptCustomers->GetCount() > 0);
}

bool TActDtRptDlg::DateRange() const
{
    return rptDatesType->ItemIndex() == 1;
}

// Sets the visibility itself instead of relying on the radio buttons' signal.
void TActDtRptDlg::SetDateRange(bool range)
{
    rptDatesType->SetItemIndex(range ? 1 : 0);
    rptDates->setVisible(range);
}

QDate TActDtRptDlg::Start() const
{
    return (*mtblUser_)[QStringLiteral("START")].asDate();
}

QDate TActDtRptDlg::End() const
{
    return (*mtblUser_)[QStringLiteral("END")].asDate();
}

// Each assignment runs a validator against the other stored date, so the wrong order would refuse
// a valid range.
void TActDtRptDlg::SetDates(const QDate &start, const QDate &end)
{
    // In the order that keeps the stored range whole on the way.
    db::Field &s = (*mtblUser_)[QStringLiteral("START")];
    db::Field &e = (*mtblUser_)[QStringLiteral("END")];
    // With 1 January to 31 March stored, a move to 1 to 31 May must set the end first, since 1 May
    // lies after the stored end. A move back to the November before takes the other branch, where
    // setting the end first would put it before the stored start.
    if (!e.isNull() && start > e.asDate()) {
        e.setAsDate(end);
        s.setAsDate(start);
    } else {
        s.setAsDate(start);
        e.setAsDate(end);
    }
}

// The last check before the dialog closes; it throws on the first fault found. With All chosen the
// dates are not looked at, whatever they hold.
void TActDtRptDlg::CheckDates() const
{
    if (!DateRange())
        return;
    // Text still being typed reaches the fields only through this, and the getters below read the
    // fields.
    rptDates->CommitEdit(reportcontrols::TActiveDate::adStart);
    rptDates->CommitEdit(reportcontrols::TActiveDate::adEnd);
    // Tested again here because the validators let an empty date through while the other one is
    // empty.
    if (!Start().isValid())
        throw EZarnException(kDateMissing, QList<int>{kStartLabel});
    if (!End().isValid())
        throw EZarnException(kDateMissing, QList<int>{kEndLabel});
    if (End() < Start())
        throw EZarnException(kEndBeforeStart, QList<int>{4, 4});
}

// Returns an empty list when All is ticked, and MakeReport then leaves the customer condition out.
QStringList TActDtRptDlg::CustomerKeys() const
{
    QStringList keys;
    if (!rptCustomers->GetAllChecked())
        for (int i = 0; i < rptCustomers->GetCount(); ++i)
            keys << rptCustomers->GetKeyValue(i);
    return keys;
}

// Closes the dialog only when CheckDates came through without an exception; otherwise it stays
// open for a correction.
void TActDtRptDlg::accept()
{
    if (ui::runGuarded([this] { CheckDates(); }))
        TKvoRptForm::accept();
}

TActDtReport::TActDtReport()
{
    Title = QStringLiteral("Account Detail Report.");
    ReportWidth = 100;
    auto dialog = std::make_unique<TActDtRptDlg>(ui::dialogOwner());
    // Keeps a plain pointer before ownership moves to AdoptForm. MakeReport reads the choices
    // through it, so the form must live as long as the report.
    dialog_ = dialog.get();
    AdoptForm(std::move(dialog));
}

void TActDtReport::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(detailWidths(), detailAligns(),
                       {QStringLiteral("Batch #"), QStringLiteral("Ty"), QStringLiteral("Invoice #"), QStringLiteral("Date"),
                        QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("Balance")},
                       true);
    // One character per column, so all seven are underlined. The totals use six blanks and one
    // sign to mark the Balance column alone.
    AddSeparators(detailWidths(), QStringLiteral("======="));
}

// Loads the related rows into memory, then walks the items in customer order, printing each with
// its related rows. It returns true even when no item matched; failures leave as an exception.
bool TActDtReport::MakeReport()
{
    const bool range = dialog_->DateRange();
    const QDate start = dialog_->Start(), end = dialog_->End();
    const QString format = dmSys() ? dmSys()->GetPriceDisplayFormat() : QStringLiteral("#,##0.00");
    const auto money = [&format](db::Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format); };
    const auto shortDate = [](const QDate &d) { return d.toString(db::shortDateFormat()); };
    const auto cols = [this](const QStringList &texts) { AddColsFixedWidths(detailWidths(), detailAligns(), texts); };
    try {
        PleaseWait(LoadZarnResString(5000));
        const db::ConnectionPtr con = dmSys()->MainCon();
        // The chosen customers travel as bound values.
        const QStringList customers = dialog_->CustomerKeys();
        QString customerFilter;
        // Two customers give " AND A.ID IN (:C0, :C1)". Both queries use this text, so both must
        // bind the same C parameters.
        if (!customers.isEmpty()) {
            QStringList marks;
            for (int i = 0; i < customers.size(); ++i)
                marks << QStringLiteral(":C%1").arg(i);
            customerFilter = QStringLiteral(" AND A.ID IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        // The related rows once, by reference (not one query per item).
        QHash<QString, std::vector<Related>> related;
        {
            // This query has no alias A, hence the replacement in the filter. It has no date limit
            // either, since rows after the end date are needed to wind balances back. The sort by
            // date becomes the print order under each item.
            db::Query q(con, QStringLiteral("SELECT REFERENCE, [DATE], AMT, \"TYPE\", [DESC], BAL, BATCH FROM AR "
                                            "WHERE \"TYPE\" NOT IN ('IN', 'UN', 'LC')") +
                                 QString(customerFilter).replace(QStringLiteral("A.ID"), QStringLiteral("ID")) +
                                 QStringLiteral(" ORDER BY REFERENCE, [DATE]"));
            for (int i = 0; i < customers.size(); ++i)
                q.setParam(QStringLiteral("C%1").arg(i), customers[i]);
            q.open();
            for (; !q.eof(); q.next())
                related[q[QStringLiteral("REFERENCE")].asString()].push_back(
                    {q[QStringLiteral("TYPE")].asString().trimmed(), q[QStringLiteral("DESC")].asString(),
                     q[QStringLiteral("BATCH")].asString(), q[QStringLiteral("DATE")].asDate(),
                     q[QStringLiteral("AMT")].asMoney(), q[QStringLiteral("BAL")].asMoney()});
        }
        // Sorting by A.ID after the name keeps two customers of the same name apart, which the
        // grouping below relies on. Only the end date is tested here, as older items may still
        // belong in the report, which the loop decides. The inner join leaves out items without a
        // customer row.
        db::Query q(con, QStringLiteral("SELECT A.ID, A.REFERENCE, A.INVNO, A.[DATE], A.[DESC], A.BAL, A.AMT, A.\"TYPE\", "
                                        "A.BATCH, UPPER(C.COMPANY) AS SORTFLD, C.COMPANY, C.ADDR1, C.ADDR2, C.CITY "
                                        "FROM (AR A INNER JOIN CUST C ON A.ID = C.ID) "
                                        "WHERE A.\"TYPE\" IN ('IN', 'UN', 'LC')") +
                             (range ? QStringLiteral(" AND A.[DATE] <= :E") : QString()) + customerFilter +
                             QStringLiteral(" ORDER BY SORTFLD, A.ID, A.INVNO, A.REFERENCE"));
        // The parameter E exists in the text only with a date range.
        if (range)
            q.setParam(QStringLiteral("E"), end);
        for (int i = 0; i < customers.size(); ++i)
            q.setParam(QStringLiteral("C%1").arg(i), customers[i]);
        q.open();
        PleaseWait(LoadZarnResString(5001));
        db::Money grand, customerTotal;
        bool anyRow = false, customerPrinted = false, anyCustomerPrinted = false;
        QString customer;
        // Ends a customer's block. It prints a total only if the customer's heading was printed,
        // so it does nothing on the first item or for a customer whose items were all passed over.
        const auto closeCustomer = [&] {
            if (customerPrinted) {
                AddSeparators(detailWidths(), QStringLiteral("      -"));
                cols({QString(), QString(), QString(), QString(), QString(), QString(), money(customerTotal)});
                grand += customerTotal;
            }
            customerTotal = db::Money();
            customerPrinted = false;
        };
        for (; !q.eof(); q.next()) {
            // Counts items read, not printed: if the range passes over all of them, a grand total
            // of zero still appears.
            anyRow = true;
            const QString id = q[QStringLiteral("ID")].asString();
            if (id != customer) {
                closeCustomer();
                customer = id;
            }
            const QString type = q[QStringLiteral("TYPE")].asString().trimmed();
            const QString reference = q[QStringLiteral("REFERENCE")].asString();
            const QDate date = q[QStringLiteral("DATE")].asDate();
            const bool unapplied = type == QLatin1String("UN");
            // A reference without related rows gives an empty list here.
            const std::vector<Related> &rows = related[reference];
            db::Money later;
            if (range)
                for (const Related &r : rows)
                    if (r.type != type && r.date > end) {
                        const bool debit = r.type == QLatin1String("DR");
                        // Undoes what was booked after the end date. An invoice with a stored
                        // balance of 30 and a payment of 70 dated later gets 70 back and shows
                        // 100; a later DR row is taken off instead. For UN items the two
                        // directions swap.
                        later += (unapplied ? debit : !debit) ? r.amount : -r.amount;
                    }
            // UN items are turned negative, so they reduce the customer's total. With a stored
            // balance of 60 and a later DR of 40, one shows as -100.
            const db::Money balance = unapplied ? -(q[QStringLiteral("BAL")].asMoney() + later)
                                                : q[QStringLiteral("BAL")].asMoney() + later;
            const db::Money amount = unapplied ? -q[QStringLiteral("AMT")].asMoney() : q[QStringLiteral("AMT")].asMoney();
            // Keeps items dated within the range, and older ones only if something was still open
            // at the end date. With a range of January to March, a December invoice settled in
            // February is passed over; settled in April, it is kept, because its balance has been
            // wound back.
            if (range && !(date >= start && date <= end) && !(date < start && balance != db::Money()))
                continue;
            // Comes after the range test, so only printed items count. Related rows are not added,
            // as the item's balance already reflects them.
            customerTotal += balance;
            if (!customerPrinted) {
                // The heading waits for the first printed item, with a blank line before every
                // customer but the first.
                if (anyCustomerPrinted)
                    AddLine(QString());
                QStringList address;
                for (const char *part : {"ADDR1", "ADDR2", "CITY"})
                    if (const QString t = q[QLatin1String(part)].asString().trimmed(); !t.isEmpty())
                        address << t;
                AddLine(QStringLiteral("Customer : ") + id.trimmed() + QStringLiteral(" - ") +
                        q[QStringLiteral("COMPANY")].asString().trimmed());
                AddLine(QStringLiteral("Address : ") + address.join(QLatin1Char(' ')));
                AddLine(QString());
                customerPrinted = anyCustomerPrinted = true;
            }
            cols({q[QStringLiteral("BATCH")].asString().trimmed(), type, q[QStringLiteral("INVNO")].asString().trimmed(),
                  shortDate(date), q[QStringLiteral("DESC")].asString().trimmed(), money(amount), money(balance)});
            for (const Related &r : rows) {
                // Rows after the end date were undone in the balance, so they are not listed
                // either. Those before the start date are.
                if (r.type == type || (range && r.date > end))
                    continue;
                const bool negate = negatedRelated(r.type);
                cols({r.batch.trimmed(), r.type, QString(), shortDate(r.date), r.desc.trimmed(),
                      money(negate ? -r.amount : r.amount), money(negate ? -r.balance : r.balance)});
            }
            AddLine(QString());
        }
        // The loop closes a customer only when the next one begins, so the last one is closed
        // here, before the grand total prints.
        closeCustomer();
        // Nothing matched: not even the grand total.
        if (anyRow) {
            AddLine(QString());
            AddSeparators(detailWidths(), QStringLiteral("      ="));
            // 88 and 12 make up the report width of 100, so the sum ends under the Balance column,
            // which is 12 wide.
            AddLine(QStringLiteral("Grand Total").leftJustified(88) + money(grand).rightJustified(12));
        }
        FillOut();
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        // Finishes the page and takes down the wait notice before the error goes on, as on the
        // normal way out.
        FillOut();
        PleaseWaitEnd();
        throw EZarnException(kReportFailed, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

// Returns false when the dialog is cancelled. The report owns the dialog, so the choices are still
// there when the report runs after the dialog has closed.
bool ShowAccountDetailReport()
{
    TActDtReport report;
    TKvoRptForm *form = report.Form();
    if (!form || ui::prompter().runModal(*form) != QDialog::Accepted)
        return false;
    return report.RunReportB();
}

} // namespace zarn::ar
