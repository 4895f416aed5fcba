#pragma once
// "Item Pick List" as a flat list of ITEM: a picture per row for the item's
// kind and state, a find box with five fields and three match modes, order
// and show choices, a details panel, a legend and the Availability page of
// the current item. Partial mode lists only items whose old number or
// description contains a given text.

#include "zarn/common/ItemTypes.h"
#include "zarn/db/Query.h"
#include "zarn/orders/OutputSettings.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zarn::picklists {
class TPickRadioGroup;
}
namespace zarn::ui {
class DBGrid;
}

namespace zarn::orders {

class TAvailabilityPage;
class TItemDetails;

class TfrmListItemPick : public QDialog, public ui::ScriptablePick {
    Q_OBJECT
public:
    TfrmListItemPick(db::ConnectionPtr con, const QString &userName, const QString &Start, const QString &PartialText,
                     const TItemTypes &Types, bool NoOrderingOnly, bool ShowZeroStock, const QString &Vendor,
                     QWidget *parent = nullptr);
    ~TfrmListItemPick() override;

    // Makes the dialog ready for another pick as a new one would be: the
    // settings and the rights read again, every choice back to its start, the
    // list read afresh. The program keeps one dialog and shows it again.
    void Prepare(const QString &userName, const QString &Start, const QString &PartialText, const TItemTypes &Types,
                 bool NoOrderingOnly, bool ShowZeroStock, const QString &Vendor);
    const db::ConnectionPtr &connection() const { return con_; }
    // The program's list picker on `con`, made ready (Prepare) for a pick:
    // one dialog is kept and shown again for every pick on the connection,
    // the list read afresh each time. While the kept one is showing (a pick
    // from within a pick), or without a connection, `own` receives a new
    // dialog, which is the one answered.
    static TfrmListItemPick &Kept(const db::ConnectionPtr &con, const QString &userName, const QString &Start,
                                  const QString &PartialText, const TItemTypes &Types, bool NoOrderingOnly,
                                  bool ShowZeroStock, const QString &Vendor, std::unique_ptr<TfrmListItemPick> &own);

    // Empty unless the list is open and not empty; else the current ITEM.
    void GetItem(QString &Item) const;
    // Ends a pick once its answer is taken: the list lets go of its rows and
    // its statement, so that a kept dialog, hidden, holds no view of the
    // dataset between picks.
    void PickEnded();
    // The row whose ITEM equals the key (trimmed, any case) becomes current.
    bool selectKey(const QString &key) override;
    // Rebuilds and reopens the list.
    void SetSQL();
    // Rebuilds only while the list is open.
    void CallSetSQL();
    bool ShowAvailability();
    // The find box holds the text, found by Item as Starting, and the list
    // shows the items whose number begins with it, on the one that equals it.
    void FindItemsStarting(const QString &text);

    // The row marks: IM the kind picture (0 none), OV the state overlay.
    static int RowPicture(int type);
    static int RowOverlay(int type, double onHand, bool discontinued, bool onSpecial);

    db::Query *qryList_;
    QTabWidget *pcMain;
    ui::DBGrid *dbgData;
    QLineEdit *edFind;
    QPushButton *bbnFind;
    picklists::TPickRadioGroup *rgFindBy;
    picklists::TPickRadioGroup *rgType;
    picklists::TPickRadioGroup *rgOrderBy;
    picklists::TPickRadioGroup *rgShow;
    picklists::TPickRadioGroup *rgPartial;
    QCheckBox *ckbDesc;
    QCheckBox *ckbDiscontinued;
    QCheckBox *ckbZero;
    TItemDetails *pnlDetails;
    // Null until the Availability page is first opened.
    TAvailabilityPage *tsAvailability;
    QPushButton *bbnOK;
    QPushButton *bbnCancel;
    QPushButton *bbnHelp;

private:
    void BuildItemsPage(QWidget *page);
    QStringList BaseSQL(db::Params &params) const;
    void ListScrolled();
    void rgFindByClick();
    void PageChanging(int index);
    bool PositionOn(const QString &item);
    bool eventFilter(QObject *watched, QEvent *event) override;

    db::ConnectionPtr con_;
    TOutputSettings settings_;
    QString FVendor;
    TItemTypes FItemTypes;
    QString FPartialText;
    bool FNoOrderingOnly;
    QStringList FTypeValues;
    bool opening_ = false; // SetSQL is opening the list
    QWidget *availabilityTab_ = nullptr;
};

} // namespace zarn::orders
