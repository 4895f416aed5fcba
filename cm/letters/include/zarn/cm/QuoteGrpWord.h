#pragma once
// The grouped quote letter's choice dialog, its letter form and the entry
// routine the document editor's F6 runs: create, open, remerge or e-mail the
// letter of a quote, order, invoice, quote group or member quote.

#include "zarn/cm/QuoteWord.h"
#include "zarn/common/DocTypes.h"
#include "zarn/db/Connection.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zarn::cm::letters {

// "<kind> already exists": Create New, Open, Remerge, Email; Open chosen.
class TfrmQuoteGrpWordDlg : public QDialog {
public:
    TfrmQuoteGrpWordDlg(TDocType kind, QWidget *parent = nullptr);
    int GetChoice() const; // 0 to 3, 0 when none chosen

private:
    QButtonGroup *rgOpen;
};

struct TQuoteLetterTemplate {
    QString Descript, MacroName, SavePath;
};

class TfrmQuoteGrpWord : public QDialog {
public:
    TfrmQuoteGrpWord(db::ConnectionPtr con, const QString &docNumber, TDocType kind, QWidget *parent = nullptr);

    // The document's LastDoc names an existing file.
    bool HasLastDoc() const;
    QString LastDoc() const;
    void OpenLastDoc();
    void EmailLastDoc();
    // Remerge mode: the template and header picture boxes hidden, Tender off;
    // shown modally.
    int ShowRemerge();
    // The checks, the merge, the save, LastDoc; True when the letter was made.
    bool CreateDocument(bool email);
    // The letter's file for the current template (empty when refused).
    QString LetterFileName(bool showRefusal);
    TQuoteLetterOptions Options() const;
    const QList<TQuoteLetterTemplate> &Templates() const { return templates_; }
    bool RemergeMode() const { return remerge_; }
    void accept() override;

    QTableWidget *dbgDocs;
    QButtonGroup *rgNames, *rgType, *rgPrompt;
    QLineEdit *edPayment, *edDeposit, *edHeader;
    QCheckBox *cbDeposit, *ckbHeader;
    QCheckBox *ckbColumns[7]; // Item, Description, Quantity, U of M, RRP, Price, Extended
    QGroupBox *gbDocs, *gbHeaderLogo, *gbQGroup;
    QListWidget *clbGroup;
    QPushButton *bbnOk, *bbnEmail, *bbnCancel, *bbnTender, *bbnExtra, *bbnAdd;

private:
    bool checksPass();
    void updateOk();
    void bbnOkClick(bool email);

    db::ConnectionPtr con_;
    QString docNumber_;
    TDocType kind_;
    QString custID_;
    QList<TQuoteLetterTemplate> templates_;
    bool remerge_ = false;
    bool email_ = false;
    QList<int> extraText_;
};

// The entry routine: the choice dialog when a last letter exists, else the form.
void ShowQuoteGroupToWord(const QString &docNumber, TDocType kind);

} // namespace zarn::cm::letters
