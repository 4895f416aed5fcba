#include "zarn/oe/CPChoices.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptChoice.h"

#include <QComboBox>
#include <QHash>

namespace zarn::oe {

TCPTaskKey ParseCPTaskKey(const QString &key)
{
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    bool okMaster = false, okTask = false;
    TCPTaskKey parsed;
    if (colon > 0) {
        parsed.masterID = key.left(colon).trimmed().toInt(&okMaster);
        parsed.taskID = key.mid(colon + 1).trimmed().toInt(&okTask);
    }
    if (!okMaster || !okTask)
        throw EZarnException(6118, {}, {LoadZarnResString(379), key});
    return parsed;
}

void FillCPTaskChoices(const db::ConnectionPtr &con, reportcontrols::TKvoRptAllCmb &tasks,
                       reportcontrols::TKvoRptAllCmb &departments)
{
    QHash<int, QString> masters;
    db::Query m(con, QStringLiteral("SELECT ID, DESCRIPT FROM CPMMaster"));
    for (m.open(); !m.eof(); m.next())
        masters.insert(m[QStringLiteral("ID")].asInteger(), m[QStringLiteral("DESCRIPT")].asString().trimmed());
    db::Query t(con, QStringLiteral("SELECT MID, ID, DESCRIPT FROM CPMDETAILS WHERE REPORT = TRUE ORDER BY MID, ID"));
    for (t.open(); !t.eof(); t.next()) {
        const int mid = t[QStringLiteral("MID")].asInteger();
        tasks.AddItem(masters.value(mid) + QStringLiteral(" : ") + t[QStringLiteral("DESCRIPT")].asString().trimmed(),
                      QString::number(mid) + QLatin1Char(':') + QString::number(t[QStringLiteral("ID")].asInteger()));
    }
    db::Query d(con, QStringLiteral("SELECT DEPARTMENT FROM DEPT ORDER BY DEPARTMENT"));
    for (d.open(); !d.eof(); d.next()) {
        const QString dept = d[QStringLiteral("DEPARTMENT")].asString().trimmed();
        departments.AddItem(dept, dept);
    }
    // The box puts "All" before its caption itself.
    const auto allCaption = [](int number) {
        const QString text = LoadZarnResString(number);
        return text.startsWith(QLatin1String("All ")) ? text.mid(4) : text;
    };
    tasks.setTitle(LoadZarnResString(379));
    tasks.DisplayLabel = LoadZarnResString(379);
    tasks.SetAllCaption(allCaption(380));
    departments.setTitle(LoadZarnResString(58));
    departments.DisplayLabel = LoadZarnResString(58);
    departments.SetAllCaption(allCaption(381));
    tasks.SetAllChecked(true);
    departments.SetAllChecked(true);
}

void LinkCPTaskChoices(reportcontrols::TKvoRptAllCmb &tasks, reportcontrols::TKvoRptAllCmb &departments,
                       std::function<void()> changed)
{
    auto *t = &tasks;
    auto *d = &departments;
    // Each handler resets the other with that one's handler detached.
    auto reset = [](reportcontrols::TKvoRptAllCmb *other) {
        auto saved = std::move(other->OnChange);
        other->OnChange = nullptr;
        other->SetAllChecked(true);
        other->OnChange = std::move(saved);
    };
    tasks.OnChange = [t, d, reset, changed](QObject *) {
        if (!t->GetAllChecked())
            reset(d);
        if (changed)
            changed();
    };
    departments.OnChange = [t, d, reset, changed](QObject *) {
        if (!d->GetAllChecked())
            reset(t);
        if (changed)
            changed();
    };
}

void AddCPChoiceConditions(const reportcontrols::TKvoRptAllCmb &tasks,
                           const reportcontrols::TKvoRptAllCmb &departments, const QString &stage,
                           const QString &doc, QStringList &sql, db::Params &params)
{
    if (!tasks.GetAllChecked() && !tasks.GetKey().isEmpty()) {
        const TCPTaskKey key = ParseCPTaskKey(tasks.GetKey());
        sql << QStringLiteral("AND %1.ID = :CPTASK").arg(stage) << QStringLiteral("AND %1.CP_ID = :CPMASTER").arg(doc);
        params.insert(QStringLiteral("CPTASK"), key.taskID);
        params.insert(QStringLiteral("CPMASTER"), key.masterID);
    }
    if (!departments.GetAllChecked() && !departments.GetKey().isEmpty()) {
        sql << QStringLiteral("AND TRIM(%1.DEPARTMENT) = :CPDEPT").arg(stage);
        params.insert(QStringLiteral("CPDEPT"), departments.GetKey().trimmed());
    }
}

} // namespace zarn::oe
