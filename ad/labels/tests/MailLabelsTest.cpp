// The mailing-label dialog on the demo shop: the list it shows and how its
// ticks behave, read from the grid, and the labels it prints, read back from
// a recording printer by where each line landed.
#include "LabelFixture.h"
#include "RecordingLabelPrinter.h"

#include "zarn/ad/MailLabels.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <map>

using namespace zarn;
using namespace zarn::ad;
using zarn::labeltest::RecordingLabelPrinter;
using zarn::labeltest::s;

namespace {

// Ids are six characters with the number at the right: 9101 has two blanks before it. Ticked holds
// them in this form, while column() trims them to 9401 and the like.
QString id(int n) { return RightJustify(QString::number(n), 6); }

// One row for CUST or VEND. For a person, company holds the family name: Aroha and Ngata print as
// Aroha Ngata. inactive comes last with a default so that ordinary rows can leave it out.
struct Person {
    int id;
    const char *title, *first, *company;
    bool business;
    const char *addr1, *addr2, *city, *zip, *state;
    bool inactive = false;
};

class MailLabels : public labeltest::LabelFixture {
protected:
    void addCustomer(const Person &p)
    {
        // The values go in as parameters, so names with a quote such as O'Brien need no escaping.
        exec(s("INSERT INTO CUST (ID, TITLE, FIRSTNAME, COMPANY, BUSRES, ADDR1, ADDR2, CITY, ZIP, STATE, InActive) "
               "VALUES (:I, :T, :F, :C, :B, :A1, :A2, :CI, :Z, :S, :X)"),
             {{s("I"), id(p.id)}, {s("T"), s(p.title)}, {s("F"), s(p.first)}, {s("C"), s(p.company)},
              {s("B"), p.business}, {s("A1"), s(p.addr1)}, {s("A2"), s(p.addr2)}, {s("CI"), s(p.city)},
              {s("Z"), s(p.zip)}, {s("S"), s(p.state)}, {s("X"), p.inactive}});
    }
    // Takes the same Person, but title, first name and business are not used for a vendor.
    void addVendor(const Person &p)
    {
        exec(s("INSERT INTO VEND (ID, COMPANY, ADDR1, ADDR2, CITY, ZIP, STATE, InActive) "
               "VALUES (:I, :C, :A1, :A2, :CI, :Z, :S, :X)"),
             {{s("I"), id(p.id)}, {s("C"), s(p.company)}, {s("A1"), s(p.addr1)}, {s("A2"), s(p.addr2)},
              {s("CI"), s(p.city)}, {s("Z"), s(p.zip)}, {s("S"), s(p.state)}, {s("X"), p.inactive}});
    }

    std::unique_ptr<TfrmLabels> dialog()
    {
        auto form = std::make_unique<TfrmLabels>(dm->MainCon());
        // Redirects the form's print to the fixture's printer before anything is printed. The form
        // is given just a pointer; the printer is a fixture member and outlives the forms the
        // tests hold locally.
        form->LabelPrint.SetPrinter(&printer);
        return form;
    }

    // The grid's column `column` down every row.
    static QStringList column(TfrmLabels &form, int column)
    {
        QStringList out;
        // Read from the grid's own model, so the rows come in the order the user sees, after find
        // and sort.
        ui::DataSetModel *m = form.grdData->dataSetModel();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->data(m->index(r, column), Qt::DisplayRole).toString().trimmed();
        return out;
    }
    // The tick column's value of row `row`, as the grid draws it.
    static bool ticked(TfrmLabels &form, int row)
    {
        ui::DataSetModel *m = form.grdData->dataSetModel();
        // The edit role gives the bare true or false of the tick, where the display role is meant
        // for text.
        return m->data(m->index(row, 3), Qt::EditRole).toBool();
    }
    static int rowOf(TfrmLabels &form, const QString &company)
    {
        // Matches the whole name and gives -1 when it is not listed.
        return int(column(form, 1).indexOf(company));
    }
    // Ticks the row of `company` as a user would: on it, the space bar.
    static void tick(TfrmLabels &form, const char *company)
    {
        const int row = rowOf(form, s(company));
        // In a helper, ASSERT leaves just the helper: the calling test goes on, with the failure
        // recorded.
        ASSERT_GE(row, 0) << company;
        // The space bar acts on the current row, so the row is chosen first. A second press takes
        // the tick off again.
        form.grdData->setCurrentIndex(form.grdData->dataSetModel()->index(row, 0));
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, s(" "));
        QApplication::sendEvent(form.grdData, &space);
    }
    static void find(TfrmLabels &form, const QString &text)
    {
        // The text has to come first: Find is off for blanks, and a click on a disabled button
        // does nothing.
        form.edFind->setText(text);
        form.btnFind->click();
    }

