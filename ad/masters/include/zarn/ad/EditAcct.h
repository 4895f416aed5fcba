#pragma once
// The chart-of-accounts window: the account tree with its information and
// totals, finding, and the details page where accounts are added, changed,
// deleted and copied to another entity or cost centre.

#include "zarn/ad/AcctDM.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace zarn::ad {

// Whether an edit mask holds a literal character anywhere (a masked edit
// then takes the account segment in place of the suggestion box).
bool HasLiteralChars(const QString &mask);

class TfrmEditAcct : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEditAcct(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmEditAcct() override;

    enum class RowState { Browse, Edit, Insert };

    TdmAcct &dm() { return *FDMAcct; }
    QTreeWidget *tree() const { return tvAcct; }
    RowState state() const { return state_; }
    // The thread adding up the shown account; none when it ended.
    TAcctThread *thread() const { return FThread; }
    QString debitsText() const;
    QString creditsText() const;

    // List page.
    void tvAcctChange();
    void actFind();
    void actFindAgain();
    bool findAgainEnabled() const;
    void setFindText(const QString &text, int findBy /*0 description, 1 account number*/);
    // Details page: add under the selected entity or header, or change the
    // selected account.
    void actAdd();
    bool actEdit();
    void actDelete();
    void actCancel();
    // Saves the row being added or changed: the row, its budget row and the
    // type of every account below a header are one unit of work.
    void actOK();
    void actReplicate(bool keepExisting, const QString &target, bool toEntity);
    // Picks the parent among the headers (the Pick button, a double click on
    // the parent box).
    void actPick();
    // Reads the tree again after the account numbers changed elsewhere; the
    // shown account is found again under its new number (`renamed`).
    void ChartChanged(const std::function<QString(const QString &)> &renamed);

    // Typing the account segment (suggestions), leaving it (6004).
    void cmbAcctChange(const QString &text);
    void cmbAcctExit();
    QStringList suggestions() const;
    // The account segment as typed, in the masked edit when its mask has
    // literals, else in the suggestion box.
    QString accountText() const;
    void setCostCentre(const QString &code);
    void setAccountText(const QString &text);
    void setDescription(const QString &text);
    void setType(const QString &code);
    void setClass(const QString &code);
    void setBudget(const QString &category);
    void setParent(const QString &parent);
    void setHeader(bool header);
    QWidget *focusedControl() const;
    QString typeCode() const;
    QStringList classItems() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowInfo(bool visible);
    void ShowAccountInfo(const QString &acct);
    void AcctTotals(TAcctThread *sender, double debits, double credits);
    void LoadDetails();
    void FillClassItems();
    void detachThread();
    void enableActions();
    void enableAcctBoxes(bool on);
    TNode *selectedNode() const;
    QString selectedAcct() const;
    QString chosenCostCentre() const;

    db::ConnectionPtr con_;
    std::unique_ptr<TdmAcct> FDMAcct;
    QPointer<TAcctThread> FThread;
    QList<QPointer<TAcctThread>> started_; // waited for when the window goes
    QString FEntity, FOldAcct, FOldParent, FOldType, FOldDesc;
    bool FOldHeader = false;
    RowState state_ = RowState::Browse;
    QString parent_; // the row's Parent while changed
    QString class_;

    QTabWidget *pcAccounts = nullptr;
    QTreeWidget *tvAcct = nullptr;
    QLabel *lbDebits = nullptr, *lbCredits = nullptr;
    QList<QLabel *> info_; // the information group's fields, in order
    QLineEdit *edFind = nullptr;
    QRadioButton *findByDesc_ = nullptr, *findByAcct_ = nullptr;
    QPushButton *btFind = nullptr, *btFindAgain = nullptr;
    QLabel *lbDSPEntity = nullptr, *dbtDSPParent = nullptr;
    QComboBox *cmbCostCenter = nullptr, *cmbAcct = nullptr, *cbType = nullptr, *cbClass = nullptr,
              *dbcBudCat = nullptr;
    QLineEdit *dbeDescription = nullptr, *dbeParent = nullptr, *medAcct = nullptr;
    bool masked_ = false;
    QCheckBox *dbCkbHeader = nullptr, *ckbUseParent = nullptr, *dbckbInvAcct = nullptr;
    QPushButton *btOK = nullptr, *btAdd = nullptr, *btDelete = nullptr, *btReplicate = nullptr, *btPick = nullptr;
};

// Every open chart reads its tree again after an entity's or a cost centre's
// code went from `oldCode` to `newCode`.
void RefreshOpenCharts(bool entity, const QString &oldCode, const QString &newCode);
// Opens the window as a child of the Administration main window.
QWidget *OpenGLAccounts();
void InstallADAccounts();

} // namespace zarn::ad
