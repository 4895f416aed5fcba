/*
 * Keeps one program-wide data module over the system settings row: it opens the connection,
 * repairs the row, and serves its settings, default codes, period dates and lock messages to other
 * code. ConnectDataSet opens the connection and then the Sys table, whose after-open hook runs
 * RunSysOpenRules and builds the number pictures, so the getters need a successful connect first.
 * Periods and ModVers are opened later, by the methods that look something up in them. The free
 * functions without a connection argument reach the database through dmSys() and answer false when
 * it has none.
 */
#include "zarn/base/TblSys.h"

#include "zarn/base/KvoUtil.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLocale>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

namespace zarn {

namespace {

// The module dmSys() hands out, not owned here. The first TdmSys constructed takes the place, a
// later one leaves it alone, and the destructor clears it only for the module that holds it.
TdmSys *g_dmSys = nullptr;

// Waits while the program keeps handling its events.
void waitProcessingEvents(int ms)
{
    // Without an application object there is no event loop to run, so the wait becomes a plain
    // sleep.
    if (!QCoreApplication::instance()) {
        QThread::msleep(ms);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Swaps the month letter between the two pictures, leaving quoted text alone.
QString swapMonthLetter(const QString &format, QChar from, QChar to)
{
    // Each apostrophe flips the quoted state, so a doubled one inside quoted text flips it twice
    // and changes nothing. With m to M, "d 'from' mm" becomes "d 'from' MM": the m in the quoted
    // word stays.
    QString out = format;
    bool quoted = false;
    for (QChar &c : out) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == from)
            c = to;
    }
    return out;
}

// Swallows every exception, because it runs in scope guards, in the destructor's path and while
// another error is being reported, where a second exception would hide the first or end the
// program.
void closeQuietly(db::DataSet &ds)
{
    try {
        ds.close();
    } catch (...) {
        // closing only releases; nothing to report
    }
}

} // namespace

// Qt reads a small m as minutes and a capital M as the month, so a stored "dd/mm/yyyy" must become
// "dd/MM/yyyy" before Qt formats dates with it.
QString DatePictureToQt(const QString &picture)
{
    return swapMonthLetter(picture.trimmed(), QLatin1Char('m'), QLatin1Char('M'));
}

QString QtDateFormatToPicture(const QString &format)
{
    return swapMonthLetter(format.trimmed(), QLatin1Char('M'), QLatin1Char('m'));
}

TdmSys *dmSys()
{
    return g_dmSys;
}

// The tables start without a connection; ConnectDataSet hands them one. The index names matter to
// the lookups, since findKey searches by the table's index. The hook must be in place before Sys
// is first opened, or the row would be neither checked nor turned into formats.
TdmSys::TdmSys(QObject *parent)
    : QObject(parent),
      tblSys_(std::make_unique<db::Table>(nullptr, QStringLiteral("Sys"))),
      tblPeriods_(std::make_unique<db::Table>(nullptr, QStringLiteral("Periods"))),
      tblVersionInfo_(std::make_unique<db::Table>(nullptr, QStringLiteral("ModVers")))
{
    setObjectName(QStringLiteral("dmSys"));
    tblPeriods_->setIndexName(QStringLiteral("PK_PERIOD"));
    tblVersionInfo_->setIndexName(QStringLiteral("PK_MODULE"));
    tblSys_->afterOpen = [this](db::DataSet &) { tblSys_AfterOpen(); };
    if (!g_dmSys)
        g_dmSys = this;
}

std::unique_ptr<TdmSys> TdmSys::Create(const QString &dataSet)
{
    auto dm = std::make_unique<TdmSys>();
    dm->ConnectDataSet(dataSet);
    return dm;
}

TdmSys::~TdmSys()
{
    closeConnection();
    if (g_dmSys == this)
        g_dmSys = nullptr;
}

// Tables are closed before the connection they work on. A table that fails to close does not keep
// the others or the connection open. Calling it with no connection is allowed, as the first
// ConnectDataSet does.
void TdmSys::closeConnection()
{
    for (db::Table *t : {tblSys_.get(), tblPeriods_.get(), tblVersionInfo_.get()})
        closeQuietly(*t);
    if (mainCon_)
        mainCon_->close();
    mainCon_.reset();
}

void TdmSys::ConnectDataSet(const QString &dataSet)
{
    // Read before closeConnection drops the old connection, so that the user name carries over to
    // the new one. On a first connect it is empty.
    const QString userName = mainCon_ ? mainCon_->userName() : QString();
    try {
        closeConnection();
        mainCon_ = db::Connection::open(dataSet);
        mainCon_->setUserName(userName);
        for (db::Table *t : {tblSys_.get(), tblPeriods_.get(), tblVersionInfo_.get()})
            t->setConnection(mainCon_);
        // Opening fires tblSys_AfterOpen, so an error raised by the open rules that leaves open()
        // is also reported as message 6017, with the original exception kept as its cause.
        tblSys_->open();
    } catch (...) {
        closeQuietly(*tblSys_);
        throw EZarnException(6017, {}, {}, std::current_exception());
    }
}

// Brings the Sys row into a usable state: fills a blank date picture from the system locale and
// switches MULTIACCT off when the account layout cannot support it. Each repair is posted on its
// own, so the first stays stored if the second fails.
void RunSysOpenRules(db::Table &sys, const SysOpenRules &rules)
{
    if (sys.isEmpty())
        throw db::DbError(QStringLiteral("The system settings row is missing."));
    try {
        if (sys[QStringLiteral("DATEFORMAT")].asString().trimmed().isEmpty()) {
            // The locale's format is turned into the stored style, with a small m for the month,
            // and measured against the field before it is written. In a field of 10, a picture of
            // 12 characters gives way to "dd/mm/yyyy", which is exactly 10.
            QString picture = QtDateFormatToPicture(QLocale::system().dateFormat(QLocale::ShortFormat));
            if (picture.size() > sys[QStringLiteral("DATEFORMAT")].size())
                picture = QStringLiteral("dd/mm/yyyy"); // would be cut into nonsense
            EditWithRetry(sys, 5);
            sys[QStringLiteral("DATEFORMAT")].setAsString(picture);
            sys.post();
        }
        // Reads the field again rather than the local picture, so a value that was already stored
        // and one just filled in take the same path.
        if (rules.setProcessDateFormat)
            db::setShortDateFormat(DatePictureToQt(sys[QStringLiteral("DATEFORMAT")].asString()));
        // Several entities need both segments of the account layout.
        const bool segmentMissing =
            sys[QStringLiteral("ENTLEN")].asInteger() == 0 || sys[QStringLiteral("CSTCTRLEN")].asInteger() == 0;
        // One zero length is enough: ENTLEN 2 with CSTCTRLEN 0 turns MULTIACCT off.
        if (segmentMissing && sys[QStringLiteral("MULTIACCT")].asBoolean()) {
            // A row already being edited or inserted is used as it stands. Otherwise a positive
            // retry time waits for a locked row, while zero makes one attempt and lets the lock
            // error go to the caller.
            if (sys.state() != db::DataSetState::Edit && sys.state() != db::DataSetState::Insert) {
                if (rules.multiAcctRetrySeconds > 0)
                    EditWithRetry(sys, rules.multiAcctRetrySeconds);
                else
                    sys.edit();
            }
            sys[QStringLiteral("MULTIACCT")].setAsBoolean(false);
            sys.post();
        }
    } catch (...) {
        // Drops the half-made change so the row is not left in edit state, then passes on the same
        // exception.
        if (sys.state() == db::DataSetState::Edit || sys.state() == db::DataSetState::Insert)
            sys.cancel();
        throw;
    }
}

// Two places give "0.00"; zero or fewer give "0", without a decimal point.
QString DecimalPicture(int places)
{
    return places > 0 ? QStringLiteral("0.") + QString(places, QLatin1Char('0')) : QStringLiteral("0");
}

// Repeats the picture in three sections, with a minus in the second: "0.00" becomes
// ",0.00;-,0.00;,0.00". GetPriceFormat builds the same shape without the commas.
QString PriceDisplayFormat(const QString &priceFormat)
{
    return QLatin1Char(',') + priceFormat + QStringLiteral(";-,") + priceFormat + QStringLiteral(";,") + priceFormat;
}

// Counts up before use, so a counter at 0 yields "#Temp1". It does no locking itself; a caller
// sharing the counter between threads must hold a lock, as NextProcessTempTableName does.
QString TempTableName(int &counter)
{
    return QStringLiteral("#Temp") + QString::number(++counter);
}

void TdmSys::tblSys_AfterOpen()
{
    RunSysOpenRules(Sys(), {});
    buildFormats();
}

// Caches both pictures when Sys opens, so a later change to QTYDEC or PRCDEC shows only after the
// table is opened again. A negative count is taken as 0.
void TdmSys::buildFormats()
{
    qtyFormat_ = DecimalPicture(qMax(0, Sys()[QStringLiteral("QTYDEC")].asInteger()));
    priceFormat_ = DecimalPicture(qMax(0, Sys()[QStringLiteral("PRCDEC")].asInteger()));
}

QString TdmSys::GetQtyDisplayFormat() const
{
    return QLatin1Char(',') + qtyFormat_;
}

QString TdmSys::GetPriceFormat() const
{
    return priceFormat_ + QStringLiteral(";-") + priceFormat_ + QLatin1Char(';') + priceFormat_;
}

QString TdmSys::GetPriceDisplayFormat() const
{
    return PriceDisplayFormat(priceFormat_);
}

// True only when all five stored numbers equal the given ones; a newer stored version is a
// mismatch too. A blank name or a module without a row gives false, while database errors go to
// the caller.
bool TdmSys::CheckModuleVersion(const QString &module, const ModuleVersion &version)
{
    if (module.trimmed().isEmpty())
        return false;
    db::Table &t = ModVers();
    // Set up before open(), so the table is closed again on every way out, including an exception.
    const auto closeAgain = qScopeGuard([&t] { closeQuietly(t); });
    t.open();
    if (!t.findKey({module}))
        return false;
    const auto number = [&t](const char *field) { return qint16(t[QLatin1String(field)].asInteger()); };
    const ModuleVersion stored{number("MajorNo"), number("MinorNo"), number("ReleaseNo"), number("UpdateNo"),
                               number("SQLNo")};
    return stored == version;
}

// Modes are 0 to 2, and any other stored number, such as 3 or -1, counts as 0.
int TdmSys::NewInvLayersMode() const
{
    const int mode = int(sysNumber("NewInvLayers"));
    return mode >= 0 && mode <= 2 ? mode : 0;
}

// Numbers are read as floating point, and the integer getters cut off any fraction: 2.9 becomes 2.
// Sys must be open, as for sysFlag and sysText.
double TdmSys::sysNumber(const char *field) const
{
    return (*tblSys_)[QLatin1String(field)].asFloat();
}

bool TdmSys::sysFlag(const char *field) const
{
    return (*tblSys_)[QLatin1String(field)].asBoolean();
}

QString TdmSys::sysText(const char *field) const
{
    return (*tblSys_)[QLatin1String(field)].asString();
}

int TdmSys::CstCtrLen() const { return int(sysNumber("CSTCTRLEN")); }

int TdmSys::CountryCode() const
{
    const int code = int(sysNumber("IntCountryCode"));
    return code == 1 ? 1 : 0;
}

int TdmSys::CstCtrPos() const { return int(sysNumber("CSTCTRPOS")); }
int TdmSys::EntLen() const { return int(sysNumber("ENTLEN")); }
int TdmSys::EntPos() const { return int(sysNumber("ENTPOS")); }
int TdmSys::AcctLen() const { return int(sysNumber("ACCTLEN")); }
int TdmSys::AcctPos() const { return int(sysNumber("ACCTPOS")); }
int TdmSys::AccountLength() const { return int(sysNumber("LENGTH")); }
bool TdmSys::MultiAcct() const { return sysFlag("MULTIACCT"); }
bool TdmSys::MultiLoc() const { return sysFlag("MULTILOC"); }
bool TdmSys::Entity1st() const { return sysFlag("ENTITY1ST"); }
QString TdmSys::Locs() const { return sysText("LOCS"); }
QString TdmSys::GetEditMask() const { return sysText("EDITMASK"); }

void TdmSys::SplitAcctEditMask(QString &acctMask, QString &costCentreMask, QString &entityMask) const
{
    const QString separator = AcctSeparator();
    // The zarn:: prefix is needed because this method hides the free function of the same name.
    // Only the separator's first character is used; an empty one is passed as a null QChar.
    const AcctEditMasks m = zarn::SplitAcctEditMask(GetEditMask(), separator.isEmpty() ? QChar() : separator.at(0), Entity1st());
    acctMask = m.account;
    costCentreMask = m.costCentre;
    entityMask = m.entity;
}

QDate TdmSys::DateInPeriod(const QString &period)
{
    const QDate today = QDate::currentDate();
    db::Table &periods = Periods();
    periods.open();
    // findKey searches by the current index, so it serves only when that index starts with PERIOD;
    // otherwise, or with no index fields, locate searches by field name. The table is left open.
    const bool found = periods.indexFields().value(0).compare(QLatin1String("PERIOD"), Qt::CaseInsensitive) == 0
                           ? periods.findKey({period})
                           : periods.locate(QStringLiteral("PERIOD"), {period});
    if (!found)
        return today;
    return PeriodDefaultDate(periods[QStringLiteral("START")].asDate(), periods[QStringLiteral("END")].asDate(), today);
}

// Gives an empty string for no connection or a null value, so callers can't tell these from a
// blank code. DefaultLocationID turns that empty string into 0.
QString TdmSys::firstValue(const QString &sql)
{
    const QVariant v = mainCon_ ? mainCon_->scalar(sql) : QVariant();
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString TdmSys::GetDefaultEntity()
{
    return firstValue(QStringLiteral("SELECT Entity FROM Entity WHERE OEDefault = TRUE"));
}

int TdmSys::DefaultLocationID()
{
    return firstValue(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE")).toInt();
}

QString TdmSys::DefaultCostCentre()
{
    return firstValue(QStringLiteral("SELECT CstCtr FROM CstCtr WHERE [Default] = TRUE"));
}

QString TdmSys::DefaultGSTCode()
{
    return firstValue(QStringLiteral("SELECT ID FROM GSTRates WHERE TaxDefault = TRUE"));
}

QString TdmSys::ZeroGSTCode()
{
    return firstValue(QStringLiteral("SELECT ID FROM GSTRates WHERE ZeroDefault = TRUE"));
}

QString NextProcessTempTableName()
{
    // Another data module (a test's next one, the posting library's own)
    // would otherwise take a name already declared for another table.
    static QMutex lock;
    // Shared by every module in the process and changed only under the lock, so two threads can't
    // draw the same number.
    static int counter = 0;
    const QMutexLocker locked(&lock);
    return TempTableName(counter);
}

QString TdmSys::NextTempTableName()
{
    return NextProcessTempTableName();
}

// Only a lock conflict is turned into the message naming the holder; other errors pass through
// unchanged.
void TdmSys::EditRecord(db::DataSet &dataSet)
{
    try {
        dataSet.edit();
    } catch (const db::RecordLockedError &) {
        RaiseRecordLocked(dataSet, std::current_exception());
    }
}

// Always throws. The table and record come from the lock error when there is one, since that names
// what was really locked; otherwise they come from the data set itself. Looking up the holder may
// fail without hiding the lock message, which then names nobody.
void TdmSys::RaiseRecordLocked(db::DataSet &dataSet, std::exception_ptr cause)
{
    QString table;
    qint64 recNo = dataSet.recordNumber();
    try {
        // Rethrowing is the way to look inside an exception_ptr and reach the typed lock error; a
        // null one must not be rethrown, hence the test.
        if (cause)
            std::rethrow_exception(cause);
    } catch (const db::RecordLockedError &e) {
        table = e.table();
        recNo = e.recNo();
    } catch (...) {
    }
    if (table.isEmpty())
        if (auto *t = qobject_cast<db::Table *>(&dataSet))
            table = t->tableName();
    QString login;
    try {
        if (!table.isEmpty())
            login = dataSet.connection().lockOwner(table, recNo).osLogin;
    } catch (const db::DbError &) {
        // an unknown holder is named as empty
    }
    throw EZarnException(QStringLiteral("Record locked by %s\rPlease try again later."), QVariantList{login}, cause, -1);
}

// Built once on the first call, so the returned reference stays valid for callers that keep it.
const QMap<QString, QString> &TdmSys::rvSysAliases()
{
    static const QMap<QString, QString> aliases{
        {QStringLiteral("COMPANY"), QStringLiteral("CompanyInfo_CompanyName")},
        {QStringLiteral("ADDRESS1"), QStringLiteral("CompanyInfo_Address1")},
        {QStringLiteral("ADDRESS2"), QStringLiteral("CompanyInfo_Address2")},
        {QStringLiteral("CITY"), QStringLiteral("CompanyInfo_City")},
        {QStringLiteral("STATE"), QStringLiteral("CompanyInfo_State")},
        {QStringLiteral("ZIP"), QStringLiteral("CompanyInfo_Zip")},
        {QStringLiteral("PHONE"), QStringLiteral("CompanyInfo_PhoneNumber")},
        {QStringLiteral("FAX"), QStringLiteral("CompanyInfo_FaxNumber")},
        {QStringLiteral("WADDRESS1"), QStringLiteral("DeliveryInfo_Address1")},
        {QStringLiteral("WADDRESS2"), QStringLiteral("DeliveryInfo_Address2")},
        {QStringLiteral("WCITY"), QStringLiteral("DeliveryInfo_City")},
        {QStringLiteral("WSTATE"), QStringLiteral("DeliveryInfo_State")},
        {QStringLiteral("WZIP"), QStringLiteral("DeliveryInfo_Zip")},
        {QStringLiteral("FEDID"), QStringLiteral("CompanyInfo_GSTNumber")},
        {QStringLiteral("ACNNUMBER"), QStringLiteral("CompanyInfo_ACNNumber")},
        {QStringLiteral("BANKNAME"), QStringLiteral("BankDetails_Name")},
        {QStringLiteral("BANKBRANCH"), QStringLiteral("BankDetails_Branch")},
        {QStringLiteral("BANKADDR"), QStringLiteral("BankDetails_Address")},
        {QStringLiteral("BANKCODE"), QStringLiteral("BankDetails_AccountName")},
        {QStringLiteral("BANKENCD"), QStringLiteral("BankDetails_AccountNumber")},
        {QStringLiteral("INVMESSAGE"), QStringLiteral("Messages_OEInvoice")},
        {QStringLiteral("STAMESSAGE"), QStringLiteral("Messages_ARStatement")},
        {QStringLiteral("APPMESSAGE"), QStringLiteral("Messages_ApproDocket")},
        {QStringLiteral("OEREMMSG"), QStringLiteral("Messages_OERemitance")},
        {QStringLiteral("REMMESSAGE"), QStringLiteral("Messages_APRemitance")},
    };
    return aliases;
}

// Tries edit() about every 200 ms until it succeeds or the time is up; errors other than a lock
// leave at once. Outside a transaction, user events run during the wait, so callers must expect
// other code to run before this returns.
void EditWithRetry(db::Table &table, quint16 seconds)
{
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    for (;;) {
        try {
            table.edit();
            return;
        } catch (const db::RecordLockedError &) {
            // Inside an open unit of work the wait keeps the events for later:
            // nothing the user does may run in the middle of it.
            if (table.connection().inTransaction())
                QThread::msleep(200);
            else
                waitProcessingEvents(200);
            // Checked after the wait, so there is always one attempt: with 0 seconds it tries
            // once, waits 200 ms and throws 6034.
            if (deadline.hasExpired())
                throw EZarnException(6034, {}, {table.tableName()});
        }
    }
}

qint16 IntToCostPlusType(int value)
{
    return value == 0 || value == 1 ? qint16(value) : qint16(-1);
}

// Picks the day of the period nearest to today, both ends included. For 1 to 31 July, 10 July
// stays, 15 August gives 31 July and 10 June gives 1 July.
QDate PeriodDefaultDate(const QDate &start, const QDate &end, const QDate &today)
{
    if (start <= today && today <= end)
        return today;
    if (today >= end)
        return end;
    return today > start ? today : start;
}

// False means no rows, no connection or a failed query alike, so it can't serve as proof that rows
// are absent.
bool QueryHasRows(const QStringList &lines, const QVariantMap &params)
{
    TdmSys *dm = dmSys();
    if (!dm || !dm->MainCon())
        return false;
    try {
        db::Query q(dm->MainCon());
        q.setSql(lines.join(QLatin1Char(' ')));
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        return !q.eof();
    } catch (const std::exception &) {
        return false;
    }
}

bool ExecSQLLines(db::Connection &con, const QStringList &lines, const db::Params &params, QString *failure)
{
    // Under a savepoint: inside a unit of work a failed statement undoes only
    // itself, and the unit can go on or stop as its caller decides.
    try {
        return con.executeIgnoringError(lines.join(QLatin1Char('\n')), params, failure);
    } catch (const std::exception &e) {
        if (failure)
            *failure = QString::fromUtf8(e.what());
        return false;
    }
}

bool ExecSQLLines(const QStringList &lines, const db::Params &params, QString *failure)
{
    // With no connection the failure text is message 6017, so the caller gets a reason here as
    // well as for a failed statement.
    TdmSys *dm = dmSys();
    if (!dm || !dm->MainCon()) {
        if (failure)
            *failure = LoadZarnResString(6017);
        return false;
    }
    return ExecSQLLines(*dm->MainCon(), lines, params, failure);
}

bool IsDateInPeriod(db::Table &periods, const QString &period, const QDate &date)
{
    const bool wasOpen = periods.isActive();
    // Closes the table only if this call opened it, also when a lookup throws. A table that was
    // already open stays open, with its current record moved to the period found.
    const auto restore = qScopeGuard([&] {
        if (!wasOpen)
            closeQuietly(periods);
    });
    periods.open();
    const QStringList index = periods.indexFields();
    const bool found = !index.isEmpty() && index.first().compare(QLatin1String("PERIOD"), Qt::CaseInsensitive) == 0
                           ? periods.findKey({period})
                           : periods.locate(QStringLiteral("PERIOD"), {period});
    if (!found)
        return false;
    const QDate start = periods[QStringLiteral("START")].asDate();
    const QDate end = periods[QStringLiteral("END")].asDate();
    // Both end days count as inside. The validity tests are needed because Qt orders an invalid
    // date before every valid one, so an empty START would otherwise pass as an open beginning.
    return start.isValid() && end.isValid() && start <= date && date <= end;
}

} // namespace zarn