    // The printed labels by sheet position: each a list of its lines (an
    // empty text where a line was passed over), placed by where they landed
    // on the mailing sheet at the recording printer's 600 to the inch.
    std::map<int, QStringList> printed(TfrmLabels &form)
    {
        // Positions are recorded by baseline, so the ascent is taken off to get the top of each
        // line. Both measures must come from the same font on the same printer, or lines would be
        // counted wrongly.
        const int line = QFontMetrics(form.LabelPrint.Font(), printer.FontDevice()).height();
        const int ascent = printer.ascent(form.LabelPrint.Font());
        std::map<int, QStringList> out;
        for (const auto &t : printer.texts) {
            const int x = int(t.baseline.x()), y = int(t.baseline.y()) - ascent;
            // Columns are 1620 dots apart from 300 and rows 600 apart from 390. A text at x 1950
            // and top 1000 gives column 1650 / 1620 = 1 and row 610 / 600 = 1.
            const int col = (x - 300) / 1620, row = (y - 390) / 600;
            // Positions count from 0 and run on over the pages, 33 to each. Column 1 of row 1 on
            // page 1 is 4, and the first label of page 2 is 33.
            const int position = (t.page - 1) * 33 + row * 3 + col;
            // Half a line is added before the division, so a line that landed a few dots high
            // still counts as itself: with lines of 100 dots, an offset of 195 gives 245 / 100 =
            // 2.
            const int n = (y - 390 - row * 600 + line / 2) / line;
            QStringList &lines = out[position];
            // Fills the lines passed over with empty texts, so a gap inside an address shows up in
            // the comparison.
            while (lines.size() <= n)
                lines << QString();
            lines[n] = t.text;
        }
        return out;
    }
    static void print(TfrmLabels &form) { form.btnOK->click(); }
    // The printer as if new: nothing drawn, no page.
    void newJob()
    {
        // The printer lives as long as the test. A loop that prints several times must call this,
        // or the earlier labels would be read as part of the new job.
        printer.texts.clear();
        printer.pages = 0;
    }

    // A4 at 600 dots to the inch: 210 mm is 4961 dots and 297 mm is 7016.
    RecordingLabelPrinter printer{600, {4961, 7016}};
};

// A person or vendor and the exact lines of the label, where vendor chooses the table and the
// dialog's group.
struct LabelCase {
    const char *name;
    Person person;
    bool vendor;
    QStringList lines;
};

TEST_F(MailLabels, LabelsNameTheCustomerOrVendorAndSetTheAddressLinesInOrder)
{
    // Empty parts leave neither a blank line nor a double blank: without a second address line the
    // city moves up, and Onehunga without a zip is followed straight by AKL. A business drops
    // title and first name even when they are filled in.
    const LabelCase cases[] = {
        {"a person without a title", {9101, "", "Aroha", "Ngata", false, "5 Tui Street", "", "Ellerslie", "Auckland", "AKL"},
         false, {s("Aroha Ngata"), s("5 Tui Street"), s("Ellerslie Auckland AKL")}},
        {"a person with a title and a second address line",
         {9102, "Mrs", "June", "Bell", false, "Flat 2", "17 Rata Road", "Epsom", "Auckland", ""},
         false, {s("Mrs June Bell"), s("Flat 2"), s("17 Rata Road"), s("Epsom Auckland")}},
        {"a business by its company alone",
         {9103, "Mr", "Rob", "Tasman Tiles Ltd", true, "2 Quay Road", "", "Onehunga", "", "AKL"},
         false, {s("Tasman Tiles Ltd"), s("2 Quay Road"), s("Onehunga AKL")}},
        {"a vendor by its company", {9104, "", "", "Kiwi Underlay Co", false, "80 Mill Road", "Unit 4", "Penrose", "Auckland", "NI"},
         true, {s("Kiwi Underlay Co"), s("80 Mill Road"), s("Unit 4"), s("Penrose Auckland NI")}},
    };
    for (const LabelCase &c : cases) {
        SCOPED_TRACE(c.name);
        newJob();
        if (c.vendor)
            addVendor(c.person);
        else
            addCustomer(c.person);
        auto form = dialog();
        if (c.vendor)
            form->rgGroup.buttons[1]->click();
        find(*form, s(c.person.company));
        // The find must narrow the list to this one row, since the customers of earlier cases are
        // still in the table.
        ASSERT_EQ(column(*form, 1), QStringList{s(c.person.company)});
        tick(*form, c.person.company);
        print(*form);
        const auto labels = printed(*form);
        ASSERT_EQ(labels.size(), 1u);
        // The map is sorted by position, so begin is the first label, and it has to stand at the
        // top left.
        EXPECT_EQ(labels.begin()->first, 0);
        EXPECT_EQ(labels.begin()->second, c.lines);
    }
}

