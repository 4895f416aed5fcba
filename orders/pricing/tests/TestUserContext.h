#pragma once
// A logged-on user for the pricing dialogs while it lives: the access level
// and "Use True Costs For Margin Reports" as the main window would hold them;
// rights from the user's groups on the program's connection, as in the
// program. ZarnGrantRight gives a user a new group holding one common right
// (one call per right).

#include "zarn/db/Connection.h"
#include "zarn/orders/OrderUserContext.h"

namespace zarn::orders::test {

class TTestUserContext : public IOrderUserContext {
public:
    TTestUserContext(QString user, QChar level, bool trueCosts = false)
        : user_(std::move(user)), level_(level), trueCosts_(trueCosts)
    {
        SetProgramUserContext(this);
    }
    ~TTestUserContext() override { SetProgramUserContext(nullptr); }
    QString UserName() const override { return user_; }
    QChar AccessLevel() const override { return level_; }
    bool UseTrueCosts() const override { return trueCosts_; }

private:
    QString user_;
    QChar level_;
    bool trueCosts_;
};

inline void ZarnGrantRight(db::Connection &con, const QString &user, int right)
{
    const qint64 group = 90000 + right;
    con.execute(QStringLiteral("INSERT INTO UGROUPS (ID, DESCRIPT) VALUES (:G, :D)"),
                {{"G", group}, {"D", QStringLiteral("Right %1").arg(right)}});
    con.execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:U, :G)"), {{"U", user}, {"G", group}});
    con.execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (:G, 'QX', :M)"),
                {{"G", group}, {"M", right}});
}

} // namespace zarn::orders::test
