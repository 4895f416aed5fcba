#pragma once
// Holds on supplier invoices: the "Invoice Hold" dialog (TfrmChqHold) that
// enters, edits and releases one hold of the caller's APHOLD dataset, and
// the "Held History" window (TfrmHeldHistory) of released holds by vendor or
// by customer. The dialogs check no menu rights; their callers decide who
// reaches them.
//
// Release: 9041 asked; on Yes the hold moves to APHOLDHIST (its VENDOR, or
// else its CustID, kept) and leaves APHOLD, in one unit of work.

#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/ui/ScriptableInput.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zarn::ui {
class DBGrid;
class DBMemo;
} // namespace zarn::ui

namespace zarn::ap {

// A script's `text <value>` types the reason (hold mode).
class TfrmChqHold : public QDialog, public ui::ScriptableInput {
    Q_OBJECT
public:
    TfrmChqHold(db::DataSet &holds, bool release, QWidget *parent = nullptr);

    void enterText(const QString &text) override;

    QLabel *lblHeldOn, *lblHeldBy;
    ui::DBMemo *dbmReason;
    QPushButton *bbnOK, *bbnCancel;

private:
    db::DataSet *holds_;
};

// Hold mode on the caller's current row (appended or put into edit by the
// caller, who posts it afterwards). Answers the modal result.
int EditInvoiceHold(db::DataSet &holds);
// Release mode on the current row; true when the hold was released.
bool ReleaseInvoiceHold(db::DataSet &holds);
// Moves the hold `reference` into APHOLDHIST and deletes it; statements
// only, the caller holds the unit of work. False when there was none.
bool MoveHoldToHistory(db::Connection &con, const QString &reference);

class TfrmHeldHistory : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHeldHistory(db::ConnectionPtr con, QWidget *parent = nullptr);

    // 0 vendors, 1 customers.
    void SetShow(int kind);
    // The number box typed and left: 6006 (29 or 27) when it names none.
    void SetNumber(const QString &number);
    db::Query &List() const { return *list_; }
    bool eventFilter(QObject *watched, QEvent *event) override;

    QComboBox *cmbShow;
    QLineEdit *edtNumber;
    QLabel *lblNumber;
    QTabWidget *pages;
    ui::DBGrid *dbgList;
    QLabel *lblDHeldOn, *lblDHeldBy, *lblDName, *lblDInvNo, *lblDBatch, *lblDBal, *lblDReason;
    QPushButton *bbnPick, *bbnOK, *bbnHelp;

private:
    void openList();
    void pick();
    void showDetails();
    bool customers() const;
    db::ConnectionPtr con_;
    std::unique_ptr<db::Query> list_;
    QHash<QString, QString> names_;
    QString number_;
};

// "Held History", modal, on the program's connection.
void ShowHeldHistory();

} // namespace zarn::ap
