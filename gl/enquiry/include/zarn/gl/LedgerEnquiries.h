#pragma once
// Two looks at the posted ledger that change nothing: the sub-ledger report
// (the GL rows one source posted over a date range, with their totals) and
// the Account Details enquiry (one posting account's rows over a range of
// periods, on screen).

#include "zarn/base/KvoRept.h"
#include "zarn/db/Connection.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::gl {

struct TSubLedgerParams {
    QString source = QStringLiteral("AP");
    QDate start, end;
};

// The "Sub Ledger" list: its items and the GL source code of each.
const QList<QPair<QString, QString>> &SubLedgerSources();

// 6042 (32, 33) for a blank date, 6007 for an end before the start.
void CheckSubLedgerParams(const TSubLedgerParams &p);

namespace subrpt {

class TRpt : public TKvoReport {
public:
    TRpt(db::ConnectionPtr con, TSubLedgerParams params);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    db::ConnectionPtr con_;
    TSubLedgerParams p_;
    TWidths widths_;
};

} // namespace subrpt

class TfrmSubRpt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSubRpt(QWidget *parent = nullptr);
    TSubLedgerParams Params() const;
    void bbnOKClick();

    QComboBox *cmbModule;
    QDateEdit *edStart, *edEnd;
};

void RunSubLedgerReport();

class TfrmAcctDetails : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAcctDetails(db::ConnectionPtr con, QWidget *parent = nullptr);
    // Typed values, checked as the dialog checks them on leaving an edit:
    // 6006 (82) for an account not in the chart, 6062 (82) for a header
    // account, 6006 (153) for a period not in PERIODS. A blank value clears
    // the field. Raise; the rows are read again once all three are filled.
    void SetAccount(const QString &text);
    void SetStartPeriod(const QString &text);
    void SetEndPeriod(const QString &text);
    void bbnPickClick();
    int RowCount() const;

    QLineEdit *dbeAcct, *dbeStart, *dbeEnd;
    QTableWidget *dbgDetails;
    QPushButton *bbnPick, *bbnOK, *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetSQL();
    void SetPeriod(QLineEdit *edit, QString &held, const QString &text);
    void Typed(QLineEdit *edit);
    db::ConnectionPtr con_;
    QString acct_, start_, end_;
    QLineEdit *picking_ = nullptr;
};

void RunAccountDetails();

} // namespace zarn::gl
