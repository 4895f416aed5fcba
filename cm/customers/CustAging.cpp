/*
 * Shows a read-only dialog with a customer's aging figures and, for a document of type C or I, the
 * AR entries behind it. The constructor loads one ARAGING row and one CustBal row and throws if
 * either is missing, so the dialog does not open on partial data. InstallCustomerAging registers a
 * handler with the order editors, which then reach the dialog through ShowCustAging.
 */
#include "zarn/cm/CustAging.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/ui/Prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::cm {

using db::Money;

namespace {

// Falls back to a fixed two-decimal format when dmSys gives no module.
QString priceFormat()
{
    TdmSys *dm = dmSys();
    return dm ? dm->GetPriceDisplayFormat() : QStringLiteral(",0.00;-,0.00;,0.00");
}

QString money(const Money &m)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), priceFormat());
}

// The one row of `table` whose `key` is the customer; nothing when none.
QVariantMap rowOf(db::ConnectionPtr con, const QString &table, const QString &key, const QString &customerID)
{
    // Table and key are pasted into the SQL text and have to be fixed names; the customer id is
    // bound. Column names are stored in upper case, so look-ups in the returned map must use upper
    // case too.
    db::Query q(std::move(con), QStringLiteral("SELECT * FROM %1 WHERE %2 = :C").arg(table, key));
    q.setParam(QStringLiteral("C"), customerID);
    q.open();
    QVariantMap row;
    if (!q.isEmpty())
        for (const auto &f : q.fields())
            row.insert(f->name().toUpper(), f->value());
    return row;
}

// A column that is absent or null counts as zero, so a misspelt field name shows up as a zero
// amount and not as an error. Values of other types are converted through double.
Money moneyOf(const QVariantMap &row, const char *field)
{
    const QVariant v = row.value(QLatin1String(field));
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>();
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

} // namespace

