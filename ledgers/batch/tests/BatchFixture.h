#pragma once
// The demo shop opened as a program opens it: its system data module on a
// copy of the made dataset, and a picture helper for the dialogs (with
// ZARN_PNG_DIR set, each is rendered there to look at).

#include "zarn/base/TblSys.h"
#include "zarn/db/DataSet.h"
#include "zarn/test/ShopDataset.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace zarn::ledgers::batchtest {

inline void picture(QWidget &w, const char *name)
{
    const QString dir = qEnvironmentVariable("ZARN_PNG_DIR");
    if (dir.isEmpty())
        return;
    w.show();
    w.grab().save(QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png")));
}

class BatchShop : public ::testing::Test {
protected:
    BatchShop() : dm(TdmSys::Create(ds.path())), con(dm->MainCon())
    {
        db::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        con->setUserName(QStringLiteral("MANAGER"));
    }
    // One open batch header.
    void addBatch(const QString &batch, const QString &type, const QString &desc, double total, bool journal = false,
                  bool printed = false)
    {
        con->execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", \"DESC\", TOTAL, "
                                    "PRNJRNL, PRINTED) VALUES (:B, :T, :P, :D, :Desc, :Total, :J, :Pr)"),
                     {{QStringLiteral("B"), batch},
                      {QStringLiteral("T"), type},
                      {QStringLiteral("P"), dm->Sys()[QStringLiteral("APPERIOD")].asString()},
                      {QStringLiteral("D"), QDate::currentDate()},
                      {QStringLiteral("Desc"), desc},
                      {QStringLiteral("Total"), total},
                      {QStringLiteral("J"), journal},
                      {QStringLiteral("Pr"), printed}});
    }
    QVariant value(const QString &sql, const db::Params &params = {}) const { return con->scalar(sql, params); }

    test::ShopDataset ds;
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

} // namespace zarn::ledgers::batchtest