TEST_F(MailLabels, ListsOnlyActiveRowsAndFindsTypedTextAsItself)
{
    // The rows come in look-alike pairs: O'Brien against OBrien, and 50% Off_Rugs against 500
    // Rugs. A dropped quote or a working wildcard would list one row too many.
    addCustomer({9201, "", "Sean", "O'Brien", false, "1 Harbour View", "", "Devonport", "Auckland", ""});
    addCustomer({9202, "", "", "O'Brien & Daughters Ltd", true, "4 Wharf Road", "", "Devonport", "Auckland", ""});
    addCustomer({9203, "", "", "OBrien Carpets", true, "7 Main Road", "", "Kumeu", "Auckland", ""});
    addCustomer({9204, "", "", "50% Off_Rugs", true, "12 Sale Street", "", "Manukau", "Auckland", ""});
    addCustomer({9205, "", "", "500 Rugs", true, "13 Sale Street", "", "Manukau", "Auckland", ""});
    addCustomer({9206, "", "Old", "O'Brien Gone", false, "1 Nowhere", "", "Devonport", "Auckland", "", true});
    auto form = dialog();
    const QStringList all = column(*form, 1);
    // Every active customer of the shop, no inactive one.
    EXPECT_EQ(all.size(),
              value(s("SELECT COUNT(*) FROM CUST WHERE InActive = FALSE")).toInt());
    EXPECT_FALSE(all.contains(s("O'Brien Gone")));
    // Leaves out the row added above, so that the demo shop's own inactive customer is tested too.
    const QString demoInactive = value(s("SELECT COMPANY FROM CUST WHERE InActive = TRUE AND ID <> :I"),
                                       {{s("I"), id(9206)}})
                                     .toString()
                                     .trimmed();
    EXPECT_FALSE(demoInactive.isEmpty()) << "the demo shop keeps an inactive customer";
    EXPECT_FALSE(all.contains(demoInactive));

    // Find is on only for a text that is more than blanks; Enter runs it.
    EXPECT_FALSE(form->btnFind->isEnabled());
    form->edFind->setText(s("   "));
    EXPECT_FALSE(form->btnFind->isEnabled());
    // The lower case and the trailing blank must make no difference to what is found.
    form->edFind->setText(s("o'brien "));
    EXPECT_TRUE(form->btnFind->isEnabled());
    QTest::keyClick(form->edFind, Qt::Key_Return);
    EXPECT_EQ(column(*form, 1), (QStringList{s("O'Brien"), s("O'Brien & Daughters Ltd")}));

    // As a wildcard, 50% would list 500 Rugs as well and a lone % would list everyone. f_R stands
    // inside the name, so the find looks for the text anywhere. The text with DROP TABLE finds
    // nothing, and the cases after it show that the table is still there.
    const std::pair<const char *, QStringList> finds[] = {
        {"O'Brien", {s("O'Brien"), s("O'Brien & Daughters Ltd")}},
        {"o'brien", {s("O'Brien"), s("O'Brien & Daughters Ltd")}},
        {"50%", {s("50% Off_Rugs")}},
        {"f_R", {s("50% Off_Rugs")}},
        {"'; DROP TABLE CUST; --", {}},
        {"o'sul", {s("O'Sullivan")}},
        {"%", {s("50% Off_Rugs")}},
    };
    for (const auto &[text, expected] : finds) {
        SCOPED_TRACE(text);
        find(*form, s(text));
        EXPECT_EQ(column(*form, 1), expected);
    }
    // Found by ID and by address too; Descending turns the order.
    form->rgFindBy.buttons[2]->click();
    // Changing what to find by empties the text, so each find below types its own.
    EXPECT_TRUE(form->edFind->text().isEmpty());
    find(*form, s("sale street"));
    EXPECT_EQ(column(*form, 1), (QStringList{s("50% Off_Rugs"), s("500 Rugs")}));
    // The order turns within the rows already found, without a new find.
    form->cbDescending->click();
    EXPECT_EQ(column(*form, 1), (QStringList{s("500 Rugs"), s("50% Off_Rugs")}));
    form->rgFindBy.buttons[0]->click();
    find(*form, s("9203"));
    EXPECT_EQ(column(*form, 1), QStringList{s("OBrien Carpets")});
    // An emptied find lists everyone again.
    form->edFind->clear();
    EXPECT_EQ(column(*form, 1).size(), all.size());
}

