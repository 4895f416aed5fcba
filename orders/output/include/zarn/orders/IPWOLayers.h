#pragma once
// Layer work orders: what one contractor (the vendor a document line names
// in PARENTVEND) is to install for one invoice or order. The dialog lists the
// document's contractors; for each one ticked it fills a header row and the
// rows of that contractor's lines (one per cut, kits left out, labour lines
// priced) and runs one of three layouts: standard prices, no prices or
// subcontract prices. Mode 0 takes each contractor's own LayerWOMode (0, 1,
// 2; any other value as 0) for both the layout and the prices, so that a
// contractor on subcontract prices gets SUBCOST on its labour lines.
//
// E-mailing writes each contractor's PDF ("<document name> <number>.pdf")
// into a folder of its own inside a folder of this run in Sys.MailTemp and
// offers them all in the batch e-mail dialog; the files and folders go when
// the dialog closes.

#include "zarn/orders/POPrint.h"

#include <QDialog>
#include <QSet>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zarn::orders {

inline const QString kReportWOStdPrice = QStringLiteral("IP_WOLayersStdPrice");
inline const QString kReportWONoCost = QStringLiteral("IP_WOLayersNoCost");
inline const QString kReportWOSubCost = QStringLiteral("IP_WOLayersSubCost");

// The work-order kind (1 standard prices, 2 no prices, 3 subcontract prices)
// of `mode` for a contractor whose LayerWOMode is `layerWOMode`.
int WorkOrderKind(int mode, int layerWOMode);
QString WorkOrderReport(int kind);

class TfrmIPWOLayers : public QDialog {
    Q_OBJECT
public:
    // Output: 0 asks where (OK, or E-mail), 1 printer, 2 preview, 3 e-mail.
    // Output 3 without an existing Sys.MailTemp raises the mail-folder text.
    TfrmIPWOLayers(int mode, const QString &docType, const QString &docNumber, int output, QWidget *parent = nullptr);

    // Loads the number typed: right-justified, found (6006), its contractors
    // listed (6325 when none; a single one ticked).
    void edInvoiceExit();
    void rgDocTypeClick();
    void bbnPickClick();
    // Toggles the tick of the contractor in row `row`.
    void ToggleTick(int row);
    bool IsTicked(int row) const;
    int ContractorCount() const;
    QString ContractorID(int row) const;

    // Prints or e-mails the ticked contractors' work orders.
    void Run();
    void bbnOKClick();
    void bbnEmailClick();

    // The rows the last work order printed (tests read them).
    TPrintRows Header, Details;
    // The reports the last Run ran, one per contractor.
    QStringList ReportsRun;
    // The PDF files and folders an e-mail run made (gone once Run ends).
    QStringList EmailFiles;
    QStringList EmailFolders;

    QGroupBox *gbDocType, *gbNumber, *gbContractors;
    QRadioButton *rbInvoices, *rbOrders;
    QLabel *lblNumber;
    QLineEdit *edInvoice;
    QTableWidget *dbgVendors;
    QPushButton *bbnPick, *bbnOK, *bbnEmail, *bbnCancel, *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString docTypeLetter() const;
    void CheckMailFolder() const;
    void UpdateButtons();
    void FillWorkOrder(const QString &contractor, int kind);
    void guarded(void (TfrmIPWOLayers::*handler)());

    int mode_;
    int output_;
    QString number_; // the loaded document, right-justified
    QStringList contractors_;
    QSet<int> ticked_;
};

// The entry routine of the main windows and of the print-type choice.
void ExecuteLayersWorkOrder(int mode, const QString &docType, const QString &docNumber, int output);

// "Layers Work Order": which kind to print for one document.
class TfrmLayerWOSelect : public QDialog {
    Q_OBJECT
public:
    TfrmLayerWOSelect(const QString &docNumber, const QString &docType, int output, QWidget *parent = nullptr);
    int Mode() const;
    void bbnOKClick();

    QGroupBox *rgSelect;
    QRadioButton *rbKinds[4];
    QPushButton *bbnOK, *bbnCancel, *bbnHelp;

private:
    QString number_, type_;
    int output_;
};

// Layouts of the three kinds.
layout::TLayout WOLayersLayout(int kind);
void EnsureWOLayouts();

} // namespace zarn::orders
