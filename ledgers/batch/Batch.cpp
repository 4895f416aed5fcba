/*
 * Picks batches through a modal dialog, marks stored batches as printed, and fills and checks the
 * header of a batch being entered. The marks work on BATCHTTL directly, over the program's main
 * connection, and report success as a bool. The header rules hook into the data set's callbacks
 * instead: a new record gets its defaults with validation held off, calculated fields carry the
 * warning texts, and a typed date outside the period is refused. Both the texts and the refusal
 * rest on the same period test, so they agree.
 */
#include "zarn/ledgers/Batch.h"

#include "BatchCommon.h"

#include "zarn/picklists/BatchPick.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/ui/Prompt.h"

#include <QDebug>
#include <QScopeGuard>

namespace zarn::ledgers {

using picklists::TfrmBatchDlg;

namespace {

const db::ConnectionPtr &programCon()
{
    return ProgramSys().MainCon();
}

} // namespace

QString SelectBatch(const QString &batchType, bool journalPrintedOnly, bool printedOnly)
{
    auto dlg = TfrmBatchDlg::Create(batchType, journalPrintedOnly, printedOnly, false);
    if (ui::prompter().runModal(*dlg) != QDialog::Accepted)
        return {};
    return dlg->GetBatch();
}

// Returns a batch code, the literal NEW, or an empty string when the dialog is not accepted.
// Callers must test for NEW before using the result as a code.
QString SelectBatchOrNew(const QString &batchType, bool allowNew, int helpContext)
{
    auto dlg = TfrmBatchDlg::Create(batchType, false, false, allowNew, helpContext);
    const int result = ui::prompter().runModal(*dlg);
    if (result == TfrmBatchDlg::NewResult && allowNew)
        return QStringLiteral("NEW");
    if (result != QDialog::Accepted)
        return {};
    return dlg->GetBatch();
}

// ---- printed marks ------------------------------------------------------------------

TfrmSetBchPrtd::TfrmSetBchPrtd(db::ConnectionPtr con) : con_(std::move(con)) {}

// False means that the batch is not in BATCHTTL or that a database step threw. Only the second
// case is logged.
bool TfrmSetBchPrtd::setMark(const QString &batch, const char *field)
{
    try {
        db::Table tblBatchTTL(con_, QStringLiteral("BATCHTTL"));
        tblBatchTTL.setIndexName(QStringLiteral("PK_BATCH"));
        tblBatchTTL.open();
        // Set up once the table is open, so it is closed on every way out: batch not found,
        // posted, or an exception from edit or post.
        const auto close = qScopeGuard([&tblBatchTTL] { tblBatchTTL.close(); });
        if (!tblBatchTTL.findKey({batch}))
            return false;
        tblBatchTTL.edit();
        tblBatchTTL[QLatin1String(field)].setAsBoolean(true);
        tblBatchTTL.post();
        return true;
    } catch (const std::exception &e) {
        // The caller tells the user (6183); the cause goes to the log.
        qWarning().noquote() << "batch" << batch.trimmed() << "could not be marked" << field << ":" << e.what();
        return false;
    }
}

bool TfrmSetBchPrtd::SetJournalPrinted(const QString &batch)
{
    return setMark(batch, "PRNJRNL");
}

bool TfrmSetBchPrtd::SetPrinted(const QString &batch)
{
    return setMark(batch, "PRINTED");
}

bool MarkBatchJournalPrinted(const QString &batch)
{
    return TfrmSetBchPrtd(programCon()).SetJournalPrinted(batch);
}

bool MarkBatchPrinted(const QString &batch)
{
    return TfrmSetBchPrtd(programCon()).SetPrinted(batch);
}


// ---- header rules -----------------------------------------------------------------------

TBatchHeaderRules::TBatchHeaderRules(db::DataSet &header, TdmSys &sys, const QString &module,
                                     const QString &batchType)
    : QObject(&header), ds_(&header), sys_(sys), module_(module.toUpper()), batchType_(batchType)
{
    // Calculated fields are added only while the data set is closed. One that arrives open must
    // already have both, because calcFields looks them up by name.
    if (!header.isActive()) {
        header.addCalculatedField(QStringLiteral("DateCheck"), db::FieldType::String, 40);
        header.addCalculatedField(QStringLiteral("PerCheck"), db::FieldType::String, 40);
    }
    header.onNewRecord = [this](db::DataSet &d) { newRecord(d); };
    header.onCalcFields = [this](db::DataSet &d) { calcFields(d); };
    // Validation sits on the field, so it is bound after each open. A data set that is already
    // open has passed that event and is bound at once below.
    header.afterOpen = [this](db::DataSet &d) { bindValidation(d); };
    if (header.isActive())
        bindValidation(header);
}

QString TBatchHeaderRules::CurrentPeriod() const
{
    // The column name is built from the module: AR reads ARPERIOD. The constructor puts the module
    // in upper case, so "ar" reads the same column.
    return sys_.Sys()[module_ + QStringLiteral("PERIOD")].asString();
}

QString TBatchHeaderRules::DateCheck(const QString &period, const QDate &date) const
{
    return IsDateInPeriod(sys_.Periods(), period, date) ? QString() : LoadZarnResString(6123);
}

QString TBatchHeaderRules::PerCheck(const QString &period) const
{
    if (period == CurrentPeriod())
        return {};
    return ZarnFormat(LoadZarnResString(6177), {LoadZarnResString(module_ == QLatin1String("AR") ? 279 : 280)});
}

void TBatchHeaderRules::newRecord(db::DataSet &ds)
{
    // DATE is set before PERIOD, so its validation would compare today with a period not yet
    // filled in. The flag holds it off, and the guard drops the flag even if taking the next batch
    // number throws.
    settingDefaults_ = true;
    const auto done = qScopeGuard([this] { settingDefaults_ = false; });
    ds.fieldByName(QStringLiteral("DATE")).setAsDate(QDate::currentDate());
    ds.fieldByName(QStringLiteral("PERIOD")).setAsString(CurrentPeriod());
    TSysNumbers(sys_).SetNextBatchNumber(ds.fieldByName(QStringLiteral("BATCH")));
    ds.fieldByName(QStringLiteral("BATCHTYPE")).setAsString(batchType_);
    ds.fieldByName(QStringLiteral("CLOSING")).setAsBoolean(false);
    ds.fieldByName(QStringLiteral("PRNJRNL")).setAsBoolean(false);
}

void TBatchHeaderRules::calcFields(db::DataSet &ds)
{
    const QString period = ds.fieldByName(QStringLiteral("PERIOD")).asString();
    const QDate date = ds.fieldByName(QStringLiteral("DATE")).asDate();
    ds.fieldByName(QStringLiteral("DateCheck")).setAsString(DateCheck(period, date));
    ds.fieldByName(QStringLiteral("PerCheck")).setAsString(PerCheck(period));
}

void TBatchHeaderRules::bindValidation(db::DataSet &ds)
{
    // Only DATE has this handler. A period changed afterwards does not throw here; it shows
    // through the DateCheck text.
    ds.fieldByName(QStringLiteral("DATE")).onValidate = [this](db::Field &date) {
        if (settingDefaults_ || !ds_)
            return;
        const QString period = ds_->fieldByName(QStringLiteral("PERIOD")).asString();
        if (!IsDateInPeriod(sys_.Periods(), period, date.asDate()))
            throw EZarnException(6123);
    };
}

} // namespace zarn::ledgers
