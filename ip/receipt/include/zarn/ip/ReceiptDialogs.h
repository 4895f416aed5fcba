#pragma once
// The small dialogs the receipt wizard's stages two open: what to do with a
// quantity that arrived other than ordered, the split of a received
// quantity into rolls, the pick of an existing roll of a product, the list
// of warnings before going on, and the move of some cuts of an order line
// onto a new line (the only one that writes: at once, in one unit of work on
// a clone of the program's connection, all or nothing).

#include "zarn/db/Money.h"
#include "zarn/db/Table.h"
#include "zarn/picklists/DocPickBase.h"
#include "zarn/picklists/Lists.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zarn::ip {

using db::Money;

struct TDiffQtyRec {
    quint8 Action = 0;
    Money OrderedQty;
    Money NewQty;
};

// True on OK, with Action and NewQty (0 for "Hasn't Arrived yet") set.
bool ShowDiffQty(bool customerMode, TDiffQtyRec &diff, bool wholeOnly);
// True on OK, the pieces replaced by the dialog's in order.
bool SplitRollQuantities(picklists::TCurrencyList &pieces, bool allowMany, bool wholeOnly, Money quantity);
// Roll is emptied first; on OK it holds the roll's item key and ItemLoc its
// stock location (0 without locations).
bool PickRollItem(const db::ConnectionPtr &conn, const QString &product, bool multiLoc, int &itemLoc, QString &roll,
                  bool multiAcct);
bool PickRollItemWithQty(const db::ConnectionPtr &conn, const QString &product, bool multiLoc, int &itemLoc,
                         QString &roll, bool multiAcct, Money minQty);
// The modal result: QDialog's 6 (Yes) or 7 (No).
int ShowWarnings(const QStringList &list);
inline constexpr int mrYes = 6, mrNo = 7, mrOk = 1, mrCancel = 2;

class TfrmWizard3DiffQty : public QDialog {
    Q_OBJECT
public:
    TfrmWizard3DiffQty(bool customerMode, const TDiffQtyRec &diff, bool wholeOnly, QWidget *parent = nullptr);
    const TDiffQtyRec &Result() const { return diff_; }

    // Chooses the action with this code (a user's click).
    void ChooseAction(int code);
    // The leaving check of the edit; false when it refused (and said why).
    bool edNewExit();

    QGroupBox *rgAction;
    QButtonGroup *actions;
    QLabel *lblOld, *lblOldQty, *lblNew;
    QLineEdit *edNew;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typed();
    bool below(int code) const { return code >= 1 && code <= 3; }
    bool above(int code) const { return code == 4 || code == 5 || code == 7 || code == 8; }
    TDiffQtyRec diff_;
    bool wholeOnly_;
    QString qtyFormat_;
};

class TfrmWizard3SplitRoll : public QDialog {
    Q_OBJECT
public:
    TfrmWizard3SplitRoll(const picklists::TCurrencyList &pieces, bool allowMany, bool wholeOnly, Money quantity,
                         QWidget *parent = nullptr);
    const QList<Money> &Pieces() const { return pieces_; }

    void SelectPiece(int index);
    void TypePiece(const QString &text);
    bool edQtyExit();
    void bbnAddClick();
    void bbnDeleteClick();

    QGroupBox *gbRolls;
    QListWidget *lbRolls;
    QLabel *lblAvailable, *lblUnused;
    QLineEdit *edQty;
    QPushButton *bbnOK, *bbnCancel, *bbnAdd, *bbnDelete, *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setButtons();
    void showUnused(Money unused);
    QString pieceLine(int index) const;
    QList<Money> pieces_;
    bool allowMany_, wholeOnly_;
    Money quantity_, unused_;
    QString qtyFormat_;
    bool loading_ = false;
};

// "Select Roll Item": the rolls (type 1) of one product.
class TfrmPickRollItem : public picklists::TDocPickBase {
    Q_OBJECT
public:
    TfrmPickRollItem(db::ConnectionPtr conn, const QString &product, bool multiLoc, bool multiAcct,
                     std::optional<Money> minQty);
    QString Roll() const;
    int ItemLoc() const;
    QCheckBox *ckbZeroStock;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString product_;
    std::optional<Money> minQty_;
};

class TfrmWarnings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWarnings(const QStringList &list, QWidget *parent = nullptr);
    QListWidget *lbWarnings;
    QPushButton *bbnYes, *bbnNo, *bbnHelp;
};

class TfrmWizardSplitCuts : public QDialog {
    Q_OBJECT
public:
    // EZarnException 6006 (161) when the order line is not there.
    TfrmWizardSplitCuts(QWidget *owner, Money factor, int recordNo, const QString &kind, const QString &number,
                        const QString &docType);

    void ToggleCut(int row);
    bool OKAllowed() const;
    // Asks, then moves the ticked cuts; on failure says "Unable to split
    // Detail line." and stays open with nothing changed.
    void bbnOKClick();
    // The move itself, raising on failure.
    void MoveCuts();

    QGroupBox *gbCuts;
    QTableWidget *dbgCuts;
    QPushButton *bbnOK, *bbnCancel;

private:
    void setOK();
    Money factor_;
    int recordNo_;
    QString kind_, number_, docType_;
    QList<double> cutIDs_;     // the line's cuts, in grid order
    picklists::TIntegerList ticked_;
    int cutCount_ = 0;
};

} // namespace zarn::ip
