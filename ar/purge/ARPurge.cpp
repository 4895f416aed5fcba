#include "zarn/ar/ARPurge.h"

#include "zarn/base/KvoRptForm.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zarn::ar {

namespace {

QString pr(const char *text) { return QString::fromLatin1(text); }

constexpr int kReceivablesTable = 1028;
constexpr int kInUse = 6115;
constexpr int kReportFailed = 6005;
constexpr int kNothingToPurge = 5175, kPurgeNow = 5176, kPurging = 5177, kSearching = 5000, kPreparing = 5001;

// Each reference once: one main row of balance 0 before the cut-off is
// enough, and none of its rows may be dated on or after it or carry a
// balance (or lack either).
const char *const kCandidates =
    "SELECT DISTINCT A.REFERENCE FROM AR A WHERE TRIM(A.\"TYPE\") IN ('IN', 'UN', 'LC') AND A.BAL = 0 "
    "AND A.\"DATE\" < :Cut AND NOT EXISTS (SELECT 1 FROM AR B WHERE B.REFERENCE = A.REFERENCE "
    "AND (B.\"DATE\" IS NULL OR B.\"DATE\" >= :Cut OR B.BAL IS NULL OR B.BAL <> 0)) "
    "ORDER BY A.REFERENCE";

const TWidths &widths()
{
    static const TWidths w{6, 35, 10, 2, 10, 35, 12, 12};
    return w;
}
const TAligns &aligns()
{
    using enum TAlignment;
    static const TAligns a{taRightJustify, taLeftJustify, taRightJustify, taCenter,
                           taCenter,       taLeftJustify, taRightJustify, taRightJustify};
    return a;
}

} // namespace

QStringList ARPurgeCandidates(db::Connection &con, const QDate &cutOff)
{
    db::Query q(con.shared_from_this(), QLatin1String(kCandidates));
    q.setParam(pr("Cut"), cutOff);
    q.open();
    QStringList refs;
    for (; !q.eof(); q.next())
        refs << q[pr("REFERENCE")].asString();
    return refs;
}

int PurgeReferences(db::Connection &con, const QStringList &references, const QDate &cutOff)
{
    // Someone editing a ledger row keeps the purge off the table.
    if (con.otherSessionLocksIn(pr("AR")))
        throw EZarnException(kInUse, {kReceivablesTable});
    int purged = 0;
    {
        db::Transaction tx(con);
        // What was listed is checked again inside the unit that deletes.
        const QStringList still = ARPurgeCandidates(con, cutOff);
        for (const QString &ref : references) {
            if (!still.contains(ref))
                continue;
            // Counted only when this unit deleted it: another program's
            // purge may have taken it first.
            if (con.execute(pr("DELETE FROM AR WHERE REFERENCE = :R AND NOT EXISTS (SELECT 1 FROM AR B WHERE "
                               "B.REFERENCE = :R AND (B.\"DATE\" IS NULL OR B.\"DATE\" >= :Cut OR B.BAL IS NULL "
                               "OR B.BAL <> 0))"),
                            {{pr("R"), ref}, {pr("Cut"), cutOff}}) > 0)
                ++purged;
        }
        tx.commit();
    }
    con.pack(pr("AR"));
    return purged;
}

TARPurgeRpt::TARPurgeRpt(QStringList references, const QDate &cutOff)
    : references_(std::move(references)), cutOff_(cutOff)
{
    references_.removeDuplicates();
    Title = pr("Accounts Receivable Purge Report.");
    ReportWidth = 129;
    auto form = std::make_unique<TKvoRptForm>(ui::dialogOwner());
    auto *line = new reportcontrols::TKvoRptNVC(form.get());
    line->DisplayLabel = pr("Cut off Date");
    line->OnGetFooter = [this](QObject *, QString &text) { text = QLocale().toString(cutOff_, QLocale::LongFormat); };
    AdoptForm(std::move(form));
}

void TARPurgeRpt::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(widths(), aligns(),
                       {pr("Cust #"), pr("Company"), pr("Invoice #"), pr("TY"), pr("Date"), pr("Description"),
                        pr("Amount"), pr("Inv. Total")},
                       true);
    AddSeparators(widths(), pr("========"));
}

