/*
 * Inserts one preset header row, then stores its two lines through StorePresetLine rather than
 * with SQL of its own.
 */
#include "DemoFactorPreset.h"

#include "zarn/ad/ItemFactorRules.h"
#include "zarn/db/Connection.h"

namespace zarn::tools {

void AddDemoFactorPreset(db::Connection &con)
{
    con.execute(QStringLiteral("INSERT INTO ItemFactorPresets (Description) VALUES (:D)"),
                {{QStringLiteral("D"), QLatin1String(kDemoFactorPresetName)}});
    // The new header's ID is read back as the highest one, which relies on IDs rising with each
    // insert.
    const qint64 preset = con.scalar(QStringLiteral("SELECT MAX(ID) FROM ItemFactorPresets")).toLongLong();
    // Through the line rules, as the preset editor stores them.
    struct Line {
        const char *uofm;
        const char *descript;
        double factor;
        double min;
        double max;
    };
    for (const Line &l : {Line{"ROLL", "Full roll (30 m)", 30, 1, 99}, Line{"HALF", "Half roll (15 m)", 15, 1, 99}}) {
        ad::TFactorLine line;
        line.preset = preset;
        line.uofm = QLatin1String(l.uofm);
        line.descript = QLatin1String(l.descript);
        line.factor = l.factor;
        // Both lines are chosen by quantity range, here from 1 to 99.
        line.qtyType = ad::fqRange;
        line.minQty = l.min;
        line.maxQty = l.max;
        ad::StorePresetLine(con, line);
    }
}

} // namespace zarn::tools
