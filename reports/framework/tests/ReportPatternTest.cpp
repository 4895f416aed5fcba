// A report unit cut from the shared pattern: its OK checks, its entity
// combo, its statement with every value bound, and the run routines of its
// second mode, unattended against a real SMTP server on loopback.
#include "ReportShop.h"
#include "SmtpSink.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/ReportUnit.h"
#include "zarn/test/Artifacts.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QRadioButton>
#include "zarn/test/WatchedStatements.h"

#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

namespace {

// Gives the matching lines in their order, or an empty list, so callers can count them or take
// value(0) without a check.
QStringList linesWith(const QString &text, const QString &needle)
{
    QStringList found;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(needle))
            found << line;
    return found;
}

// The statement the next run of the sample fails with, when set.
QString &sampleBreak()
{
    // Returned by reference, so a test can set it from outside while the dialog reads it each time
    // it builds its statement. It lasts as long as the process, and the fixture therefore clears
    // it before and after each test.
    static QString s;
    return s;
}

// The sample dialog of this test: it gathers the parameters and turns them into a statement, and
// TPatternRpt below runs that statement and prints the rows. Both work on the same qryData_.
class TfrmPatternRpt : public TZarnReportUnit {
public:
    // The mode changes only the window title here; both modes share the controls, the statement
    // and the report.
    TfrmPatternRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName, bool mode = false)
        : TZarnReportUnit(std::move(connection), owner, userName, mode)
    {
        setWindowTitle(mode ? QStringLiteral("Customer Documents (Summary)") : QStringLiteral("Customer Documents"));
        AddDateRange();
        AddEntity();
        lbCust = new TKvoADSRptAllListBox(pnlForm);
        lbCust->setObjectName(QStringLiteral("lbCust"));
        lbCust->DisplayLabel = QStringLiteral("Customers");
        lbCust->SetAllCaption(QStringLiteral("Customers"));
        AddControl(lbCust);
        qryData_ = new db::Query(Connection, QString(), this);
        // Comes after the last control has been added, as in the other dialog below.
        FinishLayout();
    }

    // The statement of the chosen parameters.
    TReportSql Statement() const
    {
        // Starting from WHERE 0=0, each part below can add its own condition with AND, whether
        // none, one or all of them apply. The statement is built anew from the controls at each
        // call, so it reflects the choices at that moment.
        TReportSql sql({QStringLiteral("SELECT O.NUMBER, O.TYPE, C.COMPANY"),
                        QStringLiteral("FROM OE O INNER JOIN CUST C ON C.ID = O.ID"), QStringLiteral("WHERE 0=0")});
        AndOEStandard(sql, QStringLiteral("O"));
        AndEntity(sql, QStringLiteral("C.ENTITY"));
        sql.AndList(QStringLiteral("C.COMPANY"), *lbCust);
        // Goes in as plain text and not as a bound value, which is how a test gets an unknown
        // column into the statement.
        if (!sampleBreak().isEmpty())
            sql.And(sampleBreak());
        sql.Add(QStringLiteral("ORDER BY O.NUMBER"));
        return sql;
    }

    TKvoADSRptAllListBox *lbCust;
    db::Query *qryData_;

protected:
    // Defined after TPatternRpt, because it needs that class complete to create one.
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

class TPatternRpt : public TUnitRpt {
public:
    // Widths, alignments and headings are given by column, in the order in which MakeReport passes
    // the values of a row: number, type, company.
    TPatternRpt()
        : TUnitRpt(QStringLiteral("Customer Documents"),
                   {{10, 1, 35}, {TAlignment::taRightJustify, TAlignment::taCenter, TAlignment::taLeftJustify},
                    {QStringLiteral("Number"), QStringLiteral("T"), QStringLiteral("Customer")}, QStringLiteral("===")})
    {
    }

protected:
    // Takes the dialog that started the report, so the statement carries that dialog's parameters.
    // Text and values must be handed to the query before it is walked; each record then becomes
    // one printed row, and the outcome of the walk is the result.
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmPatternRpt>();
        form.Statement().ApplyTo(*form.qryData_);
        return WalkQuery(*form.qryData_, [this](db::Query &q) {
            Row({q[QStringLiteral("NUMBER")].asString().trimmed(), q[QStringLiteral("TYPE")].asString(),
                 q[QStringLiteral("COMPANY")].asString()});
        });
    }
};

