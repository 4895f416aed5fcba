#include "InvoiceText.h"
#include "zarn/ar/LateCharges.h"

#include "zarn/ar/InvoiceRules.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ar {

namespace {

using invtext::res;
using invtext::moneyOf;
using invtext::rs;

constexpr int kLateChargeText = 268;

struct TCharge {
    QString id, entity, terms;
    db::Money amount;
};

} // namespace

QString GenerateLateCharges(TdmSys &sys, const QString &userName, const QDate &today,
                            const std::function<void()> &beforeCommit)
{
    db::Connection &con = *sys.MainCon();
    sys.Sys().refresh();
    db::Table &s = sys.Sys();
    const db::Money rate = db::Money::fromDouble(s[rs("ARLATEFEE")].asFloat() / 100.0).rounded(4);
    const db::Money minimum = moneyOf(s[rs("LATEFEEMIN")].value());
    const bool multiAcct = s[rs("MULTIACCT")].asBoolean();
    const QString lateAcct = s[rs("LATEACCT")].asString();
    const QString defaultEntity = sys.GetDefaultEntity();
    const QString defaultTerms =
        con.scalar(rs("SELECT TOP 1 [DESC] FROM TERMS WHERE [DEFAULT] = TRUE ORDER BY [DESC]")).toString();

    // The customers marked LATE, their unapplied credits and what they have
    // overdue (invoices and late charges due before today): one pass each.
    struct TCustomer {
        QString entity, terms;
        db::Money credit;
    };
    QHash<QString, TCustomer> customers;
    {
        db::Query q(sys.MainCon(), rs("SELECT ID, ENTITY, TERMS FROM CUST WHERE LATE = TRUE"));
        q.open();
        for (; !q.eof(); q.next())
            customers.insert(q[rs("ID")].asString(), {q[rs("ENTITY")].asString(), q[rs("TERMS")].asString(), {}});
    }
    {
        db::Query q(sys.MainCon(), rs("SELECT A.ID, SUM(A.BAL) CREDIT FROM AR A WHERE A.[TYPE] = 'UN' AND A.BAL > 0 "
                                      "AND A.ID IN (SELECT C.ID FROM CUST C WHERE C.LATE = TRUE) GROUP BY A.ID"));
        q.open();
        for (; !q.eof(); q.next())
            if (auto c = customers.find(q[rs("ID")].asString()); c != customers.end())
                c->credit = q[rs("CREDIT")].asMoney();
    }
    QList<TCharge> charges;
    {
        db::Query q(sys.MainCon(),
                    rs("SELECT A.ID, SUM(A.BAL) OVERDUE FROM AR A WHERE A.[TYPE] IN ('IN', 'LC') AND A.BAL <> 0 "
                       "AND A.Due IS NOT NULL AND A.Due < :Today AND A.ID IN (SELECT C.ID FROM CUST C WHERE C.LATE = TRUE) "
                       "GROUP BY A.ID ORDER BY A.ID"));
        q.setParam(rs("Today"), today);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString id = q[rs("ID")].asString();
            const TCustomer c = customers.value(id);
            const db::Money net = q[rs("OVERDUE")].asMoney() - c.credit;
            const db::Money charge = net.multipliedBy(rate.toDouble()).rounded(2);
            // A charge of 0.00 would never post: only charges above it are written.
            if (charge < minimum || charge <= db::Money())
                continue;
            charges.append({id, c.entity.trimmed().isEmpty() ? defaultEntity : c.entity,
                            c.terms.trimmed().isEmpty() ? defaultTerms : c.terms, charge});
        }
    }
    // The terms, read once.
    QHash<QString, std::pair<int, int>> terms;
    {
        db::Query t(sys.MainCon(), rs("SELECT [DESC], Mode, Day FROM TERMS"));
        t.open();
        for (; !t.eof(); t.next())
            terms.insert(t[rs("DESC")].asString(), {int(t[rs("Mode")].asInteger()), int(t[rs("Day")].asInteger())});
    }
    if (charges.isEmpty())
        return {};

    // Numbers first: the unit below then only writes.
    TSysNumbers numbers(sys);
    const QString batch = numbers.NextBatchNumber(8);
    const std::vector<double> refs =
        numbers.TakeSysNumbers(QLatin1String(counters::Reference.field), counters::Reference.limit, int(charges.size()));
    const QString zeroCode = sys.ZeroGSTCode();
    const AccountLayout layout = AccountLayout::Of(sys);
    const bool placeholder =
        multiAcct && EntityOfAccount(layout, lateAcct).trimmed().toUpper().startsWith(QLatin1Char('E'));
    const QString description = LoadZarnResString(kLateChargeText).left(40);

    db::Money total;
    for (const TCharge &c : std::as_const(charges))
        total += c.amount;
    db::Transaction tx(con);
    con.execute(rs("INSERT INTO BATCHTTL (BATCH, [DATE], PERIOD, BATCHTYPE, TOTAL, DEBITS, CREDITS, CLOSING, PRNJRNL) "
                   "VALUES (:B, :D, :P, 'AR', :T, :T, :T, FALSE, FALSE)"),
                {{rs("B"), batch}, {rs("D"), today}, {rs("P"), s[rs("ARPERIOD")].asString()}, {rs("T"), QVariant::fromValue(total)}});
    // Prepared once, run for every charge.
    db::Query doc(sys.MainCon(),
                  rs("INSERT INTO ARBATCH (BATCH, ID, ENTITY, REFERENCE, [DATE], [DESC], [TYPE], AMT, BAL, INVNO, Due, ListOrder) "
                     "VALUES (:B, :I, :E, :R, :D, :X, 'LC', :A, :A, :N, :U, :L)"));
    db::Query line(sys.MainCon(),
                   rs("INSERT INTO ARBTCHDT (REFERENCE, ACCT, [DATE], AMOUNT, BATCH, [DESC], TAXCODE, USERNAME, SOURCE, ListOrder) "
                      "VALUES (:R, :C, :D, :A, :B, :X, :T, :U, 'AR', 1)"));
    for (int i = 0; i < charges.size(); ++i) {
        const TCharge &c = charges[i];
        const QString ref = NumberText(refs[size_t(i)], 6);
        QDate due;
        if (const auto found = terms.constFind(c.terms); !c.terms.trimmed().isEmpty() && found != terms.constEnd())
            due = TermsDueDate(found->first, found->second, today, {});
        const QVariant amount = QVariant::fromValue(c.amount);
        const db::Params docValues{{rs("B"), batch},
                                   {rs("I"), c.id},
                                   {rs("E"), multiAcct ? QVariant(c.entity) : QVariant()},
                                   {rs("R"), ref},
                                   {rs("D"), today},
                                   {rs("X"), description},
                                   {rs("A"), amount},
                                   {rs("N"), ledgers::RightAligned(rs("LC") + ref.trimmed(), 8, true)},
                                   {rs("U"), due.isValid() ? QVariant(due) : QVariant()},
                                   {rs("L"), i + 1}};
        for (auto v = docValues.cbegin(); v != docValues.cend(); ++v)
            doc.setParam(v.key(), v.value());
        doc.execSql();
        const QString acct = placeholder ? BuildFullAccount(layout, c.entity, CostCentreOfAccount(layout, lateAcct),
                                                            AccountOfAccount(layout, lateAcct))
                                         : lateAcct;
        const db::Params lineValues{{rs("R"), ref},
                                    {rs("C"), acct},
                                    {rs("D"), today},
                                    {rs("A"), amount},
                                    {rs("B"), batch},
                                    {rs("X"), (rs("To Record ") + description).left(40)},
                                    {rs("T"), zeroCode},
                                    {rs("U"), userName.left(10)}};
        for (auto v = lineValues.cbegin(); v != lineValues.cend(); ++v)
            line.setParam(v.key(), v.value());
        line.execSql();
    }
    if (beforeCommit)
        beforeCommit();
    tx.commit();
    return batch;
}

