#pragma once
// The option dialogs asked before two special order documents print:
// "Custom Invoice Options" (which of seven columns a custom invoice prints,
// each ticked at first only for a user holding its right 61 to 67, and a
// free text starting with Sys.INVMESSAGE) and "Set Text Invoice Options"
// (the item description and notes of a set-text document, kept in the
// document's OENOTE row so that the next print starts from them; a blank
// stored description starts from INVMESSAGE). GetTextInvoiceOptions is the
// silent form for batches: it saves and answers what the dialog would show.
// InstallInvoiceOptionDialogs puts them behind order document printing.

#include "zarn/common/DocTypes.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace zarn::orders {

class TfrmCustomInv : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCustomInv(QWidget *parent = nullptr);

    // The custom text's lines appended to `list` when one is given.
    void GetText(QStringList *list) const;
    bool GetItemNo() const;
    bool GetDesc() const;
    bool GetUM() const;
    bool GetPrice() const;
    bool GetOrdered() const;
    bool GetShipped() const;
    bool GetExtended() const;

    QPlainTextEdit *mmText;
    QCheckBox *ckbItem, *ckbDesc, *cbUM, *cbPrice, *cbOrdered, *cbShipped, *cbExtended;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp;
};

class TfrmTextInv : public QDialog {
    Q_OBJECT
public:
    TfrmTextInv(TDocType docType, const QString &docNumber, QWidget *parent = nullptr);

    // Saves both boxes into the document's note row (made when missing) and
    // closes with OK; a failure to save is told and the dialog stays open.
    void bbnOKClick();
    void accept() override;
    void GetDescription(QStringList *list) const;
    void GetNotes(QStringList *list) const;

    QPlainTextEdit *mmDesc, *mmNotes;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp;

private:
    QString type_;
    QString number_;
};

// On OK: the text's lines into `text` (when given), the seven choices set;
// True. On Cancel nothing is set.
bool ExecuteCustomInvoiceOptions(QStringList *text, bool &unitOfMeasure, bool &shipped, bool &extended, bool &ordered,
                                 bool &itemPrice, bool &itemNo, bool &description);
// On OK (which saves the texts) both lists filled; True.
bool ExecuteTextInvoiceOptions(TDocType docType, const QString &docNumber, QStringList *description,
                               QStringList *notes);
// Without showing anything: saves the texts the dialog would open with and
// fills both lists.
void GetTextInvoiceOptions(TDocType docType, const QString &docNumber, QStringList *description, QStringList *notes);

void InstallInvoiceOptionDialogs();

} // namespace zarn::orders
