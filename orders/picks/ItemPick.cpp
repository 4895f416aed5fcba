#include "zarn/orders/ItemPick.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/SecMenu.h"
#include "zarn/db/Query.h"
#include "zarn/orders/ListItemPick.h"
#include "zarn/orders/TreeItemPick.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QScopeGuard>

namespace zarn::orders {

namespace {

// Menu number of the tree picker among the common rights.
constexpr int TreePickerRight = 5;

QString currentUser()
{
    return CurrentModuleUser().userName.trimmed();
}

db::ConnectionPtr mainCon()
{
    TdmSys *dm = dmSys();
    return dm ? dm->MainCon() : nullptr;
}

// Shows the form; on OK the answer goes into Item. The form is freed on
// every way out.
template <typename Form>
void showPick(std::unique_ptr<Form> form, QString &Item)
{
    if (ui::prompter().runModal(*form) == QDialog::Accepted)
        form->GetItem(Item);
}

} // namespace

int DefaultFindBy(const QString &userName)
{
    // The user's rights read once, not once a right; a rights query that
    // fails counts as none held.
    const db::ConnectionPtr con = mainCon();
    if (!con)
        return -1;
    static const QList<int> rights{18, 19, 20, 21, 78};
    QList<int> held;
    try {
        held = UserMenuRightsAmong(*con, QStringLiteral("QX"), userName, rights);
    } catch (const std::exception &) {
        return -1;
    }
    for (int i = 0; i < rights.size(); ++i)
        if (held.contains(rights[i]))
            return i;
    return -1;
}

void PickItem(const QString &Start, const TItemTypes &Types, bool NoOrderingOnly, bool ShowZeroStock,
              const QString &Vendor, QString &Item)
{
    const QString user = currentUser();
    if (user.isEmpty())
        return;
    // A rights query that fails counts as the right not held.
    if (CheckRights(user, TreePickerRight))
        PickItemFromTree(Start, Types, NoOrderingOnly, ShowZeroStock, Vendor, Item);
    else
        PickItemFromList(Start, Types, NoOrderingOnly, ShowZeroStock, Vendor, Item);
}

void PickItemOfAllTypes(const QString &Start, bool ExcludeType1, QString &Item)
{
    TItemTypes types = ITAll;
    if (ExcludeType1)
        types.remove(itRollStock);
    PickItem(Start, types, false, false, QString(), Item);
}

void PickStockItem(const QString &Start, const QString &Vendor, QString &Item)
{
    PickItem(Start, TItemTypes{itRollStock}, false, false, Vendor, Item);
}

namespace {

// The kept list picker, made ready for this pick; on OK the answer goes into
// Item. At `findStarting` the find box holds Start and the list the items
// whose number begins with it.
void showListPick(const QString &Start, const QString &PartialText, const TItemTypes &Types, bool NoOrderingOnly,
                  bool ShowZeroStock, const QString &Vendor, bool findStarting, QString &Item)
{
    Item.clear();
    std::unique_ptr<TfrmListItemPick> own;
    TfrmListItemPick &form = TfrmListItemPick::Kept(mainCon(), currentUser(), Start, PartialText, Types, NoOrderingOnly,
                                                    ShowZeroStock, Vendor, own);
    const auto ended = qScopeGuard([&form] { form.PickEnded(); });
    if (findStarting)
        form.FindItemsStarting(Start);
    if (ui::prompter().runModal(form) == QDialog::Accepted)
        form.GetItem(Item);
}

} // namespace

void PickItemFromList(const QString &Start, const TItemTypes &Types, bool NoOrderingOnly, bool ShowZeroStock,
                      const QString &Vendor, QString &Item)
{
    showListPick(Start, QString(), Types, NoOrderingOnly, ShowZeroStock, Vendor, false, Item);
}

void PickItemFromListPartial(const QString &Start, const QString &PartialText, const TItemTypes &Types,
                             const QString &Vendor, QString &Item)
{
    showListPick(Start, PartialText, Types, false, false, Vendor, false, Item);
}

void PickItemFromListAt(const QString &Start, const TItemTypes &Types, QString &Item)
{
    showListPick(Start, QString(), Types, false, false, QString(), true, Item);
}

void PickItemFromTree(const QString &Start, const TItemTypes &Types, bool NoOrderingOnly, bool ShowZeroStock,
                      const QString &Vendor, QString &Item)
{
    Item.clear();
    showPick(std::make_unique<TfrmTreeItemPick>(mainCon(), currentUser(), Start, Types, NoOrderingOnly, ShowZeroStock,
                                                Vendor),
             Item);
}

} // namespace zarn::orders
