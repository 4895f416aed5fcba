#pragma once
// Posting order-entry invoices and credit notes from the Order Entry
// program: the selection module TdmOEPostPick lists the documents of one
// choice (all, ticked, all postable, by department, by completing user),
// the controller TdmOEPost loads them into a TADSOEInvBatch, asks for the
// period and date (TfrmOEPostConfirm), verifies and posts them in one
// transaction; TfrmPickOEDocs is the pick of the ticked choice.
//
// Contract: the departments and users picked reach the database as bound
// values, one per item. The confirmation is asked even in a silent run; a
// silent run shows no success message. Nothing to post shows 6226 (not
// after a cancelled pick) and answers false.
//
// Several programs: before it loads them the controller takes each chosen
// document's record lock (the one an editor holds while the document is
// open) and reads it again under the lock; it holds the locks until the run
// is over. A document whose lock another program holds, or that another
// run has posted meanwhile, is passed over and named in the window (16020 -
// 16023); only what this run took is loaded, confirmed, summed and posted.
// Inside the posting's unit each document is checked again (still unposted
// and complete, 16026 refuses the run otherwise) and marked posted only when
// it still is. Order-entry runs take their documents, and run their units,
// one at a time (on SQLite the write lock does it; on PostgreSQL a lock of
// the unit), so two runs never share out one list nor wait on each other's
// rows. A run left with nothing shows the window with what was passed over
// (16027) and answers false.

#include "zarn/picklists/DocPickMultiBase.h"
#include "zarn/posting/OEInvPostingObjs.h"
#include "zarn/posting/PostingFrame.h"

#include <QSet>
#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::posting {

class TdmSys;

class TdmOEPost : public TPostingFrame<TADSOEInvBatch> {
public:
    TdmOEPost(const QString &userName, bool postableOnly, bool silent, const TOEDocList &docs,
              const QString &connectPath, TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});
    ~TdmOEPost() override;
    TADSOEInvBatch *OEBatch() const { return Posting(); }
    // The documents this run took, and the texts of those it passed over.
    const TOEDocList &Taken() const { return taken_; }
    const QStringList &PassedOver() const { return passedOver_; }
    // Lets go of the documents this run took (also done when it goes).
    void ReleaseDocuments();
    // Nothing taken while something was passed over: the window, which
    // stays open on the list until the user closes it.
    void ShowPassedOver();

protected:
    // Takes the documents first; loads only what it took.
    bool LoadBatch() override;
    // The documents have no batch number of their own.
    void Prepare(TADSOEInvBatch &batch) override;
    void LoadPosting(TADSOEInvBatch &batch) override;
    // The period and date are asked even in a silent run.
    bool Confirm() override;
    // Its own unit: the numbers are taken before it, the documents checked
    // again inside it.
    bool Post() override;
    QString Caption() const override { return QStringLiteral("Posting of Order Entry Invoices..."); }
    int InfoItems() const override;
    QString CustomCaption() const override { return QStringLiteral("Invoices"); }
    QString CustomText() const override;

private:
    void takeDocuments();
    bool stillTaken();

    const TOEDocList &docs_;
    bool postableOnly_ = false;
    TOEDocList taken_;
    QList<qint64> held_; // the OE record numbers this run holds locked
    QSet<qint64> heldKeys_; // the same, found at once however many are held
    QStringList passedOver_;
};

class TdmOEPostPick {
public:
    enum Mode { All = 0, Selective = 1, AllPostable = 2, ByDepartment = 3, ByUser = 4 };
    explicit TdmOEPostPick(const QString &connectPath, db::ConnectionPtr connection = {});
    void SetUserName(const QString &userName) { userName_ = userName; }
    void SetSilent(bool silent) { silent_ = silent; }
    // A form of the test's own for the controller's window; else it makes one.
    void SetPostingForm(TfrmPostingCommon *form) { form_ = form; }
    bool Run(int mode);
    const TOEDocList &DocList() const { return docs_; }
    // Mode 3's documents: those of the departments' salespeople, only
    // salespeople that exist; no department (the pick itself needs a tick)
    // takes every department.
    void FillByDepartments(const QStringList &departments);

private:
    void fillDocList(const QString &sql, const db::Params &params = {});
    QString connectPath_, userName_;
    bool silent_ = false;
    db::ConnectionPtr con_;
    TfrmPostingCommon *form_ = nullptr;
    TOEDocList docs_;
};

// The controller's run on `docs`: false when nothing loaded or the run
// failed; 5092[43] after a run that posted, unless silent.
bool PostOEDocuments(const QString &userName, const QString &connectPath, const TOEDocList &docs, bool silent,
                     bool postableOnly, TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});

// "Confirm": count, total, period and date of the posting.
class TfrmOEPostConfirm : public QDialog {
    Q_OBJECT
public:
    TfrmOEPostConfirm(db::ConnectionPtr con, TdmSys &sys);
    void SetCount(int count);
    void SetTotal(Money total);
    QString GetPeriod() const { return period_; }
    QDate GetDate() const { return date_; }

    // The period typed: refused (message, previous period kept) when it does
    // not exist or is closed, or when it is not the AR period and the user
    // answers No. The date follows the period.
    bool SetPeriodText(const QString &period);
    void bbnOKClick();
    void bbnPickClick();

    QLabel *lbInvDSP, *lbTotalDSP;
    QLineEdit *dbedPeriod, *dbedDate;
    QPushButton *bbnOK, *bbnCancel, *bbnPick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dbedPeriodChange();
    db::ConnectionPtr con_;
    TdmSys &sys_;
    QString arPeriod_, period_;
    QDate date_;
};

bool ConfirmOEPosting(const db::ConnectionPtr &con, TdmSys &sys, int count, Money total, QString &period,
                      QDate &date);

// "Select Order Entry Documents": unposted, complete invoices and credit
// notes to tick.
class TfrmPickOEDocs : public picklists::TDocPickMultiBase {
    Q_OBJECT
public:
    enum Flag { fPosted = 1, fComplete = 2 };
    TfrmPickOEDocs(db::ConnectionPtr con, int mustBeTrue, int mustBeFalse, const QString &docTypeList);
    // Appends the ticked documents, only to an empty list.
    void GetTickedDocs(TOEDocList &docs);

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    int mustBeTrue_, mustBeFalse_;
    QString docTypes_;
};

bool PickOEDocuments(const db::ConnectionPtr &con, int mustBeTrue, int mustBeFalse, TOEDocList &docs);

} // namespace zarn::posting
