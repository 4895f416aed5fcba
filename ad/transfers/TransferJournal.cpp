// The transfer journals: the stored ledger and GL lines of one transfer as a
// text report through the output dialog.
#include "zarn/ad/Transfers.h"

#include "zarn/base/KvoRept.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Schema.h"
#include "zarn/reportcontrols/KvoRptCom.h"

#include "zarn/db/DataSet.h"

#include <QLocale>

namespace zarn::ad {

namespace {

using enum TAlignment;

QString jt(const char *s) { return QString::fromLatin1(s); }

// Widths, alignments and the cells given in MakeReport match by position: seven columns here,
// eight in the GL tables. A column added or moved must change in the widths, the alignments, the
// heading texts and the row cells together.
const TWidths kLedgerWidths{6, 8, 10, 40, 12, 12, 2};
const TAligns kLedgerAligns{taRightJustify, taRightJustify, taCenter, taLeftJustify,
                            taRightJustify, taRightJustify, taLeftJustify};
const TWidths kGLWidths{15, 8, 10, 12, 12, 4, 40, 40};
const TAligns kGLAligns{taRightJustify, taRightJustify, taCenter,      taRightJustify,
                        taRightJustify, taLeftJustify,  taLeftJustify, taLeftJustify};

// Formats an amount with the system data module's price format; when dmSys() gives null, the fixed
// ",0.00" is used, so the text can still be made without that module.
QString moneyText(Money m)
{
    TdmSys *dm = dmSys();
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), dm ? dm->GetPriceDisplayFormat() : jt(",0.00"));
}

QString dateText(const QDate &d) { return db::formatValue(db::FieldType::Date, d, {}); }

class TTransferRpt : public TKvoReport {
public:
    TTransferRpt(const TransferJournal &journal, bool payables) : journal_(journal), payables_(payables)
    {
        Title = payables ? jt("Accounts Payable Transfer Transaction Journal")
                         : jt("Accounts Receivable Transfer Transaction Journal");
        // Both tables print in one report, so the wider one sets the width. The GL columns add up
        // to 141 against 90 for the ledger, before anything CalcWidth may add.
        ReportWidth = std::max(CalcWidth(kLedgerWidths), CalcWidth(kGLWidths));
        AdoptForm(reportcontrols::OptionLinesForm({{jt("Batch Number"), journal.Batch.trimmed()}}, nullptr));
    }

protected:
    // Writes the ledger part, then the GL part, each with its own headings and left out when it
    // has no lines. A journal with neither still goes through FillOut and returns true.
    bool MakeReport() override
    {
        try {
            if (!journal_.Ledger.empty()) {
                AddLine(payables_ ? jt("Accounts Payable transactions.") : jt("Accounts Receivable transactions."));
                AddLine(QString());
                AddColsFixedWidths(kLedgerWidths, kLedgerAligns,
                                   {jt("ID #"), jt("Invoice #"), jt("Date"), jt("Description"), jt("Balance"),
                                    jt("Amount"), jt("TY")},
                                   true);
                AddSeparators(kLedgerWidths, jt("======="));
                for (const TransferLedgerLine &l : journal_.Ledger)
                    AddColsFixedWidths(kLedgerWidths, kLedgerAligns,
                                       {l.ID, l.InvNo, dateText(l.Date), l.Desc, moneyText(l.Bal), moneyText(l.Amt),
                                        l.Type});
                AddLine(QString());
            }
            if (!journal_.GL.empty()) {
                AddLine(jt("General Ledger transactions."));
                AddLine(QString());
                AddColsFixedWidths(kGLWidths, kGLAligns,
                                   {jt("ID #"), jt("Invoice #"), jt("Date"), jt("Debit"), jt("Credit"), jt("PD"),
                                    jt("Description"), jt("Account")},
                                   true);
                AddSeparators(kGLWidths, jt("========"));
                for (const TransferGLLine &l : journal_.GL)
                    AddColsFixedWidths(kGLWidths, kGLAligns,
                                       {l.ID, l.InvC, dateText(l.Date), moneyText(l.Debit), moneyText(l.Credit),
                                        l.Period, l.Desc, l.Acct});
            }
            FillOut();
            return true;
        } catch (const EZarnException &) {
            // Passed on unchanged so that it keeps its own message number; the handler below would
            // turn it into 6005.
            throw;
        } catch (const std::exception &e) {
            // Any other standard exception becomes 6005 with its text as the parameter, and the
            // caught exception goes along as the cause.
            throw EZarnException(6005, {}, {QString::fromUtf8(e.what())}, std::current_exception());
        }
    }

private:
    // Held by reference, not copied: the caller's journal must outlive the report object.
    const TransferJournal &journal_;
    bool payables_;
};

} // namespace

QStringList TransferJournalLines(const TransferJournal &journal, bool payables)
{
    // DoReport has to run before LineCount and Line are read, as it makes the report without
    // RunReportB.
    TTransferRpt rpt(journal, payables);
    rpt.DoReport(100000, rpt.ReportWidth);
    QStringList out{rpt.Title};
    for (int i = 0; i < rpt.LineCount(); ++i)
        out << rpt.Line(i).texts.join(QLatin1Char('|'));
    return out;
}

void PrintARTransferJournal(const TransferJournal &journal)
{
    TTransferRpt rpt(journal, false);
    rpt.RunReportB();
}

// Differs from the receivables journal only in the flag, which picks the title and the ledger
// heading; the columns and the GL part are the same.
void PrintAPTransferJournal(const TransferJournal &journal)
{
    TTransferRpt rpt(journal, true);
    rpt.RunReportB();
}

} // namespace zarn::ad
