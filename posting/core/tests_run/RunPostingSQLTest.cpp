// The statement runner: one transaction per list, the log it writes and
// Cancel between lines.

#include "zarn/posting/PostingBase.h"

#include "zarn/test/Pictures.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace zarn::posting {

using sqlstatements::TSQLLines;
namespace {

const QString kInsert = QStringLiteral("INSERT INTO PstdGLBatch (BATCH, \"DESC\", SOURCE, PERIOD, TOTAL) "
                                       "VALUES (:b, 'Runner', 'GL', '0126', 10)");

int batches(db::Connection &con)
{
    return con.scalar(QStringLiteral("SELECT COUNT(*) FROM PstdGLBatch")).toInt();
}

QStringList logOf(const TfrmPostingCommon &form, quint8 kind)
{
    QStringList texts;
    for (const TLine &line : form.Log())
        if (line.Kind == kind && !line.Text.isEmpty())
            texts << line.Text;
    return texts;
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

TEST(RunPostingSQL, TableOfLists)
{
    struct Case {
        const char *name;
        std::function<void(TSQLLines &)> build;
        bool result;
        int written;
        QStringList statuses, errors;
    };
    const auto insert = [](TSQLLines &l, const char *batch) {
        l.AddSQL(kInsert, {{QStringLiteral("b"), QLatin1String(batch)}});
    };
    const QString noRow = QStringLiteral("UPDATE PstdGLBatch SET TOTAL = 0 WHERE BATCH = 'NONE'");
    const std::vector<Case> cases = {
        {"empty list", [](TSQLLines &) {}, true, 0, {QStringLiteral("Committing changes...")}, {}},
        {"update changing no row",
         [&](TSQLLines &l) {
             insert(l, "1");
             l.AddStatus(QStringLiteral("Updating totals"));
             l.AddSQL(noRow);
         },
         false,
         0,
         {QStringLiteral("Updating totals"), QStringLiteral("Rolling back changes...")},
         {QStringLiteral("SQL Failed.")}},
        {"the same marked NoCheck",
         [&](TSQLLines &l) {
             insert(l, "1");
             l.AddSQL(noRow, true);
         },
         true,
         1,
         {QStringLiteral("Committing changes...")},
         {}},
        {"claim another program got first",
         [&](TSQLLines &l) {
             l.AddClaim(noRow, {}, QStringLiteral("Taken by another program."));
             insert(l, "1");
         },
         false,
         0,
         {QStringLiteral("Rolling back changes...")},
         {QStringLiteral("Taken by another program.")}},
        {"claim that holds",
         [&](TSQLLines &l) {
             insert(l, "1");
             l.AddClaim(QStringLiteral("UPDATE PstdGLBatch SET TOTAL = 11 WHERE BATCH = '1'"), {},
                        QStringLiteral("Taken by another program."));
         },
         true,
         1,
         {QStringLiteral("Committing changes...")},
         {}},
        {"statement the server refuses",
         [&](TSQLLines &l) {
             insert(l, "1");
             insert(l, "2");
             l.AddSQL(QStringLiteral("UPDATE NoSuchTable SET A = 1"));
         },
         false,
         0,
         {QStringLiteral("Rolling back changes...")},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ShopDataset ds;
        auto con = ds.connect();
        con->execute(QStringLiteral("DELETE FROM PstdGLBatch"));
        TfrmPostingCommon form;
        TSQLLines lines;
        c.build(lines);
        EXPECT_EQ(RunPostingSQL(lines, *con, form), c.result);
        EXPECT_EQ(batches(*con), c.written);
        EXPECT_EQ(form.Log().value(0).Text, QStringLiteral("Running Updates...")); // no empty line before it
        EXPECT_EQ(form.Log().value(0).Kind, TLine::Heading);
        EXPECT_EQ(logOf(form, TLine::Status), c.statuses);
        if (c.result) {
            EXPECT_TRUE(logOf(form, TLine::Error).isEmpty());
        } else if (!c.errors.isEmpty()) {
            EXPECT_EQ(logOf(form, TLine::Error), c.errors);
        } else {
            // The server's own words.
            ASSERT_EQ(logOf(form, TLine::Error).size(), 1);
            EXPECT_TRUE(logOf(form, TLine::Error)[0].contains(QLatin1String("NoSuchTable")));
        }
        EXPECT_EQ(form.HadError(), !c.result);
        if (c.result) {
            EXPECT_EQ(form.Progress(), lines.Count());
        }
        EXPECT_EQ(form.ProgressMax(), lines.Count());
    }
}

// Cancel is noticed where the window lets events through (every 15th log
// line): the run stops after that line, rolls back, logs no red line, and
// the window closes at the end of the run.
TEST(RunPostingSQL, CancelStopsAfterTheLineItIsNoticedAtAndRollsBack)
{
    test::ShopDataset ds;
    auto con = ds.connect();
    con->execute(QStringLiteral("DELETE FROM PstdGLBatch"));
    TfrmPostingCommon form;
    form.show();
    TSQLLines lines;
    lines.AddSQL(kInsert, {{QStringLiteral("b"), QStringLiteral("1")}});
    for (int i = 1; i <= 20; ++i)
        lines.AddStatus(QStringLiteral("Step %1").arg(i));
    lines.AddSQL(kInsert, {{QStringLiteral("b"), QStringLiteral("2")}});
    QTimer::singleShot(0, form.AbortButton(), &QPushButton::click);
    EXPECT_FALSE(RunPostingSQL(lines, *con, form));
    EXPECT_TRUE(form.Aborted());
    EXPECT_FALSE(form.HadError());
    EXPECT_EQ(batches(*con), 0);
    const QStringList statuses = logOf(form, TLine::Status);
    // "Running Updates..." and its empty line are the first two log lines;
    // events are let through at the 16th: the 14th status line.
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.last(), QStringLiteral("Rolling back changes..."));
    EXPECT_EQ(statuses.value(statuses.size() - 2), QStringLiteral("Step 14"));
    EXPECT_TRUE(logOf(form, TLine::Error).isEmpty());
    form.Finish();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.AbortButton()->text(), QStringLiteral("&OK"));
}

TEST(RunPostingSQL, FinishAfterAnErrorKeepsTheWindowOpenUntilOK)
{
    TfrmPostingCommon form;
    form.AddHeading(QStringLiteral("Posting"));
    form.AddError(QStringLiteral("SQL Failed."));
    // The failure is said as a message first (17326), then the window waits.
    ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("ok")});
    form.Finish();
    EXPECT_EQ(script->remaining(), 0);
    ASSERT_FALSE(script->records().isEmpty());
    EXPECT_EQ(script->records().first().number, 17326);
    EXPECT_TRUE(script->records().first().text.contains(QStringLiteral("SQL Failed."))) << qPrintable(script->records().first().text);
    EXPECT_EQ(form.Doing()->text(), QStringLiteral("There was an Error posting the batch."));
    EXPECT_EQ(form.AbortButton()->text(), QStringLiteral("&OK"));
    // Headings after the first have an empty line before them.
    EXPECT_EQ(form.Log().value(0).Text, QStringLiteral("Posting"));
    EXPECT_EQ(test::rowTexts(*form.LogList()), QStringList({QStringLiteral("Posting"), QString(), QStringLiteral("SQL Failed.")}));
}

