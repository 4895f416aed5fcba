#pragma once
// The set-up table editors: one list-and-edit window, described per table by
// a TSetupMember (table, key, list statement, texts by number, required
// values, duplicate test, reference checks, menu routine). A member with
// rules of its own (percentages, kind pick lists, default term, keys the
// program gives) adds them through a TSetupRules hook object.
//
// Every value a find or a check puts into SQL is bound. A typed "%" or "_"
// keeps its LIKE meaning; a numeric find binds a number, and a text that is
// no number selects nothing. A store is one unit of work: the checks that
// decide it (required values, duplicate key, the member's rules) are read
// inside the transaction that writes the row and anything the member writes
// with it; a refused or failed store leaves the database as it was. An edit
// holds the row's record lock until it is stored or cancelled, so a second
// workstation is told who holds it.

#include "zarn/base/EditFields.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ad {

class TfrmSetupEditor;

// How a find compares the typed text with a column.
enum class FindKind {
    Like,    // UPPER(column) LIKE '%TEXT%', the text's "%" and "_" as themselves
    Number,  // column = the number typed
    Integer, // column = the whole number typed
    WholeOrRefused, // as Integer, but a text that is no whole number is refused (6097)
};

struct TSetupFind {
    int caption = 0;   // text number of the choice
    QString column;    // the column expression, with the alias
    FindKind kind = FindKind::Like;
};

struct TSetupOrder {
    int caption = 0;
    QString sortExpr; // what becomes SORTFLD
};

// A column of the edit table as the field editor shows it.
struct TSetupField {
    QString name;
    int label = 0;     // text number of its label; 0 keeps a fixed label
    QString fixedLabel;
    bool shown = true; // false: hidden in the field editor
    bool readOnly = false;
};

struct TSetupRequired {
    QString field;
    int text = 0;
};

// One reference check before a delete: rows of `table` whose `column`
// equals the key (compared `caseless` when asked).
struct TSetupReference {
    QString table;
    QString column;
    int tableText = 0;
};

struct TSetupMember {
    QString form;       // "TfrmEditArea"
    QString routine;    // the shell routine of its menu command
    QString kind;       // the window kind tracked (one open); empty: many
    QString table;      // edit table
    QString index;      // its key index
    QString keyField;   // the key column of both list and table
    QString keyColumn;  // the key as the list statement writes it ("A.ZIP")
    QStringList select; // the listed columns, qualified
    QString from;       // "FROM AREA A"
    QString where = QStringLiteral("WHERE 0=0");
    QStringList gridColumns;
    QList<TSetupOrder> orders;
    QList<TSetupFind> finds;
    // Window and list group captions: text 5356 / 5380 with the argument
    // (`numberedCaption`), else "Edit " / "Available " and the text.
    bool numberedCaption = false;
    int captionText = 0;
    int listText = 0; // 0: the caption text
    QString fixedCaption; // kept as is when set (the form's own caption)
    QString fixedListCaption;
    int itemText = 0; // one row's name: the field editor's caption, messages
    QList<TSetupField> fields;
    QList<TSetupRequired> required;
    bool duplicateCheck = true;
    int duplicateArg = 0; // 0: the item text
    QList<TSetupReference> references;
    bool canAdd = true;
    bool canDelete = true;
    // Integer-keyed members: the key the database gives (AutoInc).
    bool numericKey = false;
    // Refused adds and deletes wrapped as 6543 / 6169 with the item text.
    bool wrapFailures = false;
    // Pick lists the field editor offers for Add and Edit.
    QList<TEditFieldPick> picks;
    // The member's own rules; none for a plain member.
    std::function<std::unique_ptr<class TSetupRules>()> rules;
};

