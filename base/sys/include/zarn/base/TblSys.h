#pragma once
// The system data module of every program: the program's one connection,
// the one row of system settings (Sys) kept open, the accounting periods and
// the module version rows, temporary table names, display formats built from
// the decimal-place settings, and the record-lock retry.

#include "zarn/db/Connection.h"
#include "zarn/db/Table.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <exception>
#include <memory>

namespace zarn {

// Major, minor, release, update and SQL number of a program or a ModVers row.
struct ModuleVersion {
    qint16 major = 0;
    qint16 minor = 0;
    qint16 release = 0;
    qint16 update = 0;
    qint16 sqlNo = 0;
    bool operator==(const ModuleVersion &) const = default;
};

// Every program of this release carries these numbers.
inline constexpr ModuleVersion kBuiltInVersion{5, 4, 9, 1, 2};

class TdmSys : public QObject {
    Q_OBJECT
public:
    // The components only; no connection yet (ConnectDataSet makes it). The
    // first data module made becomes the program's (dmSys()).
    explicit TdmSys(QObject *parent = nullptr);
    // Made and connected to `dataSet`; EZarnException 6017 when that fails.
    static std::unique_ptr<TdmSys> Create(const QString &dataSet);
    ~TdmSys() override;

    // Connects to `dataSet` (a dataset path) and opens Sys, which runs the
    // after-open rules. Any failure raises EZarnException 6017 with the
    // failure as its inner exception; Sys stays closed then.
    void ConnectDataSet(const QString &dataSet);

    const db::ConnectionPtr &MainCon() const { return mainCon_; }
    db::Table &Sys() { return *tblSys_; }
    db::Table &Periods() { return *tblPeriods_; }
    db::Table &ModVers() { return *tblVersionInfo_; }
    bool SysOpen() const { return tblSys_->isActive(); }

    // True when ModVers holds the module's row with exactly these numbers;
    // false for an empty code or a missing row. ModVers is closed afterwards.
    bool CheckModuleVersion(const QString &module, const ModuleVersion &version);

    // "0", "0.00", ... from QTYDEC and PRCDEC; the display formats add
    // thousands separators; price formats have positive, negative and zero
    // sections ("0.00;-0.00;0.00", ",0.00;-,0.00;,0.00").
    QString GetQtyFormat() const { return qtyFormat_; }
    QString GetQtyDisplayFormat() const;
    QString GetPriceFormat() const;
    QString GetPriceDisplayFormat() const;

    // NewInvLayers as 0, 1 or 2; any other stored value gives 0.
    int NewInvLayersMode() const;

    // Account-number and location layout, as stored in Sys.
    int CstCtrLen() const;
    int CstCtrPos() const;
    int EntLen() const;
    int EntPos() const;
    int AcctLen() const;
    int AcctPos() const;
    int AccountLength() const; // LENGTH
    bool MultiAcct() const;
    bool MultiLoc() const;
    bool Entity1st() const;
    QString Locs() const;
    QString GetEditMask() const;
    // EDITMASK split into the three segments' edit masks by MASKCHAR and
    // ENTITY1ST (SplitAcctEditMask of KvoUtil.h).
    void SplitAcctEditMask(QString &acctMask, QString &costCentreMask, QString &entityMask) const;
    // The default date of postings into `period` (PeriodDefaultDate); today
    // when the period is missing.
    QDate DateInPeriod(const QString &period);

    // Default look-ups; empty text or 0 when no row is marked.
    QString GetDefaultEntity();
    int DefaultLocationID();
    QString DefaultCostCentre();
    QString DefaultGSTCode();
    QString ZeroGSTCode();

    // Account codes (AcctSegments.h holds the building and splitting).
    // MASKCHAR's first character; empty when there is none.
    QString AcctSeparator() const;
    // ENTLEN and CSTCTRLEN underscores: any entity, any cost centre in a LIKE.
    QString EntityWildcard() const;
    QString CostCentreWildcard() const;
    // ACCTLEN underscores: any natural account in a LIKE.
    QString AcctWildcard() const;
    // The tax return form: IntCountryCode when 0 or 1, else 0.
    int CountryCode() const;
    // Whether the natural account of `code` is an inventory account of any
    // entity and cost centre: an Acct row marked InvAcct, or an item's
    // inventory or inventory-sales account.
    bool IsInventoryAccount(const QString &code);
    // Whether the natural account of `code` is that of one of the control
    // accounts (numbers 0 to 14 of kControlAccountFields) not in `leftOut`;
    // `label` receives the first match's label text, else is emptied. A
    // control account the settings leave empty matches nothing.
    bool IsControlAcct(const QString &code, const QList<int> &leftOut, QString &label) const;

