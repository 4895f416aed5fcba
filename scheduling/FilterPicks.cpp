/*
 * Builds the hidden list boxes that pick areas or disciplines for a filter, and moves the chosen
 * keys between box, settings file and display text. One flag selects the table and column
 * throughout, and a box starts with "all" ticked. Keys read from settings can seed the pick, the
 * pick's answer can be summed up in a word, and the same list can be written back. An empty list
 * stands for no restriction.
 */
#include "zarn/scheduling/FilterPicks.h"

#include "zarn/base/Settings.h"
#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace zarn::scheduling {

reportcontrols::TKvoADSRptAllListBox *MakeFilterPick(QWidget *owner, const db::ConnectionPtr &con, bool areas)
{
    const QStringList sql = areas ? QStringList{QStringLiteral("SELECT A.ZIP FROM AREA A WHERE 0=0")}
                                  : QStringList{QStringLiteral("SELECT D.DISCIPLINE"), QStringLiteral("FROM DISCPL D"),
                                                QStringLiteral("WHERE UPPER(D.DISCIPLINE) <> 'ACCOUNTS PAYABLE'")};
    const QString field = areas ? QStringLiteral("ZIP") : QStringLiteral("DISCIPLINE");
    const QString column = areas ? QStringLiteral("A.ZIP") : QStringLiteral("D.DISCIPLINE");
    const QString described = LoadZarnResString(areas ? 3041 : 3042);
    const QString caption = areas ? QStringLiteral("Area") : QStringLiteral("Disciplines");
    auto *box = new reportcontrols::TKvoADSRptAllListBox(owner);
    box->setObjectName(areas ? QStringLiteral("rptArea") : QStringLiteral("rptDisciplines"));
    box->hide();
    box->SetSQL(sql);
    box->SetADSConnection(con);
    box->Loaded();
    box->SetKeyField(field);
    box->SetDescField(field);
    box->DisplayFields.Add(field, described);
    box->FindByFields.Add(column, described);
    box->OrderByFields.Add(column, described);
    box->PickCaption = caption;
    box->SetAllCaption(caption);
    reportcontrols::SetPickTexts(*box);
    box->GatheringDataMsg = LoadZarnResString(5000);
    box->SetAllChecked(true);
    return box;
}

// The keys in `before` become the box's entries, each serving as both key and description, and
// whatever the box holds once CallPick returns is the answer.
QStringList PickFilterKeys(reportcontrols::TKvoADSRptAllListBox &box, const QStringList &before)
{
    // The pick opens with the chosen entries ticked and answers the new choice.
    // Unticking "all" by hand opens the pick by itself: not here, once is enough.
    {
        const QSignalBlocker quiet(box.ckAll);
        box.SetAllChecked(false);
    }
    box.Clear();
    for (const QString &key : before)
        box.AddItem(key, key);
    box.CallPick();
    QStringList keys;
    for (int i = 0; i < box.GetCount(); ++i)
        keys << box.GetKeyValue(i);
    return keys;
}

// No keys give "Any", a single key gives itself, and two or more give "Various".
QString FilterSummary(const QStringList &keys)
{
    return keys.isEmpty() ? QStringLiteral("Any") : keys.size() == 1 ? keys.first() : QStringLiteral("Various");
}

// Entry names are ignored and only values count. A value that no longer has a row in its table is
// dropped, as is a repeat, so the result may be shorter than the stored section.
QStringList ReadFilterKeys(const db::ConnectionPtr &con, const QString &section, bool areas)
{
    const QString sql = areas ? QStringLiteral("SELECT COUNT(*) FROM AREA WHERE ZIP = :K")
                              : QStringLiteral("SELECT COUNT(*) FROM DISCPL WHERE DISCIPLINE = :K");
    const IniFile ini = ZarnIni();
    QStringList keys;
    for (const auto &[name, value] : ini.readSectionValues(section))
        if (con->scalar(sql, {{QStringLiteral("K"), value}}).toInt() > 0 && !keys.contains(value))
            keys << value;
    return keys;
}

void WriteFilterKeys(const QString &section, const QStringList &keys)
{
    // The old section goes first, because a shorter list would otherwise leave the higher-numbered
    // entries of a longer one behind.
    IniFile ini = ZarnIni();
    ini.eraseSection(section);
    for (int i = 0; i < keys.size(); ++i)
        ini.writeString(section, QString::number(i), keys.at(i));
}

} // namespace zarn::scheduling
