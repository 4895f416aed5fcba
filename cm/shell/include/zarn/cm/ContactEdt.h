#pragma once
// The customer card and the prospect card: one window class whose kind is
// fixed at creation. The "List" page finds and chooses a customer or
// prospect; "Contacts", "Addresses" and "Lead" show what hangs under the
// chosen one. One set of buttons (New, Edit, Delete, Sales, Convert, Find
// Doc, OK) acts on the page shown; their enabled state follows the page and
// its rows.

#include "zarn/cm/ContEditDM.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zarn::ui {
class DBGrid;
}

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
};

// The list statement and its bound values for a card of the kind.
QString CardListSql(bool isCustomer, const CardListFilter &filter, db::Params &params);

class TfrmContactEdt : public QWidget {
    Q_OBJECT
public:
    TfrmContactEdt(bool isCustomer, const QString &entity, QWidget *parent = nullptr);
    ~TfrmContactEdt() override;

    bool IsCustomer() const { return dm_.IsCustomer(); }
    TdmContEdit &dm() { return dm_; }
    db::Query &list() { return *list_; }
    db::Table &contacts() { return *contacts_; }
    db::Table &shipTo() { return *shipTo_; }
    db::Table &leads() { return *leads_; }

    // Rebuilds and reopens the list; keeps the row of `id` current when given.
    void OpenList(const QString &id = {});
    // The list row's ID; empty when the list is empty.
    QString CurrentID() const;

    // The button actions (the buttons call these).
    void New();
    void Edit();
    void Delete();
    void Sales();
    void Convert();
    void CustByDoc();

    QTabWidget *pages() const { return pages_; }
    QPushButton *button(const QString &name) const;
    QLineEdit *findEdit() const { return find_; }
    QComboBox *findBy() const { return findBy_; }
    QComboBox *groups() const { return groups_; }

    // Sales waits while a document editor is open.
    void SetEditorOpen(bool open);

private:
    void buildList(QWidget *page);
    void updateButtons();
    int page() const;
    bool locateNames(const QString &id);
    CardListFilter filter() const;

    TdmContEdit dm_;
    QString entity_;
    std::unique_ptr<db::Query> list_;
    std::unique_ptr<db::Table> names_, contacts_, shipTo_, leads_;
    QTabWidget *pages_ = nullptr;
    QLineEdit *find_ = nullptr;
    QComboBox *findBy_ = nullptr, *orderBy_ = nullptr, *groups_ = nullptr;
    QCheckBox *exact_ = nullptr, *inactive_ = nullptr;
    ui::DBGrid *listGrid_ = nullptr;
    QHash<QString, QPushButton *> buttons_;
    bool editorOpen_ = false;
};

// Makes the main window open these cards.
void InstallContactCards();

} // namespace zarn::cm