bool TARPurgeRpt::MakeReport()
{
    db::Connection &con = *dmSys()->MainCon();
    const QString format = dmSys()->GetPriceDisplayFormat();
    const auto money = [&format](db::Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format); };
    PleaseWait(LoadZarnResString(kPreparing));
    const auto ended = qScopeGuard([this] {
        FillOut();
        PleaseWaitEnd();
    });
    try {
        QHash<QString, QString> companies;
        {
            db::Query q(con.shared_from_this(), pr("SELECT ID, COMPANY FROM CUST"));
            q.open();
            for (; !q.eof(); q.next())
                companies.insert(q[pr("ID")].asString(), q[pr("COMPANY")].asString().trimmed());
        }
        struct Row {
            QString id, type, invNo, desc;
            QDate date;
            db::Money amount;
        };
        // The rows of every listed reference at once, not one read per reference.
        QHash<QString, std::vector<Row>> rows;
        {
            db::Query q(con.shared_from_this(), pr("SELECT REFERENCE, ID, \"TYPE\", INVNO, \"DATE\", \"DESC\", AMT "
                                                   "FROM AR ORDER BY REFERENCE, %1")
                                                    .arg(QLatin1String(db::RecNoColumn)));
            q.open();
            for (; !q.eof(); q.next()) {
                const QString ref = q[pr("REFERENCE")].asString();
                if (!references_.contains(ref))
                    continue;
                rows[ref].push_back({q[pr("ID")].asString(), q[pr("TYPE")].asString().trimmed().toUpper(),
                                     q[pr("INVNO")].asString(), q[pr("DESC")].asString(), q[pr("DATE")].asDate(),
                                     q[pr("AMT")].asMoney()});
            }
        }
        db::Money total;
        for (const QString &ref : references_) {
            const auto &all = rows.value(ref);
            // The reference's main row, once; a late charge alone is purged unlisted.
            const auto main = std::find_if(all.begin(), all.end(), [](const Row &r) {
                return r.type == QLatin1String("IN") || r.type == QLatin1String("UN");
            });
            if (main == all.end())
                continue;
            AddColsFixedWidths(widths(), aligns(),
                               {main->id.trimmed(), companies.value(main->id), main->invNo.trimmed(), QString(), QString(),
                                QString(), QString(), money(main->amount)});
            for (const Row &r : all)
                if (r.id == main->id)
                    AddColsFixedWidths(widths(), aligns(),
                                       {QString(), QString(), QString(), r.type, r.date.toString(db::shortDateFormat()),
                                        r.desc.trimmed(), money(r.amount), QString()});
            AddLine(QString());
            total += main->amount;
        }
        AddSeparators(widths(), pr("       ="));
        AddColsFixedWidths({116, 12}, {TAlignment::taRightJustify, TAlignment::taRightJustify},
                           {pr("Total for (%1) Invoices").arg(references_.size()), money(total)});
    } catch (const std::exception &e) {
        throw EZarnException(kReportFailed, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

bool RunARPurgeReport(const QStringList &references, const QDate &cutOff)
{
    TARPurgeRpt report(references, cutOff);
    return report.RunReportB();
}

TfrmARPurge::TfrmARPurge(QWidget *parent) : QDialog(parent)
{
    setObjectName(pr("frmARPurge"));
    setWindowTitle(pr("Accounts Receivable Invoice Purge"));
    reWarning = new QTextEdit;
    reWarning->setObjectName(pr("reWarning"));
    reWarning->setReadOnly(true);
    reWarning->setHtml(pr("<p style=\"color:red; font-family:Arial; font-size:14pt; font-weight:bold\">%1</p><p></p>"
                          "<p style=\"font-family:Arial; font-size:8pt\">%2</p>"
                          "<p style=\"font-family:Arial; font-size:8pt\"><b>%3</b> %4</p>")
                           .arg(LoadZarnResString(5171).toHtmlEscaped(), LoadZarnResString(5172).toHtmlEscaped(),
                                LoadZarnResString(5173).toHtmlEscaped(), LoadZarnResString(5174).toHtmlEscaped()));
    reWarning->setMaximumHeight(130);
    auto *cut = new QGroupBox(pr("Cut Off Date"));
    auto *cutRow = new QHBoxLayout(cut);
    edDate = new QLineEdit(QDate(QDate::currentDate().year(), 1, 1).toString(db::shortDateFormat()));
    edDate->setObjectName(pr("edDate"));
    auto *label = new QLabel(pr("Date :"));
    label->setBuddy(edDate);
    cutRow->addWidget(label);
    cutRow->addWidget(edDate);
    auto *options = new QGroupBox(pr("Options"));
    auto *optionRows = new QVBoxLayout(options);
    ckbShowReport = new QCheckBox(pr("Show Report of Invoices"));
    ckbShowReport->setObjectName(pr("ckbShowReport"));
    ckbShowReport->setChecked(true);
    optionRows->addWidget(ckbShowReport);
    const auto button = [](const char *name, int caption) {
        auto *b = new QPushButton(LoadZarnResString(caption));
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    bbnPick = button("bbnPick", 2002);
    bbnOK = button("bbnOK", 2000);
    bbnCancel = button("bbnCancel", 2001);
    bbnHelp = button("bbnHelp", 2003);
    bbnPick->setEnabled(false);
    bbnHelp->setEnabled(false);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnCancel, bbnPick, bbnHelp})
        side->addWidget(b);
    side->addStretch(1);
    auto *body = new QVBoxLayout;
    body->addWidget(reWarning);
    body->addWidget(cut);
    body->addWidget(options);
    auto *outer = new QHBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addLayout(side);

    connect(edDate, &QLineEdit::textChanged, this, [this] { bbnOK->setEnabled(!edDate->text().trimmed().isEmpty()); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now != bbnPick)
            bbnPick->setEnabled(now == edDate);
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            const QDate d = PickCalendar2(edDate->text());
            if (d.isValid())
                edDate->setText(d.toString(db::shortDateFormat()));
        });
    });
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    CenterFormOnScreen(this);
}

void TfrmARPurge::bbnOKClick()
{
    const QDate cutOff = QDate::fromString(edDate->text().trimmed(), db::shortDateFormat());
    if (!cutOff.isValid()) {
        edDate->setFocus();
        edDate->selectAll();
        throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
    }
    db::Connection &con = *dmSys()->MainCon();
    QStringList refs;
    {
        PleaseWait(LoadZarnResString(kSearching));
        const auto ended = qScopeGuard([] { PleaseWaitEnd(); });
        refs = ARPurgeCandidates(con, cutOff);
    }
    if (refs.isEmpty()) {
        ui::showMessage(ui::MessageKind::Info, kNothingToPurge, LoadZarnResString(kNothingToPurge));
        accept();
        return;
    }
    if (ckbShowReport->isChecked())
        RunARPurgeReport(refs, cutOff);
    if (ui::confirm(kPurgeNow, LoadZarnResString(kPurgeNow))) {
        PleaseWait(LoadZarnResString(kPurging));
        const auto ended = qScopeGuard([] { PleaseWaitEnd(); });
        PurgeReferences(con, refs, cutOff);
    }
    accept();
}

void ShowARPurge()
{
    ui::runGuarded([] {
        TfrmARPurge form(ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

} // namespace zarn::ar
