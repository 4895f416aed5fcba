#pragma once
// The spreadsheet loads on a dataset made by the dataset command: a vendor
// of the test's own with products whose real descriptions a table of cases
// needs, workbooks written for each test, and what the prompts were asked.

#include "DemoPriceLists.h"
#include "zarn/ad/PriceListLoads.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/sheets/Workbook.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::loadtest {

inline QString s(const char *t) { return QString::fromUtf8(t); }
inline QString item(const char *code) { return s(code).rightJustified(15); }

// The test's vendor: a supplier of its own, so the demo's rows stay out of
// the cases.
inline const QString kVendor = s("  9101");

class LoadFixture : public ::testing::Test {
protected:
    LoadFixture() : dm(TdmSys::Create(made.path()))
    {
        SetCurrentModuleUser({s("ADMIN"), s("Administrator"), QString(), QLatin1Char('9')});
        con().setUserName(s("ADMIN"));
        exec(s("INSERT INTO Vend (ID, COMPANY, Service, InActive) VALUES (:I, 'Loom Test Mills', FALSE, FALSE)"),
             {{s("I"), kVendor}});
    }
    ~LoadFixture() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }
    QVariant value(const QString &sql, const db::Params &params = {}) { return con().scalar(sql, params); }
    void exec(const QString &sql, const db::Params &params = {}) { con().execute(sql, params); }

    // A product (type 0) of the test's vendor, or a child of `parent`.
    void addItem(const char *code, const char *desc, const QVariant &realDesc, int type = 0,
                 const char *parent = nullptr, const QVariant &discontinued = false, double onHand = 0)
    {
        exec(s("INSERT INTO ITEM (ITEM, [DESC], REALLDESC, [TYPE], VENDOR, PARENTITEM, DISCONTD, ONHAND, PRICE, "
               "COST, COST_A, BUFFCOST_A) VALUES (:i, :d, :r, :t, :v, :p, :x, :o, 1, 1, 1, 1)"),
             {{s("i"), item(code)},
              {s("d"), s(desc)},
              {s("r"), realDesc},
              {s("t"), type},
              {s("v"), kVendor},
              {s("p"), parent ? QVariant(item(parent)) : QVariant()},
              {s("x"), discontinued},
              {s("o"), onHand}});
    }
    double money(const char *code, const char *column)
    {
        return value(s("SELECT ") + s(column) + s(" FROM ITEM WHERE ITEM = :i"), {{s("i"), item(code)}}).toDouble();
    }

    QString path(const char *name) const { return QDir(made.tempDir()).filePath(s(name)); }
    // A price-list row: A and B as given, C the real description, D..S
    // `base`, `base` + 1, ...
    static QVariantList priceRow(const QVariant &realDesc, double base, const QVariant &b = {})
    {
        QVariantList row{QVariant(), b, realDesc};
        for (int i = 0; i < 16; ++i)
            row << base + i;
        return row;
    }
    static QList<QVariantList> priceSheet(const QList<QVariantList> &rows)
    {
        QList<QVariantList> out{{s("Heading")}, {s(""), s("Item #"), s("Product")}};
        return out + rows;
    }
    QString write(const char *name, const QList<QVariantList> &rows)
    {
        const QString p = path(name);
        QFile::remove(p);
        tools::WriteLoadWorkbook(p, s("Sheet1"), rows);
        return p;
    }
    static QString cellText(const QString &book, int row, int column)
    {
        auto wb = sheets::Workbook::open(book);
        return wb->firstSheet().cell(row, column).valueText();
    }
    static QByteArray bytes(const QString &p)
    {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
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

} // namespace zarn::loadtest
