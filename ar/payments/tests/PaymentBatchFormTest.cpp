// The payment batch window and its dialogs as their user sees them: read
// from the widgets, worked through the prompt script, and rendered to PNG
// files for a person to look at ($ZARN_SCREENSHOT_DIR, else
// zarn-ar-payment-screens in the temporary folder).

#include "zarn/ar/PaymentBatch.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/WindowWatcher.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zarn::ar::windowtest {
namespace {

QString s(const char *t) { return QString::fromLatin1(t); }

QString screenFile(const QString &name)
{
    QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(s("zarn-ar-payment-screens"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// Saves what the window shows; the picture must not be empty.
void shoot(QWidget *w, const QString &name)
{
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(screenFile(name))) << name.toStdString();
}

class PaymentWindows : public ::testing::Test {
protected:
    PaymentWindows() : dm(TdmSys::Create(made.path())) {}
    db::Connection &con() { return *dm->MainCon(); }

    // The demo's second payment batch: a cheque over two invoices and a Visa payment.
    QString demoBatch()
    {
        return con().scalar(s("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'PA' AND [DESC] = 'Post and cheques'")).toString();
    }

    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
};

TEST_F(PaymentWindows, TheBatchWindowShowsItsPaymentsAndLeavesOnlyByOk)
{
    const QString batch = demoBatch();
    ASSERT_FALSE(batch.isEmpty()) << "the demo shop has its second payment batch";
    TfrmPaymentBatch form(*dm, batch);
    form.resize(900, 640);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *grid = form.findChild<ui::DBGrid *>(s("dbgPayments"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), LoadZarnResString(3026));
    const QString total = form.findChild<QLabel *>(s("lblPaymentsTotal"))->text();
    EXPECT_FALSE(total.isEmpty());
    EXPECT_EQ(form.findChild<QLabel *>(s("lblRemaining"))->text(),
              db::formatValue(db::FieldType::Money, QVariant::fromValue(db::Money()), dm->GetPriceDisplayFormat()))
        << "the cheque is allocated to the cent";
    EXPECT_FALSE(form.findChild<QLabel *>(s("lblCustomer"))->text().isEmpty());
    EXPECT_TRUE(form.findChild<QPushButton *>(s("btnOK"))->isEnabled());
    shoot(&form, s("payment-batch.png"));

    form.close();
    EXPECT_TRUE(form.isVisible()) << "the close box waits for OK or Kill Batch";
    {
        ui::ScopedScriptedPrompter script(QStringList{});
        form.Ok();
        EXPECT_TRUE(script->records().isEmpty()) << "the total matches the payments";
    }
    EXPECT_TRUE(form.CanCloseBatch());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PaymentWindows, MethodDetailsShowTheGroupOfTheMethod)
{
    TPaymentBatchRules rules(*dm);
    rules.Open(demoBatch());
    const struct {
        int row;
        const char *group;
    } cases[] = {{0, "Cheque Details"}, {1, "Credit Card Details"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        rules.Payments().first();
        for (int i = 0; i < c.row; ++i)
            rules.Payments().next();
        QString shown;
        test::WindowWatcher watcher([&](QWidget *w) {
            if (w->objectName() != QLatin1String("frmPaymentOps"))
                return;
            for (QGroupBox *g : w->findChildren<QGroupBox *>())
                if (g->isVisibleTo(w))
                    shown = g->title();
            shoot(w, s("payment-details-%1.png").arg(c.row));
        });
        ui::ScopedScriptedPrompter script({s("do btnOK")});
        ShowPaymentMethodDetails(rules.Payments());
        EXPECT_EQ(shown, s(c.group));
        EXPECT_EQ(rules.Payments().state(), db::DataSetState::Browse) << "stored by the dialog";
    }
    EXPECT_EQ(rules.Payments()[s("ACC")].asString(), s("4242")) << "the card's last four digits";
    rules.Payments().edit();
    rules.Payments()[s("TYPE")].setAsString(s("A"));
    ui::ScopedScriptedPrompter script(QStringList{});
    ShowPaymentMethodDetails(rules.Payments());
    EXPECT_TRUE(script->records().isEmpty()) << "cash has no details";
    rules.Payments().cancel();
}

// The card's expiry is typed through "00/0000", where every digit is
// required: a refused character is dropped, a half-typed date is refused at
// OK with the dialog kept, and the whole one is stored as shown.
TEST_F(PaymentWindows, ACardsExpiryIsTypedThroughItsMaskAndAHalfTypedOneIsRefused)
{
    TPaymentBatchRules rules(*dm);
    rules.Open(demoBatch());
    rules.Payments().first();
    rules.Payments().next();
    ASSERT_EQ(rules.Payments()[s("TYPE")].asString(), s("R"));
    const QString before = rules.Payments()[s("EXPYDATE")].asString();
    ASSERT_EQ(before.size(), 7) << "the demo card's expiry, month and year";
    const QString year = QString::number(QDate::currentDate().year() + 3);
    ui::ScopedScriptedPrompter script({
        s("focus edtExpiry"),
        s("shows ") + before,
        s("key Ctrl+A"),
        s("type 0x"),
        s("shows 0_/____"),
        s("do btnOK"),
        s("ok"), // half typed
        s("shows 0_/____"),
        s("type 6") + year,
        s("shows 06/") + year,
        s("do btnOK"),
    });
    ShowPaymentMethodDetails(rules.Payments());
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().number, 16065);
    EXPECT_TRUE(script->records().first().text.contains(s("\"0_/____\""))) << script->records().first().text.toStdString();
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_EQ(rules.Payments().state(), db::DataSetState::Browse) << "stored by the dialog";
    EXPECT_EQ(rules.Payments()[s("EXPYDATE")].asString(), s("06/") + year);
    EXPECT_EQ(con().scalar(s("SELECT EXPYDATE FROM PAYMENTS WHERE BATCH = :B AND [TYPE] = 'R'"),
                           {{s("B"), demoBatch()}})
                  .toString(),
              s("06/") + year);
}

TEST_F(PaymentWindows, TheDocumentPickOffersOpenDocumentsWithTheirPromptPay)
{
    db::Query inv(dm->MainCon(), s("SELECT TOP 1 ID, INVNO, REFERENCE FROM AR WHERE [TYPE] = 'IN' AND BAL > 0 ORDER BY ID"));
    inv.open();
    ASSERT_FALSE(inv.isEmpty());
    const QString customer = inv[s("ID")].asString();
    bool okOn = false;
    QStringList titles;
    test::WindowWatcher watcher([&](QWidget *w) {
        if (w->objectName() != QLatin1String("frmPickPaymentInvoice"))
            return;
        okOn = w->findChild<QPushButton *>(s("btnOK"))->isEnabled();
        titles.clear();
        auto *grid = w->findChild<ui::DBGrid *>(s("dbgList"));
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        w->resize(860, 360);
        if (okOn)
            shoot(w, s("payment-document-pick.png"));
    });
    QString invNo, kind, ref;
    {
        ui::ScopedScriptedPrompter script({s("pick ") + inv[s("INVNO")].asString().trimmed()});
        ASSERT_TRUE(PickPaymentDocument(customer, QString(), invNo, kind, ref));
    }
    EXPECT_TRUE(okOn);
    EXPECT_TRUE(titles.contains(s("Prompt Pay"))) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(invNo.trimmed(), inv[s("INVNO")].asString().trimmed());
    EXPECT_EQ(kind, s("P"));
    EXPECT_EQ(ref, inv[s("REFERENCE")].asString().trimmed());

    // A customer owing nothing: nothing to choose.
    ui::ScopedScriptedPrompter script({s("cancel")});
    EXPECT_FALSE(PickPaymentDocument(s("  ZZZZ"), QString(), invNo, kind, ref));
    EXPECT_FALSE(okOn);
    EXPECT_TRUE(invNo.isEmpty());
}

// The rows a list statement gives, as "kind:number" (the kind column named).
QStringList rows(TdmSys &dm, const QString &sql, const db::Params &params, const char *kind, const char *number)
{
    db::Query q(dm.MainCon(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q[QLatin1String(kind)].asString().trimmed() + QLatin1Char(':') + q[QLatin1String(number)].asString().trimmed();
    return out;
}

TEST_F(PaymentWindows, TheDocumentListsFindWhatWasTyped)
{
    const QString customer = s("  9902");
    con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, InActive) VALUES (:I, 'Kowhai Interiors', 'Rua', FALSE)"),
                  {{s("I"), customer}});
    const struct {
        const char *invNo;
        const char *bal;
    } ledger[] = {{"CR1", "-10.00"}, {"SET1", "0.00"}, {"OPEN1", "40.00"}};
    for (const auto &l : ledger)
        con().execute(s("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE]) "
                        "VALUES (:I, :R, :N, :D, 'Invoice', :B, :B, 'IN')"),
                      {{s("I"), customer}, {s("R"), s(l.invNo).left(6)}, {s("N"), s(l.invNo).rightJustified(8)},
                       {s("D"), QDate::currentDate()}, {s("B"), QVariant::fromValue(*db::Money::parse(s(l.bal)))}});
    // An unposted order without a job, and one with a job.
    const QString job = con().scalar(s("SELECT TOP 1 JOBNO FROM JOBS ORDER BY JOBNO")).toString();
    ASSERT_FALSE(job.isEmpty());
    con().execute(s("INSERT INTO OE (NUMBER, [TYPE], ID, POSTED, SUBTOTAL, FEDTAX, [DATE], JOBNO) "
                    "VALUES ('  NOJOB1', 'O', :I, FALSE, 50, 0, :D, NULL)"),
                  {{s("I"), customer}, {s("D"), QDate::currentDate()}});
    con().execute(s("INSERT INTO OE (NUMBER, [TYPE], ID, POSTED, SUBTOTAL, FEDTAX, [DATE], JOBNO) "
                    "VALUES ('  JOBO1', 'O', :I, FALSE, 70, 0, :D, :J)"),
                  {{s("I"), customer}, {s("D"), QDate::currentDate()}, {s("J"), job}});

    db::Params p;
    QStringList found = rows(*dm, DocumentCustomerSql(0, s("9902"), 2, false, p), p, "ID", "INVNO");
    found.sort();
    EXPECT_EQ(found, (QStringList{s("9902:CR1"), s("9902:JOBO1"), s("9902:OPEN1")}))
        << "a credit balance is listed; a settled invoice and an order without a job are not";

    // The document pick: by job only unposted documents; a date that does
    // not read gives the whole list.
    db::Params byJob{{s("C"), s("9902")}};
    const QStringList jobs = rows(*dm, PaymentDocumentSql(false, 2, job.trimmed(), 0, false, byJob), byJob, "DOCTYPE", "INVNO");
    EXPECT_EQ(jobs, QStringList{s("O:JOBO1")});
    db::Params all{{s("C"), s("9902")}}, notADate{{s("C"), s("9902")}};
    EXPECT_EQ(PaymentDocumentSql(false, 0, s("not a date"), 0, false, notADate),
              PaymentDocumentSql(false, -1, {}, -1, false, all));
    EXPECT_EQ(rows(*dm, PaymentDocumentSql(false, -1, {}, 1, false, all), all, "DOCTYPE", "INVNO").size(), 3)
        << "the open invoice and both orders";
}

TEST_F(PaymentWindows, TwoBanksAddedInTurnGetDistinctKeys)
{
    test::WindowWatcher watcher([&](QWidget *w) {
        if (w->objectName() != QLatin1String("frmEditPayDets"))
            return;
        db::DataSet *list = w->findChild<ui::DBGrid *>(s("dbgList"))->dataSetModel()->dataSet();
        for (const char *bank : {"TSB", "Heartland"}) {
            list->append();
            (*list)[s("DESC")].setAsString(s(bank));
            list->post();
        }
        shoot(w, s("payment-bank-list.png"));
    });
    ui::ScopedScriptedPrompter script({s("do btnOK")});
    EditChequeBankList();
    db::Query q(dm->MainCon(), s("SELECT [KEY], [TYPE] FROM PAYOPSDET WHERE [DESC] IN ('TSB', 'Heartland')"));
    q.open();
    QSet<int> keys;
    for (; !q.eof(); q.next()) {
        EXPECT_EQ(q[s("TYPE")].asString(), s("C"));
        keys << q[s("KEY")].asInteger();
    }
    EXPECT_EQ(keys.size(), 2);
    EXPECT_FALSE(keys.contains(0));
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYOPSDET GROUP BY [KEY] ORDER BY COUNT(*) DESC")).toInt(), 1)
        << "no key is used twice";
}

TEST_F(PaymentWindows, MergeDialogMovesTheSourceIntoTheDestination)
{
    const QString period = con().scalar(s("SELECT ARPERIOD FROM Sys")).toString();
    con().execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], PRNJRNL) VALUES ('    MRG1', 'PA', :P, :D, FALSE)"),
                  {{s("P"), period}, {s("D"), QDate::currentDate()}});
    const QString demo = demoBatch();
    test::WindowWatcher watcher([&](QWidget *w) {
        if (w->objectName() != QLatin1String("frmMergePayments"))
            return;
        auto *from = w->findChild<QLineEdit *>(s("edtFrom"));
        auto *to = w->findChild<QLineEdit *>(s("edtTo"));
        from->setText(demo.trimmed());
        emit from->editingFinished();
        EXPECT_TRUE(to->isEnabled());
        to->setText(s("mrg1"));
        emit to->editingFinished();
        EXPECT_TRUE(w->findChild<QPushButton *>(s("btnOK"))->isEnabled());
        shoot(w, s("payment-merge.png"));
    });
    ui::ScopedScriptedPrompter script({s("do btnOK"), s("ok")});
    ShowMergePaymentBatches();
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().number, 5045);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = '    MRG1'")).toInt(), 2);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{s("B"), demo}}).toInt(), 0);
}

