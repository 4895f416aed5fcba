// The item-pick entry routines and the list picker.

#include "OutputFixture.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/common/SecMenu.h"
#include "zarn/orders/ItemAvailability.h"
#include "zarn/orders/ItemDetails.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/orders/ItemPictures.h"
#include "zarn/orders/ListItemPick.h"
#include "zarn/orders/NewInv.h"
#include "zarn/orders/NewInvPickerLink.h"
#include "zarn/orders/TreeItemPick.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/test/QueryPlan.h"
#include "zarn/test/Readable.h"
#include "zarn/test/WatchedStatements.h"
#include "zarn/test/WindowFit.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QScopeGuard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace zarn;
using namespace zarn::orders;

namespace {

// Answers from a script and remembers which forms it was shown.
class RecordingPrompter : public ui::ScriptedPrompter {
public:
    using ui::ScriptedPrompter::ScriptedPrompter;
    QStringList forms;
    QStringList listedItems; // rows of the last list picker shown
    QString findText, currentItem, findBy; // its find box, current row and Find By as shown

protected:
    int doRunModal(QDialog &dialog) override
    {
        forms << dialog.objectName();
        if (auto *list = qobject_cast<TfrmListItemPick *>(&dialog)) {
            listedItems.clear();
            findText = list->edFind->text();
            findBy = list->rgFindBy->ItemIndex() == 0 ? QStringLiteral("Item") : QStringLiteral("other");
            currentItem = list->qryList_->isEmpty() ? QString() : list->qryList_->fieldByName("ITEM").asString().trimmed();
            for (list->qryList_->first(); !list->qryList_->eof(); list->qryList_->next())
                listedItems << list->qryList_->fieldByName("ITEM").asString().trimmed();
        }
        return ui::ScriptedPrompter::doRunModal(dialog);
    }
};

struct ScopedRecorder {
    explicit ScopedRecorder(const QStringList &answers)
    {
        auto p = std::make_unique<RecordingPrompter>(answers);
        rec = p.get();
        previous = ui::setPrompter(std::move(p));
    }
    ~ScopedRecorder() { ui::setPrompter(std::move(previous)); }
    RecordingPrompter *rec;
    std::unique_ptr<ui::Prompter> previous;
};

} // namespace

class ItemPickTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        item("ASPEN", itProduct, 0, {{"FACTOR", 0.0}});
        item("TASMAN", itProduct, 4, {{"FACTOR", 3.66}, {"UOFMORDERS", "M2"}});
        item("R-ASPEN-1", itRollStock, 12, {{"PARENTITEM", code("ASPEN")}});
        item("LAB", itLabour, 0);
    }
    QStringList listed(TfrmListItemPick &f)
    {
        QStringList out;
        for (f.qryList_->first(); !f.qryList_->eof(); f.qryList_->next())
            out << f.qryList_->fieldByName("ITEM").asString().trimmed();
        f.qryList_->first();
        return out;
    }
    std::unique_ptr<TfrmListItemPick> list(const TItemTypes &types, const QString &start = {})
    {
        return std::make_unique<TfrmListItemPick>(con, "ANN", start, QString(), types, false, false, QString());
    }
};

TEST_F(ItemPickTest, TheRightChoosesThePickerAndAMissingUserShowsNothing)
{
    const struct {
        bool grant;
        bool breakRights;
        const char *form;
    } cases[] = {{true, false, "frmTreeItemPick"}, {false, false, "frmListItemPick"}, {true, true, "frmListItemPick"}};
    for (const auto &c : cases) {
        if (c.grant)
            grant("ANN", 5);
        if (c.breakRights)
            con->execute("DROP TABLE LISTS");
        ScopedRecorder r({"pick r-aspen-1"});
        QString picked = "before";
        PickItem(QString(), ITAll, false, false, QString(), picked);
        EXPECT_EQ(r.rec->forms, QStringList{c.form});
        EXPECT_EQ(picked, code("R-ASPEN-1"));
        con->execute("DELETE FROM LEVELS");
    }
    SetCurrentModuleUser({});
    ScopedRecorder r({});
    QString kept = "kept";
    PickItemOfAllTypes(QString(), true, kept);
    EXPECT_EQ(kept, "kept");
    EXPECT_TRUE(r.rec->forms.isEmpty());
}