// A run of many lines is shown a few times a second, not line by line: the
// paints of the log, the line being done and the bar are bounded by the
// run's time, whether it logs a hundred lines or twenty thousand; nothing
// logged is lost.
TEST(PostingWindow, PaintsAreBoundedByTimeNotByLines)
{
    for (const int lines : {100, 20000}) {
        TfrmPostingCommon form;
        form.findChild<QCheckBox *>(QStringLiteral("ckbShowDetails"))->setChecked(true);
        form.show();
        QCoreApplication::processEvents();
        PaintCounter counter;
        QWidget *const watched[] = {form.LogList()->viewport(), form.Doing(),
                                    form.findChild<QProgressBar *>(QStringLiteral("guProgress"))};
        for (QWidget *w : watched)
            w->installEventFilter(&counter);
        QElapsedTimer clock;
        clock.start();
        form.AddHeading(QStringLiteral("Posting"));
        form.SetProgressMax(lines);
        for (int i = 1; i <= lines; ++i) {
            form.AddStatus(QStringLiteral("Line %1").arg(i));
            form.StepProgress();
        }
        // At most one paint of each control per quarter second, and one at the start.
        const qint64 bound = 3 * (2 + clock.elapsed() / 250);
        EXPECT_LE(counter.paints, bound) << lines << " lines";
        EXPECT_EQ(form.LogList()->model()->rowCount(), lines + 2) << lines << " lines";
        EXPECT_EQ(form.LogList()->currentIndex().data().toString(), QStringLiteral("Line %1").arg(lines));
        EXPECT_EQ(form.Doing()->text(), QStringLiteral("Line %1").arg(lines));
        EXPECT_EQ(form.Progress(), lines);
        for (QWidget *w : watched)
            w->removeEventFilter(&counter);
    }
}

