#pragma once
// "Edit Departments": the department list with a find box and a sort order,
// adding and editing through the field editor and deleting only what no
// customer is assigned to; and "List Documents", the letter documents.

#include "zarn/db/Query.h"
#include "zarn/db/Table.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::cm {

class TfrmEditGroups : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEditGroups(db::ConnectionPtr con, QWidget *parent = nullptr);

    // Rebuilds the list from the find box and the order choice.
    void RunSearch();
    void Add();
    void Edit();
    void Delete();

    db::Query &list() const { return *list_; }
    db::Table &groups() const { return *groups_; }
    QLineEdit *findText() const { return find_; }
    QCheckBox *descending() const { return descending_; }
    ui::DBGrid *grid() const { return grid_; }
    QPushButton *addButton() const { return add_; }
    QPushButton *editButton() const { return edit_; }
    QPushButton *deleteButton() const { return delete_; }
    QPushButton *findButton() const { return findButton_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void checkRow(db::DataSet &ds);
    void positionOn(const QVariant &group);
    void followList();
    void updateButtons();
    void editRow();

    db::ConnectionPtr con_;
    std::unique_ptr<db::Query> list_;
    std::unique_ptr<db::Table> groups_;
    QLineEdit *find_;
    QComboBox *findBy_, *orderBy_;
    QCheckBox *descending_;
    ui::DBGrid *grid_;
    QPushButton *ok_, *add_, *edit_, *delete_, *help_, *findButton_;
};

class TfrmCMPrefs : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCMPrefs(db::ConnectionPtr con, QWidget *parent = nullptr);
    ui::DBGrid *grid() const { return grid_; }

private:
    std::unique_ptr<db::Table> macros_;
    ui::DBGrid *grid_;
};

// Registers the Contact Management tool windows' routines with the shell.
void InstallCMTools();

} // namespace zarn::cm
