// What the engine refuses whatever program drives it: amounts outside what a
// line and money hold, and the gates the editor puts on a user's level and
// rights.

#include "EngineFixture.h"

#include "zarn/common/ZarnException.h"
#include "zarn/test/Locales.h"

#include <cmath>
#include <limits>

using namespace zarn;
using namespace zarn::orders;
using namespace zarn::orders::test;

namespace {

struct TypedCase {
    const char *typed;
    int quantity; // message number, 0 when stored
    int price;
    int cost;
    double stored; // what a value that is taken is stored as
};

} // namespace

TEST_F(EngineTest, TypedQuantitiesPricesAndCostsOutsideALinesRangeAreRefusedWithAMessage)
{
    // 6048: "The value must be between ..."; 6097: "Please enter a valid number."
    const TypedCase cases[] = {
        {"1e15", 6048, 6048, 6048, 0},   {"1e308", 6048, 6048, 6048, 0}, {"inf", 6097, 6097, 6097, 0},
        {"-inf", 6097, 6097, 6097, 0},   {"nan", 6097, 6097, 6097, 0},   {"0x10", 6097, 6097, 6097, 0},
        {"1e400", 6097, 6097, 6097, 0},  {"12.3456789", 0, 0, 0, 12.35}, {"9999999.99", 0, 0, 0, 9999999.99},
        {"10000000", 6048, 6048, 6048, 0},
    };
    newDocument(dtOrder);
    dm->AppendLine();
    dm->SetLineItem(QStringLiteral("TLAB"));
    db::DataSet &line = dm->qryOEDet_;
    const char *qty = CountsQtyShip(dtOrder) ? "QtyShip" : "QtyOrder";
    for (const TypedCase &c : cases) {
        const QString typed = QLatin1String(c.typed);
        SCOPED_TRACE(c.typed);
        const struct {
            const char *field;
            int expected;
        } columns[] = {{qty, c.quantity}, {"Price", c.price}, {"Cost", c.cost}};
        for (const auto &col : columns) {
            db::Field &f = line.fieldByName(QLatin1String(col.field));
            const QVariant before = f.value();
            EXPECT_EQ(raised([&] { f.setText(typed); }), col.expected) << col.field;
            if (col.expected != 0)
                EXPECT_EQ(f.value(), before) << col.field;
            else
                EXPECT_DOUBLE_EQ(f.asFloat(), c.stored) << col.field;
        }
    }
    // Set by a program rather than typed: inf and nan never reach the row.
    for (const double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e15})
        EXPECT_NE(raised([&] { line[QLatin1String(qty)].setAsFloat(v); }), 0) << v;
    line[QLatin1String(qty)].setText(QStringLiteral("2"));
    line[QStringLiteral("Price")].setText(QStringLiteral("12.50"));
    dm->PostLine();
    dm->SaveHeader();
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT %1 FROM OEDet WHERE Number = :N AND Type = :T").arg(QLatin1String(qty)), doc()).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Extend FROM OEDet WHERE Number = :N AND Type = :T"), doc()).toDouble(), 25.0);
}

// A line shows its quantities, prices and costs in the user's notation and
// reads what is typed in the same. A '.' or ',' the locale reads as grouping
// of fewer (or more) than three digits is refused with the entry's message,
// 6097, rather than read as thousands: "11.50" under a German locale is not
// 1150. A whole group of three digits is a thousand.
TEST_F(EngineTest, TypedAmountsAreReadInTheUsersNotationAndAShortGroupIsRefused)
{
    constexpr double refused = -1;
    struct Case {
        const char *typed;
        double english, german;
    };
    const Case cases[] = {
        {"11,50", refused, 11.5}, {"1.150", 1.15, 1150}, {"11.50", 11.5, refused}, {"1,150", 1150, 1.15},
    };
    newDocument(dtOrder);
    dm->AppendLine();
    dm->SetLineItem(QStringLiteral("TCOMP")); // sold from 1.00 up
    db::DataSet &line = dm->qryOEDet_;
    const QString qty = QLatin1String(CountsQtyShip(dtOrder) ? "QtyShip" : "QtyOrder");
    for (const QLocale &locale : {zarn::test::EnglishLocale(), zarn::test::GermanLocale()}) {
        const zarn::test::DefaultLocale chosen(locale);
        const bool german = locale.language() == QLocale::German;
        for (const Case &c : cases) {
            const double want = german ? c.german : c.english;
            for (const QString &field : {qty, QStringLiteral("Price"), QStringLiteral("Cost")}) {
                SCOPED_TRACE(QStringLiteral("%1 typed in %2 under %3")
                                 .arg(QLatin1String(c.typed), field, locale.name())
                                 .toStdString());
                db::Field &f = line.fieldByName(field);
                f.setText(QStringLiteral("2"));
                EXPECT_EQ(raised([&] { f.setText(QLatin1String(c.typed)); }), want == refused ? 6097 : 0);
                EXPECT_DOUBLE_EQ(f.asFloat(), want == refused ? 2.0 : want);
            }
        }
        // Shown as it is typed: the price of 1150.5 in the locale's notation.
        line[QStringLiteral("Price")].setText(german ? QStringLiteral("1.150,5") : QStringLiteral("1,150.5"));
        EXPECT_EQ(line[QStringLiteral("Price")].displayText(),
                  german ? QStringLiteral("1150,50") : QStringLiteral("1150.50"));
        EXPECT_EQ(line[QStringLiteral("Price")].asMoney(), Money::fromRaw(11505000));
    }
}

