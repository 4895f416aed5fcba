#pragma once
// Maintenance moves of the Administration program: a quote (or a quote group
// with its members) copied to another customer, issued samples moved between
// customers, a purchase order given to another vendor, and the product of a
// posted invoice line changed through the posting library. Each write is one
// unit of work: it commits whole or leaves the data as it was, and what it
// checked before is checked again inside it. Refusals are EZarnException
// with their message numbers.

#include "zarn/db/Connection.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QMenu;
class QTableWidget;

namespace zarn::ad {

// Registers ShowCopyQuotes, ShowTransferSamples, ShowPurchaseOrderTransfer
// and ShowChangeProduct for the main window's menu.
void InstallADMaintTransfers();

// Called after each document, sample or write of a unit of work, inside it;
// a test raises from it to prove the unit leaves nothing behind.
using UnitStep = std::function<void(const QString &what)>;

// ---- copy quote to another customer -------------------------------------------

// A customer entered as From or To: it exists (6006/27), is active (6545) and
// differs from the other one (6088/27). A blank id passes.
void CheckTransferCustomer(db::Connection &con, const QString &id, const QString &other);
// The number is held as "Q" or "G" (6006/11) by the From customer (6336/11,27).
void CheckCopyNumber(db::Connection &con, const QString &number, const QString &from);
// Copies quote `number` (a group with its members when it is held as "G") of
// `from` as new documents of `to`; the new numbers, the first one the copied
// document itself. One transaction.
QStringList CopyQuoteGroup(const db::ConnectionPtr &con, const QString &from, const QString &to,
                           const QString &number, const UnitStep &step = {});

// The dialog of "Copy Quotes".
class TfrmCopyQuoteGroup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCopyQuoteGroup(db::ConnectionPtr con, QWidget *parent = nullptr);
    QLineEdit *dbeFrom = nullptr;
    QLineEdit *dbeTo = nullptr;
    QLineEdit *dbeInv = nullptr;
    QLabel *lblFromDsp = nullptr;
    QLabel *lblToDsp = nullptr;
    QPushButton *bbnOK = nullptr;
    QPushButton *bbnCancel = nullptr;
    QPushButton *bbnPick = nullptr;
    void UpdateCopyOK();
    void bbnOKClick();
    void bbnPickClick();

private:
    bool acceptEdit(QLineEdit *edit);
    db::ConnectionPtr con_;
    QString from_, to_, inv_;
    QLineEdit *picked_ = nullptr;
};

// ---- issued samples -----------------------------------------------------------

// Moves the samples `recordIds` (RecordID of SAMPLEIO) that `from` still
// holds to `to`: new rows with the same dates, docket and details, only the
// customer and company changed, a zero return date left empty. One
// transaction; the number moved.
int MoveSamples(const db::ConnectionPtr &con, const QString &from, const QString &to, const QList<qint64> &recordIds,
                const UnitStep &step = {});

class TfrmTransferSamples : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTransferSamples(db::ConnectionPtr con, QWidget *parent = nullptr);
    QLineEdit *dbedFrom = nullptr;
    QLineEdit *dbedTo = nullptr;
    QLabel *lblFromDsp = nullptr;
    QLabel *lblToDsp = nullptr;
    QTableWidget *dbgSamples = nullptr;
    QPushButton *bbnOK = nullptr;
    QPushButton *bbnCancel = nullptr;
    QPushButton *bbnPick = nullptr;
    const QList<qint64> &Ticks() const { return ticks_; }
    // Called inside the move after each sample (a test's look at the wait box).
    UnitStep MoveStep;
    void Toggle(int row);
    void bbnOKClick();
    void bbnPickClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool acceptEdit(QLineEdit *edit);
    void loadSamples();
    void updateOK();
    db::ConnectionPtr con_;
    QString from_, to_;
    QList<qint64> ticks_;
    QLineEdit *picked_ = nullptr;
};

// ---- purchase order transfer --------------------------------------------------

// The purchase order exists (6006/9), is not cancelled (6351/9,5062), has no
// AP docket (6351/9,5058), is on no AP batch line (6574) and has no lines of
// item type 5 (6575).
void CheckPOToTransfer(db::Connection &con, const QString &number);
// The vendor exists (6006/29), is no contractor (6310/29,45), no service
// vendor (6110) and active (6564).
void CheckPONewVendor(db::Connection &con, const QString &vendor);
// Gives the order and its type-1 items to `vendor` in one transaction,
// checking the order again inside it; 6553 when it already has the vendor.
void TransferPurchaseOrder(const db::ConnectionPtr &con, const QString &number, const QString &vendor,
                           const UnitStep &step = {});

class TfrmTransferPO : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTransferPO(db::ConnectionPtr con, QWidget *parent = nullptr);
    QLineEdit *dbedPO = nullptr;
    QLineEdit *dbedVend = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnPick = nullptr;
    void actOKExecute();
    void actPickExecute();

private:
    bool acceptEdit(QLineEdit *edit);
    void updateOK();
    db::ConnectionPtr con_;
    QString po_, vend_;
    QLineEdit *picked_ = nullptr;
};

// ---- change product on a posted invoice line ----------------------------------

// The invoice exists as "I" (6006/7) and is posted (6094/7).
void CheckChangeProductInvoice(db::Connection &con, const QString &invoice);

class TfrmChangeProduct : public QDialog {
    Q_OBJECT
public:
    // `changeRoll` stands for the posting library's call (the real one by default).
    using ChangeRollCall = std::function<bool(const QString &number, const QString &type, const QString &newItem,
                                              int recordNo, int itemLoc)>;
    explicit TfrmChangeProduct(db::ConnectionPtr con, QWidget *parent = nullptr, ChangeRollCall changeRoll = {});
    QLineEdit *dbeCustomer = nullptr;
    QLineEdit *dbeInvNo = nullptr;
    QLabel *lblCompany = nullptr;
    QTableWidget *dbgOEDet = nullptr;
    QPushButton *bbnOK = nullptr;
    QPushButton *bbnPick = nullptr;
    QMenu *pmuAssign = nullptr;
    QAction *mniChangeRoll = nullptr;
    QAction *mniReplaceWith = nullptr;
    void LoadLines();
    void SelectLine(int row);
    // The item-kind picture of a line (-1: none, the line has no item).
    int PictureOf(int row) const;
    void mniChangeRollClick();
    void mniReplaceWithClick();
    void bbnPickClick();

private:
    bool acceptEdit(QLineEdit *edit);
    void lineChanged();
    struct Line {
        QString item, number, type, itemType;
        int recordNo = 0;
    };
    QList<Line> lines_;
    db::ConnectionPtr con_;
    ChangeRollCall changeRoll_;
    QString customer_, invoice_;
    QLineEdit *picked_ = nullptr;
};

} // namespace zarn::ad
