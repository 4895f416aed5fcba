#pragma once
// The dataset command's new dataset with the Sys settings, version rows and
// rights the system data module and start-up tests set themselves.

#include "zarn/base/TblSys.h"
#include "zarn/test/ShopDataset.h"

#include <QByteArray>
#include <QString>

namespace zarn::systest {

struct SysRow {
    int qtyDec = 2;
    int prcDec = 2;
    QString dateFormat = QStringLiteral("dd/mm/yyyy");
    double entLen = 2;
    double cstCtrLen = 3;
    bool multiAcct = false;
    int newInvLayers = 0;
};

// The settings of the one Sys row.
inline void setSysRow(db::Connection &con, const SysRow &row = {})
{
    con.execute(QStringLiteral("UPDATE Sys SET QTYDEC = :Qty, PRCDEC = :Prc, DATEFORMAT = :Fmt, ENTLEN = :Ent, "
                               "CSTCTRLEN = :Cst, MULTIACCT = :Multi, NewInvLayers = :Layers, GLPERIOD = '2503'"),
                {{QStringLiteral("Qty"), row.qtyDec},
                 {QStringLiteral("Prc"), row.prcDec},
                 {QStringLiteral("Fmt"), row.dateFormat},
                 {QStringLiteral("Ent"), row.entLen},
                 {QStringLiteral("Cst"), row.cstCtrLen},
                 {QStringLiteral("Multi"), row.multiAcct},
                 {QStringLiteral("Layers"), row.newInvLayers}});
}

// The module's version row, in place of any it has.
inline void insertVersion(db::Connection &con, const QString &module, const ModuleVersion &v = kBuiltInVersion)
{
    con.execute(QStringLiteral("DELETE FROM ModVers WHERE Module = :M"), {{QStringLiteral("M"), module}});
    con.execute(QStringLiteral("INSERT INTO ModVers (Module, MajorNo, MinorNo, ReleaseNo, UpdateNo, SQLNo) "
                               "VALUES (:M, :A, :B, :C, :D, :E)"),
                {{QStringLiteral("M"), module},
                 {QStringLiteral("A"), v.major},
                 {QStringLiteral("B"), v.minor},
                 {QStringLiteral("C"), v.release},
                 {QStringLiteral("D"), v.update},
                 {QStringLiteral("E"), v.sqlNo}});
}

// The user, in place of any of that name.
inline void insertUser(db::Connection &con, const QString &name, const QString &level, bool inactive = false)
{
    con.execute(QStringLiteral("DELETE FROM NAMES WHERE USERNAME = :N"), {{QStringLiteral("N"), name}});
    con.execute(QStringLiteral("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY, InActive) "
                               "VALUES (:N, :L, :D, 'E1', :I)"),
                {{QStringLiteral("N"), name},
                 {QStringLiteral("L"), level},
                 {QStringLiteral("D"), name + QStringLiteral(" Display")},
                 {QStringLiteral("I"), inactive}});
}

// A user in a group that holds `menus` of `module`.
inline void grant(db::Connection &con, const QString &user, qint64 group, const QString &module, const QList<int> &menus)
{
    con.execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES (:U, :G)"),
                {{QStringLiteral("U"), user}, {QStringLiteral("G"), group}});
    for (int menu : menus)
        con.execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES (:M, :N, :G)"),
                    {{QStringLiteral("M"), module}, {QStringLiteral("N"), menu}, {QStringLiteral("G"), group}});
}

// A new dataset of the dataset command with the given Sys settings, version
// rows of OE and CM only and no rights granted to any group.
struct SysDataset {
    test::ShopDataset ds{test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;

    explicit SysDataset(const SysRow &row = {})
        : con(ds.connect())
    {
        setSysRow(*con, row);
        con->execute(QStringLiteral("DELETE FROM ModVers"));
        con->execute(QStringLiteral("DELETE FROM LEVELS"));
        con->execute(QStringLiteral("DELETE FROM LISTS"));
        insertVersion(*con, QStringLiteral("OE"));
        insertVersion(*con, QStringLiteral("CM"));
    }
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QString &value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *name_;
    bool had_;
    QByteArray old_;
};

} // namespace zarn::systest
