#pragma once
// The samples lent to customers and prospects, after the card has issued
// them: processing a customer's loans into a new quote or invoice, returning
// loans, the appro docket of the loans still out, and which product a sample
// stands for.
//
// Processing asks every question (the go-ahead, the job, price-list prices,
// typed costs, reservations) and takes every number before one unit of work
// writes the document whole: header, lines, notes, totals, commission, work
// in progress, stock and lost marks. A refusal on the way leaves nothing.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarn {
class TdmSys;
namespace ui {
class DBGrid;
}
} // namespace zarn

namespace zarn::cm {
class TSampleRules;
}

namespace zarn::cm::samples {

// ---- Processing loans into a document -----------------------------------

enum class TSampleMake { Quote = 0, InvoiceLost = 1, InvoiceOthers = 2 };

// What the processing needs of the program around it.
struct TSampleProcessOptions {
    QString entity;          // the user's entity (NAMES.ENTITY)
    bool useMargins = false; // "Use &Margins for Cost+ Pricing"
    bool trueCost = false;   // "Use True Costs For Margin Reports"
};

// One line of the document to be made, with everything asked already.
struct TSampleLine {
    qint64 loan = 0; // the SAMPLEIO RecordID
    QString item, desc, taxable;
    int loanItemType = 0;
    int itemLoc = 0;
    db::Money price, rrp, cost, salesCost, rounding, extend;
    bool onSale = false;
    QString saleNote;
};

class TSampleProcessor {
public:
    // 6105 (27) for an empty ID, 6006 (27) when it is no customer's.
    TSampleProcessor(db::ConnectionPtr con, const QString &customerID, const QString &salesperson,
                     TSampleProcessOptions options);

    const QString &CustomerID() const { return custId_; }
    // The loans the choice lists, with bound values: RecordID, ITEM, DESC, TYPE.
    static QString ListSql(TSampleMake what);
    db::Params ListParams(TSampleMake what) const;

    // Asks and makes the document of the ticked loans (RecordIDs); the new
    // document's number, or empty when the user stopped before anything was
    // written. Refusals raise; nothing is then written.
    QString Process(TSampleMake what, const QList<qint64> &loans);
    // The type letter of the document the choice makes.
    static QString DocType(TSampleMake what);

private:
    QChar priceLevel() const;
    bool taxInclusive() const;
    std::optional<double> rate(const QString &code) const;
    // The job number: a new one (its description in `newJobDesc`, written
    // with the document) or an existing one; empty when cancelled.
    QString chooseJob(QString &newJobDesc);
    std::optional<TSampleLine> quoteLine(qint64 loan);
    std::optional<TSampleLine> invoiceLine(qint64 loan);
    void askCost(TSampleLine &line);
    void tellReservations(const QString &item, double reserved);
    void write(TSampleMake what, const QString &number, const QString &jobNo, const QString &newJobDesc,
               const QList<TSampleLine> &lines);

    db::ConnectionPtr con_;
    QString custId_, salesperson_;
    TSampleProcessOptions options_;
    QVariantMap cust_;
};

// "Process Samples": the customer's loans of the chosen kind, ticked by
// double-click or space; OK makes the document and opens it in the editor.
class TfrmProcessSamples : public QDialog {
    Q_OBJECT
public:
    TfrmProcessSamples(db::ConnectionPtr con, const QString &customerID, const QString &salesperson,
                       TSampleProcessOptions options, QWidget *parent = nullptr);
    ~TfrmProcessSamples() override;