namespace {

// What a user sees of a list picker as it opens.
struct PickerState {
    QStringList listed, choices;
    QString find, details;
    bool operator==(const PickerState &) const = default;
};

PickerState stateOf(TfrmListItemPick &f)
{
    PickerState s;
    for (f.qryList_->first(); !f.qryList_->eof(); f.qryList_->next())
        s.listed << f.qryList_->fieldByName("ITEM").asString().trimmed();
    f.qryList_->first();
    s.find = f.edFind->text();
    s.details = f.pnlDetails->Value(TItemDetails::Item)->text();
    const auto shown = [](QWidget *w) { return w->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"); };
    s.choices << QString::number(f.rgFindBy->ItemIndex()) << QString::number(f.rgType->ItemIndex())
              << QString::number(f.rgOrderBy->ItemIndex()) << QString::number(f.rgShow->ItemIndex())
              << f.rgShow->Items().join(QLatin1Char('/')) << shown(f.rgShow) << shown(f.rgPartial)
              << QString::number(f.rgPartial->ItemIndex()) << QString::number(f.ckbDesc->isChecked())
              << QString::number(f.ckbDiscontinued->isChecked()) << QString::number(f.ckbZero->isChecked())
              << shown(f.ckbZero) << QString::number(f.pcMain->currentIndex()) << QString::number(f.bbnFind->isEnabled())
              << QString::number(f.bbnOK->isEnabled());
    return s;
}

// Records what each list picker shown holds, then, when asked, changes every
// choice the user can before it answers from its script.
class MeddlingPrompter : public ui::ScriptedPrompter {
public:
    using ui::ScriptedPrompter::ScriptedPrompter;
    std::vector<PickerState> seen;
    std::vector<const QDialog *> dialogs;
    std::vector<int> widgetsBuilt; // widgets made since the routine was called
    int widgetsBefore = 0;
    bool meddle = false;
    const test::WatchedKinds *watched = nullptr;
    std::vector<std::vector<int>> countsShown; // the statements run until the dialog showed

protected:
    int doRunModal(QDialog &dialog) override
    {
        auto *f = qobject_cast<TfrmListItemPick *>(&dialog);
        if (f) {
            dialogs.push_back(f);
            widgetsBuilt.push_back(int(QApplication::allWidgets().size()) - widgetsBefore);
            if (watched)
                countsShown.push_back(watched->counts());
            seen.push_back(stateOf(*f));
            if (meddle) {
                f->rgFindBy->SetItemIndex(1);
                f->rgType->SetItemIndex(2);
                f->edFind->setText(QStringLiteral("desc"));
                f->rgOrderBy->SetItemIndex(1);
                f->ckbDesc->setChecked(true);
                f->ckbDiscontinued->setChecked(true);
                f->rgShow->SetItemIndex(1);
                f->rgPartial->SetItemIndex(1);
                f->CallSetSQL();
                f->ShowAvailability();
            }
        }
        return ui::ScriptedPrompter::doRunModal(dialog);
    }
};

} // namespace

// The list picker is built once and shown again for later picks: no widget is
// made again, yet every pick shows what a new dialog would, whatever the user
// chose before: its choices at their start, its list and details read afresh
// (one statement each), an item added meanwhile listed.
TEST_F(ItemPickTest, TheListPickerIsBuiltOnceAndEachPickShowsItAsANewOneWouldWithItsListReadAgain)
{
    auto p = std::make_unique<MeddlingPrompter>(QStringList{"cancel", "cancel", "cancel", "cancel", "cancel"});
    MeddlingPrompter *rec = p.get();
    auto previous = ui::setPrompter(std::move(p));
    const auto restore = qScopeGuard([&] { ui::setPrompter(std::move(previous)); });
    const std::vector<test::WatchedKinds::Kind> kinds{
        {"list", "ONSALE"}, {"details", "IPReserve"}, {"rights", "LEVELS"}, {"settings", "DEFFINDTYP"}};

    const struct {
        const char *what;
        TItemTypes types;
        QString partial, vendor;
        bool zero;
        bool sameKinds; // as the pick before: the Show choice keeps its buttons
    } cases[] = {{"every kind", ITAll, {}, {}, false, false},
                 {"every kind again, an item added", ITAll, {}, {}, false, true},
                 {"roll stock with zero stock", TItemTypes{itRollStock}, {}, {}, true, false},
                 {"partial", ITAll, QStringLiteral("desc"), {}, false, false},
                 {"every kind once more", ITAll, {}, {}, false, true}};
    int at = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (at == 1)
            item("ZEDD", itProduct, 2);
        rec->meddle = true;
        rec->widgetsBefore = int(QApplication::allWidgets().size());
        test::WatchedKinds watched(kinds, {con.get(), dm->MainCon().get()});
        rec->watched = &watched;
        QString picked;
        if (!c.partial.isEmpty())
            PickItemFromListPartial(QString(), c.partial, c.types, c.vendor, picked);
        else
            PickItemFromList(QString(), c.types, false, c.zero, c.vendor, picked);
        rec->watched = nullptr;
        ASSERT_EQ(int(rec->seen.size()), at + 1);
        // A dialog made new for the same pick, as the kept one was shown.
        TfrmListItemPick fresh(dm->MainCon(), "ANN", QString(), c.partial, c.types, false, c.zero, c.vendor);
        const PickerState expected = stateOf(fresh);
        const int details = expected.listed.isEmpty() ? 0 : 1;
        EXPECT_EQ(rec->countsShown[size_t(at)], (std::vector<int>{1, details, 1, 1})) << "list, details, rights, settings";
        if (at > 0) {
            EXPECT_EQ(rec->dialogs[size_t(at)], rec->dialogs[0]);
        }
        if (c.sameKinds) {
            EXPECT_EQ(rec->widgetsBuilt[size_t(at)], 0) << "built again";
        }
        EXPECT_EQ(rec->seen[size_t(at)].listed, expected.listed);
        EXPECT_EQ(rec->seen[size_t(at)].choices, expected.choices);
        EXPECT_EQ(rec->seen[size_t(at)].find, expected.find);
        EXPECT_EQ(rec->seen[size_t(at)].details, expected.details);
        ++at;
    }
    EXPECT_TRUE(rec->seen[1].listed.contains(QStringLiteral("ZEDD")));
    EXPECT_FALSE(rec->seen[0].listed.contains(QStringLiteral("ZEDD")));
    EXPECT_FALSE(rec->seen[1].details.isEmpty());
    EXPECT_TRUE(rec->seen[3].listed.isEmpty());
}

