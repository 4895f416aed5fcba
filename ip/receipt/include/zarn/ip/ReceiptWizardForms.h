#pragma once
// The receipt wizard's stage forms: the base every stage form shares, stage
// one (choosing the purchase order to receive) and the review. Each is made
// by the run loop with the data module and its stage data, filled by
// LoadStage, shown modally through the prompt service and read for its
// result; the close box answers wrCancel.
//
// InstallReceiptWizardForms gives a wizard's data module the real forms of
// every stage (stage one, the stages two, the review and the receipt).

#include "zarn/ip/ReceiptWizard.h"
#include "zarn/db/Table.h"

#include <QDialog>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zarn::ui {
class DBEdit;
class DBGrid;
class LineGridEditor;
}

namespace zarn::ip {

void InstallReceiptWizardForms(TWizardDM &wizard);

// What the stage forms share: a button with a language text, a field's
// amount (0 when empty) and the rule of a typed cost: blank clears it, an
// amount above 0 is stored (rounded to two decimals with `round2`), letters
// are refused with 6097 and anything else with 6068 naming text `label`.
QPushButton *WizardButton(QWidget *parent, const char *name, int caption);
Money FieldMoney(const db::Field &f);
void SetWizardCostText(db::Field &field, const QString &text, int label, bool round2);
// Gives `wizard` the stages two of customer and multi orders.
void InstallCustomerReceiptStages(TWizardDM &wizard);

class TWizardForm : public QDialog, public TWizardStage {
    Q_OBJECT
public:
    TWizardForm(TWizardDM &dm, TWizardData &data, QWidget *parent = nullptr);

    TWizardResult Execute() override;
    virtual void SaveStage() {}
    void SetWizardResult(TWizardResult code) { result_ = code; }
    TWizardResult WizardResult() const { return result_; }

protected:
    // Sets the result and closes.
    void finish(TWizardResult code);
    TWizardDM &dm_;
    TWizardData &data_;

private:
    TWizardResult result_ = wrCancel;
};

class TfrmWizardStage1 : public TWizardForm {
    Q_OBJECT
public:
    TfrmWizardStage1(TWizardDM &dm, TWizardStageOne &data, QWidget *parent = nullptr);
    ~TfrmWizardStage1() override;

    void LoadStage() override;
    void SaveStage() override;

    void bbnPickClick();
    void bbnClearClick();
    void rgTypeClick();
    // Writes every entry not yet stored (as leaving it would); false when one
    // was refused. Then sets wrNext, saves and closes.
    void bbnNextClick();
    bool CommitEntries();
    int Choice() const;
    db::Table &Source() const { return *tblSource_; }

    QGroupBox *rgType;
    QButtonGroup *typeButtons;
    QList<QRadioButton *> typeChoices;
    ui::DBEdit *dbeCustID, *dbeInvNO, *dbePONO, *dbeBackNo;
    QGroupBox *gbInfo;
    QLabel *lblInvDsp, *lblDTDsp, *lblPODsp, *lblVendor, *lblCustomer, *lblSalesPerson;
    QList<QLabel *> lblShips;
    QList<QWidget *> docInfo; // the order-document information and its labels
    // Each information value with its caption, for what a screen reader says.
    QList<std::pair<QLabel *, QString>> infoCaptions_;
    QPushButton *bbnPick, *bbnClear, *bbnNext, *bbnCancel, *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void declareSource();
    void sourceChanged();
    void CalcInformation();
    void EnableNext();
    void ShowChoice();
    void setField(const QString &field, const QString &value);
    QString displayName(const QString &custID);
    TWizardStageOne &one() const { return static_cast<TWizardStageOne &>(data_); }

    std::unique_ptr<db::Table> tblSource_;
    QString tempName_;
    bool knownType_ = false;
    int choice_ = rcCustomer;
};

class TfrmWizardStage3 : public TWizardForm {
    Q_OBJECT
public:
    TfrmWizardStage3(TWizardDM &dm, TWizardData &data, QWidget *parent = nullptr);
    void LoadStage() override;

    QGroupBox *gbChanges;
    QListWidget *lbToDo;
    QPushButton *bbnNext, *bbnPrev, *bbnCancel, *bbnHelp;
};

// Stage two of a stock order: the lines to receive and the rolls each
// arrives as, in two temporary tables; writes nothing to the database.
class TfrmWizardStage2Stock : public TWizardForm {
    Q_OBJECT
public:
    TfrmWizardStage2Stock(TWizardDM &dm, TWizardStageTwoStock &data, QWidget *parent = nullptr);
    ~TfrmWizardStage2Stock() override;

    void LoadStage() override;
    void SaveStage() override;
    // The handlers, public so tests press them as a user would.
    void ckbDiffClick();
    void ckbAssignClick();
    void bbnNextClick();
    // "Split Roll" of the roll grid's pop-up menu.
    void mniSplitClick();
    bool SplitAllowed();
    // Pick (the button, or a double click in the roll grid) on the roll
    // grid's entity, location, sample category or class column.
    void actPickExecute();
    void actPickUpdate();
    // Moves to the line with this index (0-based) as a click in the grid.
    void GoToLine(int index);
    int NotArrived() const { return notArrived_; }

    db::Table &Lines() const { return *tblIPDet_; }
    db::Table &Rolls() const { return *tblRolls_; }