// What a member adds to the pattern. Every hook runs with the editor given;
// throwing refuses the step. The default does nothing.
class TSetupRules {
public:
    virtual ~TSetupRules() = default;
    // Before the tables open: lookup fields, temporary tables, filter boxes.
    virtual void prepare(TfrmSetupEditor &) {}
    // After the tables opened: labels, formats, field events.
    virtual void opened(TfrmSetupEditor &) {}
    // Extra lines after the find condition (a kind filter); values bound.
    virtual void listConditions(TfrmSetupEditor &, QStringList &, db::Params &) {}
    virtual void newRecord(TfrmSetupEditor &, db::DataSet &) {}
    virtual void beforeEdit(TfrmSetupEditor &, db::DataSet &) {}
    // Inside the store's unit, after the required and duplicate checks.
    virtual void check(TfrmSetupEditor &, db::DataSet &) {}
    // Inside the store's unit, after the row was written: what the store
    // writes with it. A failure refuses the whole store.
    virtual void stored(TfrmSetupEditor &, db::DataSet &) {}
    // Reference checks of its own, inside the delete's unit, after the
    // member's table of references.
    virtual void checkDelete(TfrmSetupEditor &, db::DataSet &) {}
    // After the editor set its buttons: buttons of the member's own.
    virtual void buttonsUpdated(TfrmSetupEditor &) {}
    // Add and Edit through the member's own dialog over the row in edit or
    // insert state; false leaves them to the field editor.
    virtual bool showDetails(TfrmSetupEditor &) { return false; }
    // Missing values of the member's own ("\rText,"), gathered into the one
    // 6009 list after the required ones.
    virtual void missing(TfrmSetupEditor &, db::DataSet &, QString &) {}
};

// The members whose tables hold ledger accounts (presets, banks, extras).
void AddAccountMembers(std::vector<TSetupMember> &all);
// Item classes and sales people.
void AddPeopleMembers(std::vector<TSetupMember> &all);
// A sales person's commission format: empty, or "C?B?D?R?" with columns
// A to D (6065 length, 6063 fixed letter, 6064 column).
void CheckSalesCommissionFormat(const QString &coms);
// Jobs, item commission rates and warehouses.
void AddJobMembers(std::vector<TSetupMember> &all);
// A job with its job-costing entries, in one unit: refused with 6047 while
// an AP batch line, a document or a job status names it. `afterEntries`
// runs between the entries' delete and the job's (a failure there keeps all).
void PurgeJob(db::Connection &con, const QString &jobNo, const std::function<void()> &afterEntries = {});

// Every member, in menu order.
const std::vector<TSetupMember> &SetupMembers();
// The member of a form class ("TfrmEditArea"); null when none.
const TSetupMember *FindSetupMember(const QString &form);

class TfrmSetupEditor : public QWidget {
    Q_OBJECT
public:
    TfrmSetupEditor(const TSetupMember &member, db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmSetupEditor() override;

    const TSetupMember &member() const { return m_; }
    db::Connection &connection() const { return *con_; }
    db::ConnectionPtr connectionPtr() const { return con_; }

    // Rebuilds and opens the list: find, rules' conditions, order.
    void RefreshList();
    // The actions of the buttons (each shows its refusal through the caller's
    // error box when run from a button; thrown when called directly).
    void Add();
    void Edit();
    void Delete();
    // Stores a pending row; false (shown) when refused, the window stays.
    bool StorePending();
    // The list positioned on the row whose key equals `key`.
    bool ShowKey(const QVariant &key);
    // 6004 when another row holds the row's key (members that test it after
    // checks of their own).
    void CheckDuplicate(db::DataSet &ds);

    db::Query &list() const { return *list_; }
    db::Table &table() const { return *table_; }
    // Where members add their kind filter box.
    QHBoxLayout *optionsRow() const { return optionsRow_; }
    // A key the member's rules gave the stored row inside its unit (the
    // number of a new finance rate or payment option); the list stands on it.
    QVariant storedKey;

    QGroupBox *gbAvailable, *gbFind, *rgFindBy, *rgOrderBy;
    ui::DBGrid *grid;
    QLineEdit *edFind;
    QPushButton *bbnFind, *bbnOK, *bbnAdd, *bbnEdit, *bbnDelete, *bbnHelp;
    QCheckBox *ckbDesc;
    QButtonGroup *findBy, *orderBy;
    // The message or failure text of the last refused action (tests).
    QString lastRefusal;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void openTables();
    void followList();
    void updateButtons();
    void beginUnit();
    void endUnit(bool commit);
    void checkRow(db::DataSet &ds);
    void checkReferences(db::DataSet &ds);
    void editRow();
    void guarded(const std::function<void()> &action);
    QString caption(bool list) const;

    const TSetupMember &m_;
    db::ConnectionPtr con_;
    std::unique_ptr<TSetupRules> rules_;
    std::unique_ptr<db::Query> list_;
    std::unique_ptr<db::Table> table_;
    std::optional<db::Transaction> unit_;
    bool inAfterPost_ = false;
    QHBoxLayout *optionsRow_ = nullptr;
    QStringList lastSql_;
};

// The label text of a number ("Margin", "A", ...), for members' columns.
QString SetupText(int number);

// Registers the routines of every member's command, of the critical path
// designer, the non-working days and the disciplines.
void InstallADSetupTables();

} // namespace zarn::ad
