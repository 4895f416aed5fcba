#include "zarn/ar/ActDtRpt.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/Prompt.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ar {

namespace {

constexpr int kDateMissing = 6042;
constexpr int kEndBeforeStart = 6007;
constexpr int kStartLabel = 32;
constexpr int kEndLabel = 33;
constexpr int kReportFailed = 6005;

const TWidths &detailWidths()
{
    static const TWidths widths{8, 2, 10, 10, 40, 12, 12};
    return widths;
}

const TAligns &detailAligns()
{
    using enum TAlignment;
    static const TAligns aligns{taRightJustify, taLeftJustify, taRightJustify, taCenter,
                                taLeftJustify,  taRightJustify, taRightJustify};
    return aligns;
}

struct Related {
    QString type, desc, batch;
    QDate date;
    db::Money amount, balance;
};

bool negatedRelated(const QString &type)
{
    return type == QLatin1String("CR") || type == QLatin1String("PA") || type == QLatin1String("PP");
}

} // namespace

TActDtRptDlg::TActDtRptDlg(QWidget *parent) : TKvoRptForm(parent)
{
    setObjectName(QStringLiteral("ActDtRptDlg"));
    setWindowTitle(QStringLiteral("Account Detail Report"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    rptDatesType = new reportcontrols::TKvoRptRadioGroup(this);
    rptDatesType->setObjectName(QStringLiteral("rptDatesType"));
    rptDatesType->setTitle(QStringLiteral("Transactions"));
    rptDatesType->SetItems({QStringLiteral("All"), QStringLiteral("Date Range")});
    rptDatesType->SetItemIndex(0);
    left->addWidget(rptDatesType);
    rptDates = new QGroupBox(QStringLiteral("Date Range"), this);
    rptDates->setObjectName(QStringLiteral("rptDates"));
    auto *form = new QFormLayout(rptDates);
    edStart = new QDateEdit(rptDates);
    edStart->setObjectName(QStringLiteral("edStart"));
    edEnd = new QDateEdit(rptDates);
    edEnd->setObjectName(QStringLiteral("edEnd"));
    for (QDateEdit *e : {edStart, edEnd}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true); // the calendar pick
    }
    form->addRow(QStringLiteral("Start :"), edStart);
    form->addRow(QStringLiteral("End :"), edEnd);
    left->addWidget(rptDates);
    left->addStretch();
    layout->addLayout(left);
    auto *buttons = new QVBoxLayout;
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(QStringLiteral("bbnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(LoadZarnResString(2001), this);
    cancel->setObjectName(QStringLiteral("bbnCancel"));
    auto *help = new QPushButton(LoadZarnResString(2003), this);
    help->setObjectName(QStringLiteral("bbnHelp"));
    help->setEnabled(false); // help files are not shipped
    for (QPushButton *b : {ok, cancel, help})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TActDtRptDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (int i = 0; i < 2; ++i)
        if (QAbstractButton *b = rptDatesType->Button(i))
            connect(b, &QAbstractButton::toggled, this, [this] { rptDates->setVisible(DateRange()); });

    auto *range = new reportcontrols::TKvoRptNVC(this);
    range->DisplayLabel = QStringLiteral("Date Range");
    range->OnGetFooter = [this](QObject *, QString &text) {
        const QLocale c = QLocale::c();
        text = DateRange() ? c.toString(Start(), QStringLiteral("dd MMMM yyyy")) + QStringLiteral(" to ") +
                                 c.toString(End(), QStringLiteral("dd MMMM yyyy"))
                           : QString();
    };
    SetDates(QDate::currentDate().addDays(-90), QDate::currentDate());
    rptDates->setVisible(false);
}

bool TActDtRptDlg::DateRange() const
{
    return rptDatesType->ItemIndex() == 1;
}

void TActDtRptDlg::SetDateRange(bool range)
{
    rptDatesType->SetItemIndex(range ? 1 : 0);
    rptDates->setVisible(range);
}

QDate TActDtRptDlg::Start() const
{
    return edStart->date();
}

QDate TActDtRptDlg::End() const
{
    return edEnd->date();
}

void TActDtRptDlg::SetDates(const QDate &start, const QDate &end)
{
    edStart->setDate(start);
    edEnd->setDate(end);
}

void TActDtRptDlg::CheckDates() const
{
    if (!DateRange())
        return;
    if (!Start().isValid())
        throw EZarnException(kDateMissing, QList<int>{kStartLabel});
    if (!End().isValid())
        throw EZarnException(kDateMissing, QList<int>{kEndLabel});
    if (End() < Start())
        throw EZarnException(kEndBeforeStart, QList<int>{4, 4});
}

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
    AddSeparators(detailWidths(), QStringLiteral("======="));
}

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
        // The related rows once, by reference (not one query per item).
        QHash<QString, std::vector<Related>> related;
        {
            db::Query q(con, QStringLiteral("SELECT REFERENCE, [DATE], AMT, \"TYPE\", [DESC], BAL, BATCH FROM AR "
                                            "WHERE \"TYPE\" NOT IN ('IN', 'UN', 'LC') ORDER BY REFERENCE, [DATE]"));
            q.open();
            for (; !q.eof(); q.next())
                related[q[QStringLiteral("REFERENCE")].asString()].push_back(
                    {q[QStringLiteral("TYPE")].asString().trimmed(), q[QStringLiteral("DESC")].asString(),
                     q[QStringLiteral("BATCH")].asString(), q[QStringLiteral("DATE")].asDate(),
                     q[QStringLiteral("AMT")].asMoney(), q[QStringLiteral("BAL")].asMoney()});
        }
        db::Query q(con, QStringLiteral("SELECT A.ID, A.REFERENCE, A.INVNO, A.[DATE], A.[DESC], A.BAL, A.AMT, A.\"TYPE\", "
                                        "A.BATCH, UPPER(C.COMPANY) AS SORTFLD, C.COMPANY, C.ADDR1, C.ADDR2, C.CITY "
                                        "FROM (AR A INNER JOIN CUST C ON A.ID = C.ID) "
                                        "WHERE A.\"TYPE\" IN ('IN', 'UN', 'LC')") +
                             (range ? QStringLiteral(" AND A.[DATE] <= :E") : QString()) +
                             QStringLiteral(" ORDER BY SORTFLD, A.ID, A.INVNO, A.REFERENCE"));
        if (range)
            q.setParam(QStringLiteral("E"), end);
        q.open();
        PleaseWait(LoadZarnResString(5001));
        db::Money grand, customerTotal;
        bool anyRow = false, customerPrinted = false, anyCustomerPrinted = false;
        QString customer;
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
            const std::vector<Related> &rows = related[reference];
            db::Money later;
            if (range)
                for (const Related &r : rows)
                    if (r.type != type && r.date > end) {
                        const bool debit = r.type == QLatin1String("DR");
                        later += (unapplied ? debit : !debit) ? r.amount : -r.amount;
                    }
            const db::Money balance = unapplied ? -(q[QStringLiteral("BAL")].asMoney() + later)
                                                : q[QStringLiteral("BAL")].asMoney() + later;
            const db::Money amount = unapplied ? -q[QStringLiteral("AMT")].asMoney() : q[QStringLiteral("AMT")].asMoney();
            if (range && !(date >= start && date <= end) && !(date < start && balance != db::Money()))
                continue;
            customerTotal += balance;
            if (!customerPrinted) {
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
                if (r.type == type || (range && r.date > end))
                    continue;
                const bool negate = negatedRelated(r.type);
                cols({r.batch.trimmed(), r.type, QString(), shortDate(r.date), r.desc.trimmed(),
                      money(negate ? -r.amount : r.amount), money(negate ? -r.balance : r.balance)});
            }
            AddLine(QString());
        }
        closeCustomer();
        // Nothing matched: not even the grand total.
        if (anyRow) {
            AddLine(QString());
            AddSeparators(detailWidths(), QStringLiteral("      ="));
            AddLine(QStringLiteral("Grand Total").leftJustified(88) + money(grand).rightJustified(12));
        }
        FillOut();
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        FillOut();
        PleaseWaitEnd();
        throw EZarnException(kReportFailed, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

bool ShowAccountDetailReport()
{
    TActDtReport report;
    TKvoRptForm *form = report.Form();
    if (!form || ui::prompter().runModal(*form) != QDialog::Accepted)
        return false;
    return report.RunReportB();
}

} // namespace zarn::ar
