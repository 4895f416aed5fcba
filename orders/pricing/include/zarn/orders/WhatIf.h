#pragma once
// "What if": the what-if calculator around its pricing model for one open
// document. Restore loads the document's top-level lines (kits valued from
// their components) into working lines; the change box runs one repricing
// mode at a time (Apply), the grid takes a price, margin or markup per line
// and the Fix ticks; Commit writes Price, Extend and Rounding of every
// non-kit line back in one transaction (a failure writes nothing and keeps
// the dialog open). It never writes the header, kit lines or components.
// The logged-on user (ProgramUserContext) needs right 3 for the cost column
// and right 53 for the commission column and total. F5 opens the calculator
// on a change box or on the grid's editable cell; Ctrl+Delete takes a line
// (not a kit) out of the what-if, so Commit leaves its stored price alone.

#include "zarn/common/DocTypes.h"
#include "zarn/db/Connection.h"
#include "zarn/orders/CommCalc.h"
#include "zarn/orders/WhatIfModel.h"

#include <QDialog>
#include <functional>
#include <memory>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::db {
class Query;
}

namespace zarn::orders {

class TfrmWhatif : public QDialog {
    Q_OBJECT
public:
    // EZarnException 6006 (26) when the document does not exist.
    TfrmWhatif(db::ConnectionPtr con, const QString &docNumber, const QString &docType, QWidget *parent = nullptr);
    ~TfrmWhatif() override;

    TWhatIfModel &model() { return model_; }
    bool Committed() const { return committed_; }

    // The change box's edit for a mode, the mode label and the "$" tick.
    QLineEdit *changeBox(TWhatIfMode mode) const;
    QLabel *modeLabel() const { return lbWhatif_; }
    QCheckBox *moneyMode() const { return cbMoney_; }
    QTableWidget *grid() const { return grid_; }
    QPushButton *applyButton() const { return btnApply_; }
    QPushButton *commitButton() const { return btnCommit_; }
    QPushButton *restoreButton() const { return btnRestore_; }
    // A figure of the "Totals" box by its label ("Total :" ...).
    QString TotalText(const QString &label) const;
    bool TotalShown(const QString &label) const;

    // Typing into a change box (mode label, Apply on, Commit off) and
    // leaving it (6097, 6013, 6014 shown; false when refused).
    void BoxEdited(TWhatIfMode mode);
    bool BoxLeft(TWhatIfMode mode);

    // F5 in a change box: the calculator on the box's number (0 when it has
    // none); its result goes into the box as a typed value.
    void BoxCalculator(TWhatIfMode mode);
    // F5 in the grid: the calculator on the current editable cell (price,
    // margin or markup), its result entered as if typed. False when the
    // cell takes no value or the calculator was closed without a result.
    bool GridCalculator();
    // Ctrl+Delete in the grid: the current line leaves the what-if; a kit
    // line stays (false).
    bool DeleteCurrentLine();

    // Tests fail a write here to see nothing stays written.
    std::function<void(double recordNo)> onCommitLine;

public slots:
    void bbnRestoreClick();
    void bbnApplyClick();
    void bbnCommitClick();
    // All / None of the grid's menu.
    void FixAll(bool fixed);

private:
    void buildChangeBox(QBoxLayout *into);
    void fillGrid();
    void showTotals();
    void cellEdited(int row, int column);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void clearWhatIf();
    void commitLines();
    Money commissionOf(const TWhatIfLine &line);

    db::ConnectionPtr con_;
    QString number_, type_;
    bool committed_ = false, filling_ = false;
    TWhatIfModel model_;
    std::unique_ptr<db::Query> header_;
    std::unique_ptr<TdmCommCalcBase> calc_;
    std::unique_ptr<db::Query> commRow_;
    QLineEdit *boxes_[5];
    QLabel *units_[4];
    QLabel *lbWhatif_;
    QCheckBox *cbMoney_;
    QTableWidget *grid_;
    QList<QLabel *> totalLabels_, totals_;
    QPushButton *btnApply_, *btnRestore_, *btnCommit_;
    int activeBox_ = -1;
};

// The dialog behind ExecuteWhatIf; true when it committed.
bool ExecuteWhatIfDialog(const QString &docNumber, TDocType docType);

} // namespace zarn::orders
