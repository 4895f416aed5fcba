#pragma once
// "Return Stock": the stock lines deleted from order documents (DelStock)
// not yet marked returned; the ticked ones are marked returned, with today
// and the user, all in one unit.
//
// Contract:
// - The list statement takes its find text bound; a date find text that is
//   no date is refused with 6023 and the list stays.
// - The status letter of a record's purchase order: "U" unposted, "X"
//   cancelled, "C" matched to the supplier's invoice, "R" closed after
//   receipt, "B" receipted only, "P" posted; empty without a purchase order.
// - Marking skips rows gone or marked meanwhile and commits whole.

#include "zarn/base/KvoRept.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zarn {
class TdmSys;
}

namespace zarn::db {
class Connection;
class Query;
} // namespace zarn::db

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ip {

void ShowReturnStock();
void InstallReturnStock();

enum TReturnColumn { rcItem = 0, rcDesc, rcDate, rcDocument, rcPO };

struct TReturnChoice {
    int findBy = rcItem;
    int orderBy = rcItem;
    bool descending = false;
    QString findText;
};

// The list statement with its bound values; 6023 for a date find text that is no date.
QString ReturnedStockListSql(const TReturnChoice &choice, QMap<QString, QVariant> &params);
// The status letter of a purchase order's flags.
QString ReturnedStockPOStatus(bool posted, bool cancelled, bool apDocket, bool closed, bool received);
// Marks the records of `keys` returned today by `user`, in one unit; answers the rows marked.
int MarkStockReturned(db::Connection &con, const QList<double> &keys, const QString &user, const QDate &today);

// The printed list: one line per record, as the list shows it.
class TReturnedStockReport : public TKvoReport {
public:
    explicit TReturnedStockReport(QList<QStringList> rows);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    QList<QStringList> rows_;
    TWidths widths_;
    TAligns aligns_;
    QStringList captions_;
};

class TfrmReturnedStock : public QDialog {
    Q_OBJECT
public:
    TfrmReturnedStock(TdmSys &sys, const QString &userName, QWidget *parent = nullptr);
    ~TfrmReturnedStock() override;

    void Search();
    void ToggleCurrent();
    // OK: asks 14164; Yes marks the ticked records and closes.
    void MarkTicked();
    // The report's lines: every listed record, or only the ticked ones.
    QList<QStringList> ReportRows(bool all);
    // Report: asks 5373 (All / Selected), empties the find text, prints.
    void PrintReport();

    QComboBox *rgFindBy = nullptr, *rgOrderBy = nullptr;
    QCheckBox *ckbDesc = nullptr;
    QLineEdit *edFind = nullptr;
    QPushButton *bbnFind = nullptr, *bbnOK = nullptr, *bbnCancel = nullptr, *bbnReport = nullptr, *bbnHelp = nullptr;
    ui::DBGrid *dbgData = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TdmSys &sys_;
    QString userName_;
    std::unique_ptr<db::Query> qryData_;
    QStringList ticked_;
};

} // namespace zarn::ip