TEST_F(EngineTest, ALevelOneUserWithoutRightsMeetsTheEditorsGatesInTheEngine)
{
    newDocument(dtOrder);
    addLine(QStringLiteral("TLAB"), 1);
    dm->SaveHeader();
    const QString order = number();
    const auto stored = [&](const char *field) {
        return scalar(QStringLiteral("SELECT [%1] FROM OE WHERE NUMBER = :N AND TYPE = 'O'").arg(QLatin1String(field)),
                      {{QStringLiteral("N"), order}})
            .toString();
    };
    const QString printed = stored("PRINTED"), date = stored("DATE"), onAccount = stored("ONACCOUNT");

    // A user the NAMES table gives no rights, at level 1.
    mainWindow.userName = QStringLiteral("CLERK");
    mainWindow.accessLevel = QLatin1Char('1');
    makeModules();
    editor.docType = dtOrder;
    ASSERT_TRUE(dm->OpenDocument(order, dtOrder));
    const struct {
        const char *gate;
        std::function<void()> change;
        int message;
    } gates[] = {
        {"printed", [&] { dm->tblOE_[QStringLiteral("PRINTED")].setAsBoolean(true); }, 6661},
        {"date", [&] { dm->tblOE_[QStringLiteral("DATE")].setAsDate(QDate::currentDate().addDays(-3)); }, 6662},
        {"on account", [&] { dm->tblOE_[QStringLiteral("ONACCOUNT")].setAsBoolean(onAccount == QLatin1String("0") || onAccount == QLatin1String("false")); }, 6663},
    };
    for (const auto &g : gates) {
        dm->EditHeader();
        g.change();
        EXPECT_EQ(raised([&] { dm->SaveHeader(); }), g.message) << g.gate;
        dm->CancelHeader();
    }
    EXPECT_EQ(stored("PRINTED"), printed);
    EXPECT_EQ(stored("DATE"), date);
    EXPECT_EQ(stored("ONACCOUNT"), onAccount);

    // A line's cost typed, and a new invoice or credit note.
    dm->qryOEDet_.first();
    dm->qryOEDet_.edit();
    EXPECT_EQ(raised([&] { dm->qryOEDet_[QStringLiteral("Cost")].setText(QStringLiteral("1.00")); }), 6664);
    dm->qryOEDet_.cancel();
    for (const TDocType kind : {dtInvoice, dtCreditNote}) {
        editor.docType = kind;
        dm->SetCustomerChoice(cust("TBUS"));
        EXPECT_EQ(raised([&] { dm->NewDocument(kind); }), 6665) << int(kind);
        dm->CancelHeader();
    }
    // What the level allows still works: a new order.
    editor.docType = dtOrder;
    dm->SetCustomerChoice(cust("TBUS"));
    EXPECT_EQ(raised([&] { dm->NewDocument(dtOrder); }), 0);
    dm->CancelHeader();
}

// A new header's on-account flag as the customer gives it saves for a user
// without the right; changed, the save is refused and nothing is written.
TEST_F(EngineTest, ANewHeadersOnAccountDefaultSavesAndAChangeOfItNeedsTheRight)
{
    mainWindow.userName = QStringLiteral("CLERK");
    mainWindow.accessLevel = QLatin1Char('1');
    editor.docType = dtOrder;
    newDocument(dtOrder, cust("TBUS"), false);
    const bool given = dm->tblOE_[QStringLiteral("ONACCOUNT")].asBoolean();
    EXPECT_EQ(given, scalar(QStringLiteral("SELECT ONACCOUNT FROM CUST WHERE ID = :C"), {{QStringLiteral("C"), cust("TBUS")}})
                         .toBool());
    dm->tblOE_[QStringLiteral("ONACCOUNT")].setAsBoolean(!given);
    EXPECT_EQ(raised([&] { dm->SaveHeader(); }), 6663);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), {{QStringLiteral("N"), number()}})
                  .toInt(),
              0);
    dm->tblOE_[QStringLiteral("ONACCOUNT")].setAsBoolean(given);
    EXPECT_EQ(raised([&] { dm->SaveHeader(); }), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'O'"), {{QStringLiteral("N"), number()}})
                  .toInt(),
              1);
}
