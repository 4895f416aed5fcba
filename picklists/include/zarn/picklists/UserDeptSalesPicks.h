#pragma once
// Picks of people and departments: one log-on user, several users, several
// departments (as a list or as quoted literals), one salesperson.

#include "zarn/picklists/DocPickBase.h"
#include "zarn/picklists/DocPickMultiBase.h"

#include <QStringList>

class QCheckBox;

namespace zarn::picklists {

// Active users, of one entity when one is given; Inactive adds the others.
class TfrmPickUserName : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickUserName(db::ConnectionPtr conn, const QString &entity);
    QString GetUserName() const { return FieldText(QStringLiteral("UserName")); }

    QCheckBox *ckbInactive;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString Entity;
};

// Every user, inactive ones too.
class TfrmPickMultiUsers : public TDocPickMultiBase {
    Q_OBJECT
public:
    explicit TfrmPickMultiUsers(db::ConnectionPtr conn) : TDocPickMultiBase(std::move(conn)) {}
    // Empties List and adds the UserName of every ticked row, in screen order.
    void GetPicked(QStringList &list);

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

class TfrmPickDepartments : public TDocPickMultiBase {
    Q_OBJECT
public:
    explicit TfrmPickDepartments(db::ConnectionPtr conn) : TDocPickMultiBase(std::move(conn)) {}
    void GetDepartments(QStringList &list);

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

class TfrmPickMultiDepartments : public TDocPickMultiBase {
    Q_OBJECT
public:
    explicit TfrmPickMultiDepartments(db::ConnectionPtr conn) : TDocPickMultiBase(std::move(conn)) {}
    void GetPicked(QStringList &list);

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// Salespeople who are not discontinued; of one entity when one is given and
// the installation keeps several accounts.
class TfrmPickSalesPerson : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickSalesPerson(db::ConnectionPtr conn, const QString &entity);
    QString GetSalesPerson() const { return FieldText(QStringLiteral("SalesMan")); }

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString Entity;
};

// UserName is emptied first.
bool CallPickUser(const db::ConnectionPtr &conn, QString &userName, const QString &entity);
// On OK List is emptied and receives the ticked users.
bool CallMultiUsersPick(QStringList &list, const db::ConnectionPtr &conn);
// On OK List (when given) is emptied and receives the ticked departments.
bool CallDepartmentsPick(QStringList *list, const db::ConnectionPtr &conn);
// Depts is emptied first; on OK it holds the ticked departments as quoted
// SQL literals with their quotes doubled, joined by ", " ('A', 'B', 'C').
bool CallDepartmentsPick(QString &depts, const db::ConnectionPtr &conn);
bool CallMultiDepartmentsPick(QStringList *list, const db::ConnectionPtr &conn);
// SalesMan is emptied first.
bool CallPickSalesPerson(const db::ConnectionPtr &conn, QString &salesMan, const QString &entity);

} // namespace zarn::picklists
