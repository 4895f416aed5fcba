#pragma once
// The order-entry purge: documents dated on or before a cut-off are collected
// (Normal: quotes, quote groups with their member quotes, posted invoices and
// credit notes; Affecting Stock: orders and unposted invoices and credit
// notes) and deleted with everything that hangs on them. Each document goes
// in one unit of work while its header is locked; a failure rolls that
// document back whole and stops the run. Stock mode puts shipped quantities
// back; purchase orders raised from a purged document give back their
// unreceived on-order quantity. The work-in-progress balances are recomputed
// at the end, also after a failure.

#include "zarn/base/KvoRept.h"
#include "zarn/db/Connection.h"
#include "zarn/reportcontrols/KvoRptCom.h"

#include <QDate>
#include <QDialog>
#include <QSet>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace zarn::oe {

struct TPurgeDocKey {
    QString number; // as stored
    QString type;   // the OE.TYPE letter
    bool operator==(const TPurgeDocKey &) const = default;
};

// The collection and deletion, without a window.
class TOEPurge {
public:
    TOEPurge(db::ConnectionPtr con, bool affectStock);

    // Fills the document and purchase-order lists from scratch. A document
    // whose purchase order is named on a line of a document that stays is
    // left out, with its purchase orders.
    void CollectDocuments(const QDate &cutOff);
    // Raises 6115[name of the table] when another program holds a row of a
    // table the purge writes (6115[1017] for OE); nothing has been deleted
    // then.
    void CheckNotInUse();
    // Deletes every collected document, one unit of work each, then
    // recomputes the work-in-progress balances. A failure stops the run
    // after the balances are recomputed and is raised.
    void PurgeDocuments();
    // Puts Qty of Item back on hand (and at Location on multi-location
    // systems); a kit without component lines gives back its components.
    void RestoreStock(const QString &item, int location, double qty);

    const std::vector<TPurgeDocKey> &Documents() const { return documents_; }
    const QStringList &PurchaseOrders() const { return purchaseOrders_; }
    bool AffectStock() const { return affectStock_; }

    // Called inside a document's unit of work just before it commits (tests
    // force a failure there).
    std::function<void(const TPurgeDocKey &)> beforeCommit;

private:
    void purgeDocument(const TPurgeDocKey &doc);
    void restoreLine(const QString &number, const QString &type, double recordNo, const QString &item, int location,
                     double qty);
    void restoreItem(const QString &item, int location, double qty, QSet<QString> &kitsWalked);
    void deletePurchaseOrders(const QString &number, const QString &type);
    QStringList purchaseOrdersOf(const TPurgeDocKey &doc);

    db::ConnectionPtr con_;
    bool affectStock_;
    bool multiLoc_ = false;
    bool invSample_ = false;
    std::vector<TPurgeDocKey> documents_;
    QStringList purchaseOrders_;
};

// The listing's parameter form: the cut-off ("Cut Off Date", long date) and
// the mode ("Type") as the option lines of page 1.
class TfrmOEPurgeReport : public reportcontrols::TKvoRptForm {
    Q_OBJECT
public:
    TfrmOEPurgeReport(bool affectStock, const QDate &cutOff, QWidget *parent = nullptr);

    reportcontrols::TKvoRptNVC *rptDate = nullptr;
    reportcontrols::TKvoRptNVC *rptType = nullptr;
};

// The listing shown before the question.
class TOEPurgeRpt : public TKvoReport {
public:
    TOEPurgeRpt(db::ConnectionPtr con, bool affectStock, const std::vector<TPurgeDocKey> &documents,
                const QStringList &purchaseOrders, const QDate &cutOff);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    db::ConnectionPtr con_;
    std::vector<TPurgeDocKey> documents_;
    QStringList purchaseOrders_;
    bool inDocuments_ = true;
};

void RunOEPurgeReport(const db::ConnectionPtr &con, bool affectStock, const std::vector<TPurgeDocKey> &documents,
                      const QStringList &purchaseOrders, const QDate &cutOff);

class TfrmOEPurge : public QDialog {
    Q_OBJECT
public:
    TfrmOEPurge(db::ConnectionPtr con, bool affectStock, QWidget *parent = nullptr);

    void bbnOKClick();
    TOEPurge &Purge() { return purge_; }

    QLineEdit *edDate = nullptr;
    QCheckBox *ckbShowReport = nullptr;
    QTextEdit *reWarning = nullptr;
    QPushButton *bbnPick = nullptr;
    QPushButton *bbnOK = nullptr;
    QPushButton *bbnCancel = nullptr;
    QPushButton *bbnHelp = nullptr;

private:
    // The cut-off; raises 6023 for a text that is no date.
    QDate cutOff() const;

    db::ConnectionPtr con_;
    TOEPurge purge_;
};

void ShowOEPurge(bool affectStock);

} // namespace zarn::oe
