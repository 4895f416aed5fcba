// "View Plan": the print size of a plan on a page, and the refusals of a
// missing type, number, note row or picture.
#include "zarn/cm/ViewPlan.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/ShopDataset.h"

#include <QBuffer>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace zarn;

// At 96 pixels to the inch, 960 by 480 is 10 by 5 inches. The 10.5 inch page is expected to hold
// 9.5 of them, so both sides shrink by 0.95 to 9.5 by 4.75. The 480 by 600 plan fits and stays 5
// by 6.25.
TEST(PlanPrintSize, AWidePlanPrintsLandscapeShrunkToThePageAndAPlanThatFitsKeepsItsSize)
{
    const struct {
        int w, h;
        double pageW, pageH;
        bool landscape;
        double inchesW, inchesH;
    } cases[] = {
        {960, 480, 10.5, 7.5, true, 9.5, 4.75},
        {480, 600, 8, 10.5, false, 5, 6.25},
        {500, 500, 8, 10.5, false, 500 / 96.0, 500 / 96.0},
    };
    for (const auto &c : cases) {
        const cm::PlanPrintSize s = cm::PlanPrintSizeFor(c.w, c.h, c.pageW, c.pageH);
        EXPECT_EQ(s.landscape, c.landscape) << c.w;
        EXPECT_NEAR(s.widthInches, c.inchesW, 1e-9) << c.w;
        EXPECT_NEAR(s.heightInches, c.inchesH, 1e-9) << c.w;
        // Points are 72 to the inch with the fraction cut off, so 9.5 inches are 684.
        EXPECT_EQ(s.widthPoints, int(c.inchesW * 72)) << c.w;
    }
}

class ViewPlan : public ::testing::Test {
protected:
    ViewPlan() : dm(TdmSys::Create(made.path())), con(dm->MainCon()) {}

    // The order counts: dm is created on the path of made, and con is taken from dm.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST_F(ViewPlan, ThePlanShowsAtItsOwnSizeAndMissingPartsAreRefused)
{
    QImage img(960, 480, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    con->execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER, IMAGE) VALUES ('O', 'O0000001', :P)"),
                 {{QStringLiteral("P"), png}});
    // This row exists but has no picture, which sets the last refusal apart from a number that is
    // not found.
    con->execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER) VALUES ('O', 'O0000002')"));
    {
        cm::TfrmViewPlan form(con, QStringLiteral("O"), QStringLiteral("O0000001"));
        form.show();
        EXPECT_EQ(form.plan().size(), QSize(960, 480));
        // A scroll range above 0 shows that the view is narrower than the plan and that the plan
        // was not shrunk to it.
        EXPECT_GT(form.scrollArea()->horizontalScrollBar()->maximum(), 0);
        const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
        QDir().mkpath(dir);
        EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("view-plan.png"))));
    }
    // Gives the message of the refusal, or an empty string when the form could be built, which
    // fails the comparisons below. Other kinds of exception pass on and fail the test.
    const auto refusal = [&](const char *type, const char *number) {
        try {
            cm::TfrmViewPlan f(con, QLatin1String(type), QLatin1String(number));
        } catch (const EZarnException &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(refusal(" ", "O0000001"), QStringLiteral("The Invoice Type must not be blank."));
    EXPECT_EQ(refusal("O", " "), QStringLiteral("The Invoice Number must not be blank."));
    EXPECT_EQ(refusal("O", "O0000009"), QStringLiteral("Document not found."));
    EXPECT_EQ(refusal("O", "O0000002"), QStringLiteral("There is no image to show."));
}
