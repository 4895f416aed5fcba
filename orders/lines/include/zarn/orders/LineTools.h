#pragma once
// Small dialogs of the document editor's lines: "How Many Cuts" (more cuts
// of one length), "Assign Child Item Quantity" (how much of a roll or a
// location's stock goes to a line), "Select Job Lost Reason" and "UPC Code"
// (an item found by its bar code). The rules each dialog checks are plain
// functions, so they are tested without widgets; the dialogs run through the
// prompt service and answer the stand-ins once InstallLineTools() ran.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zarn::orders {

// The most cuts of `cutQty` that fit: this one plus as many more as the
// remaining quantity holds (the fraction cut off).
int DupCutMaxCount(db::Money remaining, db::Money cutQty);
// The typed count checked: a whole number (6097), above 0 (6175), not above
// the maximum (6014 with the maximum). Raises EZarnException.
int CheckDupCutCount(const QString &text, int maxCount);

class TfrmDupCut : public QDialog {
public:
    TfrmDupCut(db::Money remaining, db::Money cutQty, QWidget *parent = nullptr);
    int GetCount() const;
    int MaxCount() const { return maxCount_; }
    QLineEdit *edCount() const { return edCount_; }

private:
    void okClicked();
    int maxCount_ = 0;
    QLineEdit *edCount_ = nullptr;
};
int AskDuplicateCutsDialog(db::Money remaining, db::Money cutQty);

// The amount to allocate checked against the need (`qty`) and what is
// available (`maxQty`): not an amount 6097, not above 0 6013, above the
// available 6016. True when it is above the need (the user is asked 5379).
bool CheckChildQty(const QString &text, db::Money qty, db::Money maxQty, db::Money &amount);

class TfrmChildQty : public QDialog {
public:
    TfrmChildQty(db::Money qty, db::Money maxQty, QWidget *parent = nullptr);
    db::Money GetQty() const;
    QLineEdit *edQty() const { return edQty_; }
    QPushButton *bbnOK() const { return bbnOK_; }
    void bbnOKClick();

private:
    db::Money qty_, maxQty_;
    QLineEdit *edQty_ = nullptr;
    QPushButton *bbnOK_ = nullptr;
};
db::Money ExecuteChildQtyDialog(db::Money qty, db::Money maxQty);

// "Select Job Lost Reason": the competitors in their order, the first chosen.
class TfrmLostReason : public QDialog {
public:
    explicit TfrmLostReason(const db::ConnectionPtr &con, QWidget *parent = nullptr);
    QString Reason() const;
    QComboBox *cbReason() const { return cbReason_; }
    QPushButton *bbnOK() const { return bbnOK_; }

private:
    QComboBox *cbReason_ = nullptr;
    QPushButton *bbnOK_ = nullptr;
};
QString AskLostReasonDialog();

// "UPC Code": the code typed or scanned (Enter ends it) is looked up in
// ITEM.UPCCODE as typed; an unknown code raises 6006 (139).
class TfrmUPCReader : public QDialog {
public:
    explicit TfrmUPCReader(const db::ConnectionPtr &con, QWidget *parent = nullptr);
    // Looks the typed code up; empty text does nothing.
    void CheckCode();
    QString GetItem() const { return item_; }
    QLineEdit *edUPC() const { return edUPC_; }
    QPushButton *bbnOK() const { return bbnOK_; }

private:
    void finish();
    db::ConnectionPtr con_;
    QString item_;
    QLineEdit *edUPC_ = nullptr;
    QPushButton *bbnOK_ = nullptr;
};
QString ReadUPCCodeDialog();

// Only the characters 0-9 and "." of `text`, in their order.
void KeepDigitsAndPoint(const QString &text, QString &result);

// Installs the dialogs above, the set-text viewer and the other line
// dialogs behind their stand-ins.
void InstallLineTools();

} // namespace zarn::orders
