#pragma once
// The customer card and the prospect card: one window class whose kind is
// fixed at creation. The "List" page finds and chooses a customer or
// prospect; the other pages show what belongs to the chosen one: contacts,
// addresses, leads, notes, groups and samples, and on the customer card its
// account, documents, purchase orders, messages and complaints. One set of
// buttons acts on the page shown; which are on, and the captions of Convert
// and Process, are decided by CardButtonRule (CardRules.h).

#include "zarn/cm/CardRules.h"
#include "zarn/cm/CardSamples.h"
#include "zarn/cm/ContEditDM.h"
#include "zarn/cm/PendingRules.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zarn::ui {
class DBGrid;
class DBMemo;
} // namespace zarn::ui

namespace zarn::cm {

// The list page's choices.
enum class CardFindBy { ID, Company, Phone, Address, City };
enum class CardOrderBy { ID, Company, Phone };

struct CardListFilter {
    QString findText;
    CardFindBy findBy = CardFindBy::Company;
    CardOrderBy orderBy = CardOrderBy::Company;
    bool exact = false;
    bool inactive = false; // customer card: include inactive rows
    qint64 group = -1;     // -1: all (department numbers run past 32 bits)
    QString entity;        // the user's entity when the system keeps several
    bool balance = false;  // customer card: each row's balance as BALANCE
};

// The list statement and its bound values for a card of the kind.
QString CardListSql(bool isCustomer, const CardListFilter &filter, db::Params &params);

// The letter routines the letters work registers; until it does, the card's
// Letter button stays off and the routines answer as cancelled.
struct TCardAnswers {
    // Lets the user pick a letter template; false when cancelled.
    std::function<bool(QString &macroName, QString &savePath)> pickLetterTemplate;
    // Merges the customer's or prospect's data (and the contact when given)
    // into the template and saves it under the path.
    std::function<void(const QString &customerID, const QString &contact, const QString &macroName, bool isCustomer,
                       const QString &savePath)>
        runReminderMerge;
    // The samples work's dialogs: the appro docket of the outstanding
    // samples, one docket again, returning and processing samples. Until
    // they are registered, Appro, Return and Process stay off on the
    // samples page and the routines answer as cancelled.
    std::function<bool(const QString &ownerID, bool isCustomer, bool showPrices)> printApproDocket;
    std::function<bool(const QString &ownerID, const QString &docket, bool isCustomer, bool showPrices)> reprintApproDocket;
    std::function<void(const QString &ownerID, bool isCustomer)> showReturnSamples;
    std::function<void(const QString &ownerID, const QString &salesperson)> showProcessSamples;
};
TCardAnswers &CardAnswers();
bool PickLetterTemplate(QString &macroName, QString &savePath);
void RunReminderMerge(const QString &customerID, const QString &contact, const QString &macroName, bool isCustomer,
                      const QString &savePath);
bool PrintApproDocket(const QString &ownerID, bool isCustomer, bool showPrices);
bool ReprintApproDocket(const QString &ownerID, const QString &docket, bool isCustomer, bool showPrices);
void ShowReturnSamples(const QString &ownerID, bool isCustomer);
void ShowProcessSamples(const QString &ownerID, const QString &salesperson);

// A notes stamp: the date, two blanks, the time, " - " and the user name
// upper-cased.
QString CardNotesStamp(const QDateTime &moment, const QString &userName);
// `notes` with the stamp written in: first, followed by two empty lines
// (`reverse`), or as the last line. Answers where the caret goes.
int StampNotes(QString &notes, const QString &stamp, bool reverse);

class TfrmContactEdt : public QWidget {
    Q_OBJECT
public:
    TfrmContactEdt(bool isCustomer, const QString &entity, QWidget *parent = nullptr);
    ~TfrmContactEdt() override;

    bool IsCustomer() const { return dm_.IsCustomer(); }
    TdmContEdit &dm() { return dm_; }
    db::Query &list() { return *list_; }
    db::Table &names() { return *names_; }
    db::Table &contacts() { return *contacts_; }
    db::Table &shipTo() { return *shipTo_; }
    db::Table &leads() { return *leads_; }
    db::Query &accounts() { return *accounts_; }
    db::Query &documents() { return *documents_; }
    db::Query &purchaseOrders() { return *purchaseOrders_; }
    db::Query &messages() { return *messages_; }
    db::Query &complaints() { return *complaints_; }
    db::Query &groupRows() { return *groups_; }
    TSampleTable &samples() { return *samples_; }
    const TSampleRules &sampleRules() const { return *sampleRules_; }

    // Rebuilds and reopens the list; keeps the row of `id` current when given.
    void OpenList(const QString &id = {});
    // The list row's ID; empty when the list is empty.
    QString CurrentID() const;

    // The button actions (the buttons call these).
    void New();
    void Edit();
    void Delete();
    void Sales();
    void Letter();
    void Convert();
    void Related();
    void Process();
    void CustByDoc();

