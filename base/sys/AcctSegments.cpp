/*
 * Builds full account codes from an entity, a cost centre and an account, and cuts them apart
 * again by the positions and lengths set up in the system data. The work is done by functions that
 * take an AccountLayout; the overloads without one read the layout afresh from the program's open
 * data module and pass it on. The data module's own account tests at the end use the same
 * functions to compare codes by their account segment, whatever the entity and cost centre.
 */
#include "zarn/base/AcctSegments.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"

#include <algorithm>

namespace zarn {

namespace {

// Throws rather than returning null, so the overloads that go through it need no check of their
// own but can throw when no dataset is open.
const TdmSys &programSys()
{
    if (!dmSys() || !dmSys()->SysOpen())
        throw EZarnException(QStringLiteral("The program has no open dataset."));
    return *dmSys();
}

QString segmentAt(const QString &code, int pos, int len)
{
    // Positions count from 1, while mid counts from 0. With code "E1-4000-200", position 4 and
    // length 4 give mid(3, 4), "4000". An unset position or length, or a code that ends too early,
    // gives an empty string; a code that ends inside the segment gives the part that is there.
    if (pos < 1 || len < 1 || pos > code.size())
        return {};
    return code.mid(pos - 1, len);
}

} // namespace

AccountLayout AccountLayout::Of(const TdmSys &sys)
{
    AccountLayout l;
    l.entPos = sys.EntPos();
    l.entLen = sys.EntLen();
    l.cstCtrPos = sys.CstCtrPos();
    l.cstCtrLen = sys.CstCtrLen();
    l.acctPos = sys.AcctPos();
    l.acctLen = sys.AcctLen();
    l.separator = sys.AcctSeparator();
    l.locs = sys.Locs();
    l.multiAcct = sys.MultiAcct();
    return l;
}

QString BuildFullAccount(const AccountLayout &layout, const QString &entity, const QString &costCentre,
                         const QString &account)
{
    const int e = layout.entPos, c = layout.cstCtrPos, a = layout.acctPos;
    // Segments sharing a position cannot be put in order, as when all three are 0, so the given
    // parts are ignored and the layout's locs is the whole result.
    if (e == c || e == a || c == a)
        return layout.locs;
    std::array<std::pair<int, QString>, 3> parts{{{e, entity}, {c, costCentre}, {a, account}}};
    // The order comes from the positions alone; the lengths are not used, so parts are neither
    // padded nor cut. With entity at 1, account at 4 and cost centre at 9, the parts "E1", "200"
    // (cost centre) and "4000" and separator "-" give "E1-4000-200".
    std::sort(parts.begin(), parts.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    return parts[0].second + layout.separator + parts[1].second + layout.separator + parts[2].second;
}

QString EntityOfAccount(const AccountLayout &layout, const QString &code)
{
    return segmentAt(code, layout.entPos, layout.entLen);
}

QString CostCentreOfAccount(const AccountLayout &layout, const QString &code)
{
    return segmentAt(code, layout.cstCtrPos, layout.cstCtrLen);
}

QString AccountOfAccount(const AccountLayout &layout, const QString &code)
{
    return segmentAt(code, layout.acctPos, layout.acctLen);
}

QString SubstituteEntity(const AccountLayout &layout, const QString &code, const QString &entity)
{
    // Only a layout with multiAcct set and an entity segment beginning with a capital E are
    // changed; any other code comes back as it was. In the layout above, "E1-4000-200" with entity
    // "02" becomes "02-4000-200".
    if (!layout.multiAcct || !EntityOfAccount(layout, code).startsWith(QLatin1Char('E')))
        return code;
    return BuildFullAccount(layout, entity, CostCentreOfAccount(layout, code), AccountOfAccount(layout, code));
}

QString BuildFullAccount(const QString &entity, const QString &costCentre, const QString &account)
{
    return BuildFullAccount(AccountLayout::Of(programSys()), entity, costCentre, account);
}

void AssignAcctNo(QString &target, const QString &entity, const QString &costCentre, const QString &account)
{
    target = BuildFullAccount(entity, costCentre, account);
}

QString EntityOfAccount(const QString &code)
{
    return EntityOfAccount(AccountLayout::Of(programSys()), code);
}

QString CostCentreOfAccount(const QString &code)
{
    return CostCentreOfAccount(AccountLayout::Of(programSys()), code);
}

QString AccountOfAccount(const QString &code)
{
    return AccountOfAccount(AccountLayout::Of(programSys()), code);
}

QString SubstituteEntity(const QString &code, const QString &entity)
{
    return SubstituteEntity(AccountLayout::Of(programSys()), code, entity);
}

// ---- the system data module's account tests ----------------------------------

QString TdmSys::AcctSeparator() const
{
    // An empty setting gives an empty separator, and the segments are then joined directly.
    return sysText("MASKCHAR").left(1);
}

QString TdmSys::EntityWildcard() const
{
    // In SQL LIKE an underscore stands for exactly one character, so a length of 2 gives "__",
    // which matches any two-character entity. A negative length counts as 0.
    return QString(std::max(0, EntLen()), QLatin1Char('_'));
}

QString TdmSys::CostCentreWildcard() const
{
    return QString(std::max(0, CstCtrLen()), QLatin1Char('_'));
}

QString TdmSys::AcctWildcard() const
{
    return QString(std::max(0, AcctLen()), QLatin1Char('_'));
}

bool TdmSys::IsInventoryAccount(const QString &code)
{
    const AccountLayout layout = AccountLayout::Of(*this);
    // Keeps the account segment and opens the other two, so "E1-4000-200" becomes "__-4000-___"
    // and finds that account under every entity and cost centre. The Item table is asked only when
    // no Acct row matches.
    const QString pattern =
        BuildFullAccount(layout, EntityWildcard(), CostCentreWildcard(), AccountOfAccount(layout, code));
    const db::Params params{{QStringLiteral("Pattern"), pattern}};
    if (mainCon_->scalar(QStringLiteral("SELECT COUNT(Acct) Qty FROM Acct WHERE Acct LIKE :Pattern AND InvAcct = TRUE"),
                         params)
            .toInt() > 0)
        return true;
    return mainCon_
               ->scalar(QStringLiteral("SELECT COUNT(Item) Qty FROM Item WHERE InvAcct LIKE :Pattern OR InvAcctS LIKE :Pattern"),
                        params)
               .toInt() > 0;
}

// The numbers in leftOut are indexes into kControlAccountFields, not account codes, so reordering
// that table changes what callers leave out. The first match wins, and label is empty whenever the
// answer is false.
bool TdmSys::IsControlAcct(const QString &code, const QList<int> &leftOut, QString &label) const
{
    label.clear();
    const AccountLayout layout = AccountLayout::Of(*this);
    const QString natural = AccountOfAccount(layout, code);
    for (int i = 0; i < int(kControlAccountFields.size()); ++i) {
        if (leftOut.contains(i))
            continue;
        const QString control = AccountOfAccount(layout, sysText(kControlAccountFields[i].field));
        // A control account that is not set up has an empty segment, which would otherwise equal
        // the empty segment of a code too short to hold an account.
        if (!control.trimmed().isEmpty() && control == natural) {
            label = LoadZarnResString(kControlAccountFields[i].label);
            return true;
        }
    }
    return false;
}

} // namespace zarn
