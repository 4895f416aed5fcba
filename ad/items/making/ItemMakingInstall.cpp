// What the item detail window's New, Convert and Details run.

#include "zarn/ad/ItemConversions.h"

#include "zarn/ad/ItemDetDM.h"
#include "zarn/ad/ItemNewDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/ui/Prompt.h"

namespace zarn::ad {

// Fills two sets of callbacks, reached through Type5Conversions() and ItemBuilders(), so that
// callers can make and convert items without linking to the code that does it. Most of the lambdas
// unpack an info struct into the arguments of a TDMItemDet method, while the others call free
// functions of the conversion code. Nothing is made here, so this has to run before a caller goes
// through one of the callbacks.
void InstallItemMaking()
{
    Type5Conversions().ToType5 = &ConvertToType5;
    Type5Conversions().FromType5 = &ConvertFromType5;
    TItemBuilders &b = ItemBuilders();
    b.NewBlankItem = [](TDMItemDet &dm, int type) { dm.NewBlankItem(false, type); };
    b.NewItemFromExisting = [](TDMItemDet &dm, const QString &source, int type, bool copyPrices) {
        return dm.NewItemFromExisting(source, type, copyPrices);
    };
    b.MakeFamily = [](TDMItemDet &dm, const TNewFamilyInfo &info) {
        QList<TProdDetails> colours;
        for (const TNewFamilyInfo::Product &p : info.Products)
            colours.append({p.Item, p.Colour, p.Number});
        dm.MakeFamily(info.SourceItem, colours);
    };
    b.MakeSamples = [](TDMItemDet &dm, const TNewSamplesInfo &info) {
        TSamplesRun run;
        run.Category = info.Category;
        run.ItemClass = info.ItemClass;
        run.SubClass = info.SubClass;
        run.Entity = info.Entity;
        run.Copies = info.Copies;
        for (const TNewSamplesInfo::Source &src : info.Sources)
            run.Sources << src.Item;
        dm.MakeSamples(run);
    };
    b.MakeRolls = [](TDMItemDet &dm, const TNewRollsInfo &info) {
        dm.MakeRolls(info.SourceItem, info.Entity, info.Locations, info.Quantity);
    };
    // The result says whether the type changed, and `made` is filled only when a stock roll
    // becomes a short end, because that path creates a second item.
    b.ChangeItemType = [](TDMItemDet &dm, int toType, QString &made) {
        made.clear();
        if (IsStock(dm.tblItem_[QStringLiteral("TYPE")].asInteger()) && toType == itShortEnd) {
            if (!ConvertRollToShortEnd(ui::dialogOwner(), dm.Sys(), dm.CurrentItem(), made))
                return false;
            // ConvertRollToShortEnd writes through the database and not through tblItem_, so the
            // open row is read again.
            dm.tblItem_.refresh();
            dm.NeedTreeRefresh = true;
            return true;
        }
        return dm.ChangeItemType(toType);
    };
    b.ShowStockViews = [](TDMItemDet &dm) {
        if (dm.Sys().MultiLoc())
            ShowMultiLocDetails(dm.Sys(), dm.CurrentItem());
        else
            ShowItemCostLayers(dm.Sys(), dm.CurrentItem(), 0);
    };
}

} // namespace zarn::ad