std::unique_ptr<TKvoReport_Package> TfrmPatternRpt::GetReportClass()
{
    return std::make_unique<TPatternRpt>();
}

// The order-entry standard controls, as the sales reports have them.
class TfrmOEPatternRpt : public TZarnReportUnit {
public:
    TfrmOEPatternRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
        : TZarnReportUnit(std::move(connection), owner, userName)
    {
        using enum TOEStandard;
        AddOEStandardControls({osDate, osDateType, osDocType, osPosted, osOptions});
        FinishLayout();
    }
    // Returns the text and the bound values in one string, as "text | value,value", so a test can
    // look for a condition and its values in one go. With several values the commas between them
    // also give their number.
    QString Statement() const
    {
        TReportSql sql({QStringLiteral("SELECT O.NUMBER FROM OE O"), QStringLiteral("WHERE 0=0")});
        AndOEStandard(sql, QStringLiteral("O"));
        QStringList values;
        for (const QVariant &v : sql.Params())
            values << v.toString();
        return sql.Text() + QStringLiteral(" | ") + values.join(QLatin1Char(','));
    }

protected:
    std::unique_ptr<TKvoReport_Package> GetReportClass() override;
};

// The tests here only read Statement() from this dialog; they do not run a report from it.
std::unique_ptr<TKvoReport_Package> TfrmOEPatternRpt::GetReportClass()
{
    return std::make_unique<TPatternRpt>();
}

// Gives each test two customers and three documents of its own, and collects the refusals that
// would otherwise be shown to the user.
class ReportPattern : public ReportShop {
protected:
    void SetUp() override
    {
        ReportShop::SetUp();
        sampleBreak().clear();
        // The handler captures this fixture, so TearDown has to put the former one back before the
        // fixture goes. Until then a refusal lands in the vector, where a test can read its number
        // and its inserted values.
        kept = SetShowZarnExceptionHandler([this](const EZarnException &e) { refusals.push_back(e); });
        // The detail rows go before the documents they belong to.
        con->execute(QStringLiteral("DELETE FROM OEDet"));
        con->execute(QStringLiteral("DELETE FROM OE"));
        // One company name contains a quote and the other is a part of it, and the two have
        // different entities. A name pasted into the SQL, or a loose match, would show in the
        // results.
        con->execute(QStringLiteral("INSERT INTO Cust (ID, Company, BusRes, Entity) VALUES ('  P001', 'O''Brien', TRUE, "
                                    "'01'), ('  P002', 'Brien', TRUE, '02')"));
        const QDate today = QDate::currentDate();
        // P0000001 and P0000003 belong to O'Brien, P0000002 to Brien. All are dated today, so they
        // lie in the date range a new dialog starts with.
        con->execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, [DATE]) VALUES ('I', 'P0000001', '  P001', :D), "
                                    "('I', 'P0000002', '  P002', :D), ('Q', 'P0000003', '  P001', :D)"),
                     {{QStringLiteral("D"), today}});
    }
    void TearDown() override
    {
        SetShowZarnExceptionHandler(kept);
        sampleBreak().clear();
    }
    std::unique_ptr<TfrmPatternRpt> dialog(bool mode = false)
    {
        return TZarnReportBase::Create<TfrmPatternRpt>(con, nullptr, QStringLiteral("ADMIN"), mode);
    }
    TDirectEmailInfo mailTo(const QString &to)
    {
        TDirectEmailInfo info;
        info.Host = QStringLiteral("127.0.0.1");
        info.Port = sink.host().section(QLatin1Char(':'), -1);
        info.ToAddress = to;
        info.FromAddress = QStringLiteral("Shop Reports <reports@shop.example>");
        return info;
    }

    std::vector<EZarnException> refusals;
    ZarnExceptionHandler kept;
    SmtpSink sink;
};

