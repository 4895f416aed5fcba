#pragma once
// The item data module on a copy of the demo shop, with a scripted prompter
// and the values of a complete item of each type.

#include "zarn/ad/ItemDetDM.h"
#include "zarn/ad/ItemRules.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace zarn::ad::test {

inline QString key(const QString &item)
{
    return RightJustify(item, 15);
}

// The shop's accounts: entity 01, cost centre 01.
inline QString acct(const char *natural)
{
    return QStringLiteral("01-01-") + QLatin1String(natural);
}

class ItemFixture : public ::testing::Test {
protected:
    ItemFixture()
        : sys(TdmSys::Create(made.path())), dm(std::make_unique<TDMItemDet>(*sys))
    {
    }

    db::Connection &con() { return *sys->MainCon(); }
    // One column of the rows a list's statement gives.
    template <typename ListQuery>
    QStringList listed(const ListQuery &query, const char *column)
    {
        db::Query q(sys->MainCon());
        q.setSql(query.sql);
        for (auto it = query.params.begin(); it != query.params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QLatin1String(column)).value().toString();
        return out;
    }
    db::Table &item() { return dm->tblItem_; }

    // Sets a Sys column and makes the program see it.
    void setSys(const char *column, const QVariant &value)
    {
        con().execute(QStringLiteral("UPDATE Sys SET %1 = :V").arg(QLatin1String(column)), {{QStringLiteral("V"), value}});
        sys->Sys().refresh();
    }
    double sysNumber(const char *column)
    {
        return con().scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(column))).toDouble();
    }
    QVariant itemValue(const QString &itemNo, const char *column)
    {
        return con().scalar(QStringLiteral("SELECT [%1] FROM ITEM WHERE ITEM = :I").arg(QLatin1String(column)),
                            {{QStringLiteral("I"), key(itemNo)}});
    }
    int count(const QString &sql, const QString &itemNo)
    {
        return con().scalar(sql, {{QStringLiteral("I"), key(itemNo)}}).toInt();
    }

    // Every value an item of `type` must have to be saved, with a blank
    // number (the save numbers it) unless one is given.
    void fill(int type, const QString &itemNo = {}, const QString &family = QStringLiteral("BERBER"),
              const QString &colour = QStringLiteral("SAND"))
    {
        db::Table &t = item();
        t["TYPE"].setAsInteger(type);
        if (!itemNo.isEmpty())
            t["ITEM"].setText(itemNo);
        t["DESC"].setAsString(QStringLiteral("Berber Loop ") + family);
        t["TAXABLE"].setAsString(QStringLiteral("S"));
        t["TaxableBuy"].setAsString(QStringLiteral("S"));
        t["Category"].setAsString(QStringLiteral("FLR"));
        t["CLASS"].setAsString(QStringLiteral("CPT"));
        t["SUBCLASS"].setAsString(QStringLiteral("WOL"));
        t["SORTKEY"].setText(family);
        t["SORTCOLOUR"].setText(colour);
        t["UOFMSALES"].setAsString(QStringLiteral("MTR"));
        t["UOFMORDERS"].setAsString(QStringLiteral("MTR"));
        t["FACTOR"].setText(QStringLiteral("1"));
        if (type == itLabour)
            t["VENDOR"].setText(QStringLiteral("2006"));
        else if (type != itKit)
            t["VENDOR"].setText(QStringLiteral("2001"));
        if (type == itExpenseItem) {
            t["COSACCT"].setAsString(acct("6000"));
        } else {
            t["REVACCT"].setAsString(acct(type == itLabour ? "4200" : "4000"));
            if (type != itLabour && type != itNonInventory) {
                t["COSACCT"].setAsString(acct("5000"));
                t["INVACCT"].setAsString(acct("1300"));
            }
        }
        if (type == itProduct) {
            t["REVACCTS"].setAsString(acct("4000"));
            t["COSACCTS"].setAsString(acct("5000"));
            t["INVACCTS"].setAsString(acct("1300"));
        }
        for (const char *f : {"COST_A", "COST_B", "COST_C", "COST_D", "COST_E", "BUFFCOST_A", "BUFFCOST_B",
                              "BUFFCOST_C", "BUFFCOST_D", "BUFFCOST_E", "COST", "BUFFCOST"})
            t[QLatin1String(f)].setText(QStringLiteral("40"));
        for (const char *f : {"PRICE_A", "PRICE_B", "PRICE_C", "PRICE_D", "PRICE_E"})
            t[QLatin1String(f)].setText(QStringLiteral("90"));
        t["PRICE"].setText(QStringLiteral("50"));
        t["DESC_A"].setAsString(QStringLiteral("Retail"));
    }

    // A new item saved through the module; its trimmed number.
    QString newItem(int type, const QString &itemNo = {}, const QString &parent = {},
                    const QString &family = QStringLiteral("BERBER"))
    {
        item().append();
        fill(type, itemNo, family);
        if (!parent.isEmpty())
            item()["PARENTITEM"].setAsString(key(parent));
        prompter->addAnswers({QStringLiteral("ok")}); // the new item's box
        dm->Post();
        return dm->CurrentItem();
    }

    // The message number an action refused with; 0 when it passed, -1 when
    // it stopped silently.
    static int refusal(const std::function<void()> &action, EZarnException *caught = nullptr)
    {
        try {
            action();
            return 0;
        } catch (const EZarnException &e) {
            if (caught)
                *caught = e;
            return e.number();
        } catch (const db::SilentAbort &) {
            return -1;
        }
    }

    // The texts the prompter showed, numbered ones by their number.
    QStringList shown()
    {
        QStringList out;
        for (const ui::PromptRecord &r : prompter->records())
            out << (r.number > 0 ? QString::number(r.number) : r.text);
        prompter->clearRecords();
        return out;
    }
    // The window rendered offscreen into the test artifacts.
    static void save(QWidget &w, const char *name)
    {
        w.show();
        w.grab().save(QDir(zarn::test::artifactDir()).filePath(QLatin1String(name)));
    }

    zarn::test::ShopDataset made;
    std::unique_ptr<TdmSys> sys;
    ui::ScopedScriptedPrompter prompter;
    std::unique_ptr<TDMItemDet> dm;
};

} // namespace zarn::ad::test
