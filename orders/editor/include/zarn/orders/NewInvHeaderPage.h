#pragma once
// The Header page of the document editor: the header row of the open
// document (status flags, options, delivery address, dates, salesperson,
// terms, job, status, entity, area, cost centre, finance and cost-plus
// pricing). What it shows follows the document's kind; what it enables
// follows whether the document may be changed, the user's level and rights,
// and for a member quote what its group decides. Rules on the fields belong
// to the data module; the page adds the picks, the job choice, the Complete
// box and the questions of On Account and Stock Transfer.

#include "zarn/orders/NewInvFrame.h"

#include <QList>
#include <memory>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace zarn::ui {
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class FieldLink;
} // namespace zarn::ui

namespace zarn::db {
class Query;
}

namespace zarn::orders {

class TNewInvHeaderPage : public TNewInvPage {
    Q_OBJECT
public:
    explicit TNewInvHeaderPage(INewInvFrame &frame, QWidget *parent = nullptr);
    ~TNewInvHeaderPage() override;

    // The ship-to choice list (cbShipToDesc): 0 blank, 1 "*** Same As Bill To ***",
    // then the customer's delivery addresses.
    int ShipToChoiceIndex() const;
    QString ShipToChoiceText() const;
    // Refills the bill-to label and the ship-to choices from the header's
    // customer (the editor's customer choice while no header is in hand);
    // the choice is set to "*** Same As Bill To ***" when asked, else blank.
    void RefillCustomerAddresses(bool sameAsBillTo);

    void DocumentOpened() override;
    void PageEntered() override;
    void PageLeaving() override;
    void PostPending() override;
    bool CanPick() const override;
    void Pick() override;

    // Shows and enables the controls for the document in hand.
    void ApplyDocumentState();

    // Controls, public so the editor and tests reach them by name.
    QLabel *lblBillTo;
    QGroupBox *gbDocStatus, *gbOptions, *gbShipTo, *gbJobStatus, *gbOther;
    ui::DBCheckBox *dbcPrinted, *dbcPosted, *dbcOnAccount, *dbcTaxIncl, *dbcStockTrans, *dbcInternal, *dbcCostPlus;
    QCheckBox *dbcComplete, *ckbFinance;
    QComboBox *cbShipToDesc, *cbCostPlusType;
    QList<ui::DBEdit *> dbeShipTo; // SHIPTO1 to SHIPTO6
    ui::DBDateEdit *dbdDate, *dbdReqdDate, *dbdLayDate;
    QLabel *lblDate, *lblReqdDate, *lblLayDate;
    ui::DBEdit *dbeSalesman, *dbeTerms, *dbeJobNo, *dbeEntity, *dbeCostCenter, *dbeCostPlusPer;
    QLabel *lblSalesman, *lblJobNo, *lblJobDesc, *lblStatus, *lblEntity, *lblEntityDesc, *lblArea, *lblCostCenter,
        *lblCostCenterDesc, *lblCostPlusPer;
    ui::DBLookupCombo *dblcStatus;
    QLineEdit *edArea, *edFinanceDsp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void fitToStoredWidth(QLineEdit *edit, const QString &field);
    void buildStatusAndOptions();
    void buildShipTo();
    void buildJobStatus();
    void buildOther();
    void watchHeader();
    void followHeader();
    void showDescriptions();
    void makePickable(QWidget *w);
    void pickFor(QWidget *w);
    void pickJob();
    void completePressed();
    void completeClicked(bool ticked);
    void onAccountClicked(bool ticked);
    void stockTransferClicked(bool ticked);
    void financeClicked(bool ticked);
    void shipToChosen();
    // The header in edit state (the row locked) before a pick stores a value.
    void editHeader();
    bool editable() const;

    std::unique_ptr<db::Query> statuses_;
    QList<QWidget *> pickable_;
    QPointer<QWidget> pickField_;
    bool following_ = false;
    bool costCentres_ = false;
};

} // namespace zarn::orders
