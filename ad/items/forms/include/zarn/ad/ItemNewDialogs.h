#pragma once
// The "New Item" dialog of the item detail window and its three set
// dialogs. They only collect choices; the rows are made by the item
// builders, which the unit that makes items registers (ItemBuilders()).
// Until it has, New stays off.

#include "zarn/ad/ItemDetDM.h"

#include <QDialog>
#include <QList>
#include <functional>

class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace zarn::ad {

// A family: one product per colour made from a source product.
struct TNewFamilyInfo {
    struct Product {
        QString Item, Colour, Number;
    };
    QString SourceItem;
    QList<Product> Products;
    void AddProduct(const QString &item, const QString &colour, const QString &number)
    {
        Products.append({item, colour, number});
    }
};

// Samples of chosen products.
struct TNewSamplesInfo {
    struct Source {
        QString Item, Desc, Colour;
    };
    int Copies = 1;
    QString Category, ItemClass, SubClass, Entity;
    QList<Source> Sources;
    void AddSource(const QString &item, const QString &desc, const QString &colour)
    {
        Sources.append({item, desc, colour});
    }
};

// Rolls of a product.
struct TNewRollsInfo {
    QString SourceItem, Entity;
    QList<int> Locations;
    int Quantity = 2;
};

struct TItemBuilders {
    std::function<void(TDMItemDet &, int type)> NewBlankItem;
    std::function<bool(TDMItemDet &, const QString &source, int type, bool copyPrices)> NewItemFromExisting;
    std::function<void(TDMItemDet &, const TNewFamilyInfo &)> MakeFamily;
    std::function<void(TDMItemDet &, const TNewSamplesInfo &)> MakeSamples;
    std::function<void(TDMItemDet &, const TNewRollsInfo &)> MakeRolls;
    // The type changes of Convert (true when the type changed; a roll to
    // short end gives the new short end's number in `madeItem`) and the
    // stock views of Details; each command stays off until its routine is here.
    std::function<bool(TDMItemDet &, int toType, QString &madeItem)> ChangeItemType;
    std::function<void(TDMItemDet &)> ShowStockViews;
    bool Registered() const
    {
        return NewBlankItem && NewItemFromExisting && MakeFamily && MakeSamples && MakeRolls;
    }
};
TItemBuilders &ItemBuilders();

// A titled group of radio buttons, named `name` + index, in `columns`.
QGroupBox *ItemRadioGroup(const QString &title, const QStringList &entries, QButtonGroup *&group, QWidget *parent,
                          const QString &name, int columns = 1);

// The item type of each "Type" entry, in the dialog's order.
int NewItemTypeOfEntry(int entry);

class TfrmItemDetNewDlg : public QDialog {
    Q_OBJECT
public:
    TfrmItemDetNewDlg(TDMItemDet &dm, bool mayEnterCosts, QWidget *parent = nullptr);
    void accept() override;
    // The layout rule; `typeClicked` when the type was chosen.
    void Layout(bool typeClicked);
    void UpdateOk();
    // Leaving the source item edit: normalised and checked (6006, 6075).
    bool CheckSource();

    QButtonGroup *rgType, *rgSource, *rgMake, *rgCopyPrice;
    QGroupBox *gbType, *gbSource, *gbMake, *gbSourceItem, *gbCopyPrice, *gbTemplate;
    QLineEdit *edSourceItem;
    QComboBox *cbTemplate;
    QPushButton *bbnOK, *bbnCancel, *bbnPick;
    // The set dialogs (tests record them).
    std::function<bool(const QString &source)> showFamily, showRolls;
    std::function<bool()> showSamples;

private:
    TDMItemDet &dm_;
    bool mayCost_;
};

class TfrmItemDetNewFamily : public QDialog {
    Q_OBJECT
public:
    TfrmItemDetNewFamily(TDMItemDet &dm, const QString &source, QWidget *parent = nullptr);
    // Add: the entry of the three edits (6004 with 123 for an item number
    // that exists or is listed, 6079 for an entry already listed).
    void Add();
    // Delete of the list's pop-up: asks 5002 and removes the selected entry.
    void DeleteSelected();
    void accept() override;
    QAction *mniDelete;
    QLineEdit *edColour, *edNumber, *edItem;
    QListWidget *lbEntries;
    QPushButton *bbnOK, *bbnCancel, *bbnAdd, *bbnClear;
    QStringList entries;

private:
    TDMItemDet &dm_;
    QString source_;
};

class TfrmItemDetNewStock : public QDialog {
    Q_OBJECT
public:
    TfrmItemDetNewStock(TDMItemDet &dm, const QString &source, QWidget *parent = nullptr);
    // Leaving the quantity: 6097 not a number, 6013 (2) below, 6014 (100) above.
    bool CheckQuantity();
    // The up-down: one more or fewer, kept within two to a hundred.
    void StepQuantity(int delta);
    void accept() override;
    QToolButton *udQuantityUp, *udQuantityDown;
    QLineEdit *edQuantity;
    QComboBox *cbEntity;
    QListWidget *lbLocations; // a tick per location, with stock by location
    QPushButton *bbnOK, *bbnCancel;

private:
    TDMItemDet &dm_;
    QString source_;
};

class TfrmItemDetNewSamples : public QDialog {
    Q_OBJECT
public:
    TfrmItemDetNewSamples(TDMItemDet &dm, QWidget *parent = nullptr);
    // The available products of the chosen class and sub class; none until
    // both are chosen.
    void Find();
    // Change Colour (column 2) or Change Description (1) of the selected
    // product's row, asked in an input box.
    void ChangeSelected(int column);
    void UpdateMenu();
    void accept() override;
    QAction *mniChangeColour, *mniChangeDesc;
    QLabel *lblVendor;
    QComboBox *cbSelClass, *cbSelSubClass, *cbCategory, *cbClass, *cbSubClass, *cbEntity;
    QLineEdit *edFind, *edCopies;
    QTableWidget *grdAvailable, *grdSelected;
    QPushButton *bbnOK, *bbnCancel, *bbnFind;

private:
    TDMItemDet &dm_;
};

// Shows "New Item"; true when a single row was started or a set was made.
bool ShowNewItemDialog(QWidget *owner, TDMItemDet &dm);

} // namespace zarn::ad
