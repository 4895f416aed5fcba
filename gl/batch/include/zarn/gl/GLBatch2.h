#pragma once
// "General Ledger Batch": one unposted GL journal batch, its header row in
// BATCHTTL (held in edit, so locked against every other user, while the
// window is open) and its lines in BatchDet, written line by line.
//
// Contract:
// - The running totals always equal the sums of the stored lines; a line
//   refused or cancelled leaves them as they were.
// - A new line takes the batch's highest ListOrder + 1; Insert puts it at the
//   current line's place and moves the lines from there down by one. Every
//   renumbering (insert, First, Last, Next, Prior) is one unit of work.
// - Posting or deleting a line clears the header's PRNJRNL, so the journal
//   must be printed again before the batch is posted.
// - The header is written only when debits equal credits (6146); the window
//   closes only after OK (or its close box on a balanced batch answers the
//   same questions) or after the batch was killed.
// - Every refusal is one message; nothing typed is dropped silently.
// - Saved batches: Save Batch and Kill Saved are one unit of work each; Kill
//   Saved removes the saved lines with the header.

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarn::ui {
class DBEdit;
class DBGrid;
class LineGridEditor;
} // namespace zarn::ui

namespace zarn::gl {

// "&Enter/Edit Batch": the batch choice, then the window for the answer.
void EditGLBatch();

// The number a new saved GL batch takes: "GL" and eight digits, one above
// the highest saved GL batch; GL00000000 for the first.
QString NextSavedGLBatchNumber(db::Connection &con);

class TfrmGLBatch2 : public QDialog {
    Q_OBJECT
public:
    // `batch` a GL batch number or "NEW"; `userName` writes USERNAME of new
    // lines. Raises the numbered refusals of opening (6006, 6246, 6232, the
    // record-locked message).
    TfrmGLBatch2(const QString &batch, const QString &userName, QWidget *parent = nullptr);
    ~TfrmGLBatch2() override;

    db::Table tblPeriods, tblBatchTTL, tblGSTRates;
    // The batch's lines in line order (BatchDet over index LISTORDER, ranged
    // to the batch), written as each line is posted.
    db::Table qryBatchDet;
    db::Query qryAcct;

    QString Batch() const;
    db::Money DebitTotal() const { return debits_; }
    db::Money CreditTotal() const { return credits_; }
    bool Accepted() const { return accepted_; }
    // The highest ListOrder of the batch; -1 when the query fails.
    int MaxListOrder();

    // Commands (also the buttons' work).
    void actOK();
    void actAdd();
    void actDelete();
    // Marks the current line's place for the next new line.
    void actInsert();
    void actReverse();
    void actKillBatch();
    void actFirst();
    void actLast();
    void actNext();
    void actPrior();
    void actSaveBatch();
    void actLoadBatch();
    void actKillSaved();
    void actPick();
    // Find from the first line, Find Again from the line after the current
    // one, by the chosen column; 6077 when nothing matches.
    void actFind();
    void actFindAgain();

    // Re-decides the buttons from the lines' state.
    void UpdateButtons();

    QLabel *lblCredits = nullptr, *lblDebits = nullptr, *lblDifference = nullptr;
    QLabel *lblHeaderDateCheck = nullptr, *lblLineDateCheck = nullptr, *lblPerCheck = nullptr, *lblAcctDsp = nullptr;
    ui::DBEdit *dbeDate = nullptr, *dbePeriod = nullptr, *dbeTotal = nullptr, *dbeDesc = nullptr;
    ui::DBGrid *dbgbatch = nullptr;
    QLineEdit *edFind = nullptr;
    QComboBox *cmbFindBy = nullptr; // Account, Date, Debit, Credit, Desc
    QPushButton *bbnFind = nullptr, *bbnFindAgain = nullptr;
    QPushButton *bbnOK = nullptr, *bbnPick = nullptr, *bbnReverse = nullptr, *bbnAdd = nullptr, *bbnDelete = nullptr,
                *bbnKill = nullptr, *bbnSave = nullptr, *bbnLoad = nullptr, *bbnKillSaved = nullptr, *bbnHelp = nullptr,
                *bbnFirst = nullptr, *bbnPrior = nullptr, *bbnNext = nullptr, *bbnLast = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openHeader(const QString &batch);
    void attachHeaderRules();
    void attachLineRules();
    void buildForm();
    // Typing, Enter, F5 and Pick List in the lines grid.
    void buildLineKeys();
    void refreshTotals();
    void refreshChecks();
    // Writes the pending line and the header; false (message shown) on a refusal.
    bool writeAll();
    void clearJournalPrinted();
    // Runs `statements` in one unit of work and re-reads the lines.
    void renumber(const std::function<void(db::Connection &)> &statements, qint64 detailId);
    bool lineEditing() const;
    // The line and the one after (or before) it change places.
    void exchangeWithNeighbour(bool following);
    void findFrom(bool fromStart);
    // Appends one line with the values given and posts it (the line rules apply).
    void appendLine(const QString &acct, const QString &period, const QDate &date, db::Money debit,
                    db::Money credit, const QString &desc, const QString &taxCode, bool reversing);

    QString userName_;
    db::Money debits_, credits_;
    db::Money editDebit_, editCredit_; // the stored amounts of the line in edit
    db::Money deleteDebit_, deleteCredit_;
    bool accepted_ = false;
    bool killing_ = false;
    QString lastDesc_;
    int maxListOrder_ = 0;
    int insertPosition_ = 0; // 0: none pending
    ui::LineGridEditor *lineKeys_ = nullptr;
};

} // namespace zarn::gl