    // "#Temp1", "#Temp2", ...: unique within one program run.
    QString NextTempTableName();

    // Puts any dataset into edit; a refused edit raises the lock-owner
    // message (RaiseRecordLocked).
    void EditRecord(db::DataSet &dataSet);
    // "Record locked by <login>\rPlease try again later." for the dataset's
    // current record, naming the holder's operating-system login; `cause`
    // travels as the inner exception.
    [[noreturn]] void RaiseRecordLocked(db::DataSet &dataSet, std::exception_ptr cause);

    // Report-layout names of Sys fields (COMPANY -> CompanyInfo_CompanyName);
    // every other field is offered under its own name.
    static const QMap<QString, QString> &rvSysAliases();

private:
    void tblSys_AfterOpen();
    void buildFormats();
    QString firstValue(const QString &sql);
    double sysNumber(const char *field) const;
    bool sysFlag(const char *field) const;
    QString sysText(const char *field) const;
    void closeConnection();

    db::ConnectionPtr mainCon_;
    std::unique_ptr<db::Table> tblSys_;
    std::unique_ptr<db::Table> tblPeriods_;
    std::unique_ptr<db::Table> tblVersionInfo_;
    QString qtyFormat_ = QStringLiteral("0");
    QString priceFormat_ = QStringLiteral("0");
};

// The program's system data module; null before it is made.
TdmSys *dmSys();

// Puts `table` into edit, retrying for `seconds` in steps of about 200 ms
// while events are processed (inside an open transaction of the table's
// connection it waits without processing them); then EZarnException 6034
// naming the table.
// Only a record lock held elsewhere is retried; any other failure is raised
// at once.
void EditWithRetry(db::Table &table, quint16 seconds);

// The stored cost-plus type of a document (0 markup, 1 margin) as the
// document engine's mode; any other value gives -1.
qint16 IntToCostPlusType(int value);

// Whether `date` lies within `period` of a table shaped like Periods
// (PERIOD, START, END); false when the period is missing. The table's open
// or closed state is left as it was.
bool IsDateInPeriod(db::Table &periods, const QString &period, const QDate &date);
// The one rule for the default date of a posting into the period from
// `start` to `end`: today while it lies in the period, the end once it is
// past, else the start.
QDate PeriodDefaultDate(const QDate &start, const QDate &end, const QDate &today);

// Whether the statement made of `lines` (joined by blanks) returns a row on
// the program's connection; False when it returns none or cannot run (the
// failure is not reported). Values reach it bound, through `params`.
bool QueryHasRows(const QStringList &lines, const QVariantMap &params = {});

// Runs the statement made of `lines` (joined as its lines) on `con`, or on
// the program's connection; False when it cannot run, never a raise. The
// failure's text goes to `failure` when asked, so a caller that must not go
// on past a failed statement can say why it stopped.
bool ExecSQLLines(db::Connection &con, const QStringList &lines, const db::Params &params = {},
                  QString *failure = nullptr);
bool ExecSQLLines(const QStringList &lines, const db::Params &params = {}, QString *failure = nullptr);

// What opening the Sys row settles, for every system data module: an empty
// DATEFORMAT gets the locale's short date picture (under the 5-second edit
// retry); the process's short date format follows DATEFORMAT when
// `setProcessDateFormat`; MULTIACCT true without both the entity and the
// cost-centre segment is written false (a plain edit, or the edit retry of
// `multiAcctRetrySeconds`). A refused write leaves the row as it was.
struct SysOpenRules {
    bool setProcessDateFormat = true;
    quint16 multiAcctRetrySeconds = 0;
};
void RunSysOpenRules(db::Table &sys, const SysOpenRules &rules);
// "0" or "0." and `places` zeros.
QString DecimalPicture(int places);
// ",P;-,P;,P" of a price picture P.
QString PriceDisplayFormat(const QString &priceFormat);
// "#Temp" and the counter raised by one.
QString TempTableName(int &counter);
// The next "#Temp" name of this process, whichever data module asks: what is
// known of a temporary table by its name is the process's.
QString NextProcessTempTableName();

// A short date picture of the settings row ("dd/mm/yyyy") as a Qt date
// format ("dd/MM/yyyy"), and back.
QString DatePictureToQt(const QString &picture);
QString QtDateFormatToPicture(const QString &format);

} // namespace zarn
