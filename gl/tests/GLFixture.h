#pragma once
// The General Ledger program's units on a copy of the demo shop, run for its
// administrator, with the prompts answered by a script.

#include "zarn/base/KvoRept.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Money.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::gltest {

// An amount as the tests write it.
inline db::Money m(const char *text)
{
    return *db::Money::parse(QString::fromLatin1(text));
}

// The demo's batch of freight invoices.
inline const QString kFreightBatch = QStringLiteral("       4");

// Each line of a made report as its column texts joined by '|'.
inline QStringList lineTexts(const TKvoReport &r)
{
    QStringList out;
    for (int i = 0; i < r.LineCount(); ++i)
        out << r.Line(i).texts.join(QLatin1Char('|'));
    return out;
}

class GLFixture : public ::testing::Test {
protected:
    GLFixture() : made(test::ShopDataset::Kind::Shop)
    {
        dm = TdmSys::Create(made.path());
        SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
    }
    ~GLFixture() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }
    QVariant scalar(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p); }
    QString glPeriod() { return dm->Sys()[QStringLiteral("GLPERIOD")].asString(); }

    // The number of the EZarnException `work` raises; 0 when none. Its text
    // goes to `message` when one is given.
    static int refused(const std::function<void()> &work, QString *message = nullptr)
    {
        try {
            work();
        } catch (const EZarnException &e) {
            if (message)
                *message = e.message();
            return e.number();
        }
        return 0;
    }

    // The numbers of the messages shown so far.
    static QList<int> shown(const ui::ScopedScriptedPrompter &p)
    {
        QList<int> numbers;
        for (const auto &r : p->records())
            numbers << r.number;
        return numbers;
    }

    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;
};

} // namespace zarn::gltest
