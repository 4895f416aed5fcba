/*
 * Declares the Qt dialogs through which the user edits the label wizard's page data. The page
 * classes share a base that refers to one TLabelWizard, so a page reads what an earlier one stored
 * there instead of being handed values directly. A page's dialog result tells the wizard's loop
 * whether to go on, go back or stop. The preset and range pickers are plain dialogs outside that
 * sequence.
 */
#pragma once
// The label wizard's pages and dialogs. Each page fills itself from the page
// data before it shows (LoadFromData) and stores into it on Next, Prev,
// Preview and Print, never on Cancel.

#include "zarn/ad/LabelWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace zarn::ad {

// Page results beyond Accepted (OK) and Rejected (Cancel).
inline constexpr int kPageYes = 10; // Next
// Both codes stay clear of QDialog's own 0 and 1, so a single exec() result tells the four
// outcomes apart.
inline constexpr int kPageNo = 11;  // Prev

class TLWForm : public QDialog {
public:
    // LoadFromData is pure virtual here, so this constructor cannot fill the page; that call has
    // to wait until the derived page is built.
    explicit TLWForm(TLabelWizard &wizard, QWidget *parent = nullptr);
    virtual void LoadFromData() = 0;
    TLabelWizard &Wizard() { return wizard_; }

protected:
    // Borrowed, so the wizard must outlive the page.
    TLabelWizard &wizard_;
};

class TfrmPageSetup : public TLWForm {
public:
    explicit TfrmPageSetup(TLabelWizard &wizard, QWidget *parent = nullptr);
    void LoadFromData() override;
    // Hides the free Recalculate(const TPageValues &) inside this class; a member calling that one
    // must qualify it with the namespace.
    void Recalculate();
    // The check of an edit left; false after its message.
    bool CheckEdit(TPageEdit edit);
    void StoreData(bool withLabel);

    QComboBox *cbPaper;
    QLineEdit *edWidth, *edHeight, *edTop, *edLeft, *edRight, *edBottom, *edCSpace, *edRSpace;
    QLineEdit *edLabelWidth, *edLabelHeight;
    QSpinBox *udColumns, *udRows;
    QPushButton *bbnNext, *bbnCancel, *bbnPresets, *bbnHelp;

private:
    QLineEdit *edit(TPageEdit e) const;
    // CheckPageEdit expects TPageEdit order, PageWidth first and Rows last. The edits above are
    // declared top, left, right, bottom, while the enum runs left, right, top, bottom.
    QStringList texts() const;
    bool loading_ = false;
};

class TfrmDataSetup : public TLWForm {
public:
    explicit TfrmDataSetup(TLabelWizard &wizard, QWidget *parent = nullptr);
    void LoadFromData() override;
    void StoreData();
    void ChooseTable(const QString &table);
    void AddSelected();
    void RemoveSelected();
    const TDataFit &Fit() const { return fit_; }

    QComboBox *cbTable;
    QListWidget *lbAvailable, *lbSelected;
    QPushButton *bbnAdd, *bbnRemove, *bbnUp, *bbnDown;
    QCheckBox *cbCompany, *cbBarcode;
    QGroupBox *gbBarcode;
    QComboBox *cbBarcodeField;
    QSpinBox *udBarcodeWidth;
    QLabel *lblCompany, *lblBarcode;
    QLabel *lblField[4];
    QWidget *pnlExample;
    QPushButton *bbnNext, *bbnPrev, *bbnCancel, *bbnHelp;
    qint16 BarcodeLength = 0;

private:
    void refreshButtons();
    void refreshExample();
    void barcodeFieldChanged();
    QVariantMap row_; // the example's row
    // TDataFit has no default constructor, so this starts as a 0 by 0 mm label: BarcodeVisible is
    // false (0 is not above 54) and TopMode true (0 is below 80).
    TDataFit fit_{0, 0};
    bool loading_ = false;
};

class TfrmPrintOptions : public TLWForm {
public:
    explicit TfrmPrintOptions(TLabelWizard &wizard, QWidget *parent = nullptr);
    void LoadFromData() override;
    void StoreData();
    // False after 6171 when the start is after the end.
    bool CheckRange();
    void Pick(QLineEdit *target);

    QSpinBox *udStartLabel, *udCopies, *udEach;
    QCheckBox *cbBorders, *cbPrintAll;
    QGroupBox *gbRange, *rgRangeOrder;
    QList<QRadioButton *> rbOrder;
    QLineEdit *edStart, *edEnd;
    QPushButton *bbnPick, *bbnPreview, *bbnPrint, *bbnPrev, *bbnCancel, *bbnHelp;

private:
    QString rangeField() const;
    void printAllChanged();
    void rangeEdited();
    QLineEdit *pickTarget_ = nullptr;
};

class TfrmLWSamplePrintSetup : public TLWForm {
public:
    explicit TfrmLWSamplePrintSetup(TLabelWizard &wizard, QWidget *parent = nullptr);
    void LoadFromData() override;
    void StoreData();

    QSpinBox *udStartLabel, *udCopies, *udEach;
    QCheckBox *cbBorders;
    QRadioButton *rbAll, *rbPrinted, *rbUnprinted;
    QPushButton *bbnPick, *bbnPreview, *bbnPrint, *bbnPrev, *bbnCancel, *bbnHelp;
};

class TfrmPresets : public QDialog {
public:
    TfrmPresets(TLabelWizard *wizard, QWidget *parent = nullptr);
    // PresetNames puts Default first, so its positions equal the entry numbers of LoadPreset and
    // DeletePreset; sorting the list would break that match.
    QListWidget *lbPresets;
    QLineEdit *edName;
    QPushButton *bbnLoad, *bbnSave, *bbnDelete, *bbnCancel, *bbnHelp, *bbnSetDefault, *bbnRestore;

private:
    // Deleting preset 1 of 3 renumbers 2 and 3 to 1 and 2, so names listed earlier no longer match
    // their entries.
    void reload();
    TLabelWizard *wizard_;
};

bool ShowPresets(TLabelWizard &wizard);

class TfrmLWRangePick : public QDialog {
public:
    TfrmLWRangePick(TLabelWizard &wizard, const QString &caption, const QStringList &fields, const QString &table,
                    QWidget *parent = nullptr);
    void BuildQuery();
    QVariant Value(const QString &rangeField) const;

    QLineEdit *edFind;
    QPushButton *bbnFind, *bbnOK, *bbnCancel;
    QList<QRadioButton *> rbFindBy, rbOrderBy;
    QCheckBox *cbDescending;
    QTableWidget *grdResults;

private:
    int checked(const QList<QRadioButton *> &group) const;
    TLabelWizard &wizard_;
    const db::TableDef *def_;
    QStringList fields_;
};

// The pick list's value of `rangeField` in the chosen row; nothing on Cancel.
// An empty table raises 6002.
std::optional<QVariant> PickRangeValue(TLabelWizard &wizard, const QString &caption, const QStringList &fields,
                                       const QString &table, const QString &rangeField);

} // namespace zarn::ad