    // The page shown, and showing one (false when the change was refused).
    CardPage currentPage() const;
    bool ShowPage(CardPage page);
    QWidget *pageWidget(CardPage page) const;

    QTabWidget *pages() const { return pages_; }
    QPushButton *button(const QString &name) const;
    QLineEdit *findEdit() const { return find_; }
    QComboBox *findBy() const { return findBy_; }
    QComboBox *groups() const { return groupsChoice_; }
    QComboBox *whichNotes() const { return whichNotes_; }
    QComboBox *accountShow() const { return accountShow_; }
    ui::DBMemo *notesMemo() const { return notes_; }
    QGroupBox *agingBox() const { return agingBox_; }
    QCheckBox *showBalance() const { return showBal_; }
    ui::DBGrid *grid(CardPage page) const { return grids_.value(int(page)); }

    // "OE": the plan of the current document.
    void AttachPlan();
    void RemovePlan();
    void ViewPlan();
    // "OE" and "IP" double-click.
    void PrintDocument();
    void PreviewPurchaseOrder();
    // "Groups": toggles the current group.
    void ToggleGroup();
    // The notes memo was entered: the stamp is written.
    void EnterNotes();

    // "Samples": issuing begins or ends; the docket of the outstanding
    // samples; returning them; the grid's double-click; the pick list of
    // the item or the due date.
    void Issue();
    void Appro();
    void Return();
    void SamplesDoubleClick();
    void PickList();
    bool Issuing() const { return issuing_; }
    QComboBox *salesperson() const { return salesperson_; }
    QCheckBox *showPrices() const { return showPrices_; }

    // Sales waits while a document editor is open.
    void SetEditorOpen(bool open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void buildList(QWidget *page);
    void buildDetailPage(QWidget *page, CardPage p);
    QWidget *addPage(CardPage page);
    void buildAccountPage(QWidget *page);
    void buildDocumentPage(QWidget *page);
    void buildPurchaseOrderPage(QWidget *page);
    void buildNotesPage(QWidget *page);
    void buildGroupsPage(QWidget *page);
    void buildMessagePage(QWidget *page, bool complaints);
    void buildSamplesPage(QWidget *page);
    void pageChanged(int index);
    bool enterPage(CardPage from, CardPage to);
    void openAccounts();
    void openDocuments();
    void openPurchaseOrders();
    void openMessages();
    void openComplaints();
    void openGroups();
    void closePageData(CardPage page);
    void updateButtons();
    void updateCurrentCompany();
    bool pageRows(CardPage page) const;
    bool locateNames(const QString &id);
    void postNames();
    CardListFilter filter() const;
    CardPage pageAt(int index) const;
    bool multiAccount() const;
    void editRow(bool complaint, bool isNew);
    void setupSamples();
    void openSamples();
    void endIssue();
    void postSample();
    void typeSampleItem(db::Field &f, const QString &text);
    void checkSampleItem(db::Field &f, const QString &text);

    TdmContEdit dm_;
    QString entity_;
    std::unique_ptr<db::Query> list_;
    std::unique_ptr<db::Table> names_, contacts_, shipTo_, leads_;
    std::unique_ptr<db::Query> groups_, accounts_, aging_, custBal_, documents_, purchaseOrders_, messages_, complaints_;
    std::unique_ptr<TSampleRules> sampleRules_;
    std::unique_ptr<TSampleTable> samples_;
    QComboBox *salesperson_ = nullptr;
    QCheckBox *showPrices_ = nullptr;
    bool issuing_ = false;
    bool closing_ = false;
    TUserNames userNames_;
    QTabWidget *pages_ = nullptr;
    QLineEdit *find_ = nullptr;
    QComboBox *findBy_ = nullptr, *orderBy_ = nullptr, *groupsChoice_ = nullptr;
    QCheckBox *exact_ = nullptr, *inactive_ = nullptr, *showBal_ = nullptr;
    QComboBox *whichNotes_ = nullptr, *accountShow_ = nullptr;
    ui::DBMemo *notes_ = nullptr;
    QGroupBox *agingBox_ = nullptr;
    QLabel *owed_ = nullptr;
    QHash<QString, QLabel *> agingValues_;
    struct UserChoice {
        QCheckBox *all = nullptr;
        QComboBox *user = nullptr;
        QComboBox *status = nullptr;
    } messageChoice_, complaintChoice_;
    ui::DBGrid *listGrid_ = nullptr;
    QHash<int, ui::DBGrid *> grids_;
    QList<QLabel *> currentCompany_;
    QHash<QString, QPushButton *> buttons_;
    int shownIndex_ = 0;
    bool changingPage_ = false;
    bool editorOpen_ = false;
    bool groupsChanged_ = false;
    bool lookupsOpen_ = false;
    bool letterOn_ = false;
};

// Makes the main window open these cards.
void InstallContactCards();

} // namespace zarn::cm