    QGroupBox *gbLines, *gbRolls;
    ui::DBGrid *grdLines, *grdRolls;
    QLabel *lblQtyDisplay, *lblReason, *lblFactor, *lblRolls, *lblDocket, *lblAssignItem;
    QCheckBox *ckbDiff, *ckbAssign;
    ui::DBEdit *edDocket;
    QPushButton *bbnPick, *bbnNext, *bbnPrev, *bbnCancel, *bbnHelp;
    QAction *mniSplit;
    // How the clerk types into the roll grid, picks and calculates there.
    ui::LineGridEditor *rollEditor = nullptr;

private:
    void declareTables();
    void declareRollTyping();
    void storeRollCell(int row, const QString &field, const QString &text);
    // Stores the roll the clerk is typing into (throws its refusal), and
    // says whether it was stored, any refusal shown.
    void storeTypedRoll();
    bool rollStored();
    void dataChange();
    void sizeRollGrid();
    void refreshRolls();
    int rollCount();
    int lineType();
    bool applyDifference(Money qty, int code);
    void replaceRolls(const QList<Money> &pieces, int code);
    void enableNext();
    void afterDifference();
    TWizardStageTwoStock &two() const { return static_cast<TWizardStageTwoStock &>(data_); }

    std::unique_ptr<db::Table> tblItemLoc_, tblClasses_, tblItemCat_;
    std::unique_ptr<db::Table> tblIPDet_, tblRolls_;
    QString linesName_, rollsName_;
    int notArrived_ = 0;
    bool internal_ = false;
    qint64 currentLine_ = -1;
};

// Stage two of a customer or a multi order: the order lines waiting on the
// purchase order, each with its cuts, in two temporary tables. Only Split
// Cut and Split Line write, at once, each in a unit of work of its own.
class TfrmWizardStage2Cust : public TWizardForm {
    Q_OBJECT
public:
    TfrmWizardStage2Cust(TWizardDM &dm, TWizardStageTwoCust &data, QWidget *parent = nullptr, bool multi = false);
    ~TfrmWizardStage2Cust() override;

    void LoadStage() override;
    void SaveStage() override;
    // The handlers, public so tests press them as a user would.
    void ToggleArrived(); // a double click on the Arrived column
    void ckbCustDiffClick();
    void ckbCustAssignClick();
    void ckbUseSeperateClick();
    void bbnNextClick();
    void mniSplitClick();
    bool SplitCutAllowed();
    void actSplitOELineExecute();
    bool SplitLineAllowed();
    // Moves to the line / cut with this index (0-based) as a click would.
    void GoToLine(int index);
    void GoToCut(int index);
    bool Multi() const { return multi_; }
    int CutsPresent() const { return present_; }

    db::Table &Lines() const { return *tblOEDet_; }
    db::Table &Cuts() const { return *tblCuts_; }

    QGroupBox *gbLines, *gbCuts, *gbDetails;
    ui::DBGrid *grdLines, *grdCuts;
    QLabel *lblQtyDisplay, *lblReason, *lblAssignItem;
    QLabel *lblDocket, *lblRoll, *lblDyeBatch, *lblBinLoc, *lblEntity, *lblLocation;
    ui::DBEdit *edDocket, *edRoll, *edDyeBatch, *edBinLoc, *edEntity, *edLocation;
    QCheckBox *ckbCustDiff, *ckbCustAssign, *ckbUseSeperate;
    QPushButton *bbnPick, *bbnNext, *bbnPrev, *bbnCancel, *bbnHelp;
    QAction *actSplitOELine, *mniSplit;
    // How the clerk types the line grid's costs.
    ui::LineGridEditor *linesEditor = nullptr;

private:
    void declareTables();
    void lineChanged();
    void cutChanged();
    void showLineState();
    void refreshCuts();
    void resetCuts(bool arrived);
    void applyCostRule(int reason);
    void enableNext();
    void splitCut(const QList<Money> &pieces);
    void reloadAt(const QString &number, const QString &type, double recordNo);
    int lineType();
    void lockLineFields(bool locked);
    // The form's own writes to the line's read-only fields, while it lives.
    struct TLineWritable {
        explicit TLineWritable(TfrmWizardStage2Cust &f) : f_(f)
        {
            if (f_.writers_++ == 0)
                f_.lockLineFields(false);
        }
        ~TLineWritable()
        {
            if (--f_.writers_ == 0)
                f_.lockLineFields(true);
        }
        TfrmWizardStage2Cust &f_;
    };
    int writers_ = 0;
    TWizardStageTwoCust &two() const { return static_cast<TWizardStageTwoCust &>(data_); }

    std::unique_ptr<db::Table> tblOEDet_, tblCuts_;
    QString linesName_, cutsName_;
    bool multi_ = false;
    int internal_ = 0;
    int present_ = 0;
    QString currentNumber_, currentType_;
    double currentRec_ = -1;
    bool keepTexts_ = false;
    struct {
        bool BackOrder = false, Multi = false, RMA = false;
        QString PONumber, Vendor;
    } kept_;
};

class TfrmWizardStage2Multi : public TfrmWizardStage2Cust {
    Q_OBJECT
public:
    TfrmWizardStage2Multi(TWizardDM &dm, TWizardStageTwoCust &data, QWidget *parent = nullptr)
        : TfrmWizardStage2Cust(dm, data, parent, true)
    {
    }
};

// Stage four: writes the receipt while it is shown (TReceiptRun) and lists
// the progress; afterwards only "Done" and "Run Again" lead on. While the
// list runs both buttons and the close box are off.
class TfrmWizardStage4 : public TWizardForm {
    Q_OBJECT
public:
    TfrmWizardStage4(TWizardDM &dm, TWizardData &data, QWidget *parent = nullptr);
    // Builds and runs the receipt (once per showing); false when it failed.
    bool FormShow();
    bool Running() const { return running_; }
    bool Succeeded() const { return succeeded_; }

    QGroupBox *gbProgress;
    QListWidget *lbToDo;
    QPushButton *bbnDone, *bbnRunAgain, *bbnHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool started_ = false, running_ = false, succeeded_ = false;
};

} // namespace zarn::ip
