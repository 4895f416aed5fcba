/*
 * Gives each wizard test a shop dataset of its own, a data module opened on it, an administrator
 * as the current module user and an INI path in the dataset's temporary folder. Wizards made by
 * `wizard()` get that connection and that path, so rows put in through `addItem` or `exec` and
 * presets a test saves are there for them to find. The current user is program-wide state, so the
 * destructor clears it before the next test.
 */
#pragma once
// The label wizard on a dataset made by the dataset command, with a settings
// file of the test's own.

#include "zarn/ad/LabelForms.h"
#include "zarn/base/IniFile.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::labeltest {

inline QString s(const char *t) { return QString::fromUtf8(t); }

class LabelFixture : public ::testing::Test {
protected:
    LabelFixture() : dm(TdmSys::Create(made.path()))
    {
        SetCurrentModuleUser({s("ADMIN"), s("Administrator"), QString(), QLatin1Char('9')});
        ini = QDir(made.tempDir()).filePath(s("Zarn.INI"));
    }
    ~LabelFixture() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }
    QVariant value(const QString &sql, const db::Params &params = {}) { return con().scalar(sql, params); }
    void exec(const QString &sql, const db::Params &params = {}) { con().execute(sql, params); }
    std::unique_ptr<ad::TLabelWizard> wizard(bool sample = false)
    {
        return std::make_unique<ad::TLabelWizard>(con(), s("SYS"), s("COMPANY"), ini, sample);
    }
    void addItem(const char *item, const char *desc, double price, int type = 1, bool discontinued = false)
    {
        exec(s("INSERT INTO ITEM (ITEM, [DESC], PRICE, [TYPE], DISCONTD) VALUES (:i, :d, :p, :t, :x)"),
             {{s("i"), s(item)}, {s("d"), s(desc)}, {s("p"), price}, {s("t"), type}, {s("x"), discontinued}});
    }

    // Keeps numbers above zero in the order the prompts were recorded: records numbered 0, 12, 0,
    // 7 give 12, 7.
    static QList<int> numbers(const ui::ScriptedPrompter &p)
    {
        QList<int> out;
        for (const ui::PromptRecord &r : p.records())
            if (r.number > 0)
                out << r.number;
        return out;
    }

    // Declared before `dm`, which is created from its path: the dataset is built first and, as
    // members are destroyed in reverse, outlives the data module.
    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;
    QString ini;
};

} // namespace zarn::labeltest