TEST_F(ReportPattern, OKChecksTheDateRangeAndKeepsTheDialogOpenWithTheDatesOnRefusal)
{
    const QDate day(2026, 3, 10);
    // A message of 0 means that OK closes the dialog; any other number is the refusal expected,
    // together with the values inserted in its text.
    struct Case {
        const char *what;
        QDate start, end;
        int message;          // 0: accepted
        QList<int> inserted;
        TDateCheck check = TDateCheck::dcUsual;
    };
    // The same dates can be accepted or refused depending on the check: 30 December 1899 is
    // refused like an empty start by the usual check and accepted by dcZeroAllowed, and an end
    // before the start gives 6007 or 6043. With dcNone even two empty dates pass.
    const Case cases[] = {
        {"end = start", day, day, 0, {}},
        {"end a day earlier", day, day.addDays(-1), 6007, {4, 4}},
        {"empty start", {}, day, 6042, {32}},
        {"empty end", day, {}, 6042, {33}},
        {"zero start", QDate(1899, 12, 30), day, 6042, {32}},
        {"zero start allowed", QDate(1899, 12, 30), day, 0, {}, TDateCheck::dcZeroAllowed},
        {"end earlier, the other text", day, day.addDays(-1), 6043, {4, 4}, TDateCheck::dcEndAfter},
        {"nothing checked", {}, {}, 0, {}, TDateCheck::dcNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The vector belongs to the fixture and is shared by the cases, so a refusal left from the
        // one before would be counted again.
        refusals.clear();
        auto form = dialog();
        form->DateCheck = c.check;
        db::Field &start = form->tblUser_->fieldByName(QStringLiteral("START"));
        db::Field &end = form->tblUser_->fieldByName(QStringLiteral("END"));
        // An invalid QDate in the case stands for an empty field, which is stored as null.
        c.start.isValid() ? start.setAsDate(c.start) : start.clear();
        c.end.isValid() ? end.setAsDate(c.end) : end.clear();
        // The edits show the table's values, as after a user typed them.
        form->rptDateRange->edStart->setText(c.start.isValid() ? c.start.toString(form->rptDateRange->EditFormat()) : QString());
        form->rptDateRange->edEnd->setText(c.end.isValid() ? c.end.toString(form->rptDateRange->EditFormat()) : QString());
        // A known start value: after a refusal it has to be 0 still, which shows that PressOK did
        // not close the dialog.
        form->setResult(0);
        const bool closed = form->PressOK();
        EXPECT_EQ(closed, c.message == 0);
        EXPECT_EQ(form->result(), closed ? QDialog::Accepted : 0);
        if (c.message == 0) {
            EXPECT_TRUE(refusals.empty());
            continue;
        }
        // The first refusal is read next, and exactly one is expected: a dialog that went on
        // checking after it would report a second.
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0].number(), c.message);
        EXPECT_EQ(refusals[0].inserted(), c.inserted);
        // After a refusal the dates are still those entered, wrong or empty, so the user can
        // correct them.
        EXPECT_EQ(form->StartDate(), c.start.isValid() ? c.start : QDate());
        EXPECT_EQ(form->EndDate(), c.end.isValid() ? c.end : QDate());
    }
}

TEST_F(ReportPattern, OpeningADialogKeepsWhatWasWorkedOutFromTheDeclaredTables)
{
    // The generation tells whether the registry's declarations have changed as a whole. It has to
    // stay the same with two dialogs open, although each has a declared table of its own, as the
    // find() below shows.
    const quint64 before = db::SchemaRegistry::instance().generation();
    auto form = dialog();
    auto other = dialog();
    EXPECT_EQ(db::SchemaRegistry::instance().generation(), before);
    // Each dialog's own date table is declared, so its dates read back as dates.
    for (auto *f : {form.get(), other.get()}) {
        f->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(QDate(2026, 3, 10));
        // Writes the edited row to the table, since the query below reads the database and not the
        // dialog's record.
        f->tblUser_->post();
        ASSERT_NE(db::SchemaRegistry::instance().find(f->tblUser_->tableName()), nullptr);
        db::Query q(f->tblUser_->connectionPtr(), QStringLiteral("SELECT START FROM %1").arg(f->tblUser_->tableName()));
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q[QStringLiteral("START")].asDate(), QDate(2026, 3, 10));
    }
}

