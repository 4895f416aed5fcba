#pragma once
// The database "all" list box: restricts a report to any set of rows of a
// statement (customers, vendors, items ...) or leaves it open to "All". The
// rows are picked in a multi-select dialog that runs the box's statement on
// the box's connection, with find, order and tick functions configured by
// the box's settings. Ticks are keys, so they survive a find.
//
// Every value a find puts into the statement travels as a bound parameter;
// an owner that builds the statement itself (OnSQLBuild) fills the
// parameter list it is given.

#include "zarn/db/Connection.h"
#include "zarn/picklists/DocPickBase.h"
#include "zarn/reportcontrols/KvoRptChoice.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;

namespace zarn::reportcontrols {

// Lets the owner write the pick statement: `sql` and `params` arrive empty;
// the lines and values it leaves are run.
using TKvoRptALlListBoxSQLBuildNotifaction =
    std::function<void(QObject *sender, const QString &findText, int findIndex, int orderIndex, bool descending,
                       QStringList &sql, db::Params &params)>;

class TKvoADSRptAllListBox : public TKvoRptGroupBox {
    Q_OBJECT
public:
    explicit TKvoADSRptAllListBox(QWidget *parent = nullptr);

    // ---- settings ------------------------------------------------------------
    void SetSQL(const QStringList &sql) { sql_ = sql; }
    const QStringList &SQL() const { return sql_; }
    void SetADSConnection(db::ConnectionPtr connection) { connection_ = std::move(connection); }
    const db::ConnectionPtr &ADSConnection() const { return connection_; }
    // Once declared (Loaded), both check the name against the statement's
    // result: "SQL is not set.", "Connection is not set.", "Field not found."
    // or "There was an error opening the SQL." with the database's message.
    void SetKeyField(const QString &name);
    void SetDescField(const QString &name);
    const QString &KeyField() const { return keyField_; }
    const QString &DescriptionField() const { return descField_; }
    // -1 (the first choice) or a choice's index.
    void SetPickFindIndex(int index);
    void SetPickOrderIndex(int index);
    int PickFindIndex() const { return pickFindIndex_; }
    int PickOrderIndex() const { return pickOrderIndex_; }
    void SetRowCount(int rows);
    int RowCout() const { return rowCount_; }

    TKvoRptValue DisplayFields; // result column, grid title
    TKvoRptValue FindByFields;  // column expression [result name], caption
    TKvoRptValue OrderByFields; // ORDER BY expression, caption
    QString GroupBySQL;
    QString SQLDateFormat;
    QString DateFormat;
    QString FloatFormat = QStringLiteral(",0.00");
    QString PickCaption;
    QString FindByCaption = QStringLiteral("Find By");
    QString FindCaption = QStringLiteral("Find");
    QString OrderByCaption = QStringLiteral("Order By");
    QString DescendingCaption = QStringLiteral("Descending");
    QString OKButtonCaption = QStringLiteral("&OK");
    QString CancelButtonCaption = QStringLiteral("&Cancel");
    QString HelpButtonCaption = QStringLiteral("&Help");
    QString FindButtonCaption = QStringLiteral("&Find");
    QString GatheringDataMsg = QStringLiteral("Gathering Data...");
    bool DisplayDescOnly = false;
    int PickHelpContext = 0;

    // The form has declared the box: the field setters check from now on.
    void Loaded();

    // ---- picked rows -----------------------------------------------------------
    int AddItem(const QString &description, const QString &key);
    void DeleteItem(int index);
    void Clear();
    int GetCount() const { return int(keys_.size()); }
    // "Out of Bounds." outside the picked rows.
    QString GetKeyValue(int index) const;
    QString GetDescValue(int index) const;
    int GetItemIndex() const;
    void SetItemIndex(int index);
    bool GetAllChecked() const;
    void SetAllChecked(bool checked);
    void SetAllCaption(const QString &s);
    bool GetFocused() const;

    // Names every missing setting in one message, else shows the pick.
    void CallPick();

    // "<label> : All ..." or the picked rows as "key - description".
    QString GetFooterStr() const override;

    TNotifyEvent OnChange, OnEnablePick, OnDisablePick;
    TKvoRptALlListBoxSQLBuildNotifaction OnSQLBuild;

    TKvoRptAllBox *ckAll;
    QListWidget *lbList;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void checkField(const QString &name) const;
    void Clicked();
    void changed();
    void AdjustHeight();

    QStringList sql_;
    db::ConnectionPtr connection_;
    QString keyField_;
    QString descField_;
    int pickFindIndex_ = -1;
    int pickOrderIndex_ = -1;
    int rowCount_ = 5;
    QStringList keys_;
    bool loading_ = true;
};

// The pick dialog of one list box.
class TfrmKvoADSRptAllListPick : public picklists::TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmKvoADSRptAllListPick(TKvoADSRptAllListBox &listBox);

    // Ticks or unticks the current row's key.
    void ToggleCurrent();
    bool IsTicked() const;
    // A script's `pick <key>` ticks that row.
    bool selectKey(const QString &key) override;

    QStringList TickedKeys;
    QPushButton *bbnHelp;

protected:
    void SetUpColumns() override;
    void SetSQL() override;
    bool actOKUpdate() const override;
    void dbgAvailDblClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void done(int result) override;
    void fillListBox();

    TKvoADSRptAllListBox &listBox_;
    QMap<QString, db::FieldType> columnTypes_; // result column (upper case) -> type
    QList<int> findKinds_;
};

// Shows the pick for `listBox` modally and frees it.
void Run(QWidget *owner, TKvoADSRptAllListBox &listBox);

// The pick's buttons and find and order captions in the user's language.
void SetPickTexts(TKvoADSRptAllListBox &listBox);
// A list named `name` as report dialogs show one: the pick's texts, the
// wait message 5000, and descriptions only.
TKvoADSRptAllListBox *NewReportAllList(QWidget *parent, const QString &name);

// The small box shown while the pick queries.
class TfrmADSPlsWaitRpt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmADSPlsWaitRpt(const QString &msg);
    void UpdateForm(const QString &s);

    QGroupBox *gbPleaseWait;
    QLabel *lblStatus;
};

// Shows `msg` in `form`, making the box when there is none (at most 255
// characters are shown); PleaseWaitEnd frees it.
void PleaseWait(const QString &msg, TfrmADSPlsWaitRpt *&form);
void PleaseWaitEnd(TfrmADSPlsWaitRpt *&form);

} // namespace zarn::reportcontrols
