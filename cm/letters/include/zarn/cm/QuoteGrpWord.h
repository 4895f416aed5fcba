#pragma once
// The grouped quote letter's choice dialog, its letter form and the entry
// routine the document editor's F6 runs: create, open, remerge or e-mail the
// letter of a quote, order, invoice, quote group or member quote.

#include "zarn/cm/QuoteWord.h"
#include "zarn/common/DocTypes.h"
#include "zarn/db/Connection.h"

#include <QDialog>
#include <QList>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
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

    // Page "Copy": shown when the document was made from one whose letter
    // is on file; that letter's paragraphs become the source text.
    void PrepareCopyPage();
    // Quote Options: one more upgrade, or the selected one removed (asked).
    void AddUpgrade();
    void DeleteUpgrade();
    const QList<orders::TQuoteUpgradeRec> &Upgrades() const { return upgrades_; }
    // The extra texts the letter carries, chosen in their dialog.
    void ChooseExtraText();
    const QList<int> &ExtraTextIDs() const { return extraText_; }
    // Tender letters: the letter for the own customer and each related one
    // ticked, in ticking order; none is recorded as the last letter.
    void RunTender();
    void SetCopyText(const QString &text);
    // Leaving a percentage (a number above 0 and at most 100, or 6097 with
    // the focus back, unless the focus goes to "None") or the header picture
    // (6102 / 6211 (456) with the focus back). False when refused.
    bool FieldExit(QLineEdit *ed, QWidget *next);
    // The picture dialog for the header picture, while its box has the focus.
    void PickHeader();

    QTabWidget *pages;
    QTableWidget *dbgDocs;
    QButtonGroup *rgNames, *rgType, *rgPrompt;
    QLineEdit *edPayment, *edDeposit, *edHeader;
    QCheckBox *cbDeposit, *ckbHeader;
    QCheckBox *ckbColumns[7]; // Item, Description, Quantity, U of M, RRP, Price, Extended
    QGroupBox *gbDocs, *gbHeaderLogo, *gbQGroup, *gbDeposit, *gbItemOps, *gbUpgrades;
    QListWidget *clbGroup, *lbUpgrades;
    QPlainTextEdit *mmSource, *mmNew;
    QPushButton *bbnOk, *bbnEmail, *bbnCancel, *bbnTender, *bbnExtra, *bbnAdd, *bbnDelete, *bbnPick;

private:
    bool checksPass();
    int headerProblem() const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool leaving_ = false;
    void updateOk();
    void updatePageButtons();
    void applyTypeLayout();
    void bbnOkClick(bool email);
    TQuoteLetterTemplate currentTemplate() const;
    bool templateRefused(const TQuoteLetterTemplate &t);

    QBoxLayout *createLay_ = nullptr, *leftLay_ = nullptr, *rightLay_ = nullptr;
    QList<orders::TQuoteUpgradeRec> upgrades_;
    bool tender_ = false;

    db::ConnectionPtr con_;
    QString docNumber_;
    TDocType kind_;
    QString custID_;
    QList<TQuoteLetterTemplate> templates_;
    bool remerge_ = false;
    bool email_ = false;
    QList<int> extraText_;
};

// "Select Extra Text": the QuoteMergeExtra rows, those in `list` ticked; OK
// puts the ticked IDs into `list` in the dialog's (sorted) order.
class TfrmSelectExtraText : public QDialog {
public:
    TfrmSelectExtraText(QWidget *owner, QList<int> *list);
    void accept() override;
    // The row's text under the mouse; none clears it.
    void ShowTextOf(QListWidgetItem *item);

    QGroupBox *gbExtraText;
    QListWidget *cklExtras;
    QLabel *lbText;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<int> *list_;
    QListWidgetItem *shownItem_ = nullptr;
};

// "Select Customers for Tender": the customers related to one customer,
// found and ordered by ID, company, address or phone; a double click or the
// space key ticks or unticks one.
class TfrmQuoteGrpToWordCustomers : public QDialog {
public:
    TfrmQuoteGrpToWordCustomers(const QString &custID, QWidget *parent = nullptr);
    void RefreshList();
    void ToggleRow(int row);
    // The IDs as listed, trimmed.
    QStringList Listed() const;
    // The ticked IDs in ticking order; nothing for a missing list.
    void GetTicked(QStringList *list) const;

    QTableWidget *dbgData;
    QLineEdit *edFind;
    QPushButton *bbnFind, *bbnOK, *bbnCancel;
    QButtonGroup *rgFindBy, *rgOrderBy;
    QCheckBox *ckbDesc;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QString custID_;
    QStringList ticked_;
};

// True on OK with the ticked customers in `list`.
bool SelectTenderCustomers(const QString &custID, QStringList &list);

// The entry routine: the choice dialog when a last letter exists, else the form.
void ShowQuoteGroupToWord(const QString &docNumber, TDocType kind);

} // namespace zarn::cm::letters