TfrmCustAging::TfrmCustAging(db::ConnectionPtr con, const QString &customerID, Money total, const QString &docType,
                             const QString &docNumber, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCustAging"));
    setWindowTitle(QStringLiteral("Aging"));
    const QVariantMap aging = rowOf(con, QStringLiteral("ARAGING"), QStringLiteral("ID"), customerID);
    if (aging.isEmpty())
        throw EZarnException(6006, {361});
    const QVariantMap bal = rowOf(con, QStringLiteral("CustBal"), QStringLiteral("CUSTID"), customerID);
    if (bal.isEmpty())
        throw EZarnException(6006, {272});

    aging_ = new QGroupBox(QStringLiteral("Data Current Through Last Aging Report"), this);
    aging_->setObjectName(QStringLiteral("gbAging"));
    auto *grid = new QGridLayout(aging_);
    const auto dateText = [](const QVariant &v) {
        return v.toDate().isValid() ? v.toDate().toString(db::shortDateFormat()) : QString();
    };
    // These two sums are taken from CustBal, while the Balance line below comes from the ARAGING
    // row, so the figures need not agree. With balance 500, future 100, WIP 50 and credit 80, owed
    // is 420 and civ is 570.
    const Money owed = moneyOf(bal, "BALANCE") - moneyOf(bal, "CREDIT");
    const Money civ = moneyOf(bal, "BALANCE") + moneyOf(bal, "FUTURE") + moneyOf(bal, "WIP") - moneyOf(bal, "CREDIT");
    const std::pair<const char *, QString> rows[] = {
        {"Balance :", money(moneyOf(aging, "BALANCE"))},
        {"Current :", money(moneyOf(aging, "CURRENT"))},
        {"Over 30 :", money(moneyOf(aging, "OVER30"))},
        {"Over 60 :", money(moneyOf(aging, "OVER60"))},
        {"Over 90 :", money(moneyOf(aging, "OVER90"))},
        {"Future :", money(moneyOf(bal, "FUTURE"))},
        {"W.I.P. :", money(moneyOf(bal, "WIP"))},
        {"Credit :", money(moneyOf(bal, "CREDIT"))},
        {"Outstanding Balance :", money(owed)},
        {"C.I.V. :", money(civ)},
        {"Last Payment :", dateText(aging.value(QStringLiteral("LASTPMT")))},
        {"Last Sale Amount :", money(moneyOf(aging, "LSTSALEAMT"))},
        {"Last Sale :", dateText(aging.value(QStringLiteral("LASTSALEDT")))},
        {"YTD Sales :", money(moneyOf(aging, "YTDSLS"))},
    };
    int r = 0;
    for (const auto &[caption, value] : rows) {
        auto *v = new QLabel(value, aging_);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setMinimumWidth(100);
        grid->addWidget(new QLabel(QLatin1String(caption), aging_), r, 0, Qt::AlignRight);
        grid->addWidget(v, r, 1);
        // The caption is the key for shown(), so each one has to be unique, and changing its text
        // changes what callers must ask for.
        values_.insert(QLatin1String(caption), v);
        ++r;
    }

    document_ = new QGroupBox(this);
    document_->setObjectName(QStringLiteral("gbDocument"));
    document_->setMinimumWidth(440);
    balance_ = new QLabel(document_);
    entries_ = new QTableWidget(0, 4, document_);
    entries_->setObjectName(QStringLiteral("dbgEntries"));
    entries_->setHorizontalHeaderLabels({LoadZarnResString(3002), LoadZarnResString(3003), LoadZarnResString(3084),
                                         LoadZarnResString(3007)});
    entries_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    entries_->verticalHeader()->hide();
    auto *docLay = new QVBoxLayout(document_);
    docLay->addWidget(entries_);
    docLay->addWidget(balance_);
    const QString type = docType.trimmed().toUpper();
    // Zero means a document type without a name here. The document group is then hidden and only
    // the aging figures are shown.
    const int name = type == QLatin1String("C") ? 17 : type == QLatin1String("I") ? 7 : 0;
    if (name) {
        document_->setTitle(FormatZarnMessage(5266, {LoadZarnResString(name), docNumber.trimmed(), money(total)}));
        db::Query q(con, QStringLiteral("SELECT * FROM AR WHERE ID = :C AND INVNO = :N ORDER BY \"DATE\""));
        q.setParam(QStringLiteral("C"), customerID);
        q.setParam(QStringLiteral("N"), docNumber);
        q.open();
        // Adds up what is still unpaid, from BAL and not from the amounts listed. An IN entry of
        // 300 with BAL 120 and a PA entry of 180 are listed as 300 and -180, and the open balance
        // is 120.
        Money open;
        for (q.first(); !q.eof(); q.next()) {
            const QString kind = q[QStringLiteral("TYPE")].asString().trimmed().toUpper();
            Money amount = q[QStringLiteral("AMT")].asMoney();
            // Credits and payments reduce the account.
            if (kind == QLatin1String("CR") || kind == QLatin1String("UN") || kind == QLatin1String("PA") ||
                kind == QLatin1String("PP"))
                amount = -amount;
            // Only these two kinds add their BAL; the other entries are listed without changing
            // the open balance.
            if (kind == QLatin1String("IN") || kind == QLatin1String("LC"))
                open += q[QStringLiteral("BAL")].asMoney();
            const int row = entries_->rowCount();
            entries_->insertRow(row);
            entries_->setItem(row, 0, new QTableWidgetItem(dateText(q[QStringLiteral("DATE")].value())));
            auto *amt = new QTableWidgetItem(money(amount));
            amt->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            entries_->setItem(row, 1, amt);
            entries_->setItem(row, 2, new QTableWidgetItem(kind));
            entries_->setItem(row, 3, new QTableWidgetItem(q[QStringLiteral("DESC")].asString()));
        }
        balance_->setText(LoadZarnResString(5267, {name}) + QLatin1Char(' ') + money(open));
    } else {
        document_->hide();
    }

    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *help = new QPushButton(LoadZarnResString(2003), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(help);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addWidget(aging_);
    top->addWidget(document_, 1);
    top->addLayout(buttons);
}

// The caption must match in full, with the space and colon, as in "W.I.P. :". An unknown caption
// gives an empty text.
QString TfrmCustAging::shown(const QString &caption) const
{
    const QLabel *l = values_.value(caption);
    return l ? l->text() : QString();
}

// Needs dmSys to be set, because the connection comes from it. Exceptions for a missing aging or
// balance row pass on to the caller.
void ShowCustAging(const QString &customerID, const QString &docNumber, const QString &docType, Money total)
{
    // The constructor takes the document type before the number, the reverse of this function's
    // order. Both are strings, so the compiler would not notice a swap.
    TfrmCustAging form(dmSys()->MainCon(), customerID, total, docType, docNumber, ui::dialogOwner());
    ui::prompter().runModal(form);
}

// Has to run before an order editor asks for the aging dialog. A second call simply sets the same
// handler again.
void InstallCustomerAging()
{
    orders::EditorDialogAnswers().custAging = [](const QString &customerID, const QString &docNumber,
                                                  const QString &docType, Money total) {
        ShowCustAging(customerID, docNumber, docType, total);
    };
}

} // namespace zarn::cm
