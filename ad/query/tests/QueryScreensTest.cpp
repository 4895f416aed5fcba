// The builder's windows drawn offscreen, left as pictures for a person to
// look at (ZARN_TEST_ARTIFACTS), each with what it must show.
#include "QueryFixture.h"

#include "zarn/db/Query.h"
#include "zarn/test/Artifacts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>

using namespace zarn;
using namespace zarn::ad;
using zarn::querytest::s;

namespace {

class SQScreens : public querytest::QueryFixture {
protected:
    // Checks the help topic and the disabled help button, then shows the window and lets pending
    // events run so that layout and painting are done before the grab. A missing help button ends
    // this helper only; the calling test goes on to its next window.
    static void save(QWidget &w, const char *name, int helpTopic)
    {
        EXPECT_EQ(w.property("HelpContext").toInt(), helpTopic) << name;
        const auto *help = w.findChild<QPushButton *>(s("bbnHelp"));
        ASSERT_NE(help, nullptr) << name;
        EXPECT_FALSE(help->isEnabled()) << name; // no help file is installed
        w.show();
        QCoreApplication::processEvents();
        const QImage image = w.grab().toImage();
        EXPECT_GT(image.width(), 100) << name;
        EXPECT_TRUE(image.save(test::artifactDir() + s("/") + s(name) + s(".png"))) << name;
    }
};

TEST_F(SQScreens, EveryWindowOfTheBuilderIsDrawnWithItsControls)
{
    db::setShortDateFormat(s("dd/MM/yyyy"));
    TfrmSQTable table;
    // findText gives -1 for a table that is not listed, which would clear the choice, so the check
    // on bbnOK also shows that CUST was found.
    table.cbTables->setCurrentIndex(table.cbTables->findText(s("CUST")));
    EXPECT_TRUE(table.bbnOK->isEnabled());
    save(table, "sq-table-choice", 100);

    TfrmSQMain f(dm->MainCon(), s("CUST"));
    // The order of adding fixes the rows used below: 0 is COMPANY, 1 is CITY, 2 is CONVERTED.
    for (const char *field : {"COMPANY", "CITY", "CONVERTED"}) {
        f.lbAvailable->setCurrentItem(f.lbAvailable->findItems(s(field), Qt::MatchExactly).first());
        f.bbnAdd->click();
    }
    f.lbSearching->setCurrentRow(0);
    f.rbString[sqLike]->click();
    f.edString->setText(s("tile"));
    // setText moves no focus, so the step that takes over the typed value is called by hand before
    // another row is chosen.
    ASSERT_TRUE(f.LeaveValueBox(f.edString));
    {
        // The prompter has to be in place before the click, which opens the bracket question and
        // waits for its answer.
        ui::ScopedScriptedPrompter p({"pick CITY"});
        f.bbnAddBracket->click();
    }
    f.lbSearching->setCurrentRow(1);
    f.rbLogic[sqOr]->click();
    f.edString->setText(s("Auckland"));
    ASSERT_TRUE(f.LeaveValueBox(f.edString));
    f.lbSearching->setCurrentRow(2);
    f.rbDate[sqBetween]->click();
    EXPECT_EQ(f.gbDate->title(), s("Date"));
    // isHidden is asked because the form has not been shown yet; isVisible would be false for
    // every control.
    EXPECT_FALSE(f.edDate2->isHidden());
    EXPECT_TRUE(f.edTime1->isHidden());
    // CITY was picked as the partner of COMPANY, so the bracket closes after the second condition
    // and AND joins the date condition to it.
    EXPECT_TRUE(f.mmLayout->toPlainText().contains(s(") AND"))) << qPrintable(f.mmLayout->toPlainText());
    save(f, "sq-setup", 200);

    TfrmSQBracket bracket({s("CITY"), s("CONVERTED")});
    bracket.lbFields->setCurrentRow(0);
    save(bracket, "sq-bracket-partner", 300);

    TfrmSQTableOps tops(nullptr, s("CUST"));
    for (const char *field : {"ID", "COMPANY", "CITY"}) {
        tops.lbAvailable->setCurrentItem(tops.lbAvailable->findItems(s(field), Qt::MatchExactly).first());
        tops.bbnAdd->click();
    }
    save(tops, "sq-table-options", 400);

    TfrmReportOps rops(s("CUST"), nullptr);
    for (const char *field : {"ID", "COMPANY"}) {
        rops.lbAvailable->setCurrentItem(rops.lbAvailable->findItems(s(field), Qt::MatchExactly).first());
        rops.bbnAdd->click();
    }
    rops.lbSelected->setCurrentRow(1);
    rops.edReportTitle->setText(s("Tile customers"));
    EXPECT_EQ(rops.lblRemaining->text(), s("87"));
    save(rops, "sq-report-options", 500);

    db::Query q(dm->MainCon(), s("SELECT * FROM CUST"));
    q.setProperty(kSQTable, s("CUST"));
    // The output window is given the addresses of q and tops. Both are declared before it and so
    // outlive it, and the table name is set on the query before the window is built.
    TfrmOutput_Table out(&q, &tops);
    EXPECT_GT(out.dbgResults->model()->rowCount(), 3);
    save(out, "sq-table-output", 400);
}

} // namespace