TEST_F(PaymentWindows, MoveToAnotherBatchAsksWhereAndSaysWhereItWent)
{
    const QString period = con().scalar(s("SELECT ARPERIOD FROM Sys")).toString();
    con().execute(s("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], PRNJRNL, TOTAL) "
                    "VALUES ('    MOV1', 'PA', :P, :D, TRUE, 10)"),
                  {{s("P"), period}, {s("D"), QDate::currentDate()}});
    TfrmPaymentBatch form(*dm, demoBatch());
    const db::Money amount = form.Rules().Payments()[s("AMOUNT")].asMoney();
    ui::ScopedScriptedPrompter script({s("yes"), s("no"), s("pick     MOV1"), s("ok")});
    ASSERT_TRUE(form.action(s("mniMoveToBatch"))->isEnabled());
    form.action(s("mniMoveToBatch"))->trigger();
    QList<int> numbers;
    for (const auto &r : script->records())
        numbers << r.number;
    EXPECT_EQ(numbers, (QList<int>{10053, 10054, 10055}));
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYMENTS WHERE BATCH = '    MOV1'")).toInt(), 1);
    EXPECT_EQ(db::Money::fromDouble(con().scalar(s("SELECT TOTAL FROM BATCHTTL WHERE BATCH = '    MOV1'")).toDouble()),
              db::Money(10) + amount);
    EXPECT_FALSE(con().scalar(s("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = '    MOV1'")).toBool());
    EXPECT_EQ(form.findChild<ui::DBGrid *>(s("dbgPayments"))->model()->rowCount(), 1);
}

