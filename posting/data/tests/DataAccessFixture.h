#pragma once
// The fixtures of the data-access module's tests: the demo shop on the
// backend under test, a module made after the settings it reads, and an
// account layout of "AAAA-CCC-EE" with the control accounts set.

#include "zarn/posting/ADSDataAccess.h"

#include "zarn/common/ZarnException.h"
#include "zarn/test/ShopDataset.h"

#include <functional>
#include <gtest/gtest.h>

namespace zarn::posting {

// The number of the EZarnException `work` raises (0 when none) and its text.
inline int raised(const std::function<void()> &work, QString *text = nullptr, QVariantList *args = nullptr)
{
    try {
        work();
    } catch (const EZarnException &e) {
        if (text)
            *text = e.message();
        if (args)
            *args = e.args();
        return e.number();
    }
    return 0;
}

class DataAccess : public ::testing::Test {
protected:
    void SetUp() override { con = ds.connect(); }

    void exec(const QString &sql, const db::Params &p = {}) { con->execute(sql, p); }
    QVariant value(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }
    void setSys(const QString &field, const QVariant &v)
    {
        exec(QStringLiteral("UPDATE Sys SET [%1] = :V").arg(field), {{QStringLiteral("V"), v}});
    }
    // A module made after the settings it is to read.
    std::unique_ptr<TdmADSDataAccess> module() { return std::make_unique<TdmADSDataAccess>(con); }

    test::ShopDataset ds;
    db::ConnectionPtr con;
};

class AccountChecks : public DataAccess {
protected:
    void SetUp() override
    {
        DataAccess::SetUp();
        layout.AcctPos = 1;
        layout.AcctLen = 4;
        layout.CstCtrPos = 6;
        layout.CstCtrLen = 3;
        layout.EntPos = 10;
        layout.EntLen = 2;
        layout.MaskChar = QLatin1Char('-');
        const std::pair<const char *, const char *> accounts[] = {
            {"CSHACCT", "1000-100-01"},   {"FEDTXACCT", "2200-100-01"}, {"FEDTXACCTI", "2210-100-01"},
            {"LATEACCT", "4900-100-01"},  {"ARACCT", "1200-100-01"},    {"SUSPACCT", "9999-100-01"},
            {"PTYCSHACCT", ""},           {"REACCT", "3100-100-01"},    {"INVSRKACCT", "5100-100-01"},
            {"WHOLDTAXGL", "2300-100-01"}, {"ARDISCACCT", "4800-100-01"}, {"ARHOLDACCT", "1250-100-01"},
            {"APACCT", "2100-100-01"},    {"APDISCOUNTACCT", "5900-100-01"}, {"APHOLDACCT", "2150-100-01"},
        };
        for (const auto &[field, code] : accounts)
            setSys(QLatin1String(field), QLatin1String(code));
    }
    // An account of another entity and cost centre with that natural account.
    TAccount account(const char *natural)
    {
        TAccount a(&layout);
        a.SetCode(QLatin1String(natural) + QStringLiteral("-200-02"));
        return a;
    }
    TAccountInfo layout;
};

} // namespace zarn::posting