// Shown again on the item it showed, the kept list picker changes no text of
// its details panel, so the panel is laid out again only when its item
// changes.
TEST_F(ItemPickTest, TheKeptListPickerShownAgainOnTheSameItemLaysOutItsDetailsOnlyWhenTheyChange)
{
    struct LayoutCount : QObject {
        int requests = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            requests += e->type() == QEvent::LayoutRequest ? 1 : 0;
            return false;
        }
    } counted;
    std::unique_ptr<TfrmListItemPick> own;
    TfrmListItemPick *f = &TfrmListItemPick::Kept(dm->MainCon(), "ANN", QString(), QString(), ITAll, false, false, QString(), own);
    f->show();
    QCoreApplication::processEvents();
    const QString first = f->pnlDetails->Value(TItemDetails::Item)->text();
    f->hide();
    f->pnlDetails->installEventFilter(&counted);
    const struct {
        const char *what;
        QString start;
        bool changes;
    } cases[] = {{"the same first item", QString(), false}, {"another item", QStringLiteral("TASMAN"), true},
                 {"back on the first", QString(), true}, {"the first again", QString(), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        counted.requests = 0;
        TfrmListItemPick *again = &TfrmListItemPick::Kept(dm->MainCon(), "ANN", c.start, QString(), ITAll, false, false,
                                                          QString(), own);
        EXPECT_EQ(again, f);
        again->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(counted.requests > 0, c.changes) << counted.requests;
        EXPECT_EQ(again->pnlDetails->Value(TItemDetails::Item)->text(), c.start.isEmpty() ? first : c.start);
        again->hide();
    }
    f->pnlDetails->removeEventFilter(&counted);
}

// Shown again after a pick that changed every choice and opened the
// Availability page, the kept list picker reads as a new one: every control
// named, the same columns at the same widths, the same captions.
TEST_F(ItemPickTest, TheKeptListPickerShownAgainReadsAsANewOne)
{
    std::unique_ptr<TfrmListItemPick> own;
    TfrmListItemPick *f = &TfrmListItemPick::Kept(dm->MainCon(), "ANN", QString(), QString(), ITAll, false, false, QString(), own);
    f->show();
    f->qryList_->locate("ITEM", {code("R-ASPEN-1")});
    f->ShowAvailability();
    f->rgOrderBy->SetItemIndex(2);
    f->ckbDesc->setChecked(true);
    f->edFind->setText("ASP");
    f->rgType->SetItemIndex(1);
    f->CallSetSQL();
    f->dbgData->setColumnWidth(2, 400);
    QCoreApplication::processEvents();
    f->hide();

    TfrmListItemPick *again = &TfrmListItemPick::Kept(dm->MainCon(), "ANN", QString(), QString(), ITAll, false, false,
                                                      QString(), own);
    ASSERT_EQ(again, f);
    again->show();
    QCoreApplication::processEvents();
    TfrmListItemPick fresh(dm->MainCon(), "ANN", QString(), QString(), ITAll, false, false, QString());
    fresh.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(test::unnamedControls(again), test::unnamedControls(&fresh));
    EXPECT_EQ(again->pcMain->currentIndex(), 0);
    const ui::DataSetModel *model = again->dbgData->dataSetModel();
    ASSERT_EQ(model->columnCount(), fresh.dbgData->dataSetModel()->columnCount());
    for (int c = 0; c < model->columnCount(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(again->dbgData->columnWidth(c), fresh.dbgData->columnWidth(c));
        EXPECT_EQ(again->dbgData->isColumnHidden(c), fresh.dbgData->isColumnHidden(c));
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(),
                  fresh.dbgData->dataSetModel()->headerData(c, Qt::Horizontal).toString());
        EXPECT_EQ(model->data(model->index(0, c)).toString(), fresh.dbgData->dataSetModel()->data(fresh.dbgData->dataSetModel()->index(0, c)).toString());
    }
    // Each as the active window, its find box holding the focus.
    const auto looks = [](QWidget &w) {
        w.activateWindow();
        QCoreApplication::processEvents();
        return w.grab().toImage();
    };
    const QImage kept = looks(*again), made = looks(fresh);
    if (const QByteArray dir = qgetenv("ZARN_PICK_SHOTS"); !dir.isEmpty()) {
        kept.save(QString::fromLocal8Bit(dir) + QStringLiteral("/kept.png"));
        made.save(QString::fromLocal8Bit(dir) + QStringLiteral("/new.png"));
    }
    EXPECT_EQ(kept, made) << "it looks as a new one";
    again->hide();
}

TEST_F(ItemPickTest, CancelGivesAnEmptyItem)
{
    ui::ScopedScriptedPrompter script({"cancel"});
    QString picked = "before";
    PickStockItem(QString(), QString(), picked);
    EXPECT_TRUE(picked.isEmpty());
}

