/*
 * Builds the controls and small helpers the analysis dialogs share: pick lists, an entity combo,
 * buttons, amounts as text, SQL parameter lists and a guarded run of a report body. The item class
 * and category lists go through groupList, which like SalesPersonList starts from allList;
 * captions are looked up by message number. The lists are given a connection and SQL text, while
 * EntityCombo runs its query at once and fills itself.
 */
#include "AnalysisKit.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Schema.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/orders/OrderUserContext.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <QPushButton>

namespace zarn::oe::analysis {

namespace {

// Sets what the lists have in common. Loaded() runs here, before the callers give the box its SQL,
// key and field lists, so the connection and captions are already in place by then.
reportcontrols::TKvoADSRptAllListBox *allList(QWidget *parent, const db::ConnectionPtr &con, const char *name, int caption,
                                              int label, int allCaption)
{
    auto *box = reportcontrols::NewReportAllList(parent, QLatin1String(name));
    box->setTitle(LoadZarnResString(caption));
    box->SetAllCaption(LoadZarnResString(allCaption));
    box->PickCaption = LoadZarnResString(caption);
    box->DisplayLabel = LoadZarnResString(label);
    box->SetADSConnection(con);
    box->Loaded();
    return box;
}

// The statement in `sql` must call its table I, because the find and order fields are written with
// that alias.
reportcontrols::TKvoADSRptAllListBox *groupList(QWidget *parent, const db::ConnectionPtr &con, const char *name,
                                                int caption, int label, int keyTitle, const QStringList &sql,
                                                const QString &key, const QString &desc)
{
    auto *box = allList(parent, con, name, caption, label, caption);
    box->SetSQL(sql);
    box->SetKeyField(key);
    box->SetDescField(desc);
    for (const auto &[field, text] : {std::pair{key, keyTitle}, std::pair{desc, 3007}}) {
        box->FindByFields.Add(s("I.") + field, LoadZarnResString(text));
        box->OrderByFields.Add(s("I.") + field, LoadZarnResString(text));
        // Without the alias, as this names a column of the result and not of the table.
        box->DisplayFields.Add(field, LoadZarnResString(text));
    }
    box->SetAllChecked(true);
    return box;
}

} // namespace

QStringList Messages(std::initializer_list<int> numbers)
{
    QStringList out;
    for (int n : numbers)
        out << LoadZarnResString(n);
    return out;
}

reportcontrols::TKvoADSRptAllListBox *ItemClassList(QWidget *parent, const db::ConnectionPtr &con)
{
    // WHERE 0=0 holds for every row and leaves a clause to which further conditions can be joined
    // with AND.
    return groupList(parent, con, "rptItemClass", 140, 57, 3145,
                     {s("SELECT I.CLASS, I.CLASSDESC"), s("FROM ITEMCLASS I"), s("WHERE 0=0")}, s("CLASS"), s("CLASSDESC"));
}

reportcontrols::TKvoADSRptAllListBox *ItemCategoryList(QWidget *parent, const db::ConnectionPtr &con)
{
    return groupList(parent, con, "rptItemCat", 519, 518, 3248,
                     {s("SELECT I.CATID, I.DESCRIPT"), s("FROM ITEMCAT I"), s("WHERE 0=0")}, s("CATID"), s("DESCRIPT"));
}

reportcontrols::TKvoADSRptAllListBox *SalesPersonList(QWidget *parent, const db::ConnectionPtr &con, bool unmarkedToo)
{
    auto *box = allList(parent, con, "rptSalesPerson", 59, 344, 59);
    // In SQL a NULL compared with FALSE is not true, so the short condition also drops salespeople
    // whose DISCONTD was never filled in; `unmarkedToo` keeps them. The outer brackets hold the OR
    // together if an AND follows.
    box->SetSQL({s("SELECT S.SALESMAN, S.DEPARTMENT"), s("FROM SALESMEN S"),
                 unmarkedToo ? s("WHERE ((S.DISCONTD = FALSE) OR (S.DISCONTD IS NULL))") : s("WHERE S.DISCONTD = FALSE")});
    box->SetKeyField(s("SALESMAN"));
    box->SetDescField(s("SALESMAN"));
    box->FindByFields.Add(s("S.SALESMAN"), LoadZarnResString(3025));
    box->FindByFields.Add(s("S.DEPARTMENT"), LoadZarnResString(3019));
    box->OrderByFields.Add(s("S.SALESMAN"), LoadZarnResString(3025));
    box->OrderByFields.Add(s("S.DEPARTMENT"), LoadZarnResString(3019));
    box->DisplayFields.Add(s("SALESMAN"), LoadZarnResString(3082));
    box->DisplayFields.Add(s("DEPARTMENT"), LoadZarnResString(3019));
    box->SetAllChecked(true);
    return box;
}

reportcontrols::TKvoRptAllCmb *EntityCombo(QWidget *parent, db::Connection &con, const QString &allCaption)
{
    auto *combo = new reportcontrols::TKvoRptAllCmb(parent);
    combo->setObjectName(s("rptEntity"));
    combo->setTitle(LoadZarnResString(90));
    combo->DisplayLabel = LoadZarnResString(90);
    combo->SetAllCaption(allCaption);
    // DESC is a reserved word in SQL and has to be quoted as a column name. shared_from_this
    // requires that the connection is already held by a shared pointer.
    db::Query q(con.shared_from_this(), s("SELECT ENTITY, \"DESC\" FROM ENTITY ORDER BY ENTITY"));
    for (q.open(); !q.eof(); q.next())
        combo->AddItem(q[s("DESC")].asString(), q[s("ENTITY")].asString());
    combo->SetAllChecked(true);
    return combo;
}

QPushButton *Button(QWidget *parent, int message, const char *name)
{
    // The parent deletes the button; with a null parent that falls to the caller.
    auto *b = new QPushButton(LoadZarnResString(message), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

bool UseTrueCosts() { return orders::ProgramUsesTrueCosts(); }

// Translates the ARPERIOD setting through PERIODS and takes the first four characters of
// REALPERIOD as the year, so "202503" would give "2025". With the system table closed, or a result
// shorter than four characters, today's year is used.
QString DefaultYear(TdmSys &sys)
{
    if (sys.SysOpen()) {
        const QString period = sys.Sys()[s("ARPERIOD")].asString().trimmed();
        const QString real = LookupText(*sys.MainCon(), s("PERIODS"), s("PERIOD"), s("REALPERIOD"), period).trimmed();
        if (real.size() >= 4)
            return real.left(4);
    }
    return QDate::currentDate().toString(s("yyyy"));
}

QString MoneyText(db::Money value, const QString &format)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(value), format);
}

QString PercentText(db::Money value)
{
    // The value is already a percentage: 12.5 means twelve and a half percent and is not
    // multiplied by 100.
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(value.rounded(2)), s("0.00")) + s(" %");
}

