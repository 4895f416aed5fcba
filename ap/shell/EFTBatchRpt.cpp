/*
 * Prints one EFT batch as a report grouped by vendor, with a total for each vendor and a grand
 * total. EFTBatchReport lets the user pick the batch and hands it to TEFTBatchReport, whose
 * constructor stores it in the form that the report adopts. MakeReport reads the batch back
 * through form_, queries EFTDETAILS and adds the lines, while Header supplies the headings over
 * the same column widths.
 */
#include "zarn/ap/EFTBatchRpt.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

namespace zarn::ap {

// Named apart from the other units of the library, which share a unity unit.
namespace eftrpt {

QString er(const char *text) { return QString::fromLatin1(text); }

using enum TAlignment;
const TWidths kErWidths{10, 21, 12, 25, 12, 12};
const TAligns kErAligns{taCenter, taLeftJustify, taLeftJustify, taLeftJustify, taLeftJustify, taRightJustify};
// 84 is the sum of the five widths before Amount, 10 + 21 + 12 + 25 + 12 = 80, plus 4 for the gaps
// between them, so totals stand under the Amount column. A change to one table of widths needs a
// change to the other.
const TWidths kErTotalWidths{84, 12};
const TAligns kErTotalAligns{taLeftJustify, taRightJustify};

} // namespace eftrpt

using namespace eftrpt;

TfrmEFTBatchReport::TfrmEFTBatchReport(const QString &batch, QWidget *parent) : TKvoRptForm(parent), batch_(batch)
{
    setObjectName(er("frmEFTBatchReport"));
    setWindowTitle(er("EFT Batches"));
    auto *line = new reportcontrols::TKvoRptNVC(this);
    line->setObjectName(er("rptBatchNo"));
    line->DisplayLabel = er("Batch No");
    line->OnGetFooter = [this](QObject *, QString &text) { text = batch_.trimmed(); };
}

TEFTBatchReport::TEFTBatchReport(const QString &batch)
{
    Title = er("Electronic Funds Transfer Batch Report.");
    ReportWidth = TKvoReport::CalcWidth(kErWidths);
    auto form = std::make_unique<TfrmEFTBatchReport>(batch, ui::dialogOwner());
    // Taken before the move below empties form. AdoptForm receives the ownership; form_ only
    // refers to the object.
    form_ = form.get();
    AdoptForm(std::move(form));
}

void TEFTBatchReport::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(kErWidths, kErAligns,
                       {er("Posted"), er("Account"), er("Code"), er("Particulars"), er("Reference"), er("Amount")}, true);
    AddSeparators(kErWidths, er("======"));
}

bool TEFTBatchReport::MakeReport()
{
    const QString format = dmSys()->GetPriceDisplayFormat();
    const auto money = [&format](db::Money m) {
        return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format);
    };
    PleaseWait(LoadZarnResString(5000));
    try {
        // The loop closes a vendor as soon as the id changes, so it depends on this order: company
        // name regardless of case, then VENDID to keep apart vendors that share a name.
        db::Query q(dmSys()->MainCon(),
                    er("SELECT VENDID, COMPANY, POSTED, AMOUNT, BANKACCT, BANKREF, SMTPRT, SMTREF, UPPER(COMPANY) SORTFLD "
                       "FROM EFTDETAILS WHERE TRIM(BATCH) = :B ORDER BY SORTFLD, VENDID"));
        q.setParam(er("B"), form_->Batch().trimmed());
        q.open();
        PleaseWait(LoadZarnResString(5001));
        const auto heading = [this](const QString &id, const QString &company) {
            AddLine(er("Vendor : ") + id.trimmed() + er(" - ") + company.trimmed());
            AddLine(QString());
        };
        db::Money vendorTotal, grand;
        QString vendor, company;
        bool any = false;
        for (; !q.eof(); q.next()) {
            const QString id = q[er("VENDID")].asString();
            // The test of any gives the first row its heading even if its id is blank and so
            // equals the initial value of vendor.
            if (!any || id != vendor) {
                if (any) {
                    // Must run before vendor, company and vendorTotal take over the new row's
                    // values. With rows A 100, A 50 and B 25, the row of B prints 150 for A.
                    AddSeparators(kErTotalWidths, er(" -"));
                    AddColsFixedWidths(kErTotalWidths, kErTotalAligns,
                                       {er("Total for : ") + vendor.trimmed() + er(" - ") + company.trimmed(), money(vendorTotal)});
                    AddLine(QString());
                }
                vendor = id;
                company = q[er("COMPANY")].asString();
                vendorTotal = {};
                heading(vendor, company);
                any = true;
            }
            const db::Money amount = q[er("AMOUNT")].asMoney();
            AddColsFixedWidths(kErWidths, kErAligns,
                               {q[er("POSTED")].asDate().toString(db::shortDateFormat()), q[er("BANKACCT")].asString(),
                                q[er("BANKREF")].asString(), q[er("SMTPRT")].asString(), q[er("SMTREF")].asString(),
                                money(amount)});
            vendorTotal += amount;
            grand += amount;
        }
        // The loop closes a vendor only when another follows, so the last one is closed here: in
        // the example 25 for B, then 175 as the grand total. A batch without rows prints no
        // totals.
        if (any) {
            AddSeparators(kErTotalWidths, er(" -"));
            AddColsFixedWidths(kErTotalWidths, kErTotalAligns,
                               {er("Total for : ") + vendor.trimmed() + er(" - ") + company.trimmed(), money(vendorTotal)});
            AddLine(QString());
            AddSeparators(kErTotalWidths, er(" ="));
            AddColsFixedWidths(kErTotalWidths, kErTotalAligns, {er("Grand Total"), money(grand)});
        }
        FillOut();
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        // The wait message has to end on this path as well, before the error leaves the method.
        FillOut();
        PleaseWaitEnd();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

void EFTBatchReport()
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    ui::runGuarded([&] {
        const QString batch = ExecuteDocPickRes(sys->MainCon(), er("SELECT BATCH, POSTED FROM EFTDETAILS WHERE 0=0"),
                                                er("GROUP BY BATCH, POSTED"), 215, 0, {3079, 3209}, {3079},
                                                {er("BATCH")}, er("BATCH"));
        // An empty result means that no batch was picked, and no report is built.
        if (batch.isEmpty())
            return;
        TEFTBatchReport report(batch);
        report.RunReportB();
    });
}

} // namespace zarn::ap
