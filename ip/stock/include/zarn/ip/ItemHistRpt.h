#pragma once
// The item history detail report of one product: its rolls on hand and
// committed, their committed and sold document lines, and the product's
// purchase-order lines closed and open, for stock, customer and multi
// orders. It reads only; each part is read in one statement.

#include "zarn/base/KvoRept.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zarn::ip {

class TItemHistReport : public TKvoReport {
public:
    // `item` as stored (right-justified in 15); `description` for the option line.
    TItemHistReport(QString item, QString description);

protected:
    void ReportOption() override;
    bool MakeReport() override;

private:
    struct TSection {
        QString title;
        TWidths widths;
        TAligns aligns;
        QStringList headings;
        QString totalsRule;
        QList<QStringList> rows;
        QStringList totals;
    };
    void Print(const TSection &section);

    QString item_, description_;
    bool printedOne_ = false;
};

// The report's choice: one product, checked on leaving the box.
class TfrmItemHistRpt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmItemHistRpt(QWidget *parent = nullptr);

    // Entering the box: Pick on, the text trimmed.
    void edItemEnter();
    // Leaving the box: Pick off; a non-blank text upper-cased, right-aligned
    // to 15 and checked (not found: 6006; not a product: 6332), the focus
    // back on failure. True when the text may stand.
    bool edItemExit();
    void edItemChange();
    void bbnPickClick();
    // Runs the exit check and closes with OK when it holds.
    bool bbnOKClick();
    // The item as stored and its description, after a check that held.
    QString Item() const { return edItem->text(); }
    QString Description() const { return description_; }

    QGroupBox *gbItem = nullptr;
    QLineEdit *edItem = nullptr;
    QPushButton *bbnPick = nullptr, *bbnOK = nullptr, *bbnCancel = nullptr, *bbnHelp = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString description_;
    bool checking_ = false;
};

// The command: the dialog, then the report through the print dialog.
void ShowItemHistoryReport();
// Registers "RunItemHistoryDetails" with the main window.
void InstallItemHistoryReport();

} // namespace zarn::ip