TEST_F(MailLabels, TicksFollowTheListedRowsAndTheGroup)
{
    addCustomer({9301, "", "Sean", "O'Brien", false, "1 Harbour View", "", "Devonport", "Auckland", ""});
    addCustomer({9302, "", "", "O'Brien & Daughters Ltd", true, "4 Wharf Road", "", "Devonport", "Auckland", ""});
    auto form = dialog();
    EXPECT_FALSE(form->btnOK->isEnabled());
    // The count before any find is the measure for the ticks below.
    const int everyone = int(column(*form, 1).size());
    form->mniSelectAll->trigger();
    EXPECT_EQ(form->Ticked().size(), everyone);
    EXPECT_TRUE(form->btnOK->isEnabled());
    // The grid shows every row ticked.
    for (int r = 0; r < everyone; ++r)
        EXPECT_TRUE(ticked(*form, r)) << r;

    find(*form, s("O'Brien"));
    ASSERT_EQ(column(*form, 1).size(), 2);
    form->mniSelectNone->trigger();
    // Select None reaches just the two listed rows. Ticks on rows hidden by the find are kept,
    // which is why OK stays on.
    EXPECT_EQ(form->Ticked().size(), everyone - 2);
    EXPECT_FALSE(form->Ticked().contains(id(9301)));
    EXPECT_FALSE(form->Ticked().contains(id(9302)));
    for (int r = 0; r < 2; ++r)
        EXPECT_FALSE(ticked(*form, r));
    EXPECT_TRUE(form->btnOK->isEnabled());

    // A tick again by the space bar, then a second press takes it off.
    tick(*form, "O'Brien");
    // Ticks are looked up by the padded id, not by the row, so they hold when the list is filtered
    // or sorted anew.
    EXPECT_TRUE(form->Ticked().contains(id(9301)));
    EXPECT_TRUE(ticked(*form, rowOf(*form, s("O'Brien"))));
    tick(*form, "O'Brien");
    EXPECT_FALSE(form->Ticked().contains(id(9301)));

    // Vendors: no ticks, OK off, the vendors' titles.
    form->edFind->clear();
    form->rgGroup.buttons[1]->click();
    // Customer ids would mean nothing among the vendors, so a change of group drops the ticks, and
    // OK goes off with them.
    EXPECT_TRUE(form->Ticked().isEmpty());
    EXPECT_FALSE(form->btnOK->isEnabled());
    EXPECT_EQ(form->gbCustomers->title(), LoadZarnResString(155));
    // The find button and the column title use the same string, so both must change with the
    // group.
    EXPECT_EQ(form->rgFindBy.buttons[1]->text(), LoadZarnResString(3016));
    EXPECT_EQ(form->grdData->dataSetModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              LoadZarnResString(3016));
    EXPECT_EQ(column(*form, 1).size(), value(s("SELECT COUNT(*) FROM VEND WHERE InActive = FALSE")).toInt());
}

