#pragma once
// The Contact Management program's main window: the module shell built from
// the CM menu map, the user it serves (from the user's NAMES row at log-on),
// the three System option flags other units read, one customer card and one
// prospect card at a time, and the main-window context the document editor
// reads when the program opens it (Sales on a card).
//
// Commands whose work belongs to other units run routines registered with
// the shell (ShellRoutines.h) under these names and signatures:
//   void ShowReturnSamples(), ShowDispatchOrderedItems(), ShowEditGroups(),
//        ShowSkivraImport(), ShowLetterToGroup(), ShowDocumentList(),
//        ShowQuickCalc(), ShowSalesItemQuery(), the complaint and lead
//        Show... routines of the Reports menu, ShowQuoteConversionRate(),
//        ShowSalesByArea(), ShowSalesBySuburb()
//   void ExecuteLayersWorkOrder(int mode)
// A window of which one may be open at a time tells the shell it exists with
// trackWindow(kind, window): "EditGroups", "QuickCalc", "SkivraImport".

#include "zarn/orders/DocumentMainWindow.h"

#include <functional>

namespace zarn::cm {

// The report catalogue as the shell's report commands see it.
void InstallCMReportProvider();

// What opens a card of one kind (customer or prospect) for the main window:
// the shell routine the cards register under this name
// (QWidget *(QWidget *mainWindow, bool isCustomer)), unless an opener is
// set in its place. Without either the card commands stay disabled.
inline const QString kOpenCardRoutine = QStringLiteral("OpenContactCard");
using CardOpener = std::function<QWidget *(QWidget *mainWindow, bool isCustomer)>;
void SetCardOpener(CardOpener opener);

class TfrmCMMain : public orders::TDocumentMainWindow {
    Q_OBJECT
public:
    explicit TfrmCMMain(QWidget *parent = nullptr);
    ~TfrmCMMain() override;

    // The user context, fixed at creation.
    QString FUserName;
    QString FDisplayName;
    QString Entity;
    QChar FAccessLevel;

    // The open cards (null when none).
    QWidget *CustomerCard() const;
    QWidget *ProspectCard() const;
    void OpenCustomerCard();
    void OpenProspectCard();

    // INewInvMainWindow
    QString UserName() const override { return FUserName; }
    QString UserEntity() const override { return Entity; }
    QChar AccessLevel() const override { return FAccessLevel; }
    void EditorCreated(QWidget *editor) override;

    // Kinds of the windows the shell keeps single.
    static inline const QString kCustomerCard = QStringLiteral("CustomerCard");
    static inline const QString kProspectCard = QStringLiteral("ProspectCard");

signals:
    // The document editor opened or closed (a card's Sales follows it).
    void editorOpenChanged(bool open);

protected:

private:
    void openCard(bool isCustomer);

};

// The program's main window while one exists.
TfrmCMMain *CMMain();

} // namespace zarn::cm