TEST_F(ItemPickTest, StartInAnotherCasePositionsTheList)
{
    auto f = list(ITAll, "tasman");
    QString got;
    f->GetItem(got);
    EXPECT_EQ(got, code("TASMAN"));
    // No match leaves the first row (stored numbers are right-justified).
    auto g = list(ITAll, "no such item");
    g->GetItem(got);
    EXPECT_EQ(got, code("LAB"));
}

// Over many items the list shows its first screen without counting them
// all, reads on to a start item further down, and counts the rest once the
// user goes to the end.
TEST_F(ItemPickTest, ManyItemsShowAScreenWithoutACountAndReadOnAsTheListMoves)
{
    for (int i = 1; i <= 200; ++i)
        item(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), itProduct, 1);
    auto f = list(ITAll);
    const ui::DataSetModel *model = f->dbgData->dataSetModel();
    EXPECT_EQ(model->rowCount(), ui::DataSetModel::PageSize);
    EXPECT_TRUE(model->canFetchMore());
    f->qryList_->last();
    EXPECT_EQ(model->rowCount(), 204);
    EXPECT_EQ(f->dbgData->currentIndex().row(), 203);
    EXPECT_FALSE(model->canFetchMore());

    auto g = list(ITAll, "p150");
    QString got;
    g->GetItem(got);
    EXPECT_EQ(got, code("P150"));
    const ui::DataSetModel *gm = g->dbgData->dataSetModel();
    ASSERT_GE(g->dbgData->currentIndex().row(), 0);
    EXPECT_EQ(gm->data(gm->index(g->dbgData->currentIndex().row(), 0)).toString().trimmed(), QStringLiteral("P150"));
}

// Hidden between picks, the kept list picker holds no half-read list: the
// program's next read sees what another program wrote meanwhile (a half-read
// result would keep the whole connection on the view it started on).
TEST_F(ItemPickTest, AnEndedPickLeavesTheProgramReadingWhatOthersWroteSince)
{
    for (int i = 1; i <= 200; ++i)
        item(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), itProduct, 1);
    const db::ConnectionPtr mine = dm->MainCon();
    const auto count = [&mine] { return mine->scalar("SELECT COUNT(*) FROM ITEM").toInt(); };
    const int before = count();
    QString picked;
    {
        ui::ScopedScriptedPrompter script({"ok"});
        PickItemFromList(QString(), ITAll, false, false, QString(), picked);
    }
    EXPECT_FALSE(picked.isEmpty());
    const db::ConnectionPtr other = ds.connect();
    other->execute("INSERT INTO ITEM (ITEM, TYPE) VALUES (:i, 1)", {{"i", code("WRITTEN-LATER")}});
    EXPECT_EQ(count(), before + 1);
}

// Listed by item number, going up or down, the first screen is read along the
// item key's index: the plan sorts nothing, so the first screen costs the
// same for any number of items; the rows come in the same order either way.
TEST_F(ItemPickTest, TheFirstScreenByItemIsReadAlongTheKeyIndex)
{
    auto f = list(ITAll);
    const QStringList up = listed(*f);
    ASSERT_EQ(up.size(), 4);
    for (const bool down : {false, true}) {
        f->ckbDesc->setChecked(down);
        f->CallSetSQL();
        if (down) {
            QStringList reversed(up.rbegin(), up.rend());
            EXPECT_EQ(listed(*f), reversed);
        }
        // The pick's statement as the list runs it, a date in place of today;
        // a sort the planner can avoid it avoids whatever the table's size.
        QString sql = con->translate(f->qryList_->sql());
        sql.replace(QStringLiteral(":Today"), QStringLiteral("'2026-06-01'"));
        const QString all = test::QueryPlan(*con, sql, 65, "sort");
        EXPECT_FALSE(all.contains(QLatin1String("Sort")) || all.contains(QLatin1String("TEMP B-TREE"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QLatin1String("item_pk_item"), Qt::CaseInsensitive)) << all.toStdString();
    }
}

// The Find By choice comes from the first of the rights held, read by one
// statement whatever the number of rights asked about.
TEST_F(ItemPickTest, TheFindByChoiceIsTheFirstRightHeldReadOnce)
{
    EXPECT_EQ(DefaultFindBy("ANN"), -1);
    grant("ANN", 78);
    EXPECT_EQ(DefaultFindBy("ANN"), 4);
    grant("ANN", 20);
    const quint64 before = dm->MainCon()->statementCount();
    EXPECT_EQ(DefaultFindBy("ann"), 2);
    EXPECT_EQ(dm->MainCon()->statementCount() - before, 1u);
    EXPECT_EQ(DefaultFindBy("BOB"), -1);
}

// The Find By choice asks only about its five rights, found along the menu
// number's index: the read follows the rights asked, not every right of every
// group, and answers as the whole list of rights held would.
TEST_F(ItemPickTest, TheFindByChoiceReadsOnlyItsRightsAlongTheMenuIndex)
{
    // Decoys: other rights of the user, another user's, another module's.
    for (int menu = 1; menu <= 60; ++menu)
        grant("ANN", 200 + menu);
    grant("BOB", 19);
    con->execute(QStringLiteral("INSERT INTO LISTS (MODULE, MENU, [GROUP]) VALUES ('AR', 18, 999)"));
    con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, [GROUP]) VALUES ('ANN', 999)"));
    const struct {
        int grant;
        int findBy;
    } cases[] = {{0, -1}, {78, 4}, {21, 3}, {20, 2}, {18, 0}};
    for (const auto &c : cases) {
        if (c.grant)
            grant("ANN", c.grant);
        EXPECT_EQ(DefaultFindBy("ann"), c.findBy) << c.grant;
        const QList<int> all = UserMenuRights(*con, QStringLiteral("qx"), QStringLiteral("ANN"));
        QList<int> asked;
        for (int m : {18, 19, 20, 21, 78})
            if (all.contains(m))
                asked << m;
        EXPECT_EQ(UserMenuRightsAmong(*con, QStringLiteral("qx"), QStringLiteral("ANN"), {18, 19, 20, 21, 78}), asked);
    }
    EXPECT_TRUE(UserMenuRightsAmong(*con, QStringLiteral("QX"), QStringLiteral("ANN"), {}).isEmpty());

    test::WatchedStatements rights(QRegularExpression(QStringLiteral("LEVELS"), QRegularExpression::CaseInsensitiveOption),
                                   {dm->MainCon().get()});
    DefaultFindBy("ANN");
    ASSERT_EQ(rights.count(), 1);
    QString sql = *rights.texts().begin();
    // The statement as it ran, its values written in.
    const bool pg = con->backend() == db::Backend::PostgreSQL;
    const int asked[] = {18, 19, 20, 21, 78};
    for (int i = 0; i < 5; ++i)
        sql.replace(QStringLiteral(":Menu%1").arg(i), QString::number(asked[i]));
    sql.replace(QStringLiteral(":Module"), QStringLiteral("'QX'")).replace(QStringLiteral(":UserName"), QStringLiteral("'ANN'"));
    const QString all = test::QueryPlan(*con, sql, 0, "seqscan");
    EXPECT_TRUE(all.contains(QRegularExpression(pg ? QStringLiteral("Index Cond: \\(.*menu = ANY")
                                                   : QStringLiteral("SEARCH L USING .*INDEX LISTS_MENU \\(MENU=\\?\\)"),
                                                QRegularExpression::CaseInsensitiveOption)))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("SCAN L"))) << all.toStdString();
}