    QButtonGroup *rgWhat;
    ui::DBGrid *dbgSamples;
    QPushButton *bbnOK;
    QPushButton *bbnCancel;
    db::Query &samples() { return *qrySamples_; }
    TSampleMake What() const;
    // Toggles the tick of the current row.
    void ToggleTick();
    int TickCount() const { return int(ticks_.size()); }
    // The number made by OK, empty when none.
    const QString &MadeNumber() const { return made_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void openList();
    void okClicked();

    TSampleProcessor processor_;
    QString salesperson_;
    std::unique_ptr<db::Query> qrySamples_;
    QList<qint64> ticks_;
    QString made_;
};

// The card's entry: the dialog modally, with the main window's user entity
// and pricing options; refusals before it opens reach the caller.
void ShowProcessSamples(const QString &customerID, const QString &salesperson);

// ---- Returning loans ------------------------------------------------------

// "Return Samples": one borrower's loans still out, or everybody's (empty ID).
class TfrmReturnSamples : public QDialog {
    Q_OBJECT
public:
    TfrmReturnSamples(db::ConnectionPtr con, const QString &id, bool isCustomer, bool firstFoundRight,
                      QWidget *parent = nullptr);
    ~TfrmReturnSamples() override;

    QLineEdit *edSample;
    ui::DBGrid *dbgReturns;
    QGroupBox *gbWhat;
    QRadioButton *rbOut;
    QRadioButton *rbLost;
    QGroupBox *gbOptions;
    QCheckBox *ckbReturnFirst;
    QPushButton *bbnOK;
    QPushButton *bbnReturn;
    db::Query &returns() { return *list_; }
    int TickCount() const { return count_; }

    // Enter in the sample box.
    void SampleEntered();
    // Double-click or space on the current row.
    void ToggleTick();
    void SelectAll(bool on);
    // Returns every ticked loan, each in one unit of work with its stock.
    void ReturnTicked();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void openList(const QString &item = {});
    void clearTicks();
    void setTick(bool on);
    bool lostList() const;

    db::ConnectionPtr con_;
    QString id_;
    bool isCustomer_;
    bool invSample_ = false;
    bool multiLoc_ = false;
    int count_ = 0;
    std::unique_ptr<db::Query> list_;
};

void ShowReturnSamples(const QString &id, bool isCustomer);

// One loan booked back in its own unit of work with its stock (none for a
// lost loan); false when it is no longer out as the user saw it (another
// program returned it, or marked it lost meanwhile).
bool ReturnLoan(db::Connection &con, const TSampleRules &rules, qint64 recordId, bool lostAsShown);

// ---- Appro docket -----------------------------------------------------------

// The report and its two data connections.
extern const QString kApproDocketReport;
extern const QString kApproCustomerConnection;
extern const QString kApproDetailsConnection;

// A new docket of the borrower's loans still out: the number and stamps
// commit together before the report runs. 6547 and false without a printer.
bool PrintApproDocket(const QString &id, bool isCustomer, bool showPrices);
// The docket again, as it was: changes nothing.
bool ReprintApproDocket(const QString &id, const QString &docketNo, bool isCustomer, bool showPrices);
// Both on the given data module, into `file` as PDF when given (tests).
bool RunApproDocket(TdmSys &sys, const QString &id, const QString &docketNo, bool isCustomer, bool showPrices,
                    const QString &file = {});

// ---- Sample information --------------------------------------------------------

class TfrmSampleInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSampleInfo(db::ConnectionPtr con, QWidget *parent = nullptr);

    QLineEdit *dbeItem;
    QCheckBox *ckbGST;
    QRadioButton *rbSamples;
    QRadioButton *rbItems;
    QPushButton *bbnPick;
    QPushButton *bbnOK;
    // The detail labels by field: ITEM, DESC, CLASSDESC, VENDDSP, DSP_PRICE,
    // DESC_A, UOFMSALES, SORTKEY, SORTCOLOUR, SUBDESC, DSP_SPECIAL.
    QLabel *detail(const QString &field) const;

    // Enter in the number box: shows the item, or raises the refusal.
    void Confirm();
    void Pick();
    void Redraw();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void clearDetails();
    db::ConnectionPtr con_;
    QMap<QString, QLabel *> details_;
    QVariantMap shown_;
};

void ShowSampleInfo();

// Registers the routines above behind the card's answers, the menu's
// "Bulk Sample Return" and the toolbar's "Sample Information".
void InstallSamples();

} // namespace zarn::cm::samples
