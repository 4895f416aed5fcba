// "Enter / Edit Disciplines": the trades of the contractors, each with its
// fifteen lines of work to do. Names are unique without regard to case.
#include "zarn/ad/CritPath.h"
#include "zarn/ad/SetupParts.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

const QString kDiscipline = QStringLiteral("DISCIPLINE");

} // namespace

// Two data sets work together: list_ is the query behind the grid, table_ holds the record being
// edited, and followList keeps table_ on the row of the list. The first RefreshList comes last,
// since it uses the find box, the grid and the buttons.
TfrmDiscipline::TfrmDiscipline(db::ConnectionPtr con, QWidget *parent) : QWidget(parent), con_(std::move(con))
{
    setObjectName(QStringLiteral("frmDiscipline"));
    // The window frees itself when it closes, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Enter / Edit Disciplines"));
    list_ = std::make_unique<db::Query>(con_);
    table_ = std::make_unique<db::Table>(con_, QStringLiteral("Discpl"));
    table_->setIndexName(QStringLiteral("PK_DISCIPLINE"));
    table_->beforePost = [this](db::DataSet &ds) { checkName(ds); };
    table_->open();
    // An empty name passes here, so the field can be cleared while typing; checkName refuses it
    // when the record is posted.
    table_->fieldByName(kDiscipline).onValidate = [this](db::Field &f) {
        if (f.asString().trimmed().isEmpty())
            return;
        // Checked at once as the name is typed.
        db::Params p{{QStringLiteral("N"), f.asString().trimmed().toUpper()}};
        QString sql = QStringLiteral("SELECT COUNT(*) FROM DISCPL D WHERE UPPER(D.DISCIPLINE) = :N");
        // An existing record must not count itself, or changing "Roofing" to "ROOFING" would be
        // refused as a duplicate. A record being added is not in the table yet, so it needs no
        // exception.
        if (table_->state() == db::DataSetState::Edit) {
            sql += QStringLiteral(" AND D.%1 <> :R").arg(QLatin1String(db::RecNoColumn));
            p.insert(QStringLiteral("R"), table_->recordNumber());
        }
        if (con_->scalar(sql, p).toLongLong() > 0)
            throw EZarnException(6004, {168});
        listChanged_ = true;
    };

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("nbPages"));
    auto *listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("tsList"));
    auto *findBox = new QGroupBox(LoadZarnResString(5033), listPage);
    edFind = new QLineEdit(findBox);
    edFind->setObjectName(QStringLiteral("edFind"));
    bbnFind = SetupButton(2007, "bbnFind", findBox);
    bbnFind->setEnabled(false);
    auto *findBy = new QGroupBox(LoadZarnResString(5034), findBox);
    auto *findByItem = new QRadioButton(LoadZarnResString(3042), findBy);
    findByItem->setChecked(true);
    (new QVBoxLayout(findBy))->addWidget(findByItem);
    auto *orderBy = new QGroupBox(LoadZarnResString(5035), findBox);
    auto *orderByItem = new QRadioButton(LoadZarnResString(3042), orderBy);
    orderByItem->setChecked(true);
    (new QVBoxLayout(orderBy))->addWidget(orderByItem);
    ckbDesc = new QCheckBox(LoadZarnResString(5036), findBox);
    ckbDesc->setObjectName(QStringLiteral("ckbDesc"));
    auto *fl = new QGridLayout(findBox);
    fl->addWidget(edFind, 0, 0, 1, 2);
    fl->addWidget(bbnFind, 0, 2);
    fl->addWidget(findBy, 1, 0);
    fl->addWidget(orderBy, 1, 1);
    fl->addWidget(ckbDesc, 1, 2);
    grdList = new ui::DBGrid(QStringLiteral("Disciplines"), listPage);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->horizontalHeader()->setStretchLastSection(true);
    auto *ll = new QVBoxLayout(listPage);
    ll->addWidget(findBox);
    ll->addWidget(grdList, 1);
    pages->addTab(listPage, QStringLiteral("List"));

    auto *editPage = new QWidget;
    editPage->setObjectName(QStringLiteral("tsEdit"));
    auto *el = new QGridLayout(editPage);
    edDiscipline = new ui::DBEdit(table_.get(), kDiscipline, QStringLiteral("Discipline :"), editPage);
    edDiscipline->setObjectName(QStringLiteral("edDISCIPLINE"));
    edDiscipline->setMaxLength(30);
    el->addWidget(ui::buddyLabel(QStringLiteral("Discipline :"), edDiscipline, editPage), 0, 0);
    el->addWidget(edDiscipline, 0, 1, 1, 3);
    for (int i = 1; i <= 15; ++i) {
        const QString label = QStringLiteral("Line %1 :").arg(i);
        auto *edit = new ui::DBEdit(table_.get(), QStringLiteral("LINE%1").arg(i), label, editPage);
        edit->setObjectName(QStringLiteral("edLINE%1").arg(i));
        edit->setMaxLength(20);
        const int row = 1 + (i - 1) % 8, col = (i - 1) / 8 * 2;
        el->addWidget(ui::buddyLabel(label, edit, editPage), row, col);
        el->addWidget(edit, row, col + 1);
        edLines << edit;
    }
    el->setRowStretch(9, 1);
    pages->addTab(editPage, QStringLiteral("Edit"));

    bbnOK = SetupButton(2000, "bbnOK", this);
    bbnAdd = SetupButton(2006, "bbnAdd", this);
    bbnDelete = SetupButton(2004, "bbnDelete", this);
    bbnHelp = SetupButton(2003, "bbnHelp", this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnAdd, bbnDelete, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addWidget(pages, 1);
    top->addLayout(buttons);
    resize(476, 360);

    WireFindBox(edFind, bbnFind, [this] { RefreshList(); });
    // Clearing the box is enough: its textChanged signal makes WireFindBox refresh the list.
    connect(findByItem, &QRadioButton::clicked, edFind, &QLineEdit::clear);
    connect(orderByItem, &QRadioButton::clicked, this, [this] { RunShowingRefusal([this] { RefreshList(); }); });
    connect(ckbDesc, &QCheckBox::toggled, this, [this] { RunShowingRefusal([this] { RefreshList(); }); });
    // The tab has already changed when this signal comes, so a refusal has to put it back to
    // page_. The signals are blocked meanwhile to keep this handler from being called again.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == page_)
            return;
        bool ok = false;
        RunShowingRefusal([&] { ok = ShowPage(page); });
        if (!ok) {
            const QSignalBlocker block(pages);
            pages->setCurrentIndex(page_);
        }
    });
    connect(grdList, &QAbstractItemView::doubleClicked, this, [this] { RunShowingRefusal([this] { ShowPage(1); }); });
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnAdd, &QPushButton::clicked, this, [this] { RunShowingRefusal([this] { Add(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] {
        RunShowingRefusal([this] {
            if (page_ == 0) {
                Delete();
                return;
            }
            // On the Edit page the button cancels the change.
            const bool adding = table_->state() == db::DataSetState::Insert;
            table_->cancel();
            if (adding)
                ShowPage(0);
            updateButtons();
        });
    });
    connect(list_.get(), &db::DataSet::scrolled, this, &TfrmDiscipline::followList);
    connect(table_.get(), &db::DataSet::stateChanged, this, &TfrmDiscipline::updateButtons);
    RefreshList();
}

// A change can still be pending when the window is destroyed without being closed, for example
// along with its parent. It is dropped then, not stored.
TfrmDiscipline::~TfrmDiscipline()
{
    if (table_ && Changing(*table_))
        table_->cancel();
}

// Compared without outer blanks and without regard to case, so the protected name is recognised
// however it was typed.
bool TfrmDiscipline::IsProtected(const QString &name) const
{
    return name.trimmed().compare(LoadZarnResString(5037).trimmed(), Qt::CaseInsensitive) == 0;
}

// Ends in followList, so table_ and the buttons match the new rows. The parameters are cleared
// first because F belongs only to a statement with a filter.
void TfrmDiscipline::RefreshList()
{
    QStringList sql{QStringLiteral("SELECT D.DISCIPLINE, UPPER(D.DISCIPLINE) SORTFLD"), QStringLiteral("FROM DISCPL D")};
    list_->close();
    list_->clearParams();
    const QString text = edFind->text().trimmed();
    if (!text.isEmpty()) {
        sql << QStringLiteral("WHERE UPPER(D.DISCIPLINE) LIKE :F");
        list_->setParam(QStringLiteral("F"), db::LikePattern::Contains(text.toUpper()));
    }
    // SORTFLD is the name in upper case, so names in small letters do not sort apart from the
    // others.
    sql << (ckbDesc->isChecked() ? QStringLiteral("ORDER BY SORTFLD DESC") : QStringLiteral("ORDER BY SORTFLD"));
    list_->setSql(sql);
    try {
        list_->open();
    } catch (const std::exception &) {
        // When the full statement fails, the plain list without filter or order is shown instead.
        // If that fails too, the exception goes to the caller.
        list_->close();
        list_->clearParams();
        list_->setSql(QStringList{QStringLiteral("SELECT D.DISCIPLINE"), QStringLiteral("FROM DISCPL D")});
        list_->open();
    }
    // The fallback statement has no SORTFLD, so the field may be missing here.
    if (db::Field *f = list_->findField(QStringLiteral("SORTFLD")))
        f->visible = false;
    list_->fieldByName(kDiscipline).displayLabel = LoadZarnResString(3042);
    grdList->bind(list_.get());
    followList();
}

// The table is not moved while a record is being edited or added, as that would take it off the
// record being typed. Only the buttons are brought up to date then.
void TfrmDiscipline::followList()
{
    if (list_->isActive() && !list_->isEmpty() && !Changing(*table_))
        table_->locate(kDiscipline, {list_->fieldByName(kDiscipline).value()});
    updateButtons();
}

// Depends on page_, so it must run after page_ changes. The delete button serves as the cancel
// button on the Edit page and is enabled there only while there is a change to cancel.
void TfrmDiscipline::updateButtons()
{
    const bool rows = list_->isActive() && !list_->isEmpty();
    bbnAdd->setEnabled(page_ == 0);
    if (page_ == 0) {
        bbnDelete->setText(LoadZarnResString(2004));
        bbnDelete->setEnabled(rows && !IsProtected(list_->fieldByName(kDiscipline).asString()));
    } else {
        bbnDelete->setText(LoadZarnResString(2005));
        bbnDelete->setEnabled(Changing(*table_));
    }
}

// Runs before each post, whatever the field's own check found: another workstation may have stored
// the same name since it was typed. An exception here stops the post.
void TfrmDiscipline::checkName(db::DataSet &ds)
{
    const QString name = ds.fieldByName(kDiscipline).asString().trimmed();
    if (name.isEmpty())
        throw EZarnException(6009, {}, {QStringLiteral("\r") + LoadZarnResString(168) + QStringLiteral(".")});
    // The comparison minds the case, so "Roofing" changed to "ROOFING" is checked and marks the
    // list as changed. An unchanged name needs no query.
    if (name != oldDiscipline_.trimmed()) {
        db::Params p{{QStringLiteral("N"), name.toUpper()}};
        QString sql = QStringLiteral("SELECT COUNT(*) FROM DISCPL D WHERE UPPER(D.DISCIPLINE) = :N");
        if (ds.state() == db::DataSetState::Edit) {
            sql += QStringLiteral(" AND D.%1 <> :R").arg(QLatin1String(db::RecNoColumn));
            p.insert(QStringLiteral("R"), ds.recordNumber());
        }
        if (con_->scalar(sql, p).toLongLong() > 0)
            throw EZarnException(6004, {168});
        listChanged_ = true;
    }
}

// Answers true or throws, never false. After a refused post listChanged_ is still set, so the next
// attempt refreshes the list.
bool TfrmDiscipline::StorePending()
{
    if (!Changing(*table_))
        return true;
    const QString name = table_->fieldByName(kDiscipline).asString().trimmed();
    table_->post();
    oldDiscipline_ = name;
    if (listChanged_) {
        // The refresh may put the list on another row, so the stored name is looked up again.
        // Changes to the fifteen lines alone skip this, as the list does not show them.
        RefreshList();
        list_->locate(kDiscipline, {name}, {.caseInsensitive = true});
        listChanged_ = false;
    }
    return true;
}

// The one place where page_ changes. Going to the Edit page starts an edit, leaving it stores the
// change. A refused store is shown here and answers false; errors on the way in go to the caller.
bool TfrmDiscipline::ShowPage(int page)
{
    if (page == page_)
        return true;
    if (page == 1) {
        // Add has already appended the record, so there is no list row to find and no edit to
        // start.
        const bool adding = table_->state() == db::DataSetState::Insert;
        if (!adding) {
            if (!list_->isActive() || list_->isEmpty())
                return false;
            if (IsProtected(list_->fieldByName(kDiscipline).asString()))
                return false;
            table_->locate(kDiscipline, {list_->fieldByName(kDiscipline).value()});
            if (TdmSys *dm = dmSys())
                dm->EditRecord(*table_);
            else
                table_->edit();
            // Kept for checkName, which compares the name being posted with it.
            oldDiscipline_ = table_->fieldByName(kDiscipline).asString();
        }
    } else {
        try {
            StorePending();
        } catch (const std::exception &e) {
            ui::showError(e);
            return false;
        }
    }
    // Set before the tab moves, and with the signals blocked, so the handler of currentChanged
    // does not start a second change of page.
    page_ = page;
    {
        const QSignalBlocker block(pages);
        pages->setCurrentIndex(page);
    }
    updateButtons();
    return true;
}

void TfrmDiscipline::Add()
{
    if (page_ != 0)
        return;
    StorePending();
    // With an empty old name checkName treats whatever is typed as new and checks it.
    oldDiscipline_.clear();
    // Must come before ShowPage, which tells adding from editing by the Insert state.
    table_->append();
    ShowPage(1);
}

// The question is asked before the transaction begins, so none is open while the user decides.
void TfrmDiscipline::Delete()
{
    if (!list_->isActive() || list_->isEmpty())
        return;
    const QString name = list_->fieldByName(kDiscipline).asString();
    if (IsProtected(name))
        return;
    if (!ui::confirm(5002, LoadZarnResString(5002, {168})))
        return;
    {
        db::Transaction unit(*con_);
        // VEND refers to a discipline by its name, so the count ignores case as the names do.
        // Count and delete share one unit, and a discipline in use leaves by the exception before
        // anything is deleted.
        const qint64 used = con_->scalar(QStringLiteral("SELECT COUNT(*) FROM VEND V WHERE UPPER(V.DISCIPLINE) = :N"),
                                         {{QStringLiteral("N"), name.trimmed().toUpper()}})
                                .toLongLong();
        if (used > 0)
            throw EZarnException(6069, {}, {LoadZarnResString(168), QStringLiteral("\r") + LoadZarnResString(29)});
        // When the record is no longer found nothing is deleted, and the refresh below brings the
        // list up to date.
        if (table_->locate(kDiscipline, {list_->fieldByName(kDiscipline).value()}))
            table_->deleteRecord();
        unit.commit();
    }
    RefreshList();
}

void TfrmDiscipline::closeEvent(QCloseEvent *event)
{
    try {
        StorePending();
    } catch (const std::exception &e) {
        ui::showError(e);
        // A refused record keeps the window open with what was typed, so it can be corrected or
        // cancelled.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

TfrmDiscipline *OpenDisciplines(db::ConnectionPtr con, QWidget *parent)
{
    // The window is only built here; showing it is left to the caller.
    auto *form = new TfrmDiscipline(std::move(con), parent);
    return form;
}

} // namespace zarn::ad
