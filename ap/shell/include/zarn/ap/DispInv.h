#pragma once
// The invoice enquiry ("Invoice Detail"): the posted supplier invoices of
// one vendor, or of every vendor and customer, found and ordered as asked,
// with each invoice's history of postings, and the correction of an
// invoice's number and due date.
//
// Contract: the find text is bound to its condition, never written into
// the statement (a LIKE as itself: "%" and "_" match only themselves); a
// date find that is no date is refused with 6023 naming the format. The
// purchase-order find never matches a customer's invoice. The list is read
// a page at a time as the grid scrolls.

#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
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

namespace zarn::ap {

enum class TInvoiceFind { Number, Name, Invoice, Description, Date, DueDate, PurchaseOrder };
enum class TInvoiceOrder { Number, Invoice, Date, DueDate };

class TfrmDispInv : public QDialog {
    Q_OBJECT
public:
    TfrmDispInv(TdmSys &sys, const QString &vendorID, QWidget *parent = nullptr);
    ~TfrmDispInv() override;

    // Builds and opens the list as the find panel says; raises 6023.
    void BuildList();
    void Search();
    // The Edit dialog on the current invoice; the list rebuilt when it changed.
    void Edit();

    db::Query &Invoices() { return *qryInvoices_; }
    db::Query &History() { return *qryHistory_; }

    ui::DBGrid *dbgInvoices = nullptr, *dbgHistory = nullptr;
    QComboBox *cbFindBy = nullptr;
    QRadioButton *rbNumber = nullptr, *rbInvoice = nullptr, *rbDate = nullptr, *rbDueDate = nullptr;
    QCheckBox *ckDescending = nullptr;
    QLineEdit *edFind = nullptr;
    QLabel *lblLabel = nullptr, *lblCompany = nullptr, *lblDesc = nullptr;
    QPushButton *bbnOK = nullptr, *bbnEdit = nullptr, *bbnHelp = nullptr, *bbnFind = nullptr;

private:
    TInvoiceOrder order() const;
    void openHistory();
    void showCurrent();

    TdmSys &sys_;
    QString vendor_;
    std::unique_ptr<db::Query> qryInvoices_, qryHistory_;
};

void ShowAPInvoices(const QString &vendorID = {});

} // namespace zarn::ap
