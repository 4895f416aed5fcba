#pragma once
// Picking cheques of a printed batch to void or to print again: one window
// (TfrmChkReprn, "Select Cheques To Void" / "... Reprint") over the batch's
// prepared cheques; Space or a double-click marks or unmarks the current
// one (VOID or REPRINT). Reprint mode's OK runs the print run for the marked
// cheques, which numbers them anew; leaving void mode with a cheque marked
// clears the batch's journal and printed marks. The batch header stays in
// edit (locked) while the window is open.

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/ui/DataControls.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QLabel;
class QPushButton;

namespace zarn {
class TdmSys;
}

namespace zarn::ap {

class TfrmChkReprn : public QDialog {
    Q_OBJECT
public:
    // Raises 6006 (215) for a missing batch, 6095 (215) when it is in use.
    TfrmChkReprn(TdmSys &sys, const QString &batch, bool voidMode, QWidget *parent = nullptr);
    ~TfrmChkReprn() override;

    db::Query &Cheques() const { return *cheques_; }
    int Marked() const { return marked_; }
    db::Money MarkedTotal() const { return total_; }
    void Toggle(); // the current row
    void SelectAll();
    void SelectNone();
    void OKClick();

    ui::DBGrid *dbgCheques;
    QLabel *lblStatus;
    QPushButton *bbnOK, *bbnCancel, *bbnHelp, *bbnAll, *bbnNone;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void count();
    void showStatus();
    void finish();

    TdmSys &sys_;
    QString batch_, flag_;
    bool void_ = false, finished_ = false;
    int marked_ = 0;
    db::Money total_;
    std::unique_ptr<db::Table> header_;
    std::unique_ptr<db::Query> cheques_;
    QHash<QString, QString> vendors_, customers_;
};

// The menu entries: the batch pick ("CK"), then the window, shown without
// waiting.
void VoidCheques();
void ReprintCheques();

} // namespace zarn::ap