TEST_F(ItemPickTest, OneItemTypeOffersNoShowChoice)
{
    EXPECT_TRUE(list({itProduct})->rgShow->isHidden());
    EXPECT_FALSE(list({itProduct, itLabour})->rgShow->isHidden());
    EXPECT_EQ(list({itProduct})->rgShow->Count(), 2);
}

TEST_F(ItemPickTest, ClearingTheFindBoxRebuildsAtOnceTypingWaitsForEnter)
{
    item("TASMAN'S", itLabour, 0);
    auto f = list(ITAll);
    f->rgFindBy->SetItemIndex(0);
    f->rgType->SetItemIndex(0);
    EXPECT_EQ(listed(*f).size(), 5);
    f->edFind->setText("R-");
    EXPECT_EQ(listed(*f).size(), 5);
    QTest::keyClick(f->edFind, Qt::Key_Return);
    EXPECT_EQ(listed(*f), QStringList{"R-ASPEN-1"});
    f->rgType->SetItemIndex(1);
    f->edFind->setText("N'S");
    QTest::keyClick(f->edFind, Qt::Key_Return);
    EXPECT_EQ(listed(*f), QStringList{"TASMAN'S"}) << "a quote is found like any other character";
    f->edFind->setText("LAB'S");
    QTest::keyClick(f->edFind, Qt::Key_Return);
    EXPECT_TRUE(listed(*f).isEmpty());
    EXPECT_FALSE(f->bbnOK->isEnabled());
    f->edFind->clear();
    EXPECT_EQ(listed(*f).size(), 5);
}

