// Ledger writes: deletes settled documents before a date (AR); rows that hold
// no balance are removed, nothing is posted.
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

#include <QHash>

namespace zarn::ar {

namespace {

QString pr(const char *text) { return QString::fromLatin1(text); }

constexpr int kReceivablesTable = 1028;
constexpr int kInUse = 6115;
constexpr int kReportFailed = 6005;
constexpr int kPreparing = 5001;

// A row of the reference that keeps it: dated on or after the cut-off (or
// undated), or holding a balance. A balance left unwritten is 0: the
// posting writes a settled row without one.
QString keptBy(const char *reference)
{
    return pr("SELECT 1 FROM AR B WHERE B.REFERENCE = %1 AND (B.\"DATE\" IS NULL OR B.\"DATE\" >= :Cut "
              "OR COALESCE(B.BAL, 0) <> 0)")
        .arg(QLatin1String(reference));
}

// Each reference once: it has an invoice, unapplied payment or late charge,
// and no row that keeps it (the main row itself included). The main row is
// tested on its own first, so that the search of its reference runs only for
// a row that could be purged.
QString candidatesSql()
{
    return pr("SELECT DISTINCT A.REFERENCE FROM AR A WHERE TRIM(A.\"TYPE\") IN ('IN', 'UN', 'LC') "
              "AND A.\"DATE\" < :Cut AND COALESCE(A.BAL, 0) = 0 AND NOT EXISTS (%1) ORDER BY A.REFERENCE")
        .arg(keptBy("A.REFERENCE"));
}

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
    db::Query q(con.shared_from_this(), candidatesSql());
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
            if (con.execute(pr("DELETE FROM AR WHERE REFERENCE = :R AND NOT EXISTS (%1)").arg(keptBy(":R")),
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

TfrmARPurge::TfrmARPurge(QWidget *parent)
    : TPurgeDialog({pr("frmARPurge"), pr("Accounts Receivable Invoice Purge"), pr("reWarning"), 130, true, true}, parent)
{
}

QStringList TfrmARPurge::Candidates(db::Connection &con, const QDate &cutOff) { return ARPurgeCandidates(con, cutOff); }

void TfrmARPurge::Report(const QStringList &references, const QDate &cutOff) { RunARPurgeReport(references, cutOff); }

void TfrmARPurge::Purge(db::Connection &con, const QStringList &references, const QDate &cutOff)
{
    PurgeReferences(con, references, cutOff);
}

void ShowARPurge()
{
    ui::runGuarded([] {
        TfrmARPurge form(ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

} // namespace zarn::ar