// A dialog opened after another went takes the table the other handed back,
// emptied, with its own defaults: opening it makes, drops or changes no
// table of the database. Two dialogs open at once keep tables of their own.
TEST_F(ReportPattern, ADialogTakesTheParameterTableOfOneThatWentEmptiedAndMakesNoTable)
{
    QString first;
    {
        // The scope ends the first dialog, which hands its table back. The posted date of 2020 is
        // left behind on purpose: seen later, it would mean that the table was not emptied.
        auto form = dialog();
        first = form->tblUser_->tableName();
        form->tblUser_->fieldByName(QStringLiteral("START")).setAsDate(QDate(2020, 1, 1));
        form->tblUser_->post();
    }
    std::unique_ptr<TfrmPatternRpt> again;
    {
        // Counts only statements that begin with CREATE, DROP or ALTER, and only while this scope
        // lasts, so the first dialog's own setup is not included.
        const zarn::test::WatchedStatements schemaChanges(
            QRegularExpression(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"), QRegularExpression::CaseInsensitiveOption),
            {con.get()});
        again = dialog();
        EXPECT_EQ(schemaChanges.count(), 0)
            << (schemaChanges.texts().empty() ? std::string() : schemaChanges.texts().begin()->toStdString());
    }
    EXPECT_EQ(again->tblUser_->tableName(), first);
    const QDate today = QDate::currentDate();
    // The start is the first of the current month, the dialog's default, and not the date the
    // first dialog posted.
    EXPECT_EQ(again->StartDate(), QDate(today.year(), today.month(), 1));
    // One row: the new dialog's own, with none left from the dialog before.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(first)).toInt(), 1);
    // The first table is in use by the dialog still open, so this one has to get another.
    auto other = dialog();
    EXPECT_NE(other->tblUser_->tableName(), first);
}

TEST_F(ReportPattern, EntityComboAndPickedCustomersRestrictTheStatementByBoundValues)
{
    for (bool multiAcct : {false, true}) {
        SCOPED_TRACE(multiAcct ? "several entities" : "one entity");
        con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = :M"), {{QStringLiteral("M"), multiAcct}});
        auto form = dialog();
        EXPECT_EQ(form->rptEntity->isHidden(), !multiAcct);
        EXPECT_EQ(form->rptEntity->GetCount() > 0, multiAcct);
        EXPECT_EQ(form->rptEntity->title(), QStringLiteral("Entity"));
        if (multiAcct) {
            // Unticks all and picks the first entity, since only a real choice adds a condition to
            // the statement.
            form->rptEntity->SetAllChecked(false);
            form->rptEntity->SetItemIndex(0);
        }
        const TReportSql sql = form->Statement();
        // With a single entity the combo is hidden and empty, and neither the statement nor the
        // footer mentions it.
        EXPECT_EQ(sql.Text().contains(QStringLiteral("C.ENTITY")), multiAcct) << sql.Text().toStdString();
        EXPECT_EQ(form->MakeFooterStr().contains(QStringLiteral("Entity")), multiAcct);
    }
    // Back to one entity, so that the rest of the test is restricted by the picked customer alone.
    con->execute(QStringLiteral("UPDATE Sys SET MultiAcct = FALSE"));
    auto form = dialog();
    form->lbCust->SetAllChecked(false);
    form->lbCust->AddItem(QStringLiteral("O'Brien"), QStringLiteral("O'Brien"));
    const TReportSql sql = form->Statement();
    // The picked name must be among the values and not in the text; its quote would otherwise end
    // the SQL string early.
    EXPECT_FALSE(sql.Text().contains(QStringLiteral("O'Brien")));
    EXPECT_TRUE(sql.Params().values().contains(QStringLiteral("O'Brien")));
    EXPECT_TRUE(sql.Params().values().contains(QDate::currentDate()));

    TOptionList none;
    QString error;
    // Has no answers prepared: the run is unattended and should ask nothing.
    ui::ScopedScriptedPrompter script;
    auto unattended = dialog();
    unattended->lbCust->SetAllChecked(false);
    unattended->lbCust->AddItem(QStringLiteral("O'Brien"), QStringLiteral("O'Brien"));
    // The run takes over the dialog, so unattended is empty afterwards.
    ASSERT_EQ(TZarnReportBase::RunFormEmail(std::move(unattended), none, mailTo(QStringLiteral("a@x.example")), error),
              TReportResults::rrOK)
        << error.toStdString();
    // Messages in the sink are counted from 1. The attachment was saved to a file, and the text is
    // read back from that PDF, so the check covers the way from the pick to the printed page.
    const QString text =
        pdfText(sink.message(1)[QStringLiteral("attachments")].toArray().at(0)[QStringLiteral("path")].toString());
    // O'Brien's two documents are printed, the invoice and the quote, as this dialog does not
    // restrict the type; Brien's is not.
    EXPECT_TRUE(text.contains(QStringLiteral("P0000001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("P0000003")));
    EXPECT_FALSE(text.contains(QStringLiteral("P0000002")));
    EXPECT_EQ(linesWith(text, QStringLiteral("Customers : ")).size(), 1) << "the options block names the pick";
    EXPECT_TRUE(linesWith(text, QStringLiteral("Customers : ")).value(0).contains(QStringLiteral("O'Brien")));
}

TEST_F(ReportPattern, OrderEntryStandardChoicesEachAddTheirBoundLine)
{
    struct Case {
        const char *what;
        int dateType, docType, posted;
        bool completed;
        QStringList in, out; // parts of the statement and its values
        bool postedEnabled;
    };
    // Each case names the parts that must be present and those that must be missing, so a
    // condition added without being chosen fails as well. In the quotes case a posted choice is
    // set, yet no POSTED line may appear because the group is disabled for quotes.
    const Case cases[] = {
        {"defaults", 0, 0, 0, false, {"O.[DATE] BETWEEN", "O.TYPE IN (", "I,C"}, {"POSTED", "LAYDATE"}, true},
        {"lay date, posted", 1, 0, 1, false, {"O.LAYDATE BETWEEN", "O.POSTED = TRUE"}, {"COMPLETE"}, true},
        {"required date, unposted, completed", 2, 0, 2, true,
         {"O.REQDDATE BETWEEN", "O.POSTED IS NULL OR O.POSTED = FALSE", "O.COMPLETE = TRUE"}, {}, true},
        {"unposted, not completed", 0, 0, 2, false, {"O.COMPLETE IS NULL OR O.COMPLETE = FALSE"}, {}, true},
        {"quotes are never posted", 0, 1, 1, false, {"Q,M"}, {"POSTED"}, false},
        {"orders", 0, 2, 0, false, {"O.TYPE IN (", ",O"}, {"POSTED", "I,C"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto form = TZarnReportBase::Create<TfrmOEPatternRpt>(con, nullptr, QStringLiteral("ADMIN"));
        // The document type is chosen first, because it decides which date types are offered and
        // whether the posted status is enabled. Date type 2 is used only together with document
        // type 0.
        form->rptDocType->Button(c.docType)->click();
        form->rptDateType->Button(c.dateType)->click();
        form->rptPostedStatus->SetItemIndex(c.posted);
        form->rptOptions->CheckBox(0)->setChecked(c.completed);
        EXPECT_EQ(form->rptPostedStatus->isEnabled(), c.postedEnabled);
        const QString statement = form->Statement();
        for (const QString &part : c.in)
            EXPECT_TRUE(statement.contains(part)) << part.toStdString() << " in " << statement.toStdString();
        for (const QString &part : c.out)
            EXPECT_FALSE(statement.contains(part)) << part.toStdString() << " in " << statement.toStdString();
        // Each place in the text starts with a colon, and n joined values have n - 1 commas: four
        // values give three commas and need four colons. This holds as long as no value contains a
        // comma or a colon itself, which is so for the dates and type letters here.
        EXPECT_EQ(statement.count(QLatin1Char(':')), statement.section(QStringLiteral(" | "), 1).count(QLatin1Char(',')) + 1)
            << "one bound value a place: " << statement.toStdString();
    }
}

TEST_F(ReportPattern, MarginsPrintAsFiveStarsWhenTheyDoNotFitAndRightsAreReadOnce)
{
    struct Case {
        double sell, cost;
        int width;
        const char *text;
    };
    // The margin is sell less cost, as a percentage of sell without its sign: 100 and 60 give
    // 40.00, -100 and -60 give -40.00. A sell of zero gives 0.00 instead of a division. 1 and 1000
    // give -99,900.00, which is exactly 10 characters: it fits a width of 10, and at 8 five stars
    // are printed whatever the width.
    const Case cases[] = {
        {100, 60, 10, "40.00"},   {0, 60, 10, "0.00"},         {100, 0, 10, "100.00"}, {-100, 0, 10, "-100.00"},
        {-100, -60, 10, "-40.00"}, {1, 1000, 10, "-99,900.00"}, {1, 1000, 8, "*****"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MarginText(db::Money::fromDouble(c.sell), db::Money::fromDouble(c.cost), DecimalsFormat(2), c.width),
                  QLatin1String(c.text))
            << c.sell << " " << c.cost;

    // The user belongs to a group, and the rights hang on the group's rows in LISTS. Two rows are
    // written, so two of the three rights come out granted.
    con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('MARGINS', 951)"));
    for (int menu : {4, 51})
        con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (951, 'QX', :M)"),
                     {{QStringLiteral("M"), menu}});
    // The lower-case name finds the row stored as MARGINS.
    const TReportRights r = TReportRights::Read(QStringLiteral("margins"), *con);
    EXPECT_FALSE(r.ShowCosts);
    EXPECT_TRUE(r.TrueCosts);
    EXPECT_TRUE(r.Right51);
    // A user without a row gets no rights, and no error.
    const TReportRights none = TReportRights::Read(QStringLiteral("NOBODY"), *con);
    EXPECT_FALSE(none.ShowCosts || none.TrueCosts || none.Right51);
}

TEST_F(ReportPattern, ModeTwinAnswersOKNoDataOrTheDatabasesError)
{
    // Registers the sample dialog under a catalogue name with the mode set to true, so the run
    // below goes through the registered entry as a caller of the library would, not through the
    // class directly.
    ASSERT_TRUE(RegisterModeReport<TfrmPatternRpt>(QStringLiteral("Customer Summary Report"),
                                                   QStringLiteral("TfrmPatternRpt"), true));
    const auto entry = FindReportEntry(QStringLiteral("Customer Summary Report"));
    ASSERT_TRUE(entry && entry->EmailReport);
    struct Case {
        const char *what;
        std::function<void()> before;
        TReportResults result;
        const char *error; // part of the error text
    };
    // The order matters because the changes stay: the case with rows comes first, as the second
    // empties OE for the rest of the test. The failing statement still ends in an error rather
    // than no data, since the unknown column is refused before any row counts.
    const Case cases[] = {
        {"rows", [] {}, TReportResults::rrOK, ""},
        {"no rows", [this] { con->execute(QStringLiteral("DELETE FROM OE")); }, TReportResults::rrNoData, ""},
        {"failing statement", [] { sampleBreak() = QStringLiteral("O.NOSUCHCOLUMN = 1"); },
         TReportResults::rrErrorMaking, "NOSUCHCOLUMN"},
    };
    int mails = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        // Filled beforehand, so the empty text expected without an error shows that the run
        // cleared it.
        QString error = QStringLiteral("before");
        ui::ScopedScriptedPrompter script;
        EXPECT_EQ(entry->EmailReport(con, nullptr, QStringLiteral("ADMIN"), {}, mailTo(QStringLiteral("boss@shop.example")),
                                     error),
                  c.result);
        // Nothing may be shown on the screen, not even for the failing statement: the caller
        // learns the outcome from the result and the error text.
        EXPECT_TRUE(script->records().isEmpty());
        if (*c.error)
            EXPECT_TRUE(error.contains(QLatin1String(c.error), Qt::CaseInsensitive)) << error.toStdString();
        else
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        if (c.result == TReportResults::rrOK) {
            // Counted up only for a run that should have mailed, so mails remains the number of
            // messages expected in the sink.
            const QJsonObject m = sink.message(++mails);
            ASSERT_FALSE(m.isEmpty()) << "mailed on the port given";
            const QString text =
                pdfText(m[QStringLiteral("attachments")].toArray().at(0)[QStringLiteral("path")].toString());
            EXPECT_TRUE(text.contains(QStringLiteral("P0000002"))) << text.toStdString();
        }
    }
    // There is no message after the last one expected: the runs without data and with an error
    // sent nothing.
    EXPECT_TRUE(sink.message(mails + 1).isEmpty());
    // The registrations outlive the test, so the sample's entry is removed for the tests that
    // follow.
    ClearReportRegistrations();
}

} // namespace
