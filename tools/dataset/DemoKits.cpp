/*
 * Builds a kit, an item preset and an invoice template through the store functions of the kit
 * rules. Each is stored header first, because the number or key that the store answers is what its
 * lines refer to, and an option in turn needs the id of its line. The kit comes before the preset,
 * which lists it by number.
 */
#include "DemoKits.h"

#include "zarn/ad/KitRules.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"

namespace zarn::tools {

namespace {

// Item numbers are written here without padding and widened to 15 to match the stored keys:
// "GRIPPER-LM" gets five leading spaces.
QString code(const char *item)
{
    return RightJustify(QLatin1String(item), 15);
}

} // namespace

void AddDemoKits(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    ad::TKit kit;
    // A number of its own, beside the demo's other kits (a blank one would
    // take NEXTKIT, as the editor's Add does).
    kit.item = code("KIT-STAIRS");
    kit.desc = QLatin1String(kDemoKitName);
    // Takes the lowest-numbered active supplier that is not a service one. COALESCE makes an unset
    // flag count as false; if no supplier qualifies, the kit's vendor is left empty.
    kit.vendor = con.scalar(QStringLiteral("SELECT MIN(ID) FROM VEND WHERE COALESCE(SERVICE, :F) = :F AND "
                                           "COALESCE(InActive, :F) = :F"),
                            {{QStringLiteral("F"), false}})
                     .toString();
    kit.uofmSales = QStringLiteral("EACH");
    kit.category = QStringLiteral("FLR");
    kit.cls = QStringLiteral("UND");
    kit.subClass = QStringLiteral("GEN");
    kit.family = QStringLiteral("STAIR KIT");
    kit.colour = QStringLiteral("ANY");
    const QString kitNo = ad::StoreKit(sys, kit, true, false);
    struct Line {
        const char *item;
        double qty;
        bool pickItem;
        const char *descript;
    };
    // Remembers the id of the line the customer picks from, for the option stored after the loop.
    // It holds one id only, so a second pick line in the list would replace the first.
    qint64 pickLine = 0;
    for (const Line &l : {Line{"LAB-CARPET", 2, false, "Runner laying per stair pair"},
                          Line{"GRIPPER-LM", 4, false, "Gripper strip"},
                          Line{"UND-FOAM10", 1, true, "Underlay of choice"}}) {
        ad::TKitLine line;
        line.kitNo = kitNo;
        line.item = code(l.item);
        line.qty = l.qty;
        line.pickItem = l.pickItem;
        line.descript = QLatin1String(l.descript);
        const qint64 id = ad::StoreKitLine(con, line);
        if (l.pickItem)
            pickLine = id;
    }
    // The line's own item, UND-FOAM10, is one choice and this adds the other.
    ad::StoreOption(con, ad::TOptionList::Kit, pickLine, {}, code("UND-RUBBER11"));

    const qint64 preset = ad::StoreItemPreset(con, 0, QLatin1String(kDemoItemPresetName));
    for (const Line &l : {Line{"KAURI-SAND", 6, true, "Runner carpet"}, Line{"LAB-CARPET", 6, false, "Runner laying"}}) {
        ad::TPresetLine line;
        line.presetId = preset;
        line.item = code(l.item);
        line.qty = l.qty;
        line.pickItem = l.pickItem;
        line.descript = QLatin1String(l.descript);
        const qint64 id = ad::StoreItemPresetLine(con, line);
        // Here the option is stored inside the loop, as soon as its line has an id: ASPEN-OAT
        // beside the line's own KAURI-SAND.
        if (l.pickItem)
            ad::StoreOption(con, ad::TOptionList::Preset, id, {}, code("ASPEN-OAT"));
    }
    // The kit enters the preset as an ordinary line. Its number comes from StoreKit, so it is not
    // passed through code() again.
    ad::TPresetLine kitLine;
    kitLine.presetId = preset;
    kitLine.item = kitNo;
    kitLine.qty = 1.0;
    kitLine.descript = QLatin1String(kDemoKitName);
    ad::StoreItemPresetLine(con, kitLine);

    const double key = ad::StoreInvTemplate(con, 0, QLatin1String(kDemoInvTemplateName));
    // This line names no item, only the class to pick from; the laying line below does the reverse
    // and names a default item.
    ad::TInvTemplateLine carpet;
    carpet.key = key;
    carpet.desc = QStringLiteral("Stair carpet");
    carpet.usePick = true;
    carpet.cls = QStringLiteral("CPT");
    ad::StoreInvTemplateLine(con, carpet);
    ad::TInvTemplateLine laying;
    laying.key = key;
    laying.desc = QStringLiteral("Stair laying");
    laying.defaultItem = code("LAB-CARPET");
    // The class is the one the rule answers for the default item, not one typed here, so
    // defaultItem has to be set first.
    laying.cls = ad::CheckInvTemplateDefault(con, laying.defaultItem, false);
    ad::StoreInvTemplateLine(con, laying);
}

} // namespace zarn::tools
