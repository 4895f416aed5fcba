// Ledger writes: deletes settled invoices and their payments before a date
// (AP); rows that hold no balance are removed, nothing is posted.
#include "zarn/ap/APPurge.h"

#include "zarn/base/KvoRptForm.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QHash>
#include <QSet>

namespace zarn::ap {

// Named apart from the other units of the library, which share a unity unit.
namespace purge {

QString rs(const char *text)
{
    return QString::fromLatin1(text);
}

constexpr int kPayablesTable = 1012;
constexpr int kReportFailed = 6005;
constexpr int kPreparing = 5001;

// A reference stays while any of its rows is dated on or after the cut-off
// or carries a balance (or lacks either); a reference that goes lists each
// of its invoices (every row of it being settled, an invoice needs no test
// of its own). Grouped in one pass along the reference index (a lookup of
// every invoice's other rows grows faster than the rows); rows without a
// reference each stand alone, as they share none.
const char *const kCandidates =
    "SELECT A.REFERENCE, SUM(CASE WHEN A.\"TYPE\" = 'IN' THEN CASE WHEN A.REFERENCE IS NOT NULL THEN 1 "
    "WHEN A.BAL = 0 AND A.\"DATE\" < :Cut THEN 1 ELSE 0 END ELSE 0 END) AS INVOICES "
    "FROM AP A GROUP BY A.REFERENCE "
    "HAVING A.REFERENCE IS NULL OR MAX(CASE WHEN A.BAL <> 0 OR A.\"DATE\" >= :Cut OR A.\"DATE\" IS NULL OR A.BAL IS NULL "
    "THEN 1 ELSE 0 END) = 0 "
    "ORDER BY A.REFERENCE";

const TWidths &widths()
{
    static const TWidths w{6, 1, 35, 10, 2, 10, 35, 12, 12};
    return w;
}
const TAligns &aligns()
{
    using enum TAlignment;
    static const TAligns a{taRightJustify, taCenter,   taLeftJustify,  taRightJustify, taCenter,
                           taCenter,       taLeftJustify, taRightJustify, taRightJustify};
    return a;
}

} // namespace purge

using namespace purge;

QStringList APPurgeCandidates(db::Connection &con, const QDate &cutOff)
{
    db::Query q(con.shared_from_this(), QLatin1String(kCandidates));
    q.setParam(rs("Cut"), cutOff);
    q.setForwardOnly(true);
    q.open();
    // The fields found once, not by name for every reference.
    const db::Field &reference = q[QLatin1StringView("REFERENCE")];
    const db::Field &invoices = q[QLatin1StringView("INVOICES")];
    QStringList refs;
    for (; !q.eof(); q.next()) {
        const QString ref = reference.asString();
        for (int n = invoices.asInteger(); n > 0; --n)
            refs << ref;
    }
    return refs;
}

int PurgeAPInvoices(db::Connection &con, const QStringList &references, const QDate &cutOff)
{
    try {
        con.requireExclusive();
    } catch (const db::DbError &) {
        throw EZarnException(6115, {kPayablesTable});
    }
    int purged = 0;
    {
        db::Transaction tx(con);
        // What was listed is checked again inside the unit that deletes.
        const QStringList candidates = APPurgeCandidates(con, cutOff);
        const QSet<QString> still(candidates.cbegin(), candidates.cend());
        for (const QString &ref : references) {
            if (!still.contains(ref))
                continue;
            con.execute(rs("DELETE FROM AP WHERE REFERENCE = :R"), {{rs("R"), ref}});
            ++purged;
        }
        tx.commit();
    }
    con.pack(rs("AP"));
    return purged;
}

TAPPurgeReport::TAPPurgeReport(QStringList references, const QDate &cutOff)
    : references_(std::move(references)), cutOff_(cutOff)
{
    Title = rs("Accounts Payable Purge Report.");
    ReportWidth = 131;
    auto form = std::make_unique<TKvoRptForm>(ui::dialogOwner());
    auto *line = new reportcontrols::TKvoRptNVC(form.get());
    line->DisplayLabel = rs("Cut off Date");
    line->OnGetFooter = [this](QObject *, QString &text) { text = QLocale().toString(cutOff_, QLocale::LongFormat); };
    AdoptForm(std::move(form));
}

void TAPPurgeReport::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(widths(), aligns(),
                       {rs("Vend #"), rs("C"), rs("Company"), rs("Invoice #"), rs("TY"), rs("Date"), rs("Description"),
                        rs("Amount"), rs("Inv. Total")},
                       true);
    AddSeparators(widths(), rs("========="));
}

