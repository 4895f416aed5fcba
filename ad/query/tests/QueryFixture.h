#pragma once
// The query builder and the sales detail report on a dataset made by the
// dataset command, with the program's system data module over it.

#include "zarn/ad/SuperQuery.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::querytest {

inline QString s(const char *t) { return QString::fromUtf8(t); }

class QueryFixture : public ::testing::Test {
protected:
    explicit QueryFixture(test::ShopDataset::Kind kind = test::ShopDataset::Kind::Shop)
        : made(kind), dm(TdmSys::Create(made.path()))
    {
        SetCurrentModuleUser({s("ADMIN"), s("Administrator"), QString(), QLatin1Char('9')});
    }
    ~QueryFixture() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }
    QVariant value(const QString &sql, const db::Params &params = {}) { return con().scalar(sql, params); }
    void exec(const QString &sql, const db::Params &params = {}) { con().execute(sql, params); }

    // The numbers of the messages a scripted run showed.
    static QList<int> numbers(const ui::ScriptedPrompter &p)
    {
        QList<int> out;
        for (const ui::PromptRecord &r : p.records())
            if (r.number > 0)
                out << r.number;
        return out;
    }

    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;
};

} // namespace zarn::querytest