// Opening the list and a find each run the list's statement once and read
// the current item's details once, and show one screen of rows, for a
// handful of items or many.
TEST_F(ItemPickTest, OpeningAndFindingReadTheListAndTheDetailsOnceWhateverTheItemCount)
{
    const auto watch = [&](const char *pattern) {
        return std::make_unique<test::WatchedStatements>(QRegularExpression(QLatin1String(pattern),
                                                                            QRegularExpression::CaseInsensitiveOption),
                                                         std::vector<db::Connection *>{con.get(), dm->MainCon().get()});
    };
    struct Counts {
        int all = 0, list = 0, details = 0, rows = 0, resets = 0;
        QString current;
    };
    std::vector<Counts> opened, found;
    for (const int more : {0, 200}) {
        for (int i = 1; i <= more; ++i)
            item(QStringLiteral("Q%1").arg(i, 3, 10, QLatin1Char('0')), itProduct, 1);
        Counts open, find;
        // A connection has one watcher at a time: each kind counted by a run of its own.
        for (int Counts::*kind : {&Counts::all, &Counts::list, &Counts::details}) {
            auto watched = watch(kind == &Counts::all ? "." : kind == &Counts::list ? "ONSALE" : "IPReserve");
            auto f = list(ITAll);
            open.*kind = watched->count();
            open.rows = f->dbgData->dataSetModel()->rowCount();
            f->rgFindBy->SetItemIndex(0);
            f->rgType->SetItemIndex(0);
            f->edFind->setText(QStringLiteral("TAS"));
            int resets = 0;
            QObject::connect(f->dbgData->dataSetModel(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
            f->CallSetSQL();
            find.resets = resets;
            find.*kind = watched->count() - open.*kind;
            find.rows = f->dbgData->dataSetModel()->rowCount();
            QString got;
            f->GetItem(got);
            find.current = got.trimmed();
        }
        opened.push_back(open);
        found.push_back(find);
    }
    for (const std::vector<Counts> *c : {&opened, &found}) {
        const char *what = c == &opened ? "open" : "find";
        EXPECT_EQ(c->at(0).list, 1) << what;
        EXPECT_EQ(c->at(0).details, 1) << what;
        EXPECT_EQ(c->at(1).all, c->at(0).all) << what;
        EXPECT_EQ(c->at(1).list, c->at(0).list) << what;
        EXPECT_EQ(c->at(1).details, c->at(0).details) << what;
    }
    EXPECT_EQ(opened[0].rows, 4);
    EXPECT_EQ(opened[1].rows, ui::DataSetModel::PageSize);
    EXPECT_EQ(found[0].rows, 1);
    EXPECT_EQ(found[1].rows, 1);
    EXPECT_EQ(found[1].current, QStringLiteral("TASMAN"));
    // The grid is filled once by a find, not once per change of the list's state.
    EXPECT_EQ(found[0].resets, 1);
    EXPECT_EQ(found[1].resets, 1);
}

// A row mark is drawn once for its kind, state and size, then painted from
// the drawing kept.
TEST_F(ItemPickTest, ARowMarkIsDrawnOnceForItsKindAndState)
{
    const QPixmap roll = ItemPicture(1, ovZeroOnHand, 15);
    EXPECT_EQ(ItemPicture(1, ovZeroOnHand, 15).cacheKey(), roll.cacheKey());
    EXPECT_EQ(ItemKindPicture(1, 15).cacheKey(), ItemKindPicture(1, 15).cacheKey());
    EXPECT_NE(ItemPicture(1, ovNone, 15).cacheKey(), roll.cacheKey());
    EXPECT_NE(ItemPicture(1, ovNone, 15).toImage(), roll.toImage()) << "the overlay is drawn over the kind";
    EXPECT_EQ(ItemPicture(1, ovNone, 15).toImage(), ItemKindPicture(1, 15).toImage());
    EXPECT_EQ(roll.size(), QSize(15, 15));
}

TEST_F(ItemPickTest, RowMarksFollowKindAndState)
{
    const struct {
        int type;
        double onHand;
        bool discontinued, special;
        int im, ov;
    } cases[] = {
        {itProduct, 0, false, false, 1, 0},  {itRollStock, 0, false, false, 2, 1}, {itRollStock, 0, true, false, 2, 2},
        {itRollStock, 0, true, true, 2, 3},  {itSample, 1, false, false, 3, 0},    {itLabour, 0, false, false, 4, 0},
        {itNonInventory, 0, false, false, 5, 0}, {itStockItem, 3, true, false, 6, 0}, {itExpenseItem, 0, false, false, 7, 0},
        {itKit, 0, false, false, 8, 0},      {itShortEnd, 2, false, true, 9, 3},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TfrmListItemPick::RowPicture(c.type), c.im) << c.type;
        EXPECT_EQ(TfrmListItemPick::RowOverlay(c.type, c.onHand, c.discontinued, c.special), c.ov) << c.type;
    }
}

TEST_F(ItemPickTest, ASpecialWithoutAnEndDateIsNoSpecial)
{
    insert("SALE", {{"ITEM", code("TASMAN")}, {"STARTDT", QDate::currentDate().addDays(-1)}});
    insert("SALE", {{"ITEM", code("ASPEN")}, {"STARTDT", QDate::currentDate().addDays(-1)}, {"ENDDT", QDate::currentDate()}});
    auto f = list(ITAll);
    QMap<QString, int> ov;
    for (f->qryList_->first(); !f->qryList_->eof(); f->qryList_->next())
        ov[f->qryList_->fieldByName("ITEM").asString().trimmed()] = f->qryList_->fieldByName("OV").asInteger();
    EXPECT_EQ(ov["TASMAN"], 0);
    EXPECT_EQ(ov["ASPEN"], 3);
}

TEST_F(ItemPickTest, AvailabilityLabelsShowTwoUnitsUnlessTheFactorIsOne)
{
    TAvailItem a;
    TItemAvailability avail(con, TOutputSettings::Read(*con));
    ASSERT_TRUE(a.Read(*con, code("TASMAN")));
    avail.Open(a);
    EXPECT_EQ(avail.Labels().Available, "Available : 4.00 MTR / 1.09 M2");
    ASSERT_TRUE(a.Read(*con, code("ASPEN")));
    avail.Open(a);
    EXPECT_EQ(avail.Labels().Physical, "Physical : 12.00 MTR / 12.00 MTR") << "a zero factor counts as 1";
    a.Factor = 1;
    avail.Open(a);
    EXPECT_EQ(avail.Labels().Physical, "Physical : 12.00 MTR");
}

TEST_F(ItemPickTest, AvailabilityListsOneStockRowPerLotAndLocationAndSkipsPostedAndQuotes)
{
    setSys("MULTILOC", true);
    item("R-ASPEN-2", itRollStock, 5, {{"PARENTITEM", code("ASPEN")}});
    insert("ItemLocations", {{"ShortName", "SHOW"}});
    insert("ItemLocations", {{"ShortName", "WARE"}});
    for (const char *r : {"R-ASPEN-1", "R-ASPEN-2"})
        for (int loc : {1, 2})
            insert("ItemDet", {{"Item", code(r)}, {"ItemLoc", loc}, {"Onhand", 2.0}});
    const struct {
        const char *type, *number, *item;
        bool posted;
    } docs[] = {{"O", "1", "ASPEN", false}, {"I", "2", "ASPEN", true}, {"Q", "3", "ASPEN", false}, {"O", "4", "R-ASPEN-1", false}};
    for (const auto &d : docs) {
        insert("OE", {{"TYPE", d.type}, {"NUMBER", d.number}, {"ID", "C1"}, {"POSTED", d.posted}});
        insert("OEDet", {{"Type", d.type}, {"Number", d.number}, {"RecordNo", 1}, {"Item", code(d.item)}, {"QtyShip", 3.0}});
    }
    TAvailItem a;
    ASSERT_TRUE(a.Read(*con, code("ASPEN")));
    TItemAvailability avail(con, TOutputSettings::Read(*con));
    avail.Open(a);
    EXPECT_EQ(avail.qryStock_.recordCount(), 4);
    EXPECT_DOUBLE_EQ(avail.StockTotal(), 8.0);
    EXPECT_DOUBLE_EQ(avail.ReservedTotal(), 6.0);
    EXPECT_DOUBLE_EQ(avail.ReservedStockTotal(), 3.0);
}

TEST_F(ItemPickTest, TheAvailabilityPageOpensOnlyForStockedKinds)
{
    auto f = list(ITAll, "LAB");
    EXPECT_FALSE(f->ShowAvailability());
    auto g = list(ITAll, "ASPEN");
    EXPECT_TRUE(g->ShowAvailability());
}

// The Availability page's grids are built when the page is first opened,
// once, and show the item's figures then.
TEST_F(ItemPickTest, TheAvailabilityPageIsBuiltWhenFirstOpened)
{
    auto f = list(ITAll, "ASPEN");
    f->show();
    EXPECT_EQ(f->tsAvailability, nullptr);
    ASSERT_TRUE(f->ShowAvailability());
    TAvailabilityPage *page = f->tsAvailability;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->dbgStock->isVisible());
    EXPECT_FALSE(page->lblPhysical->text().isEmpty());
    f->pcMain->setCurrentIndex(0);
    ASSERT_TRUE(f->ShowAvailability());
    EXPECT_EQ(f->tsAvailability, page);
}

