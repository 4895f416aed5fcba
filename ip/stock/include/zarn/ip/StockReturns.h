#pragma once
// "Stock Wastage": for one order or invoice, how much of each roll and stock
// item went to the job and how much came back, the quantity expected back
// and the wastage; a docket of the ticked lines ("IP_LayersDocket") and the
// posting of the document's stock movements (IPStockWastage), which marks
// the document stock-returned. A child window of the main window, one at a
// time.
//
// Contract:
// - A document is refused when missing (6006 naming 26), internal or a
//   stock transfer (6310), already stock-returned (6559) or held by another
//   user (6095); a chosen document stays held (its row in edit) while shown.
// - Only roll and stock-item lines show (and lines whose item is gone); only
//   their taken and returned quantities can be typed, in the line's display
//   unit: stored = typed x DspFactor, shown = stored / DspFactor, both to two
//   decimals, a factor of 0 (or none) counting as 1. Text that is no number
//   is refused with 6097. A typed line is saved when posted.
// - Expected = taken - sold; Wastage = expected - returned.
// - Post is on for a posted document not yet stock-returned whose every
//   shown line has both quantities; a document with no such line posts at
//   once.
// - Print needs a printer (6547) and a ticked line: the docket goes to the
//   printer with the document as rvOE and the ticked lines as rvTaken and
//   rvReturn, quantities in display units.

#include "zarn/db/Money.h"
#include "zarn/db/Table.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarn {
class TdmSys;
}

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ip {

// The command: the window shown in the main window (or brought forward).
void ShowStockWastage();

// The docket's layout name.
inline constexpr const char *kLayersDocket = "IP_LayersDocket";

class TfrmStockReturns : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStockReturns(QWidget *parent = nullptr);
    ~TfrmStockReturns() override;

    // A typed number of an order (`invoice` false) or invoice: chosen after
    // its checks, or refused with its message; empty text closes the
    // document.
    bool ChooseDocument(const QString &typed, bool invoice);
    void actPick();
    // Posts the stock movements; true when the library did.
    bool actPost();
    void actPrint();
    void actAll();
    void actNone();
    void actChangeUofM();
    // The current line's tick turned over.
    void ToggleTick();
    void RefreshCommands();

    bool HasDocument() const { return oe_ && oe_->isActive() && !number_.isEmpty(); }
    db::Table &Lines() { return *lines_; }
    const QList<double> &Ticks() const { return ticks_; }
    bool CanPost() const;
    bool CanPrint() const;

    QLineEdit *dbedUser = nullptr;
    QButtonGroup *rgDocType = nullptr;
    QRadioButton *rbOrder = nullptr, *rbInvoice = nullptr;
    QLabel *lblCustomer = nullptr, *lblDate = nullptr, *lblTotal = nullptr, *lblJob = nullptr;
    ui::DBGrid *dbgDetails = nullptr;
    QPushButton *bbnOK = nullptr, *bbnPost = nullptr, *bbnPick = nullptr, *bbnPrint = nullptr, *bbnAll = nullptr,
                *bbnNone = nullptr, *bbnChangeUofM = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeDocument();
    void openLines();
    void showHeader();
    int missingCount(const char *field) const;
    int columnOf(const QString &field) const;

    TdmSys &sys_;
    QString userName_;
    QString number_, type_;
    std::unique_ptr<db::Table> oe_;
    std::unique_ptr<db::Table> lines_;
    QList<double> ticks_;
};

} // namespace zarn::ip