// The keyboard and the mouse in the two grids: Enter and Shift+Enter walk
// the columns, Enter in the hold column stores the payment and goes to the
// allocations, F5 opens the calculator on the cell, a double-click toggles
// the hold flag or opens the document pick, Enter on the amount stores the
// allocation and starts the next payment.
TEST_F(PaymentWindows, TheGridsAreWorkedByEnterDoubleClicksAndTheCalculator)
{
    const QString invNo =
        con().scalar(s("SELECT INVNO FROM AR WHERE ID = '  1006' AND [TYPE] = 'IN' AND BAL > 0")).toString().trimmed();
    ASSERT_FALSE(invNo.isEmpty()) << "the demo customer owes on a posted invoice";
    TfrmPaymentBatch form(*dm, s("NEW"));
    form.resize(900, 640);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *pay = form.findChild<ui::DBGrid *>(s("dbgPayments"));
    auto *det = form.findChild<ui::DBGrid *>(s("dbgDetails"));
    ASSERT_TRUE(pay && det);
    const auto column = [](ui::DBGrid *g) {
        const db::Field *f = g->dataSetModel()->fieldAt(g->currentIndex().column());
        return f ? f->name() : QString();
    };
    const auto cell = [](ui::DBGrid *g, const char *field) {
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->dataSetModel()->fieldAt(c)->name() == QLatin1String(field))
                return g->model()->index(std::max(0, g->currentIndex().row()), c);
        return QModelIndex();
    };
    const auto doubleClick = [](ui::DBGrid *g, const QModelIndex &at) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(at).center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(at).center());
    };
    ui::ScopedScriptedPrompter script(QStringList{});

    form.findChild<QPushButton *>(s("btnAdd"))->click();
    EXPECT_EQ(column(pay), s("ID")) << "a new payment starts at its customer";
    form.enterText(s("1006"));
    EXPECT_EQ(column(pay), s("PayMethod"));
    EXPECT_EQ(pay->model()->data(cell(pay, "ID"), Qt::EditRole).toString(), s("  1006"));
    QTest::keyClick(pay, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(column(pay), s("ID"));
    QTest::keyClick(pay, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(column(pay), s("ID")) << "not before the first column";
    QTest::keyClick(pay, Qt::Key_Return);
    EXPECT_EQ(column(pay), s("PayMethod"));
    form.enterText(s("A"));
    EXPECT_EQ(column(pay), s("DATE"));
    QTest::keyClick(pay, Qt::Key_Return);
    EXPECT_EQ(column(pay), s("CHECK"));
    QTest::keyClick(pay, Qt::Key_Return);
    form.enterText(s("60"));
    EXPECT_EQ(column(pay), s("HOLD"));

    // F5 on the amount: 60 halved by the calculator.
    QTest::keyClick(pay, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(column(pay), s("AMOUNT"));
    script->addAnswers({s("do btnDivide"), s("do btn2"), s("do btnEquals"), s("do btnPut")});
    QTest::keyClick(pay, Qt::Key_F5);
    EXPECT_EQ(script->remaining(), 0) << "the calculator was opened";
    EXPECT_EQ(form.Rules().Payments()[s("AMOUNT")].asMoney(), db::Money::fromDouble(30.0));

    // The hold flag, as the grid draws it, toggled by a double-click.
    const bool held = pay->model()->data(cell(pay, "HOLD"), Qt::EditRole).toBool();
    doubleClick(pay, cell(pay, "HOLD"));
    EXPECT_EQ(pay->model()->data(cell(pay, "HOLD"), Qt::EditRole).toBool(), !held);
    doubleClick(pay, cell(pay, "HOLD"));
    EXPECT_EQ(pay->model()->data(cell(pay, "HOLD"), Qt::EditRole).toBool(), held);

    // Enter in the hold column stores the payment; an allocation of what
    // remains waits at its document.
    ASSERT_EQ(column(pay), s("HOLD"));
    QTest::keyClick(pay, Qt::Key_Return);
    EXPECT_EQ(form.Rules().Payments().state(), db::DataSetState::Browse);
    EXPECT_EQ(form.Rules().Allocations().state(), db::DataSetState::Insert);
    EXPECT_EQ(column(det), s("INVNO"));
    EXPECT_EQ(form.focusWidget(), det);

    // A double-click on the document opens the pick.
    script->addAnswers({s("pick ") + invNo});
    doubleClick(det, cell(det, "INVNO"));
    EXPECT_EQ(script->remaining(), 0) << "the pick was opened";
    EXPECT_EQ(det->model()->data(cell(det, "INVNO"), Qt::EditRole).toString().trimmed(), invNo);
    EXPECT_EQ(det->model()->data(cell(det, "OEDT"), Qt::EditRole).toString(), s("P"));
    QTest::keyClick(det, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(column(det), s("OEDT"));
    QTest::keyClick(det, Qt::Key_Return);
    EXPECT_EQ(column(det), s("INVNO"));
    QTest::keyClick(det, Qt::Key_Return);
    EXPECT_EQ(column(det), s("PDTODAY")) << "a posted document goes on to its amount";
    QTest::keyClick(det, Qt::Key_Return);
    EXPECT_EQ(form.Rules().Allocations().state(), db::DataSetState::Browse);
    EXPECT_EQ(form.Rules().Payments().state(), db::DataSetState::Insert) << "the payment is allocated: the next one";
    EXPECT_EQ(column(pay), s("ID"));
    EXPECT_EQ(form.findChild<QLabel *>(s("lblPaymentsTotal"))->text(),
              db::formatValue(db::FieldType::Money, QVariant::fromValue(db::Money::fromDouble(30.0)),
                              dm->GetPriceDisplayFormat()));
    form.findChild<QPushButton *>(s("btnDelete"))->click();
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM PAYDET D INNER JOIN PAYMENTS P ON P.REFERENCE = D.PAYREF "
                             "WHERE P.BATCH = :B AND D.PDTODAY = 30"),
                           {{s("B"), form.Rules().Batch()}})
                  .toInt(),
              1);
    shoot(&form, s("payment-batch-keyboard.png"));
}

} // namespace
} // namespace zarn::ar::windowtest
