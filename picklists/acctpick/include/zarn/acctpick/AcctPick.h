#pragma once
// The account picker: the one dialog through which every program lets the
// user choose a general-ledger account (table ACCT), in six modes: posting
// accounts (HEADER false or null), header accounts, all accounts, inventory
// accounts, non-inventory accounts and accounts of one type.
//
// Contract: each entry routine shows the dialog modally and, on OK, puts the
// chosen account into `acct`. Cancelled, `acct` keeps the initial account
// (posting, header, any) or is empty (inventory, non-inventory, of a type).
// The list filters by type and class, finds by account or description (the
// typed text is bound, never written into the statement) and orders by any
// of its four columns. With an entity, only accounts of that entity are
// listed. Nothing is written to the database.

#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::acctpick {

void PickPostingAcct(const QString &initialAcct, const QString &entity, QString &acct);
void PickHeaderAcct(const QString &initialAcct, const QString &entity, QString &acct);
void PickAnyAcct(const QString &initialAcct, QString &acct);
void PickInventoryAcct(const QString &initialAcct, const QString &entity, QString &acct);
void PickNonInventoryAcct(const QString &initialAcct, const QString &entity, QString &acct);
void PickAcctOfType(const QString &initialAcct, const QString &entity, const QString &typeCode, QString &acct);

class TfrmAcctPick : public QDialog, public ui::ScriptablePick {
    Q_OBJECT
public:
    // Mode 0 posting, 1 header, 2 any, 3 inventory, 4 non-inventory, 5 of
    // `typeCode`; `showUse` offers the "Use" choice (multi-entity ledgers).
    TfrmAcctPick(quint8 mode, const QString &initialAcct, const QString &entity, const QString &typeCode,
                 bool showUse, QWidget *parent = nullptr);

    // Rebuilds the list from the current choices; a find or an order the
    // database refuses falls back to the plain list.
    void OpenAcctQuery();
    QString GetSelectedAcct();
    // The statement and values the list was last opened with.
    const QString &Sql() const { return sql_; }

    bool selectKey(const QString &key) override;

    db::Query qryAcct_;
    ui::DBGrid *dbgData = nullptr;
    QGroupBox *gbType = nullptr, *gbClass = nullptr, *gbUse = nullptr;
    QComboBox *cmbType = nullptr, *cmbClass = nullptr;
    QLineEdit *edFind = nullptr;
    QRadioButton *rbFindAcct = nullptr, *rbFindDesc = nullptr, *rbOrder[4] = {}, *rbUseMulti = nullptr,
                 *rbUseSingle = nullptr;
    QCheckBox *cbDescending = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr, *bbnFind = nullptr;

private:
    void cmbTypeChange();
    void fillClasses();

    quint8 mode_;
    QString entity_, typeCode_;
    QString sql_;
};

} // namespace zarn::acctpick