TfrmLateChg::TfrmLateChg(TdmSys &sys, QWidget *parent) : QDialog(parent), sys_(sys)
{
    setObjectName(rs("frmLateChg"));
    setWindowTitle(rs("Generate Late Charge Batch"));
    auto *lay = new QHBoxLayout(this);
    auto *note = new QGroupBox(rs("Note"));
    auto *nl = new QVBoxLayout(note);
    for (const char *line : {"This will create a batch of late charge transactions.",
                             "One entry is made for each customer who has one ", "or more unpaid Invoices that are overdue."}) {
        auto *l = new QLabel(QLatin1String(line));
        l->setAlignment(Qt::AlignCenter);
        nl->addWidget(l);
    }
    lay->addWidget(note);
    auto *buttons = new QVBoxLayout;
    auto *ok = new QPushButton(res(2000));
    ok->setObjectName(rs("bbnOK"));
    auto *cancel = new QPushButton(res(2001));
    cancel->setObjectName(rs("bbnCancel"));
    auto *help = new QPushButton(res(2003));
    help->setObjectName(rs("bbnHelp"));
    help->setEnabled(false); // no help file is installed
    for (QPushButton *b : {ok, cancel, help})
        buttons->addWidget(b);
    buttons->addStretch();
    lay->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] {
        const bool done = ui::runGuarded([this] {
            QLabel wait(LoadZarnResString(5180, {267}), this, Qt::Tool | Qt::FramelessWindowHint);
            wait.setObjectName(rs("lblPleaseWait"));
            wait.show();
            generated_ = GenerateLateCharges(sys_, CurrentModuleUser().userName, QDate::currentDate());
        });
        if (done)
            accept();
    });
    CenterFormOnScreen(this);
}

void ShowLateChargeBatch()
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    ui::runGuarded([&] {
        TfrmLateChg form(*sys, ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

} // namespace zarn::ar