// An item of the longest code and description shows its node whole, down
// to its quantity: a longer text than the tree scrolls it sideways.
TEST_F(ItemPickTest, TheTreeShowsAnItemsCodeDescriptionAndQuantityWhole)
{
    test::printPlatform();
    const QString desc = QStringLiteral("Wool Twist Broadloom 3.66m Heathers");
    ASSERT_EQ(desc.size(), 35); // the item's stored description
    item("TASMAN-SLATE-01", itProduct, 1234.5, {{"DESC", desc}, {"PARENTITEM", code("TASMAN")}});
    TfrmTreeItemPick f(con, "ANN", code("TASMAN-SLATE-01"), ITAll, false, false, QString());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(f.tvItems->currentItem());
    const QString text = f.tvItems->currentItem()->text(0);
    EXPECT_TRUE(text.contains(desc) && text.contains(QStringLiteral(" Qty : "))) << qPrintable(text);
    EXPECT_EQ(test::listed(test::fitFindingsOf(f, QStringLiteral("tvItems"))), "");
}

// The same on a real display, in the window system's fonts.
TEST(ItemPickOnDisplay, TheTreeShowsAnItemsCodeDescriptionAndQuantityWhole)
{
    test::expectPassesOnDisplay(QStringLiteral("ItemPickTest.TheTreeShowsAnItemsCodeDescriptionAndQuantityWhole"));
}

TEST_F(ItemPickTest, TheTreePickerReportsAFindWithoutHits)
{
    TfrmTreeItemPick f(con, "ANN", code("R-ASPEN-1"), ITAll, false, false, QString());
    QString got;
    f.GetItem(got);
    EXPECT_EQ(got, code("R-ASPEN-1"));
    EXPECT_TRUE(f.bbnOK->isEnabled());
    ui::ScopedScriptedPrompter script({"ok"});
    f.edFind->setText("zzz");
    f.Find();
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().at(0).number, 6077);
    EXPECT_TRUE(f.ShowAvailability());
}

