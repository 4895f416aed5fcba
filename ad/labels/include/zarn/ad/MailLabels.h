#pragma once
// "Print Mailing Labels": address labels of ticked active customers or
// vendors on an A4 sheet of 3 x 11 labels, through the label-sheet printer.
//
// Contract: the list shows only active rows of the chosen group, found by a
// typed text matched literally (quotes, '%' and '_' included) and ordered by
// the chosen column; ticks are kept by ID across finds and orders and are
// dropped when the group changes; OK is on only while something is ticked.
// OK prints the ticked rows in the Print Order and closes the dialog; a
// failure is shown after the please-wait box has gone. Test Page prints 30
// labels of x's and leaves the dialog open.

#include "zarn/ad/LabelPrint.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"

#include <QDialog>
#include <QPrinter>
#include <QStringList>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ad {

// The lines of one address label: for a customer, line 0 names a business
// by its company and a person by title, first name and company; then the
// street, the second address line when there is one, and city, ZIP and
// state. A vendor's line 0 is its company.
QStringList MailingLabelLines(const db::DataSet &row, bool customer);

// A group of radio buttons answering the index of the one checked.
struct TLabelRadioGroup {
    QGroupBox *box = nullptr;
    QList<QRadioButton *> buttons;
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetItems(const QStringList &texts);
};

class TfrmLabels : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLabels(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmLabels() override;

    // The list again, by the find text, Find By, Order By and Descending.
    void RunList();
    void FindClick();
    void GroupChanged();
    // Ticks or unticks the current row.
    void ToggleCurrent();
    void SelectAll();
    void SelectNone();
    // OK: the ticked rows printed, then the dialog closes.
    void PrintLabels();
    void TestPage();
    void PrintSetup();

    bool NextTickedRow();
    void FillCustomerLabel();
    void FillVendorLabel();
    void FillTestLabel();
    bool TestPageMore();

    const QStringList &Ticked() const { return ticked_; }
    bool Customers() const { return rgGroup.ItemIndex() == 0; }
    db::Query &ListQuery() { return qryData_; }
    QPrinter &Printer() { return printer_; }

    QLineEdit *edFind;
    QPushButton *btnFind;
    TLabelRadioGroup rgFindBy, rgOrderBy, rgGroup, rgPrintOrder;
    QCheckBox *cbDescending;
    QGroupBox *gbCustomers;
    ui::DBGrid *grdData;
    QAction *mniSelectAll, *mniSelectNone;
    QPushButton *btnOK, *btnCancel, *btnTest, *btnSetup, *btnHelp;
    TmeLabelPrint LabelPrint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openList(bool withFind);
    void tickedChanged();
    void setTitles();
    // Runs the print with the hourglass and the please-wait box.
    void printWithWait(const std::function<void()> &print);

    db::ConnectionPtr con_;
    QPrinter printer_;
    TQtLabelPrinter qtPrinter_;
    db::Query qryData_;
    db::Query qryPrint_;
    db::Table tblCust_;
    db::Table tblVend_;
    QStringList ticked_;
    bool firstRow_ = false;
    int testCount_ = 0;
};

// Shows the dialog modally over the program's connection.
void ShowMailingLabels();

} // namespace zarn::ad