// The log shows a run's lines as rows of its own, in batches: new rows
// reach the list a few times a second, as one insert each time, whether
// the run logs a hundred lines or twenty thousand; the rows are the lines
// in order, the newest current and selected alone.
TEST(PostingWindow, TheLogTakesItsLinesInBatchesBoundedByTimeNotByLines)
{
    for (const int lines : {30, 100, 20000}) {
        TfrmPostingCommon form;
        form.findChild<QCheckBox *>(QStringLiteral("ckbShowDetails"))->setChecked(true);
        form.show();
        QCoreApplication::processEvents();
        const QAbstractItemModel *model = form.LogList()->model();
        int inserts = 0;
        int inserted = 0;
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &form, [&](const QModelIndex &, int first, int last) {
            ++inserts;
            inserted += last - first + 1;
        });
        QElapsedTimer clock;
        clock.start();
        form.AddHeading(QStringLiteral("Posting"));
        for (int i = 1; i <= lines; ++i)
            form.AddStatus(QStringLiteral("Line %1").arg(i));
        form.AddWarning(QStringLiteral("Invoice 12 was passed over."));
        // One insert per quarter second, one at the start and one for the read.
        const qint64 bound = 2 + clock.elapsed() / 250;
        QStringList expected = {QStringLiteral("Posting"), QString()};
        for (int i = 1; i <= lines; ++i)
            expected << QStringLiteral("Line %1").arg(i);
        expected << QStringLiteral("Invoice 12 was passed over.");
        EXPECT_EQ(test::rowTexts(*form.LogList()), expected) << lines << " lines";
        EXPECT_LE(inserts, bound) << lines << " lines";
        EXPECT_EQ(inserted, lines + 3) << lines << " lines";
        const QModelIndex newest = model->index(lines + 2, 0);
        EXPECT_EQ(form.LogList()->currentIndex(), newest);
        EXPECT_EQ(form.LogList()->selectionModel()->selectedIndexes(), QModelIndexList({newest}));
        EXPECT_EQ(newest.data(Qt::UserRole + 1).toInt(), int(TLine::Warning));
        EXPECT_EQ(model->index(0, 0).data(Qt::UserRole + 1).toInt(), int(TLine::Heading));
        if (lines < 64) {
            // A short log follows its newest line.
            QCoreApplication::processEvents();
            EXPECT_TRUE(form.LogList()->viewport()->rect().intersects(form.LogList()->visualRect(newest)));
        }
    }
}

// A line of the log is picked by a click, as a plain list's, and copied
// with Ctrl+C; a double click opens no editor and nothing is dragged.
TEST(PostingWindow, ALogLineIsPickedAndCopiedButNotEdited)
{
    TfrmPostingCommon form;
    form.findChild<QCheckBox *>(QStringLiteral("ckbShowDetails"))->setChecked(true);
    form.AddHeading(QStringLiteral("Posting"));
    form.AddStatus(QStringLiteral("Invoice 7 posted."));
    form.AddError(QStringLiteral("SQL Failed."));
    form.show();
    QListView *view = form.LogList();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(view->dragEnabled());
    const QModelIndex picked = view->model()->index(2, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(picked).center());
    EXPECT_EQ(view->currentIndex(), picked);
    EXPECT_EQ(view->selectionModel()->selectedIndexes(), QModelIndexList({picked}));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Invoice 7 posted."));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(picked).center());
    EXPECT_TRUE(view->findChildren<QLineEdit *>().isEmpty());
    EXPECT_EQ(picked.data().toString(), QStringLiteral("Invoice 7 posted."));
    EXPECT_EQ(test::rowTexts(*view), QStringList({QStringLiteral("Posting"), QString(), QStringLiteral("Invoice 7 posted."),
                                                  QStringLiteral("SQL Failed.")}));
    // A screen reader meets a list of the same lines.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), view->accessibleName());
    ASSERT_EQ(list->childCount(), 4);
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), QStringLiteral("Invoice 7 posted."));
}

// A run that gives the bar its range with every document, as the batches
// do, has it painted by time too, not per document; a new range still
// takes at once and keeps the value.
TEST(PostingWindow, ABarGivenItsRangePerDocumentIsPaintedByTime)
{
    for (const int documents : {100, 20000}) {
        TfrmPostingCommon form;
        form.show();
        QCoreApplication::processEvents();
        PaintCounter counter;
        auto *bar = form.findChild<QProgressBar *>(QStringLiteral("guProgress"));
        bar->installEventFilter(&counter);
        QElapsedTimer clock;
        clock.start();
        for (int i = 1; i <= documents; ++i) {
            form.SetProgressMax(documents);
            form.SetProgress(i);
        }
        const qint64 bound = 2 + clock.elapsed() / 250;
        EXPECT_LE(counter.paints, bound) << documents << " documents";
        EXPECT_EQ(form.Progress(), documents);
        bar->removeEventFilter(&counter);
        form.SetProgressMax(2 * documents);
        EXPECT_EQ(form.ProgressMax(), 2 * documents);
        EXPECT_EQ(form.Progress(), documents);
        EXPECT_EQ(bar->value(), documents);
    }
}

TEST(PostingWindow, ProgressAboveTheMaximumIsIgnored)
{
    TfrmPostingCommon form;
    form.SetProgressMax(5);
    form.SetProgress(3);
    form.SetProgress(6);
    EXPECT_EQ(form.Progress(), 3);
    form.StepProgress();
    EXPECT_EQ(form.Progress(), 4);
    form.ResetProgress();
    EXPECT_EQ(form.Progress(), 0);
}

} // namespace
} // namespace zarn::posting