QString LookupText(const db::Connection &con, const QString &table, const QString &keyColumn, const QString &column,
                   const QString &key)
{
    auto &c = const_cast<db::Connection &>(con);
    // Table and column names become part of the SQL text, so they must come from code; the key
    // alone is bound as a parameter.
    return c.scalar(s("SELECT %1 FROM %2 WHERE %3 = :K").arg(column, table, keyColumn), {{s("K"), key}}).toString();
}

// Keys A and B with prefix "C" give ":C0, :C1" and the parameters C0 = A and C1 = B. An empty list
// gives an empty string, so the caller has to leave out the condition built on it. Prefixes
// sharing one `params` must not meet: "C" with eleven keys and "C1" both make C10.
QString BoundList(const QStringList &keys, const QString &prefix, db::Params &params)
{
    QStringList marks;
    for (int i = 0; i < keys.size(); ++i) {
        const QString name = prefix + QString::number(i);
        params.insert(name, keys[i]);
        marks << QLatin1Char(':') + name;
    }
    return marks.join(s(", "));
}

void GuardedBody(const std::function<void()> &body, const std::function<void()> &fillOut)
{
    try {
        PleaseWait(LoadZarnResString(5000));
        body();
        fillOut();
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        // Runs after a failed body too, so `fillOut` must cope with half-finished output. It must
        // also bear a second call, since an exception of its own from the normal path lands here.
        fillOut();
        // The wait message has to go before the throw, as nothing after it would run.
        PleaseWaitEnd();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
}

} // namespace zarn::oe::analysis
