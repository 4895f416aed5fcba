/*
 * Finds or adds one BATCHTTL row, puts it into edit and returns the open table with handlers
 * hooked to PERIOD and TOTAL. OpenBatchHeader works in a fixed order: rules attached, table
 * opened, row found or posted, row in edit, handlers last, so loading the row never sets them off.
 * The handlers live on in the table's fields, so `sys` must outlive the table returned. MoneyOf
 * stands apart and turns a statement's result into money.
 */
#include "zarn/ar/BatchHeader.h"

#include "zarn/ap/Batch.h"
#include "zarn/ar/BatchRows.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"

namespace zarn::ar {

namespace {

QString hs(const char *s) { return QString::fromLatin1(s); }
constexpr int kBatchLabel = 215;

} // namespace

std::unique_ptr<db::Table> OpenBatchHeader(TdmSys &sys, const TBatchHeaderOpen &open)
{
    auto header = std::make_unique<db::Table>(sys.MainCon(), hs("BATCHTTL"));
    header->setIndexName(hs("PK_BATCH"));
    new ap::TBatchHeaderRules(*header, sys, hs("AR"), open.type);
    header->open();
    // " new " counts as NEW, in any case; another code is right-aligned to 8 first, so "12" is
    // sought as six blanks and 12.
    if (open.batch.trimmed().compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0) {
        try {
            header->append();
            header->post();
        } catch (const std::exception &) {
            // A failed post can leave the new row pending, so it is cancelled before the error
            // goes out with its cause nested.
            if (header->state() != db::DataSetState::Browse)
                header->cancel();
            throw EZarnException(6232, {kBatchLabel}, {}, std::current_exception());
        }
    } else if (!header->findKey({RightAligned(open.batch, 8)})) {
        throw EZarnException(6006, {kBatchLabel});
    }
    if (open.lockedMessage == 0) {
        sys.EditRecord(*header);
    } else {
        try {
            header->edit();
        } catch (const std::exception &) {
            throw EZarnException(open.lockedMessage, {}, {(*header)[hs("BATCH")].asString().trimmed()},
                                 std::current_exception());
        }
    }
    db::Table *h = header.get();
    // Copied out of `open`, which may be gone by the time a handler runs.
    const std::function<bool()> hasRows = open.hasRows;
    const int rowsLabel = open.rowsLabel;
    (*h)[hs("PERIOD")].onValidate = [&sys, hasRows, rowsLabel](db::Field &f) {
        db::Query q(sys.MainCon(), hs("SELECT CLOSED FROM PERIODS WHERE PERIOD = :P"));
        q.setParam(hs("P"), f.asString());
        q.open();
        if (q.isEmpty())
            throw EZarnException(6006, {153});
        if (q[hs("CLOSED")].asString().trimmed() == QLatin1String("Y"))
            throw EZarnException(6120);
        if (hasRows && hasRows())
            throw EZarnException(6235, {153, rowsLabel});
    };
    const bool keep = open.keepDateInPeriod;
    (*h)[hs("PERIOD")].onChange = [&sys, h, keep](db::Field &f) {
        db::Query q(sys.MainCon(), hs("SELECT START, [END] FROM PERIODS WHERE PERIOD = :P"));
        q.setParam(hs("P"), f.asString());
        q.open();
        if (q.isEmpty())
            return;
        db::Field &date = (*h)[hs("DATE")];
        // An invalid QDate makes DateInPeriod go by today alone: for 1 to 31 March, 10 April gives
        // 31 March.
        const QDate placed = DateInPeriod(date.isNull() || !keep ? QDate() : date.asDate(), q[hs("START")].asDate(),
                                          q[hs("END")].asDate(), QDate::currentDate());
        if (placed != date.asDate())
            date.setAsDate(placed);
    };
    // A changed control total is a change to the batch: its journal again.
    (*h)[hs("TOTAL")].onChange = [h](db::Field &) {
        if (h->state() == db::DataSetState::Edit)
            (*h)[hs("PRNJRNL")].setAsBoolean(false);
    };
    return header;
}

db::Money MoneyOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.userType() == qMetaTypeId<db::Money>())
        return v.value<db::Money>();
    // Text is tried first to keep decimals exact; the double serves only where the text does not
    // read.
    return db::Money::parse(v.toString()).value_or(db::Money::fromDouble(v.toDouble()));
}

} // namespace zarn::ar
