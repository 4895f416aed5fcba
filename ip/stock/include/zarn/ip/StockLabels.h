#pragma once
// "Stock Labels": rolls and other stock pieces listed from the receipts
// whose labels are not printed yet, those already printed, or all stock on
// hand; the ticked rows print one roll label each through "IP_StockLabel"
// (data connection rvIPStockLabels), and a label that went to a printer or a
// file marks the receipts behind it as printed.
//
// Contract:
// - The list statement takes its find text bound, never spliced; its
//   grouping names expressions, not output aliases (ITEM has a PONUMBER of
//   its own, which an alias would clash with on PostgreSQL).
// - Consecutive print rows with the same item, order document (and location
//   with stock locations) make one label: QTY their sum, QTYS their
//   quantities joined by ", ".
// - Marking touches only the receipts behind the printed labels (same item,
//   order document and location, not marked yet), all in one transaction.
// - No printer: 6547 and nothing changes.

#include "zarn/db/Connection.h"
#include "zarn/layout/Layout.h"
#include "zarn/layout/LayoutRun.h"

#include <QDialog>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zarn {
class TdmSys;
}

namespace zarn::db {
class Query;
}

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ip {

inline constexpr const char *kStockLabelReport = "IP_StockLabel";
inline constexpr const char *kStockLabelConnection = "rvIPStockLabels";

// The command: the modal dialog.
void ShowStockLabels();
// Registers the command's routine with the main window.
void InstallStockLabels();

enum class TLabelShow { Unprinted = 0, Printed = 1, All = 2 };
// The "Find By" and "Order By" columns, in their order.
enum TLabelColumn { lcItem = 0, lcDesc, lcDocket, lcRoll, lcDyeBatch, lcBin };

struct TStockLabelChoice {
    TLabelShow show = TLabelShow::Unprinted;
    int findBy = lcDesc;
    int orderBy = lcDesc;
    bool descending = false;
    QString findText;
    bool multiLoc = false;
    bool printMode = false;
};

struct TStockLabelSql {
    QString sql;
    db::Params params;
    QString fallback; // the statement up to its source, opened when the full one fails
};
TStockLabelSql StockLabelListSql(const TStockLabelChoice &choice);

// One row of the list.
struct TStockLabelRow {
    QString item, desc, docket, roll, dyeBatch, bin, poNumber, oeNumber, oeType;
    double qty = 0;
    int itemLoc = 0;
};
// The key the ticks are kept under.
QString StockLabelKey(const TStockLabelRow &row, TLabelShow show, bool multiLoc);
QList<TStockLabelRow> ReadStockLabelRows(db::Connection &con, const TStockLabelChoice &choice);

// One label: the label table's row; oeNumber, oeType and itemLoc name the
// receipts behind it, docNumber the document it prints.
struct TStockLabel {
    QString item, desc, docket, dyeBatch, roll, location, notes, qtys, colour, family, shortName, custName, custId,
        docType, docNumber, salesman, jobDesc, jobNo, poNumber, oeNumber, oeType;
    double qty = 0, price = 0, buffCost = 0;
    int itemLoc = 0;
    bool byLocation = false; // stock kept per location: the receipts of itemLoc only
};
// The labels of the print rows, in their order; `notes` by row key.
QList<TStockLabel> BuildStockLabels(TdmSys &sys, const QList<TStockLabelRow> &printRows, TLabelShow show, bool multiLoc,
                                    const QMap<QString, QStringList> &notes = {});
// Marks the receipts behind `labels` printed, in one unit; answers the rows marked.
int MarkStockLabelsPrinted(db::Connection &con, const QList<TStockLabel> &labels);
// The five note lines of a ticked receipt row's order document; empty when none is found.
QStringList StockLabelDocumentNotes(db::Connection &con, const TStockLabelRow &row);
// The roll-label layout over rvIPStockLabels.
layout::TLayout StockLabelLayout();
// Runs "IP_StockLabel" over `labels` to `destination` (`file` for a file);
// true when they went to a printer or a file.
bool PrintStockLabelsTo(TdmSys &sys, const QList<TStockLabel> &labels, layout::TLayoutDestination destination,
                        const QString &file = {});

class TfrmStockLabels : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStockLabels(TdmSys &sys, const QString &userName, QWidget *parent = nullptr);
    ~TfrmStockLabels() override;

    void Rebuild();
    // Double click or space on the current row.
    void ToggleCurrent();
    void TickAll();
    void TickNone();
    // "&OK": prints the ticked rows' labels; true when they went to a printer or a file.
    bool PrintLabels();
    TLabelShow Show() const;
    bool Printed() const { return printed_; }

    QButtonGroup *rgShow = nullptr;
    QComboBox *rgFindBy = nullptr, *rgOrderBy = nullptr;
    QCheckBox *cbDescending = nullptr;
    QLineEdit *edFind = nullptr;
    QPushButton *bbnFind = nullptr, *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr;
    ui::DBGrid *dbgStock = nullptr;
    QPlainTextEdit *mmoNotes = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TStockLabelChoice choice() const;
    TStockLabelRow currentRow() const;
    void keepNotes();
    void showNotes();
    void refreshTicks();

    TdmSys &sys_;
    QString userName_;
    std::unique_ptr<db::Query> qryStock_;
    QMap<int, QString> locations_;
    QStringList ticked_;
    QMap<QString, QStringList> notes_;
    QString notesRow_; // the key whose notes the memo shows
    bool printed_ = false;
};

} // namespace zarn::ip
