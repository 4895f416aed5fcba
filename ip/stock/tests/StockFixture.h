#pragma once
// Stock control's units on a copy of the demo shop: adjustment batches made
// as the editors make them, their lines in a table with the line rules.

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Table.h"
#include "zarn/ip/AdjustRules.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::iptest {

inline const QString kAspenRoll = QStringLiteral("     R-ASPEN-01");
inline const QString kAspen = QStringLiteral("      ASPEN-OAT");

inline db::Money qty(double v)
{
    return db::Money::fromDouble(v);
}

// The lines of one batch with the rules an editor attaches.
struct BatchLines {
    BatchLines(TdmSys &sys, const QString &batch)
        : lines(sys.MainCon(), QStringLiteral("IPAdjust"))
    {
        lines.setIndexName(QStringLiteral("FK_BATCH"));
        lines.open();
        lines.setRange({batch}, {batch});
        rulesPtr = std::make_unique<ip::TAdjustmentRules>(lines, sys, batch, QStringLiteral("ADMIN"));
    }
    // A new line of `q` for `item` saved as the editor saves it; the
    // message number of a refusal, else 0.
    int save(const QString &item, double q, int loc = 0)
    {
        try {
            lines.append();
            if (loc)
                lines[QStringLiteral("ItemLoc")].setAsInteger(loc);
            lines[QStringLiteral("ITEM")].setAsString(item);
            lines[QStringLiteral("QTY")].setAsMoney(qty(q));
            lines[QStringLiteral("DESC")].setAsString(QStringLiteral("Write off"));
            rules().PostLine();
        } catch (const EZarnException &e) {
            lines.cancel();
            return e.number();
        }
        return 0;
    }
    // The current line changed to `q` and saved.
    int change(double q)
    {
        try {
            lines.edit();
            lines[QStringLiteral("QTY")].setAsMoney(qty(q));
            rules().PostLine();
        } catch (const EZarnException &e) {
            lines.cancel();
            return e.number();
        }
        return 0;
    }
    ip::TAdjustmentRules &rules() { return *rulesPtr; }
    db::Table lines;
    std::unique_ptr<ip::TAdjustmentRules> rulesPtr;
};

class StockFixture : public ::testing::Test {
protected:
    StockFixture() : dm(TdmSys::Create(ds.path())) { con().setUserName(QStringLiteral("ADMIN")); }

    db::Connection &con() { return *dm->MainCon(); }

    // A batch header of `type` as the editors append it: today, in the GL period.
    QString newBatch(const QString &type = QStringLiteral("IP"))
    {
        const QString batch = QStringLiteral("%1").arg(++batches_ + 800, 8);
        con().execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", CLOSING, PRNJRNL, \"DESC\") "
                                     "VALUES (:B, :T, :P, :D, FALSE, FALSE, 'Test batch')"),
                      {{QStringLiteral("B"), batch},
                       {QStringLiteral("T"), type},
                       {QStringLiteral("P"), dm->Sys()[QStringLiteral("GLPERIOD")].asString()},
                       {QStringLiteral("D"), dm->DateInPeriod(dm->Sys()[QStringLiteral("GLPERIOD")].asString())}});
        return batch;
    }
    double onHand(const QString &item)
    {
        return con().scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), item}}).toDouble();
    }
    int linesOf(const QString &batch)
    {
        return con().scalar(QStringLiteral("SELECT COUNT(*) FROM IPAdjust WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).toInt();
    }
    // Stock kept per location from now on.
    void multiLoc()
    {
        con().execute(QStringLiteral("UPDATE Sys SET MULTILOC = TRUE"));
        dm->Sys().refresh();
    }

    // Whether message `number` was shown.
    bool shown(int number) const
    {
        for (const auto &r : prompts->records())
            if (r.number == number)
                return true;
        return false;
    }

    test::ShopDataset ds;
    std::unique_ptr<TdmSys> dm;
    ui::ScopedScriptedPrompter prompts;

private:
    int batches_ = 0;
};

} // namespace zarn::iptest
