/*
 * Hands out the next document numbers from the counters in the Sys row, as numbers, money or
 * right-justified text. A plain counter is stepped in one statement where possible; otherwise the
 * row is put in edit, read, advanced and posted. Factor and CP numbers go straight to the locked
 * edit because they work out their value differently. Purchase-order, invoice and job numbers pass
 * through nextUnused, which may ask the user and checks each candidate against stored documents.
 * These calls share one connection and one Sys table, opened on first use.
 */
#include "zarn/base/SysNumbers.h"

#include "zarn/base/ManualNumbers.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Counter.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/ui/Prompt.h"

#include <algorithm>

namespace zarn {

namespace {

constexpr quint16 kSysLockSeconds = 2;
// The width of a document header's NUMBER key.
constexpr int InvoiceKeyWidth = 8;

bool inEdit(const db::DataSet &ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

} // namespace

// Compares the bare column with two ready-made forms instead of applying a function to it. For
// invoice 1234, :P is four blanks followed by 1234 and :V is 1234; for a number of eight
// characters both are the same.
const char *const InvoiceNumberTakenSql = "SELECT COUNT(*) FROM OE WHERE [NUMBER] IN (:P, :V) AND [TYPE] = 'I'";

QString NumberText(double value, int len)
{
    // Format 'f' with no decimals keeps every digit: the default format would turn 9999999 into
    // 1e+07. The largest limits have 15 digits, which a double still holds exactly.
    return RightJustify(QString::number(value, 'f', 0), len);
}

// Borrows the data module's table and leaves ownSys_ empty, so the data module must outlive this
// object.
TSysNumbers::TSysNumbers(TdmSys &dm)
    : con_(dm.MainCon()), sys_(&dm.Sys())
{
}

// con_ is declared before ownSys_ and so is already set when the table is built from it; swapping
// the two members would hand the table an unset connection.
TSysNumbers::TSysNumbers(db::ConnectionPtr con)
    : con_(std::move(con)), ownSys_(std::make_unique<db::Table>(con_, QStringLiteral("Sys")))
{
    sys_ = ownSys_.get();
}

// Defaulted here and not in the header, where db::Table is only forward declared and unique_ptr
// could not delete it.
TSysNumbers::~TSysNumbers() = default;
// A member-wise move is enough: the owned table stays at its heap address, so the copied sys_
// still points to it.
TSysNumbers::TSysNumbers(TSysNumbers &&) noexcept = default;

TSysNumbers SysNumbers()
{
    TdmSys *dm = dmSys();
    if (!dm)
        throw db::DbError(QStringLiteral("The system data module has not been made."));
    return TSysNumbers(*dm);
}

db::Table &TSysNumbers::sys()
{
    if (!sys_->isActive())
        sys_->open();
    return *sys_;
}

bool TSysNumbers::sysFlag(const char *field)
{
    return sys()[QLatin1String(field)].asBoolean();
}

// A caller must end the edit with post or cancel on every path, since the row stays locked against
// other programs until then.
void TSysNumbers::LockSys()
{
    EditWithRetry(sys(), kSysLockSeconds);
}

double TSysNumbers::TakeSysNumber(const QString &field, double max)
{
    // Mostly one statement: the counter moved on and its value read at once,
    // no other column of Sys written, nothing locked beyond the statement.
    if (const std::optional<double> value = db::stepCounter(*con_, QStringLiteral("Sys"), field, max))
        return *value;
    // An empty counter, one at its limit, or Sys in edit elsewhere: the row
    // edited under the record-lock retry, which waits for the holder.
    return takeLocked(field, max, [](double held) { return held; });
}

// With a handOut that returns what it is given, a counter holding 41 hands out 41 and stores 42;
// one holding max hands out max and stores 1; an empty one hands out 0 and stores 1. handOut runs
// while the row is in edit, so it should be quick and must not wait for the user.
double TSysNumbers::takeLocked(const QString &field, double max, const std::function<double(double)> &handOut)
{
    db::Table &table = sys();
    db::Field &counter = table.fieldByName(field);
    LockSys();
    try {
        const double value = handOut(counter.isNull() ? 0 : counter.asFloat());
        // Steps on from the number handed out, not from the one held, so a handOut that skips
        // ahead also moves the counter past the skipped range.
        counter.setAsFloat(value >= max ? 1 : value + 1);
        table.post();
        return value;
    } catch (...) {
        // Not left in edit: that would keep every other program from its numbers.
        if (inEdit(table))
            table.cancel();
        throw;
    }
}

std::vector<double> TSysNumbers::TakeSysNumbers(const QString &field, double max, int count)
{
    std::vector<double> numbers;
    if (count <= 0)
        return numbers;
    numbers.reserve(size_t(count));
    // The statement answers with the first number of the block: 41 with a count of 3 gives 41, 42
    // and 43.
    if (const std::optional<double> first = db::stepCounter(*con_, QStringLiteral("Sys"), field, max, count)) {
        for (int i = 0; i < count; ++i)
            numbers.push_back(*first + i);
        return numbers;
    }
    // Each number is now a separate take, so the restart falls in the right place: from 999998
    // with a limit of 999999, three takes give 999998, 999999 and 1. Callers must not assume the
    // results are consecutive.
    for (int i = 0; i < count; ++i)
        numbers.push_back(TakeSysNumber(field, max));
    return numbers;
}

double TSysNumbers::take(const SysCounter &c)
{
    return TakeSysNumber(QLatin1String(c.field), c.limit);
}

QString TSysNumbers::takeText(const SysCounter &c, int len)
{
    return NumberText(take(c), len);
}

QString TSysNumbers::NextQuoteNumber(int len) { return takeText(counters::Quote, len); }
// The field's declared size sets the width here and in the other setters that write text. The
// counter has already moved on when the field is set, and nothing here gives the number back if
// the record is then abandoned.
void TSysNumbers::SetNextQuoteNumber(db::Field &f) { f.setAsString(NextQuoteNumber(f.size())); }
QString TSysNumbers::NextOrderNumber(int len) { return takeText(counters::Order, len); }
void TSysNumbers::SetNextOrderNumber(db::Field &f) { f.setAsString(NextOrderNumber(f.size())); }
QString TSysNumbers::NextBackOrderNumber(int len) { return takeText(counters::BackOrder, len); }
void TSysNumbers::SetNextBackOrderNumber(db::Field &f) { f.setAsString(NextBackOrderNumber(f.size())); }
QString TSysNumbers::NextCreditNumber(int len) { return takeText(counters::Credit, len); }
void TSysNumbers::SetNextCreditNumber(db::Field &f) { f.setAsString(NextCreditNumber(f.size())); }
QString TSysNumbers::NextBatchNumber(int len) { return takeText(counters::Batch, len); }
void TSysNumbers::SetNextBatchNumber(db::Field &f) { f.setAsString(NextBatchNumber(f.size())); }
QString TSysNumbers::NextReference(int len) { return takeText(counters::Reference, len); }
std::vector<QString> TSysNumbers::NextReferences(int len, int count)
{
    std::vector<QString> refs;
    for (const double n : TakeSysNumbers(QLatin1String(counters::Reference.field), counters::Reference.limit, count))
        refs.push_back(NumberText(n, len));
    return refs;
}
void TSysNumbers::SetNextReference(db::Field &f) { f.setAsString(NextReference(f.size())); }
QString TSysNumbers::NextCustomerNumber(int len) { return takeText(counters::Customer, len); }
void TSysNumbers::SetNextCustomerNumber(db::Field &f) { f.setAsString(NextCustomerNumber(f.size())); }
QString TSysNumbers::NextSubGroupNumber(int len) { return takeText(counters::SubGroup, len); }
void TSysNumbers::SetNextSubGroupNumber(db::Field &f) { f.setAsString(NextSubGroupNumber(f.size())); }
void TSysNumbers::SetNextAppNumber(db::Field &f) { f.setAsString(takeText(counters::App, f.size())); }
void TSysNumbers::SetNextReceiptNumber(db::Field &f) { f.setAsString(takeText(counters::Receipt, f.size())); }
void TSysNumbers::SetNextVendorNumber(db::Field &f) { f.setAsString(takeText(counters::Vendor, f.size())); }
void TSysNumbers::SetNextKitNumber(db::Field &f) { f.setAsString(takeText(counters::Kit, f.size())); }
void TSysNumbers::SetNextItemNumber(db::Field &f) { f.setAsString(takeText(counters::Item, f.size())); }
// The width matches the counter's limit of 999999; a value of 42 comes back as four blanks and 42.
QString TSysNumbers::NextBookingID() { return takeText(counters::Booking, 6); }

double TSysNumbers::NextCutNumber() { return take(counters::Cut); }
void TSysNumbers::SetNextCutNumber(db::Field &f) { f.setAsMoney(db::Money::fromDouble(NextCutNumber())); }
void TSysNumbers::SetNextGroupNumber(db::Field &f) { f.setAsMoney(db::Money::fromDouble(take(counters::Group))); }
void TSysNumbers::SetNextReserveNumber(db::Field &f) { f.setAsFloat(take(counters::Reserve)); }
db::Money TSysNumbers::NextGLReference() { return db::Money::fromDouble(take(counters::GLReference)); }
void TSysNumbers::SetNextGLReference(db::Field &f) { f.setAsMoney(NextGLReference()); }

std::vector<db::Money> TSysNumbers::NextGLReferences(int count)
{
    std::vector<db::Money> refs;
    for (const double n : TakeSysNumbers(QLatin1String(counters::GLReference.field), counters::GLReference.limit, count))
        refs.push_back(db::Money::fromDouble(n));
    return refs;
}

int TSysNumbers::NextCPID(db::Field &field)
{
    db::Table &table = sys();
    db::Field &counter = table.fieldByName(QStringLiteral("NEXTCP"));
    // Under the same retry as the other counters: a number taken elsewhere
    // at the same moment is no reason to fail.
    LockSys();
    int stored = 0;
    try {
        const int value = counter.isNull() ? 0 : counter.asInteger();
        // Holding 41 stores 42; holding 0 or 32767 stores 1, which keeps the value within 16 bits
        // and never hands out 0 after a restart.
        stored = value == 0 || value >= counters::CPIDLimit ? 1 : value + 1;
        counter.setAsInteger(stored);
        table.post();
    } catch (...) {
        if (inEdit(table))
            table.cancel();
        throw;
    }
    // Written after the post, so a failure here loses a number but cannot let the same one be
    // handed out twice.
    field.setAsInteger(stored);
    return stored;
}

// The statement must be a COUNT whose single parameter is named :V.
bool TSysNumbers::exists(const QString &sql, const QString &value)
{
    return con_->scalar(sql, {{QStringLiteral("V"), value}}).toLongLong() > 0;
}

// Loops until inUse accepts a candidate. An empty answer from ask means automatic, so ask must not
// pad an empty text. The counter is not touched until the user has answered, so no lock is held
// while a dialog is open, and a typed number uses up no counter value here.
QString TSysNumbers::nextUnused(bool automatic, const SysCounter &c, int len, int wordNumber,
                                const std::function<QString()> &ask,
                                const std::function<bool(const QString &)> &inUse)
{
    bool askUser = !automatic;
    for (;;) {
        QString candidate = askUser ? ask() : QString();
        const bool typed = !candidate.isEmpty();
        // Once the counter is chosen, a number in use just takes the next one.
        if (!typed) {
            // Stays off for the rest of the loop: a user who chose the counter is not asked again
            // when its first number turns out to be in use.
            askUser = false;
            candidate = takeText(c, len);
        }
        if (!inUse(candidate))
            return candidate;
        if (typed)
            ui::prompter().message(ui::MessageKind::Error, 6004, FormatZarnMessage(6004, {wordNumber}, {}));
    }
}

QString TSysNumbers::NextPONumber(int len)
{
    return nextUnused(
        sysFlag("AUTOGPONO"), counters::PurchaseOrder, len, 10,
        [&] {
            QString answer;
            AskManualPONumber(0, answer, *this);
            // An empty answer is returned as it is, because padding would make it a text of blanks
            // and nextUnused would take that for a typed number.
            return answer.isEmpty() ? answer : RightJustify(answer, len);
        },
        [&](const QString &candidate) {
            // Pads to the same width as the numbers handed out, so the column is compared with the
            // full padded text.
            return exists(QStringLiteral("SELECT COUNT(*) FROM IP WHERE [NUMBER] = :V"),
                          RightJustify(candidate.trimmed().toUpper(), len));
        });
}

void TSysNumbers::SetNextPONumber(db::Field &f)
{
    f.setAsString(NextPONumber(f.size()));
}

QString TSysNumbers::NextInvoiceNumber(int len)
{
    return NextInvoiceNumber(len, InvoiceRegister::InvNos);
}

// The register affects the dialog's own check; whichever is given, the result is tested again
// below against the invoices in OE.
QString TSysNumbers::NextInvoiceNumber(int len, InvoiceRegister reg)
{
    return nextUnused(
        sysFlag("AUTOGINVNO"), counters::Invoice, len, 8,
        [&] {
            QString answer;
            AskManualInvoiceNumber(answer, *this, reg);
            return answer.isEmpty() ? answer : RightJustify(answer.toUpper(), len);
        },
        [&](const QString &candidate) {
            // Only invoices count: a quote or order may carry the same number.
            // Numbers are stored right-justified in the key's width; the key
            // answers both that form and a number stored unpadded, so the
            // search does not grow with the history.
            const QString bare = candidate.trimmed();
            return con_->scalar(QLatin1String(InvoiceNumberTakenSql),
                                {{QStringLiteral("P"), RightJustify(bare, InvoiceKeyWidth)}, {QStringLiteral("V"), bare}})
                       .toLongLong()
                > 0;
        });
}

void TSysNumbers::SetNextInvoiceNumber(db::Field &f)
{
    f.setAsString(NextInvoiceNumber(f.size()));
}

void TSysNumbers::SetNextJobNumber(db::Field &f)
{
    const int len = f.size();
    f.setAsString(nextUnused(
        sysFlag("GENJOBNO"), counters::Job, len, 1,
        [&] {
            QString answer;
            AskManualJobNumber(answer, *this);
            // Trimmed before the empty test, so an answer of blanks also falls through to the
            // counter.
            answer = answer.trimmed();
            return answer.isEmpty() ? answer : RightJustify(answer.toUpper(), len);
        },
        [&](const QString &candidate) {
            // Both sides are trimmed, so a job matches however its number was padded when stored.
            return exists(QStringLiteral("SELECT COUNT(*) FROM JOBS WHERE TRIM(JOBNO) = :V"), candidate.trimmed());
        }));
}

double TSysNumbers::NextLineRecordNo(const QString &type, const QString &number)
{
    db::Query q(con_, QStringLiteral("SELECT TOP 1 RecordNo FROM OEDet WHERE Number = :Number AND Type = :Type "
                                     "ORDER BY RecordNo DESC"));
    q.setParam(QStringLiteral("Number"), number);
    q.setParam(QStringLiteral("Type"), type);
    q.open();
    return q.isEmpty() ? 1 : q[QStringLiteral("RecordNo")].asFloat() + 1;
}

// Bypasses the one-statement step, which would not look at ItemFactors. With the counter at 50 and
// a highest FactorID of 80 it returns 81 and stores 82; with a highest of 20 it returns 50 and
// stores 51. If the query throws, takeLocked cancels the edit and the counter keeps its value.
qint64 TSysNumbers::NextFactorID()
{
    return qint64(takeLocked(QLatin1String(counters::FactorID.field), counters::FactorID.limit, [this](double held) {
        // Read under the lock: a factor another program wrote is seen here.
        const double above = con_->scalar(QStringLiteral("SELECT MAX(FactorID) FROM ItemFactors")).toDouble() + 1;
        return std::max({1.0, held, above});
    }));
}

} // namespace zarn
