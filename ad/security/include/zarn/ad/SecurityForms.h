#pragma once
// The Administration program's security windows: "Edit User Access Levels"
// (a child window of the frame), the group rights and the users of groups
// (both modal). Each works through the units of SecurityData.h, so that every
// change is one unit of work; a refusal is shown with its message.

#include "zarn/ad/SecurityData.h"
#include "zarn/db/Query.h"

#include <QDialog>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ad {

// Registers ShowEditUsers, ShowSecurityGroups and ShowAssignUsers.
void InstallADSecurity();

class TfrmEditUsers : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEditUsers(db::ConnectionPtr con, bool multiAcct, QWidget *parent = nullptr);
    ~TfrmEditUsers() override;

    void LoadList();
    // The list's current user (empty when none).
    QString ListedUser() const;
    // Positions the list on the user (any case); false when not listed.
    bool PositionOn(const QString &userName);
    void Add();
    // Posts a pending edit or new user; false (shown) when refused.
    bool Post();
    void CancelEdit();
    void ToggleInactive();
    void ResetPassword();
    bool Editing() const { return state_ != State::Browse; }

    QTabWidget *pages;
    QWidget *tsList, *tsEdit;
    QLineEdit *edFind;
    QPushButton *bbnFind;
    QComboBox *rgFindBy, *rgOrderBy;
    QCheckBox *ckbDesc, *ckbInactive;
    ui::DBGrid *dbgUsers;
    QLineEdit *edUserName, *edDisplayName;
    QComboBox *cbLevel, *cbEntity;
    QLabel *lblEntity;
    QPushButton *bbnOK, *bbnAdd, *bbnDelete, *bbnResetPW, *bbnInactive, *bbnHelp;
    db::Query &list() const { return *list_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    // Backspace in the entity list clears the entity.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { Browse, Edit, Insert };
    void pageChanging(int index);
    void beginEdit();
    UserRow shownRow() const;
    void showRow(const UserRow &row);
    void updateButtons();

    db::ConnectionPtr con_;
    TUserAdmin users_;
    std::unique_ptr<db::Query> list_;
    State state_ = State::Browse;
    UserRow loaded_;
    int page_ = 0;
    bool switching_ = false;
};

class TfrmGroupAccess : public QDialog {
    Q_OBJECT
public:
    // `programFolder`: where the programs of the modules are looked for.
    TfrmGroupAccess(db::ConnectionPtr con, const QString &programFolder, QWidget *parent = nullptr);
    ~TfrmGroupAccess() override;

    void LoadGroups();
    qint64 ListedGroup() const; // -1 when none
    bool PositionOn(qint64 group);
    void Add();
    void Delete();
    // Shows the Rights page of the listed group (false when refused).
    bool ShowRights();
    bool ShowGroups();
    // Shows the items of a main menu.
    void SelectMainMenu(const QString &module, int mainMenu);
    // Ticks or unticks an item of the main menu shown.
    void SetItem(int menu, bool granted);
    void SelectAll(bool granted);
    bool Apply();
    bool ModuleInstalled(const QString &module) const;
    TGroupRights &rights() { return rights_; }

    QTabWidget *pages;
    QWidget *tsGroups, *tsRights;
    QLineEdit *edFind, *edDescription;
    QPushButton *bbnFind;
    QComboBox *rgFindBy, *rgOrderBy;
    QCheckBox *ckbDesc;
    ui::DBGrid *dbgGroups;
    QTreeWidget *tvTree;
    QLabel *gbItems, *lbDesc;
    QWidget *ckbItems; // one check box or radio button per item
    QPushButton *bbnOK, *bbnAdd, *bbnDelete, *bbnApply, *bbnPrint, *bbnHelp;

protected:
    void done(int r) override;

private:
    void pageChanging(int index);
    // The module nodes, with their main menus once the rights are loaded.
    void buildTree(bool withMenus);
    void showItems();
    bool postDescription();

    db::ConnectionPtr con_;
    QString folder_;
    TGroupRights rights_;
    std::unique_ptr<db::Query> list_;
    QVBoxLayout *itemsLayout_ = nullptr;
    QString shownModule_;
    int shownMainMenu_ = -1;
    qint64 inserting_ = -1; // the group added and not yet described
    int page_ = 0;
    bool switching_ = false;
};

class TfrmAssignUsers : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAssignUsers(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmAssignUsers() override;

    void LoadUsers();
    QString ListedUser() const;
    bool PositionOn(const QString &userName);
    bool ShowGroups();
    void ShowUsers();
    // Moves the selected available group to the current ones, and back.
    void AddOne();
    void RemoveOne();

    QTabWidget *pages;
    QWidget *tsUsers, *tsGroups;
    QLineEdit *edFind;
    QPushButton *bbnFind;
    QComboBox *rgFindBy, *rgOrderby;
    QCheckBox *ckbDesc;
    ui::DBGrid *dbgUsers;
    QListWidget *lbCurrent, *lbAvail;
    QPushButton *sbAddOne, *sbRemOne, *bbnOK, *bbnHelp, *bbnPrint;

private:
    void pageChanging(int index);
    void fillGroups();
    void updateMoves();

    db::ConnectionPtr con_;
    TGroupMembers members_;
    std::unique_ptr<db::Query> list_;
    QList<std::pair<qint64, QString>> groups_;
    QString user_, display_;
    int page_ = 0;
    bool switching_ = false;
};

} // namespace zarn::ad
