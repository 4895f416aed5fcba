#pragma once
// The Administration program's set-up tools: the backup with the reindex of
// chosen tables, the system defaults with their letter templates, and the
// accounting periods. The units that write run as one unit of work each;
// the windows show a refusal with its message.

#include "zarn/db/Connection.h"
#include "zarn/db/Table.h"

#include <QDate>
#include <QDialog>
#include <QFile>
#include <QMap>
#include <QTextStream>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace zarn::ui {
class DBGrid;
class DBEdit;
} // namespace zarn::ui

namespace zarn::ad {

// Registers RunReindex, ShowSystemDefaults and ShowPerEdit.
void InstallADSetup();

// ---- backup and reindex -------------------------------------------------------

// A text log: every write is skipped while the file could not be opened.
class TLogFile {
public:
    explicit TLogFile(const QString &fileName);
    ~TLogFile();
    void Log(const QString &text);
    void Section(const QString &name);
    void Clear();
    bool isOpen() const { return open_; }
    const QString &fileName() const { return name_; }

private:
    void openFile(QIODevice::OpenMode mode);
    QString name_;
    QFile file_;
    bool open_ = false;
    bool stamp_ = true;
};

// Where the backup goes: "DataBackup" beside a SQLite dataset; for
// PostgreSQL the folder the settings file names (SETUP, BackupFolder), else
// "DataBackup" in the settings folder. The data folder holds ReIndex.log.
QString BackupFolder(const db::Connection &con);
QString DataFolder(const db::Connection &con);

// Rebuilds (and packs) the tables in order, logging into `logFile`. A table
// another program holds is logged and skipped; any other failure ends the
// run (passed on) after "Finnished" is logged.
void ReindexTables(db::Connection &con, const QStringList &tables, bool pack, const QString &logFile);

class TfrmReindex2 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReindex2(db::ConnectionPtr con, QWidget *parent = nullptr);
    // The ticked tables in list order.
    QStringList Ticked() const;
    void SetAll(bool ticked);
    void Toggle(int row);
    void ReindexTables();

    QTableWidget *dbgTables;
    QCheckBox *ckbPack;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp, *bbnAll, *bbnNone;

private:
    void updateButtons();
    db::ConnectionPtr con_;
};

// The menu action: 8000, the backup, 8002, the tables; 6046 on a failure.
void RunReindex();

// ---- system defaults ------------------------------------------------------------

// One setting shown in the window: how it is loaded and saved.
struct PrefControl;

class TfrmPrefs : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPrefs(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmPrefs() override;

    // The control showing a column (nullptr when none).
    QWidget *ControlOf(const QString &column) const;
    // Checks and writes what changed since the window opened; false (shown)
    // when refused or failed: the window stays open.
    bool Save();
    // The duplicate-account check on the GL tab's accounts (8089).
    bool WarnDuplicateAccounts(bool onSave);
    // Leaving a folder edit: 6090 when it names no folder.
    bool CheckFolder(QLineEdit *edit);
    void AddTemplate();
    void EditTemplate();
    void DeleteTemplate();
    db::Table &Templates() const { return *macros_; }

    QTabWidget *pcMain;
    QPushButton *actOK, *actCancel, *actAdd, *actEdit, *actDelete, *actPick, *actHelp;
    ui::DBGrid *dbgTemplates;
    QComboBox *cmbMessage;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void load();
    void tabChanging(int index);
    void pick();
    db::ConnectionPtr con_;
    std::vector<std::unique_ptr<PrefControl>> controls_;
    QMap<QString, QVariant> loaded_; // column -> value as stored at open
    bool hadRow_ = false;
    std::unique_ptr<db::Table> macros_;
    QLineEdit *pathFocus_ = nullptr;
    int tab_ = 0;
    int result_ = 0; // 1 OK, 0 none
    bool marginEnabled_ = false;
};

class TfrmPrefMod : public QDialog {
    Q_OBJECT
public:
    TfrmPrefMod(const QString &caption, bool isNew, db::Table &table, QWidget *parent = nullptr);
    ~TfrmPrefMod() override;

    ui::DBEdit *dbeDescript, *dbeMacroName, *dbeSavePath;
    QPushButton *bbnPick, *bbnOK, *bbnCancel, *bbnHelp;

    void done(int r) override;

private:
    void updateOK();
    db::Table &table_;
    bool wasOpen_ = false;
};

// Appends (caption 11000) or edits the current row of `table`.
void EditLetterTemplate(const QString &caption, db::Table &table);

// ---- accounting periods ---------------------------------------------------------

// The fiscal year running on `today` when the year starts in month
// `yearStart` (0 = January).
int FiscalYear(const QDate &today, int yearStart);
// "YY" + "pp": the period before ("0001" gives "9912").
QString PreviousPeriod(const QString &period);

// The periods of one dataset: creating a year, the date checks against the
// neighbours and the closing, each one unit of work.
class TPeriods {
public:
    explicit TPeriods(db::ConnectionPtr con) : con_(std::move(con)) {}
    struct Row {
        QString period;
        QDate start, end;
        bool closed = false;
        QString realPeriod;
    };
    QList<Row> Year(const QString &yy) const;
    void CreateYearPeriods(const QString &yy, int yearStart, int periodsPerYear);
    // Refused with 6007 / 6052 (start) or 6043 / 6053 (end); 6009 for an empty date.
    void SetStart(const QString &period, const QDate &start);
    void SetEnd(const QString &period, const QDate &end);
    // Closes an open period (6552 for a current one) or opens a closed one;
    // answers whether it is closed now.
    bool ToggleClosed(const QString &period);
    // Every customer's statement opening balance as at the end of the
    // period before `period`, in one unit of work (6051 on a failure).
    void RecalcStatementOpeningBalances(const QString &period);
    // Tests: runs between the statements of the recompute.
    std::function<void()> afterClearing;

private:
    void store(const Row &row, const QDate &oldStart, const QDate &oldEnd);
    std::optional<Row> find(const QString &period) const;
    std::optional<Row> neighbour(const QString &period, bool after) const;
    db::ConnectionPtr con_;
};

class TfrmPerEdit : public QWidget {
    Q_OBJECT
public:
    // `today` decides the year shown first.
    TfrmPerEdit(db::ConnectionPtr con, const QDate &today, QWidget *parent = nullptr);

    void SetYear(const QString &yy);
    void Reload();
    // Sets a date of the current row from its text (column 1 START, 2 END).
    bool SetDate(int row, int column, const QDate &date);
    void ClosePeriod();
    void CloseAll(bool close);
    TPeriods &periods() { return periods_; }

    QLineEdit *edYear;
    QTableWidget *dbgPeriods;
    QPushButton *bbnOK, *bbnHelp, *bbnClose, *bbnPick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void yearEdited();
    void updateClose();
    QString currentPeriod() const;
    db::ConnectionPtr con_;
    TPeriods periods_;
    QString yy_;
    int periodsPerYear_ = 12;
    int yearStart_ = 0;
    bool filling_ = false;
};

} // namespace zarn::ad