bool TAPPurgeReport::MakeReport()
{
    db::Connection &con = *dmSys()->MainCon();
    const QString format = dmSys()->GetPriceDisplayFormat();
    const auto money = [&format](db::Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format); };
    PleaseWait(LoadZarnResString(kPreparing));
    try {
        // The rows of every listed reference at once, not one read per reference.
        QHash<QString, QString> companies;
        for (const char *table : {"VEND", "CUST"}) {
            db::Query q(con.shared_from_this(), rs("SELECT ID, COMPANY FROM %1").arg(QLatin1String(table)));
            q.open();
            for (; !q.eof(); q.next())
                companies.insert(QLatin1String(table) + q[rs("ID")].asString(), q[rs("COMPANY")].asString().trimmed());
        }
        struct Row {
            QString id, custId, type, invNo, desc;
            QDate date;
            db::Money amount;
        };
        QHash<QString, std::vector<Row>> rows;
        {
            db::Query q(con.shared_from_this(), rs("SELECT REFERENCE, ID, CUSTID, \"TYPE\", INVNO, \"DATE\", \"DESC\", AMT "
                                                   "FROM AP ORDER BY REFERENCE, %1")
                                                    .arg(QLatin1String(db::RecNoColumn)));
            q.open();
            for (; !q.eof(); q.next()) {
                const QString ref = q[rs("REFERENCE")].asString();
                if (!references_.contains(ref))
                    continue;
                rows[ref].push_back({q[rs("ID")].asString(), q[rs("CUSTID")].asString(), q[rs("TYPE")].asString().trimmed(),
                                     q[rs("INVNO")].asString(), q[rs("DESC")].asString(), q[rs("DATE")].asDate(),
                                     q[rs("AMT")].asMoney()});
            }
        }
        db::Money total;
        for (const QString &ref : references_) {
            const auto &all = rows.value(ref);
            const auto invoice = std::find_if(all.begin(), all.end(), [](const Row &r) { return r.type == QLatin1String("IN"); });
            if (invoice == all.end())
                continue;
            // A customer's row carries CustID and no vendor code.
            const bool customer = invoice->id.trimmed().isEmpty() && !invoice->custId.trimmed().isEmpty();
            const QString payee = customer ? invoice->custId : invoice->id;
            AddColsFixedWidths(widths(), aligns(),
                               {payee.trimmed(), customer ? rs("*") : QString(),
                                companies.value((customer ? rs("CUST") : rs("VEND")) + payee), invoice->invNo.trimmed(),
                                QString(), QString(), QString(), QString(), money(invoice->amount)});
            for (const Row &r : all)
                if ((customer ? r.custId : r.id) == payee)
                    AddColsFixedWidths(widths(), aligns(),
                                       {QString(), QString(), QString(), QString(), r.type, r.date.toString(db::shortDateFormat()),
                                        r.desc.trimmed(), money(r.amount), QString()});
            total += invoice->amount;
        }
        AddSeparators({118, 12}, rs(" ="));
        AddColsFixedWidths({118, 12}, {TAlignment::taRightJustify, TAlignment::taRightJustify},
                           {rs("Total for (%1) Invoices").arg(references_.size()), money(total)});
        FillOut();
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        FillOut();
        PleaseWaitEnd();
        throw EZarnException(kReportFailed, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

bool RunAPPurgeReport(const QStringList &references, const QDate &cutOff)
{
    TAPPurgeReport report(references, cutOff);
    return report.RunReportB();
}

TfrmAPPurge::TfrmAPPurge(QWidget *parent)
    : TPurgeDialog({rs("frmAPPurge"), rs("Accounts Payable Invoice Purge"), rs("memWarning")}, parent)
{
}

QStringList TfrmAPPurge::Candidates(db::Connection &con, const QDate &cutOff) { return APPurgeCandidates(con, cutOff); }

void TfrmAPPurge::Report(const QStringList &references, const QDate &cutOff) { RunAPPurgeReport(references, cutOff); }

void TfrmAPPurge::Purge(db::Connection &con, const QStringList &references, const QDate &cutOff)
{
    PurgeAPInvoices(con, references, cutOff);
}

void OpenAPPurge()
{
    ui::runGuarded([] {
        TfrmAPPurge form(ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

} // namespace zarn::ap