TEST_F(MailLabels, PrintOrderCompanyPrintsTheTickedInCompanyOrderThoughListedById)
{
    // The ids run against the alphabet, so the two print orders differ: by id Zealand, Alpha,
    // Middle, and by company Alpha, Middle, Zealand. Beta Blinds is active but not ticked and must
    // not appear.
    addCustomer({9401, "", "", "Zealand Flooring", true, "1 Z Road", "", "Albany", "Auckland", ""});
    addCustomer({9402, "", "", "Alpha Carpets", true, "2 A Road", "", "Albany", "Auckland", ""});
    addCustomer({9403, "", "", "Middle Earth Rugs", true, "3 M Road", "", "Albany", "Auckland", ""});
    addCustomer({9404, "", "", "Beta Blinds", true, "4 B Road", "", "Albany", "Auckland", ""});
    addCustomer({9405, "", "", "Aardvark Inactive", true, "5 A Road", "", "Albany", "Auckland", "", true});
    // Company order runs first, while the list itself is by ID, so the print order cannot come
    // from the list.
    for (const int order : {1, 0}) {
        SCOPED_TRACE(order ? "company order" : "ID order");
        newJob();
        auto form = dialog();
        form->rgOrderBy.buttons[0]->click();
        form->rgFindBy.buttons[1]->click();
        for (const char *c : {"Zealand Flooring", "Alpha Carpets", "Middle Earth Rugs"})
            tick(*form, c);
        // Listed by ID.
        const QStringList listed = column(*form, 0);
        EXPECT_LT(listed.indexOf(s("9401")), listed.indexOf(s("9402")));
        form->rgPrintOrder.buttons[order]->click();
        print(*form);
        QStringList first;
        // The map goes by sheet position, so the first lines come out in the order the labels were
        // printed.
        for (const auto &[position, lines] : printed(*form))
            first << lines.value(0);
        EXPECT_EQ(first, order ? (QStringList{s("Alpha Carpets"), s("Middle Earth Rugs"), s("Zealand Flooring")})
                               : (QStringList{s("Zealand Flooring"), s("Alpha Carpets"), s("Middle Earth Rugs")}));
        // Three across on one sheet.
        std::vector<int> positions;
        for (const auto &[position, lines] : printed(*form))
            positions.push_back(position);
        // No position is left free between the labels, and the unticked customer takes up none.
        EXPECT_EQ(positions, (std::vector<int>{0, 1, 2}));
    }
}

TEST_F(MailLabels, SelectAllPrintsEveryActiveCustomerAndNoInactiveOne)
{
    addCustomer({9501, "", "", "Gone Flooring", true, "1 Old Road", "", "Albany", "Auckland", "", true});
    auto form = dialog();
    form->mniSelectAll->trigger();
    // Taken before printing, as the number of labels that have to come out.
    const int count = int(form->Ticked().size());
    print(*form);
    const auto labels = printed(*form);
    // Labels printed on top of each other would share a position and make this smaller than the
    // count.
    EXPECT_EQ(int(labels.size()), count);
    for (const auto &[position, lines] : labels)
        EXPECT_NE(lines.value(0), s("Gone Flooring"));
    // Thirty-three to a sheet.
    EXPECT_EQ(printer.pages, (count + 32) / 33);
}

TEST_F(MailLabels, TestPagePrintsThirtyLabelsOfXsAndTheDialogStaysOpen)
{
    auto form = dialog();
    // Shown because the last checks ask whether the dialog is still visible after the test page.
    form->show();
    // Works with nothing ticked, as the test page does not depend on the list.
    form->btnTest->click();
    const auto labels = printed(*form);
    EXPECT_EQ(labels.size(), 30u);
    // Thirty labels fill positions 0 to 29 without a gap, ten rows of three.
    EXPECT_EQ(labels.rbegin()->first, 29);
    for (const auto &[position, lines] : labels)
        EXPECT_EQ(lines, (QStringList{s("xxxxxxxxxxxx xxxxxxxxxxxxxxxxxxxx"), s("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"),
                                      s("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"), s("xxxxxxxxxxxxxxxxx, xx xxxxxx")}));
    EXPECT_EQ(printer.pages, 1);
    EXPECT_TRUE(form->isVisible());
    // The sheet asked for: A4 upright.
    EXPECT_EQ(printer.mode.paperSize, 9);
    EXPECT_FALSE(printer.mode.landscape);
}

TEST_F(MailLabels, APrintThatFailsSaysWhyAfterThePleaseWaitBoxHasGone)
{
    // Makes the recording printer withhold its device mode, so the job fails at the start. The
    // next test has a new fixture and so a new printer.
    printer.hasMode = false;
    ui::ScopedScriptedPrompter p({"ok"});
    auto form = dialog();
    // OK is off without ticks, so some are needed to reach the print at all.
    form->mniSelectAll->trigger();
    form->btnOK->click();
    // One box and no more: the failure is reported a single time. The next line reads the first
    // record, hence ASSERT.
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records().first().text, s("Error retrieving DeviceMode"));
    // The wait box has to be taken down on the failing path too, or it would stay over the dialog.
    EXPECT_EQ(PleaseWaitBox(), nullptr);
}

} // namespace
