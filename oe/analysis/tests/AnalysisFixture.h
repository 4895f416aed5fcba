#pragma once
// A dataset made by the dataset command with the documents, lines, items and
// periods the sales analysis reports read, described as rows; and the text
// of a made report.

#include "zarn/base/KvoRept.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::oe::test {

inline QString s(const char *t) { return QString::fromLatin1(t); }

struct Doc {
    QString number, type = QStringLiteral("I"), salesman = QStringLiteral("SAM");
    QDate date;
    double subTotal = 0, cost = 0, salesCost = 0;
    bool posted = true;
    QString entity = QStringLiteral("E1");
    QString id = QStringLiteral("  1001");
};

struct Line {
    QString number, type = QStringLiteral("I"), item;
    double qtyShip = 0, qtyOrder = 0, price = 0, cost = 0, salesCost = 0;
};

class AnalysisTest : public ::testing::Test {
public:
    // The body's lines as text, columns trimmed and joined by '|'.
    static QStringList body(TKvoReport &report, int linesPerPage = 60, int width = 250);
    // Lets queued calls of worker threads run until `done` or a minute passed.
    static bool waitFor(const std::function<bool()> &done);

protected:
    void SetUp() override;
    void TearDown() override;

    // Periods of `year` (YYMM), REALPERIOD year and period, up to `count` (13: with the thirteenth).
    void addPeriods(int year, int count = 12);
    void addItem(const QString &item, const QString &cls, const QString &category, int type = 0,
                 const QString &family = {}, const QString &colour = {});
    void addDoc(const Doc &d);
    void addLine(const Line &l);
    int raisedNumber(const std::function<void()> &work);

    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
    std::unique_ptr<TdmSys> sys;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
};

} // namespace zarn::oe::test