TEST_F(ItemPickTest, OnOrderCountsPostedOrdersInSalesUnitsAndNamesTheirKind)
{
    const struct {
        const char *number, *type;
        bool posted;
    } orders[] = {{"P1", "P", true}, {"P2", "", true}, {"P3", "M", false}};
    for (const auto &o : orders) {
        insert("IP", {{"NUMBER", o.number}, {"TYPE", o.type}, {"POSTED", o.posted}, {"PORECEIPT", false}, {"CANCELED", false}});
        insert("IPDet", {{"NUMBER", o.number}, {"TYPE", o.type}, {"ITEM", code("TASMAN")}, {"QTY", 2.0}, {"CANCELLED", false}, {"Factor", 3.66}});
    }
    TAvailItem a;
    ASSERT_TRUE(a.Read(*con, code("TASMAN")));
    TItemAvailability avail(con, TOutputSettings::Read(*con));
    avail.Open(a);
    QStringList kinds;
    for (avail.qryOnOrder_.first(); !avail.qryOnOrder_.eof(); avail.qryOnOrder_.next())
        kinds << avail.qryOnOrder_.fieldByName("TYPEDSP").asString();
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{"C", "S"}));
    EXPECT_DOUBLE_EQ(avail.OnOrderTotal(), 14.64);
}

// Partial mode: the items whose old number (or description) contains the
// text, with "Partial on" in the place of "Show".
TEST_F(ItemPickTest, ThePartialListLooksInTheOldNumbersOrTheDescriptions)
{
    item("ASPEN-OFFCUT", itShortEnd, 2);
    con->execute("UPDATE ITEM SET ITEMMSTR = TRIM(ITEM), [DESC] = 'Plain'");
    con->execute("UPDATE ITEM SET [DESC] = 'Warm aspen tone' WHERE ITEM = :I", {{"I", code("TASMAN")}});
    TfrmListItemPick f(con, "ANN", QString(), "asp", ITAll, false, false, QString());
    EXPECT_TRUE(f.rgShow->isHidden());
    EXPECT_FALSE(f.rgPartial->isHidden());
    QStringList got = listed(f);
    got.sort();
    EXPECT_EQ(got, (QStringList{"ASPEN", "ASPEN-OFFCUT", "R-ASPEN-1"}));
    f.rgPartial->SetItemIndex(1);
    f.SetSQL();
    EXPECT_EQ(listed(f), QStringList{"TASMAN"});
}

TEST_F(ItemPickTest, TheEngineLooksUpAnUnknownLineItemFromTheTypedText)
{
    item("ASPEN-OFFCUT", itShortEnd, 2);
    item("ASPEN-FREIGHT", itExpenseItem, 0);
    grant("ANN", 5); // the tree's right: the engine's look-up is the list all the same
    grant("ANN", 19); // a user who finds by description by default
    NewInvPickers().pickItem = nullptr;
    InstallNewInvPickers();
    {
        ScopedRecorder r({"pick aspen"});
        // A quote refuses expenses, rolls and short ends.
        EXPECT_EQ(NewInvPickers().pickItem("asp", {itExpenseItem, itRollStock, itShortEnd}), code("ASPEN"));
        EXPECT_EQ(r.rec->forms, QStringList{"frmListItemPick"});
        EXPECT_EQ(r.rec->findText, QStringLiteral("asp"));
        EXPECT_EQ(r.rec->findBy, QStringLiteral("Item"));
        EXPECT_EQ(r.rec->listedItems, QStringList{"ASPEN"});
    }
    {
        // Half typed: the items beginning with it, on the one that equals it.
        ScopedRecorder r({"pick aspen-offcut"});
        EXPECT_EQ(NewInvPickers().pickItem("ASPEN", {itExpenseItem}), code("ASPEN-OFFCUT"));
        EXPECT_EQ(r.rec->findText, QStringLiteral("ASPEN"));
        EXPECT_EQ(r.rec->currentItem, QStringLiteral("ASPEN"));
        QStringList listed = r.rec->listedItems;
        listed.sort();
        EXPECT_EQ(listed, (QStringList{"ASPEN", "ASPEN-OFFCUT"}));
    }
    ScopedRecorder r({"cancel"});
    EXPECT_TRUE(NewInvPickers().pickItem("asp", {}).isEmpty());
    NewInvPickers().pickItem = nullptr;
}

TEST_F(ItemPickTest, TheEngineAsksForALineLocationAmongThoseHoldingTheItem)
{
    insert("ItemLocations", {{"ShortName", "SHOW"}});
    insert("ItemLocations", {{"ShortName", "WARE"}});
    insert("ItemLocations", {{"ShortName", "YARD"}});
    insert("ItemDet", {{"Item", code("R-ASPEN-1")}, {"ItemLoc", 1}, {"Onhand", 0.0}});
    insert("ItemDet", {{"Item", code("R-ASPEN-1")}, {"ItemLoc", 2}, {"Onhand", 4.0}});
    NewInvPickers().pickLocation = nullptr;
    InstallNewInvPickers();
    struct {
        const char *answer;
        bool picked;
        int loc;
    } cases[] = {{"pick 2", true, 2}, {"cancel", false, -1}};
    for (const auto &c : cases) {
        ScopedRecorder r({c.answer});
        int loc = -1;
        EXPECT_EQ(NewInvPickers().pickLocation(code("R-ASPEN-1"), loc), c.picked) << c.answer;
        EXPECT_EQ(loc, c.loc) << c.answer;
        EXPECT_EQ(r.rec->forms, QStringList{"TfrmPickItemLocation"}) << c.answer;
    }
    // A location without stock of the item is not offered.
    ScopedRecorder r({"pick 1"});
    int loc = -1;
    EXPECT_THROW(NewInvPickers().pickLocation(code("R-ASPEN-1"), loc), ui::PromptScriptError);
    NewInvPickers().pickLocation = nullptr;
}
