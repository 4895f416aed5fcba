#pragma once
// A dataset made by the dataset command, with the program's data module and
// a scripted prompter, for the contact reports; rows are added as the tests
// describe them.

#include "zarn/base/KvoRept.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::cm::test {

inline const QDate today = QDate::currentDate();
inline const QDate firstOfMonth = QDate(today.year(), today.month(), 1);

class ContactReportTest : public ::testing::Test {
protected:
    explicit ContactReportTest(zarn::test::ShopDataset::Kind kind = zarn::test::ShopDataset::Kind::FirstStart) : ds(kind) {}
    void SetUp() override;
    void TearDown() override;

    void exec(const QString &sql, const db::Params &params = {});
    QVariant scalar(const QString &sql, const db::Params &params = {});
    // The number of the message an action raised; 0 when none.
    int raisedNumber(const std::function<void()> &work);
    // The logged-on user, holding common right 3 or not.
    void logOn(const QString &user, bool costRight);

    // Several entities (or one), the system data module made again to read it.
    void multiAcct(bool on);

    void customer(const QString &id, const QString &company, const QString &city = {}, const QString &zip = {});
    void document(const QString &type, const QString &number, const QString &id, const QString &salesman, double subTotal,
                  const QDate &date, const db::Params &more = {});

    zarn::test::ShopDataset ds;
    db::ConnectionPtr con;
    std::unique_ptr<TdmSys> sys;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
};

// The texts of a made report's column lines below the page headings, each
// line's texts joined by '|' and trimmed.
QStringList bodyLines(TKvoReport &report, int width = 200);
// Every line of the made report as plain text, texts trimmed and joined by '|'.
QStringList allLines(TKvoReport &report, int width = 200);

} // namespace zarn::cm::test
