#include "zarn/cm/ContactEdt.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/GridUtil.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/PdfView.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/Print.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/AdvFind.h"
#include "zarn/cm/CMMain.h"
#include "zarn/cm/CardAccounts.h"
#include "zarn/cm/Complaints.h"
#include "zarn/cm/ContactDialogs.h"
#include "zarn/cm/CustByDoc.h"
#include "zarn/cm/CustMod.h"
#include "zarn/cm/CustNoteRpt.h"
#include "zarn/cm/CustRelation.h"
#include "zarn/cm/PendEdt.h"
#include "zarn/cm/ViewPlan.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/InvoiceEditor.h"
#include "zarn/orders/OERaveDocs.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

constexpr int kRightLeadAfterNew = 52;
constexpr int kOrderEntryModule = 9;

QString str(const db::DataSet &d, const char *name)
{
    return d[QLatin1String(name)].asString();
}

// A column's title, display format and width in characters (0: as wide as
// its values).
void label(db::DataSet &ds, const char *field, int text, const QString &format = {}, int width = 0)
{
    if (db::Field *f = ds.findField(QLatin1String(field))) {
        f->displayLabel = LoadZarnResString(text);
        if (!format.isEmpty())
            f->displayFormat = format;
        if (width > 0)
            f->displayWidth = width;
    }
}

// The pictures of the documents grid: a tick for a posted document, an
// envelope for one with messages, a warning for one with complaints and a
// sheet for one with a plan.
class DocumentPictures : public QStyledItemDelegate {
public:
    DocumentPictures(ui::DBGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const db::Field *f = grid_->dataSetModel()->fieldAt(index.column());
        const QString name = f ? f->name().toUpper() : QString();
        const QVariant v = index.data(Qt::EditRole);
        const bool on = name == QLatin1String("POSTED") || name == QLatin1String("HASIMAGE")
                            ? grid_->dataSetModel()->valueAt(index.row(), index.column()).toBool()
                            : v.toString().trimmed() == QLatin1String("x");
        if (!f || (name != QLatin1String("POSTED") && name != QLatin1String("MESSAGES") && name != QLatin1String("COMPLAINTS") &&
                   name != QLatin1String("HASIMAGE"))) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        if (!on)
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r(option.rect.center().x() - 7, option.rect.center().y() - 6, 14, 12);
        if (name == QLatin1String("POSTED")) {
            p->setPen(QPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black), 2));
            p->drawLine(r.left() + 1, r.center().y(), r.left() + 5, r.bottom());
            p->drawLine(r.left() + 5, r.bottom(), r.right(), r.top());
        } else if (name == QLatin1String("MESSAGES")) {
            p->setPen(QPen(QColor(0x15, 0x65, 0xc0), 1.5));
            p->setBrush(QColor(0xe3, 0xf2, 0xfd));
            p->drawRect(r);
            p->drawLine(r.topLeft(), r.center());
            p->drawLine(r.center(), r.topRight());
        } else if (name == QLatin1String("COMPLAINTS")) {
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(0xc6, 0x28, 0x28));
            p->drawEllipse(r.center(), 6, 6);
            p->setPen(QPen(Qt::white, 2));
            p->drawLine(r.center().x(), r.top() + 2, r.center().x(), r.center().y() + 1);
            p->drawPoint(r.center().x(), r.bottom() - 1);
        } else {
            p->setPen(QPen(QColor(0x2e, 0x7d, 0x32), 1));
            p->setBrush(QColor(0xe8, 0xf5, 0xe9));
            p->drawRect(r);
            for (int x = r.left() + 4; x < r.right(); x += 4)
                p->drawLine(x, r.top(), x, r.bottom());
            p->drawLine(r.left(), r.center().y(), r.right(), r.center().y());
        }
        p->restore();
    }

private:
    ui::DBGrid *grid_;
};

// A value the program writes into a field the user may not type into.
void setKept(db::Field &f, const QVariant &v)
{
    const bool readOnly = f.readOnly;
    f.readOnly = false;
    const auto back = qScopeGuard([&f, readOnly] { f.readOnly = readOnly; });
    f.setValue(v);
}

ui::DBGrid *makeGrid(db::DataSet *ds, const QString &caption, const QString &name, QWidget *page)
{
    auto *grid = new ui::DBGrid(ds, caption, page);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

} // namespace

TCardAnswers &CardAnswers()
{
    static TCardAnswers answers;
    return answers;
}

bool PickLetterTemplate(QString &macroName, QString &savePath)
{
    macroName.clear();
    savePath.clear();
    const auto &a = CardAnswers().pickLetterTemplate;
    return a && a(macroName, savePath);
}

void RunReminderMerge(const QString &customerID, const QString &contact, const QString &macroName, bool isCustomer,
                      const QString &savePath)
{
    if (const auto &a = CardAnswers().runReminderMerge)
        a(customerID, contact, macroName, isCustomer, savePath);
}

bool PrintApproDocket(const QString &ownerID, bool isCustomer, bool showPrices)
{
    const auto &a = CardAnswers().printApproDocket;
    return a && a(ownerID, isCustomer, showPrices);
}

bool ReprintApproDocket(const QString &ownerID, const QString &docket, bool isCustomer, bool showPrices)
{
    const auto &a = CardAnswers().reprintApproDocket;
    return a && a(ownerID, docket, isCustomer, showPrices);
}

void ShowReturnSamples(const QString &ownerID, bool isCustomer)
{
    if (const auto &a = CardAnswers().showReturnSamples)
        a(ownerID, isCustomer);
}

void ShowProcessSamples(const QString &ownerID, const QString &salesperson)
{
    if (const auto &a = CardAnswers().showProcessSamples)
        a(ownerID, salesperson);
}

QString CardNotesStamp(const QDateTime &moment, const QString &userName)
{
    return moment.date().toString(db::shortDateFormat()) + QStringLiteral("  ") +
           moment.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + userName.toUpper();
}

int StampNotes(QString &notes, const QString &stamp, bool reverse)
{
    if (reverse) {
        notes = stamp + QStringLiteral("\n\n\n") + notes;
        return int(stamp.size()) + 1;
    }
    if (!notes.isEmpty() && !notes.endsWith(QLatin1Char('\n')))
        notes += QLatin1Char('\n');
    notes += stamp;
    return int(notes.size());
}

QString CardListSql(bool isCustomer, const CardListFilter &f, db::Params &params)
{
    const QString table = isCustomer ? QStringLiteral("CUST") : QStringLiteral("PROSPECT");
    const bool balance = isCustomer && f.balance;
    QString sql = QStringLiteral("SELECT C.ID, C.COMPANY, C.FIRSTNAME, C.ADDR1, C.CITY, C.PHONE, C.BUSRES, C.Inactive");
    // The balances come with the list, in its one statement.
    if (balance)
        sql += QStringLiteral(", B.BALANCE");
    sql += QStringLiteral(" FROM ") + table + QStringLiteral(" C");
    if (balance)
        sql += QStringLiteral(" LEFT JOIN CustBal B ON B.CUSTID = C.ID");
    if (f.group < 0) {
        sql += QStringLiteral(" WHERE 0=0");
    } else {
        sql += QStringLiteral(" INNER JOIN CUSTGRPS G ON C.ID = G.%1 WHERE G.\"GROUP\" = :Grp")
                   .arg(isCustomer ? QStringLiteral("CUST") : QStringLiteral("ProspectID"));
        params.insert(QStringLiteral("Grp"), f.group);
    }
    if (isCustomer && !f.inactive) {
        sql += QStringLiteral(" AND (C.Inactive = :Off OR C.Inactive IS NULL)");
        params.insert(QStringLiteral("Off"), false);
    }
    QString text = f.findText.trimmed().toUpper();
    if (!text.isEmpty()) {
        static const char *const columns[] = {"UPPER(C.ID)", "UPPER(C.COMPANY)", "UPPER(REPLACE(C.PHONE, ' ', ''))",
                                              "UPPER(C.ADDR1)", "UPPER(C.CITY)"};
        if (f.findBy == CardFindBy::Phone)
            text.remove(QLatin1Char(' '));
        sql += QStringLiteral(" AND ") + QLatin1String(columns[int(f.findBy)]);
        if (f.exact) {
            sql += QStringLiteral(" = :Find");
            params.insert(QStringLiteral("Find"), text);
        } else {
            sql += QStringLiteral(" LIKE :Find");
            params.insert(QStringLiteral("Find"), db::LikePattern::Contains(text));
        }
    }
    if (!f.entity.isEmpty()) {
        sql += QStringLiteral(" AND ((C.ENTITY = :Entity) OR (C.ENTITY IS NULL) OR (C.ENTITY = ''))");
        params.insert(QStringLiteral("Entity"), f.entity);
    }
    static const char *const orders[] = {"UPPER(C.ID)", "UPPER(C.COMPANY)", "UPPER(C.PHONE)"};
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(orders[int(f.orderBy)]) + QStringLiteral(", C.ID");
    return sql;
}

TfrmContactEdt::TfrmContactEdt(bool isCustomer, const QString &entity, QWidget *parent)
    : QWidget(parent), dm_(dmSys()->MainCon(), isCustomer), entity_(entity)
{
    setObjectName(isCustomer ? QStringLiteral("frmCustomerCard") : QStringLiteral("frmProspectCard"));
    setWindowTitle(isCustomer ? QStringLiteral("Customer") : QStringLiteral("Prospects"));
    const db::ConnectionPtr con = dmSys()->MainCon();
    userNames_.load(*con);
    list_ = std::make_unique<db::Query>(con);
    list_->addCalculatedField(QStringLiteral("DISPLAYNAME"), db::FieldType::String, 80);
    list_->onCalcFields = [](db::DataSet &d) {
        d.fieldByName(QStringLiteral("DISPLAYNAME"))
            .setValue(TdmContEdit::DisplayName(d.fieldByName(QStringLiteral("BUSRES")).asBoolean(),
                                               d.fieldByName(QStringLiteral("COMPANY")).asString(),
                                               d.fieldByName(QStringLiteral("FIRSTNAME")).asString()));
    };
    names_ = std::make_unique<db::Table>(con, dm_.NamesTable());
    names_->setIndexName(QStringLiteral("PK_ID"));
    names_->open();
    const QString index = isCustomer ? QStringLiteral("FK_CustID") : QStringLiteral("FK_ProspectID");
    const auto detail = [&](const QString &table) {
        auto t = std::make_unique<db::Table>(con, table);
        t->setIndexName(table == QLatin1String("SHIPTO") && isCustomer ? QStringLiteral("FK_CUSTID") : index);
        t->setMasterSource(list_.get(), QStringLiteral("ID"), isCustomer ? QStringLiteral("ID") : QStringLiteral("ProspectID"));
        return t;
    };
    contacts_ = detail(QStringLiteral("CONTACT"));
    shipTo_ = detail(QStringLiteral("SHIPTO"));
    leads_ = detail(QStringLiteral("CUSTLEAD"));
    groups_ = std::make_unique<db::Query>(con, QStringLiteral("SELECT \"GROUP\", DESCRIPT FROM GROUPS ORDER BY zrecno"));
    groups_->addCalculatedField(QStringLiteral("TICKED"), db::FieldType::Boolean);
    groups_->onCalcFields = [this](db::DataSet &d) {
        const QString id = CurrentID();
        d[QStringLiteral("TICKED")].setAsBoolean(!id.isEmpty() && dm_.InGroup(id, d[QStringLiteral("GROUP")].asLargeInt()));
    };
    accounts_ = std::make_unique<db::Query>(con);
    AddAccountFields(*accounts_);
    aging_ = std::make_unique<db::Query>(con, QStringLiteral("SELECT G.ID, G.\"CURRENT\", G.OVER30, G.OVER60, G.OVER90, G.YTDSLS, "
                                                             "G.LASTSALEDT, G.LSTSALEAMT, G.BALANCE, G.LASTPMT FROM ARAGING G "
                                                             "WHERE G.ID = :ID"));
    custBal_ = std::make_unique<db::Query>(con, QStringLiteral("SELECT * FROM CustBal WHERE CUSTID = :ID"));
    documents_ = std::make_unique<db::Query>(con);
    AddDocumentFields(*documents_, &lookupsOpen_);
    purchaseOrders_ = std::make_unique<db::Query>(con);
    AddPurchaseOrderFields(*purchaseOrders_);
    messages_ = std::make_unique<db::Query>(con);
    messages_->setRequestLive(true);
    AddPendingDisplayFields(*messages_, userNames_);
    messages_->addCalculatedField(QStringLiteral("DOC_DSP2"), db::FieldType::String, 12);
    messages_->onCalcFields = [calc = messages_->onCalcFields](db::DataSet &d) {
        if (calc)
            calc(d);
        const QString number = str(d, "INVNO").trimmed();
        d[QStringLiteral("DOC_DSP2")].setAsString(number.isEmpty() ? QString()
                                                                   : str(d, "DOCTYPE").trimmed() + QStringLiteral(" : ") + number);
    };
    new TPendingRules(*messages_);
    complaints_ = std::make_unique<db::Query>(con);
    complaints_->setRequestLive(true);
    AddComplaintRules(*complaints_, userNames_);
    sampleRules_ = std::make_unique<TSampleRules>(*con, SampleSettings::Read(*con, entity_));
    samples_ = std::make_unique<TSampleTable>(con, *sampleRules_);
    samples_->setIndexName(isCustomer ? QStringLiteral("FK_CUSTID") : QStringLiteral("FK_ProspectID"));
    samples_->setMasterSource(list_.get(), QStringLiteral("ID"), isCustomer ? QStringLiteral("ID") : QStringLiteral("ProspectID"));
    setupSamples();

    auto *layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pcCustomer"));
    for (int p = int(CardPage::List); p <= int(CardPage::Samples); ++p)
        if (isCustomer || CardPageOnProspectCard(CardPage(p)))
            addPage(CardPage(p));
    layout->addWidget(pages_, 1);
    pages_->tabBar()->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    const auto addButton = [&](const QString &name, int caption, void (TfrmContactEdt::*action)()) {
        auto *b = new QPushButton(LoadZarnResString(caption), this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, action] { ui::runGuarded([this, action] { (this->*action)(); }); });
        buttons->addWidget(b);
        buttons_.insert(name, b);
        return b;
    };
    addButton(QStringLiteral("btnNew"), 2048, &TfrmContactEdt::New);
    addButton(QStringLiteral("btnEdit"), 2027, &TfrmContactEdt::Edit);
    addButton(QStringLiteral("btnDelete"), 2004, &TfrmContactEdt::Delete);
    addButton(QStringLiteral("btnSales"), 2093, &TfrmContactEdt::Sales);
    addButton(QStringLiteral("btnLetter"), 2095, &TfrmContactEdt::Letter);
    addButton(QStringLiteral("btnConvert"), 2012, &TfrmContactEdt::Convert);
    addButton(QStringLiteral("btnRelated"), 2096, &TfrmContactEdt::Related);
    addButton(QStringLiteral("btnProcess"), 2139, &TfrmContactEdt::Process);
    addButton(QStringLiteral("bbnCustByDoc"), 2116, &TfrmContactEdt::CustByDoc);
    // The pick list serves the samples page while a row is typed.
    auto *pick = new QPushButton(LoadZarnResString(2002), this);
    pick->setObjectName(QStringLiteral("btnPickList"));
    pick->setEnabled(false);
    connect(pick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { PickList(); }); });
    buttons->addWidget(pick);
    buttons_.insert(pick->objectName(), pick);
    buttons->addStretch();
    auto *ok = new QPushButton(LoadZarnResString(2000), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    connect(ok, &QPushButton::clicked, this, [this] {
        if (QWidget *frame = parentWidget())
            frame->close();
        else
            close();
    });
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    connect(pages_, &QTabWidget::currentChanged, this, [this](int i) { pageChanged(i); });
    auto *receipt = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(receipt, &QShortcut::activated, this, [this] {
        if (!IsCustomer())
            return;
        if (currentPage() == CardPage::List && !CurrentID().isEmpty())
            orders::ShowPaymentReceipt(CurrentID(), QString(), QString());
        else if (currentPage() == CardPage::OE && pageRows(CardPage::OE))
            orders::ShowPaymentReceipt(str(*documents_, "ID"), str(*documents_, "NUMBER"), str(*documents_, "TYPE"));
    });
    if (TfrmCMMain *main = CMMain()) {
        editorOpen_ = main->OpenEditor() != nullptr;
        connect(main, &TfrmCMMain::editorOpenChanged, this, &TfrmContactEdt::SetEditorOpen);
    }
    OpenList();
    if (isCustomer)
        openMessages();
    resize(681, 360);
    find_->setFocus();
}

TfrmContactEdt::~TfrmContactEdt()
{
    closing_ = true;
    // A row still being typed is kept.
    ui::runGuarded([this] {
        postNames();
        if (messages_->state() == db::DataSetState::Edit || messages_->state() == db::DataSetState::Insert)
            PostPending(*messages_);
        postSample();
    });
    // The grids watch the datasets: they go first, then the details, which
    // follow the list.
    delete pages_;
    pages_ = nullptr;
    leads_.reset();
    shipTo_.reset();
    contacts_.reset();
}

void TfrmContactEdt::closeEvent(QCloseEvent *e)
{
    closing_ = true;
    ui::runGuarded([this] { postNames(); });
    QWidget::closeEvent(e);
}

void TfrmContactEdt::changeEvent(QEvent *e)
{
    // Coming back to the card shows messages written meanwhile.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && messages_ && messages_->isActive() &&
        messages_->state() == db::DataSetState::Browse)
        ui::runGuarded([this] { messages_->refresh(); });
    QWidget::changeEvent(e);
}

QWidget *TfrmContactEdt::addPage(CardPage p)
{
    auto *page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("ts") + CardPageCaption(p));
    page->setProperty("cardPage", int(p));
    auto *l = new QVBoxLayout(page);
    if (p != CardPage::List && p != CardPage::Samples) {
        auto *box = new QGroupBox(QStringLiteral("Current Company"), page);
        box->setObjectName(QStringLiteral("gbCurrent") + CardPageCaption(p));
        auto *bl = new QHBoxLayout(box);
        bl->setContentsMargins(6, 2, 6, 2);
        auto *name = new QLabel(box);
        name->setObjectName(QStringLiteral("lbCurrent") + CardPageCaption(p));
        name->setAccessibleName(QStringLiteral("Current Company"));
        bl->addWidget(name);
        currentCompany_ << name;
        l->addWidget(box);
    }
    const auto detailGrid = [&](db::Table &ds, const QString &caption, const QStringList &columns, const QList<int> &labels) {
        auto *grid = makeGrid(&ds, caption, QStringLiteral("grd") + CardPageCaption(p), page);
        ds.open();
        for (int i = 0; i < columns.size() && i < labels.size(); ++i)
            if (db::Field *f = ds.findField(columns.at(i)))
                f->displayLabel = LoadZarnResString(labels.at(i));
        grid->dataSetModel()->setColumns(columns);
        l->addWidget(grid, 1);
        grids_.insert(int(p), grid);
        connect(&ds, &db::DataSet::stateChanged, this, [this] { updateButtons(); });
        connect(&ds, &db::DataSet::scrolled, this, [this] { updateButtons(); });
    };
    switch (p) {
    case CardPage::List:
        buildList(page);
        break;
    case CardPage::Contacts:
        detailGrid(*contacts_, QStringLiteral("Contacts"),
                   {QStringLiteral("CONTACT"), QStringLiteral("TITLE"), QStringLiteral("PHONE"), QStringLiteral("EXT"),
                    QStringLiteral("FAX")},
                   {3163, 3164, 3165, 3167, 3166});
        break;
    case CardPage::Addresses:
        detailGrid(*shipTo_, QStringLiteral("Addresses"), {QStringLiteral("DESC"), QStringLiteral("ADDR1"), QStringLiteral("CITY")},
                   {3007, 3168, 3169});
        break;
    case CardPage::Lead:
        detailGrid(*leads_, QStringLiteral("Lead"),
                   {QStringLiteral("DATE"), QStringLiteral("SOURCECODE"), QStringLiteral("LEADCODE"), QStringLiteral("CHANNEL"),
                    QStringLiteral("DAY"), QStringLiteral("TIME"), QStringLiteral("AMPM")},
                   {3002, 3139, 3007, 3170, 3171, 3172, 3173});
        // A lead's time of day, hours without a leading zero ("9:30").
        (*leads_)[QStringLiteral("TIME")].editMask = QStringLiteral("!90:00;1;_");
        break;
    case CardPage::AR:
        buildAccountPage(page);
        break;
    case CardPage::OE:
        buildDocumentPage(page);
        break;
    case CardPage::IP:
        buildPurchaseOrderPage(page);
        break;
    case CardPage::Notes:
        buildNotesPage(page);
        break;
    case CardPage::Groups:
        buildGroupsPage(page);
        break;
    case CardPage::Messages:
        buildMessagePage(page, false);
        break;
    case CardPage::Complaints:
        buildMessagePage(page, true);
        break;
    case CardPage::Samples:
        buildSamplesPage(page);
        break;
    }
    pages_->addTab(page, CardPageCaption(p));
    return page;
}

void TfrmContactEdt::buildList(QWidget *page)
{
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    auto *controls = new QGridLayout;
    find_ = new QLineEdit(page);
    find_->setObjectName(QStringLiteral("edtFind"));
    auto *findButton = new QPushButton(LoadZarnResString(2007), page);
    findButton->setObjectName(QStringLiteral("btnFind"));
    findBy_ = new QComboBox(page);
    findBy_->setObjectName(QStringLiteral("rgFindBy"));
    const bool customer = IsCustomer();
    for (int t : customer ? QList<int>{3026, 3027, 3045, 3043, 3044} : QList<int>{3031, 3032, 3048, 3046, 3047})
        findBy_->addItem(LoadZarnResString(t));
    findBy_->setCurrentIndex(int(CardFindBy::Company));
    orderBy_ = new QComboBox(page);
    orderBy_->setObjectName(QStringLiteral("rgOrderBy"));
    for (int t : customer ? QList<int>{3026, 3027, 3045} : QList<int>{3031, 3032, 3048})
        orderBy_->addItem(LoadZarnResString(t));
    orderBy_->setCurrentIndex(int(CardOrderBy::Company));
    groupsChoice_ = new QComboBox(page);
    groupsChoice_->setObjectName(QStringLiteral("cbGroups"));
    groupsChoice_->addItem(QStringLiteral("All"), -1);
    {
        db::Query q(dmSys()->MainCon(), QStringLiteral("SELECT \"GROUP\", DESCRIPT FROM GROUPS ORDER BY zrecno"));
        q.open();
        for (; !q.eof(); q.next())
            groupsChoice_->addItem(q.fieldByName(QStringLiteral("DESCRIPT")).asString().trimmed(),
                                   q.fieldByName(QStringLiteral("GROUP")).asLargeInt());
    }
    exact_ = new QCheckBox(QStringLiteral("Exact Find"), page);
    exact_->setObjectName(QStringLiteral("cbExact"));
    showBal_ = new QCheckBox(QStringLiteral("Show Bal."), page);
    showBal_->setObjectName(QStringLiteral("cbShowBal"));
    showBal_->setVisible(customer);
    inactive_ = new QCheckBox(QStringLiteral("Inactive"), page);
    inactive_->setObjectName(QStringLiteral("cbInactive"));
    inactive_->setVisible(customer);
    controls->addWidget(ui::buddyLabel(LoadZarnResString(5033), find_, page), 0, 0);
    controls->addWidget(find_, 0, 1);
    controls->addWidget(findButton, 0, 2);
    controls->addWidget(ui::buddyLabel(LoadZarnResString(5034), findBy_, page), 0, 3);
    controls->addWidget(findBy_, 0, 4);
    controls->addWidget(ui::buddyLabel(LoadZarnResString(5035), orderBy_, page), 1, 3);
    controls->addWidget(orderBy_, 1, 4);
    controls->addWidget(ui::buddyLabel(QStringLiteral("Groups"), groupsChoice_, page), 1, 0);
    controls->addWidget(groupsChoice_, 1, 1);
    controls->addWidget(exact_, 2, 1);
    controls->addWidget(showBal_, 2, 2);
    controls->addWidget(inactive_, 2, 3);
    listGrid_ = makeGrid(list_.get(), customer ? QStringLiteral("Customers") : QStringLiteral("Prospects"), QStringLiteral("grdList"),
                         page);
    InstallGridPaint(listGrid_);
    layout->addWidget(listGrid_, 1);
    layout->addLayout(controls);

    // Names, addresses and numbers only: other keys are dropped.
    find_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 &'.]*")), find_));
    findButton->setEnabled(false);
    const auto reopen = [this] { ui::runGuarded([this] { OpenList(CurrentID()); }); };
    connect(findButton, &QPushButton::clicked, this, reopen);
    connect(find_, &QLineEdit::returnPressed, this, reopen);
    connect(find_, &QLineEdit::textChanged, this, [findButton, reopen](const QString &t) {
        findButton->setEnabled(!t.trimmed().isEmpty());
        if (t.isEmpty())
            reopen();
    });
    connect(findBy_, &QComboBox::currentIndexChanged, this, [this] { find_->clear(); });
    connect(orderBy_, &QComboBox::currentIndexChanged, this, reopen);
    connect(groupsChoice_, &QComboBox::currentIndexChanged, this, reopen);
    connect(exact_, &QCheckBox::toggled, this, reopen);
    connect(inactive_, &QCheckBox::toggled, this, reopen);
    connect(showBal_, &QCheckBox::toggled, this, reopen);
    connect(listGrid_, &QAbstractItemView::doubleClicked, this, [this] {
        if (buttons_.value(QStringLiteral("btnSales"))->isEnabled())
            ui::runGuarded([this] { Sales(); });
    });
    connect(list_.get(), &db::DataSet::stateChanged, this, [this] { updateButtons(); });
    connect(list_.get(), &db::DataSet::scrolled, this, [this] {
        updateButtons();
        updateCurrentCompany();
    });
}

void TfrmContactEdt::buildAccountPage(QWidget *page)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    auto *top = new QHBoxLayout;
    accountShow_ = new QComboBox(page);
    accountShow_->setObjectName(QStringLiteral("cbShow"));
    accountShow_->addItems({QStringLiteral("All"), QStringLiteral("Outstanding"), QStringLiteral("Zero Balance")});
    top->addWidget(ui::buddyLabel(QStringLiteral("Show"), accountShow_, page));
    top->addWidget(accountShow_);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Outstanding Balance :"), page));
    owed_ = new QLabel(page);
    owed_->setObjectName(QStringLiteral("lbOwed"));
    owed_->setAccessibleName(QStringLiteral("Outstanding Balance"));
    top->addWidget(owed_);
    top->addSpacing(8);
    l->addLayout(top);
    auto *middle = new QHBoxLayout;
    auto *grid = makeGrid(accounts_.get(), QStringLiteral("AR"), QStringLiteral("grdAR"), page);
    grids_.insert(int(CardPage::AR), grid);
    middle->addWidget(grid, 3);
    agingBox_ = new QGroupBox(QStringLiteral("Aging Detail"), page);
    agingBox_->setMaximumWidth(340);
    agingBox_->setObjectName(QStringLiteral("gbAging"));
    auto *al = new QGridLayout(agingBox_);
    al->addWidget(new QLabel(QStringLiteral("Data Current Through Last Aging Report"), agingBox_), 0, 0, 1, 4);
    const char *const items[][2] = {{"Last Payment :", "LASTPMT"}, {"Current :", "CURRENT"},     {"Balance :", "BALANCE"},
                                    {"Last Sale Amount :", "LSTSALEAMT"}, {"Over 30 :", "OVER30"}, {"Over 60 :", "OVER60"},
                                    {"Over 90 :", "OVER90"},         {"Future :", "FUTURE"},       {"Last Sale :", "LASTSALEDT"},
                                    {"Credit :", "CREDIT"},          {"YTD Sales :", "YTDSLS"},    {"W.I.P. :", "WIP"}};
    int row = 1;
    int col = 0;
    for (const auto &item : items) {
        al->addWidget(new QLabel(QLatin1String(item[0]), agingBox_), row, col);
        auto *value = new QLabel(agingBox_);
        value->setObjectName(QStringLiteral("lbAging") + QLatin1String(item[1]));
        value->setAccessibleName(QString::fromLatin1(item[0]).remove(QStringLiteral(" :")));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("9,999.99")));
        al->addWidget(value, row, col + 1);
        agingValues_.insert(QLatin1String(item[1]), value);
        col += 2;
        if (col == 4) {
            col = 0;
            ++row;
        }
    }
    middle->addWidget(agingBox_);
    l->addLayout(middle, 1);
    connect(accountShow_, &QComboBox::currentIndexChanged, this, [this] { ui::runGuarded([this] { openAccounts(); }); });
}

void TfrmContactEdt::buildDocumentPage(QWidget *page)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    auto *grid = makeGrid(documents_.get(), QStringLiteral("OE"), QStringLiteral("grdOE"), page);
    grid->setItemDelegate(new DocumentPictures(grid));
    grids_.insert(int(CardPage::OE), grid);
    l->addWidget(grid, 1);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(grid);
    QAction *view = menu->addAction(QStringLiteral("View Plan"));
    view->setObjectName(QStringLiteral("mniViewPlan"));
    connect(view, &QAction::triggered, this, [this] { ui::runGuarded([this] { ViewPlan(); }); });
    connect(grid, &QWidget::customContextMenuRequested, this, [this, menu, view, grid](const QPoint &at) {
        view->setEnabled(pageRows(CardPage::OE) && (*documents_)[QStringLiteral("HASIMAGE")].asBoolean());
        menu->popup(grid->viewport()->mapToGlobal(at));
    });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { PrintDocument(); }); });
    connect(documents_.get(), &db::DataSet::scrolled, this, [this] { updateButtons(); });
}

void TfrmContactEdt::buildPurchaseOrderPage(QWidget *page)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    auto *grid = makeGrid(purchaseOrders_.get(), QStringLiteral("IP"), QStringLiteral("grdIP"), page);
    InstallGridPaint(grid);
    grids_.insert(int(CardPage::IP), grid);
    l->addWidget(grid, 1);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { PreviewPurchaseOrder(); }); });
}

void TfrmContactEdt::buildNotesPage(QWidget *page)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    auto *top = new QHBoxLayout;
    whichNotes_ = new QComboBox(page);
    whichNotes_->setObjectName(QStringLiteral("cbWhichNotes"));
    whichNotes_->addItems({IsCustomer() ? QStringLiteral("Customer's Notes") : QStringLiteral("Prospect's Notes"),
                           QStringLiteral("Appro Docket Notes")});
    top->addWidget(ui::buddyLabel(QStringLiteral("Which Notes"), whichNotes_, page));
    top->addWidget(whichNotes_);
    top->addStretch();
    l->addLayout(top);
    notes_ = new ui::DBMemo(names_.get(), QStringLiteral("NOTES"), QStringLiteral("Notes"), page);
    notes_->setObjectName(QStringLiteral("dbmNotes"));
    notes_->installEventFilter(this);
    l->addWidget(notes_, 1);
    connect(whichNotes_, &QComboBox::currentIndexChanged, this, [this](int i) {
        ui::runGuarded([&] { notes_->bind(names_.get(), i == 0 ? QStringLiteral("NOTES") : QStringLiteral("APPRONOTES")); });
    });
}

void TfrmContactEdt::buildGroupsPage(QWidget *page)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    auto *grid = makeGrid(groups_.get(), QStringLiteral("Groups"), QStringLiteral("grdGroups"), page);
    InstallGridPaint(grid);
    grids_.insert(int(CardPage::Groups), grid);
    grid->installEventFilter(this);
    l->addWidget(grid, 1);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { ToggleGroup(); }); });
}

void TfrmContactEdt::buildMessagePage(QWidget *page, bool complaints)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    UserChoice &c = complaints ? complaintChoice_ : messageChoice_;
    auto *top = new QHBoxLayout;
    auto *userBox = new QGroupBox(QStringLiteral("Select User"), page);
    auto *ul = new QHBoxLayout(userBox);
    ul->setContentsMargins(6, 2, 6, 2);
    c.all = new QCheckBox(QStringLiteral("Users"), userBox);
    c.all->setObjectName(complaints ? QStringLiteral("cbComplaintAllUsers") : QStringLiteral("cbMessageAllUsers"));
    c.all->setChecked(true);
    c.user = new QComboBox(userBox);
    c.user->setObjectName(complaints ? QStringLiteral("cbComplaintUser") : QStringLiteral("cbMessageUser"));
    {
        db::Query q(dmSys()->MainCon(), QStringLiteral("SELECT USERNAME, DISPLAYNM FROM NAMES ORDER BY DISPLAYNM"));
        q.open();
        for (; !q.eof(); q.next())
            c.user->addItem(q[QStringLiteral("DISPLAYNM")].asString().trimmed(), q[QStringLiteral("USERNAME")].asString().trimmed());
    }
    c.user->setEnabled(false);
    ul->addWidget(c.all);
    ul->addWidget(c.user, 1);
    top->addWidget(userBox, 1);
    c.status = new QComboBox(page);
    c.status->setObjectName(complaints ? QStringLiteral("cbComplaintStatus") : QStringLiteral("cbMessageStatus"));
    c.status->addItems({QStringLiteral("Pending"), QStringLiteral("Completed")});
    top->addWidget(ui::buddyLabel(QStringLiteral("Status"), c.status, page));
    top->addWidget(c.status);
    l->addLayout(top);
    db::Query *ds = complaints ? complaints_.get() : messages_.get();
    auto *grid = makeGrid(ds, complaints ? QStringLiteral("Complaints") : QStringLiteral("Messages"),
                          complaints ? QStringLiteral("grdComplaints") : QStringLiteral("grdMessages"), page);
    grids_.insert(int(complaints ? CardPage::Complaints : CardPage::Messages), grid);
    l->addWidget(grid, 1);
    const auto reopen = [this, complaints] { ui::runGuarded([this, complaints] { complaints ? openComplaints() : openMessages(); }); };
    connect(c.all, &QCheckBox::toggled, this, [c, reopen](bool all) {
        c.user->setEnabled(!all);
        reopen();
    });
    connect(c.user, &QComboBox::currentIndexChanged, this, reopen);
    connect(c.status, &QComboBox::currentIndexChanged, this, reopen);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this, complaints] {
        if (buttons_.value(QStringLiteral("btnEdit"))->isEnabled())
            ui::runGuarded([this, complaints] { editRow(complaints, false); });
    });
    connect(ds, &db::DataSet::stateChanged, this, [this] { updateButtons(); });
}

void TfrmContactEdt::buildSamplesPage(QWidget *page)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    auto *top = new QHBoxLayout;
    salesperson_ = new QComboBox(page);
    salesperson_->setObjectName(QStringLiteral("cbSalesperson"));
    top->addWidget(ui::buddyLabel(QStringLiteral("Salesperson :"), salesperson_, page));
    salesperson_->setMinimumWidth(180);
    top->addWidget(salesperson_);
    const auto addButton = [&](const char *name, int caption, void (TfrmContactEdt::*action)()) {
        auto *b = new QPushButton(LoadZarnResString(caption), page);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [this, action] { ui::runGuarded([this, action] { (this->*action)(); }); });
        top->addWidget(b);
        buttons_.insert(b->objectName(), b);
    };
    addButton("btnIssue", 2097, &TfrmContactEdt::Issue);
    addButton("btnAppro", 2099, &TfrmContactEdt::Appro);
    addButton("btnReturn", 2098, &TfrmContactEdt::Return);
    showPrices_ = new QCheckBox(QStringLiteral("Show Prices :"), page);
    showPrices_->setObjectName(QStringLiteral("ckbShowPrices"));
    showPrices_->setLayoutDirection(Qt::RightToLeft);
    showPrices_->setChecked(sampleRules_->settings().showPrices);
    top->addWidget(showPrices_);
    top->addStretch();
    l->addLayout(top);
    auto *grid = makeGrid(samples_.get(), QStringLiteral("Samples"), QStringLiteral("grdSamples"), page);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grids_.insert(int(CardPage::Samples), grid);
    l->addWidget(grid, 1);
    grid->installEventFilter(this);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { SamplesDoubleClick(); }); });
    connect(samples_.get(), &db::DataSet::stateChanged, this, [this] { updateButtons(); });
    connect(samples_.get(), &db::DataSet::scrolled, this, [this] { updateButtons(); });
    connect(samples_.get(), &db::DataSet::dataChanged, this, [this] { updateButtons(); });

    // The salespeople still selling, of the user's entity (or none) when the
    // system keeps several.
    salesperson_->addItem(QStringLiteral("* No SalesPerson *"));
    const SampleSettings &set = sampleRules_->settings();
    const bool byEntity = set.multiAcct && !set.entity.isEmpty();
    db::Query people(dm_.con().shared_from_this(),
                     QStringLiteral("SELECT SALESMAN FROM SALESMEN WHERE (DISCONTD IS NULL OR DISCONTD = FALSE)%1 ORDER BY SALESMAN")
                         .arg(byEntity ? QStringLiteral(" AND (ENTITY = :E OR ENTITY IS NULL OR ENTITY = '')") : QString()));
    if (byEntity)
        people.setParam(QStringLiteral("E"), set.entity);
    people.open();
    for (; !people.eof(); people.next())
        salesperson_->addItem(people[QStringLiteral("SALESMAN")].asString().trimmed());
}

void TfrmContactEdt::setupSamples()
{
    samples_->afterOpen = [this](db::DataSet &d) {
        for (const auto &f : d.fields())
            f->visible = false;
        const auto show = [&d](const char *field, int text, bool readOnly) {
            db::Field &f = d[QLatin1String(field)];
            f.visible = true;
            f.displayLabel = LoadZarnResString(text);
            f.readOnly = readOnly;
        };
        show("Item", 3008, false);
        show("Desc", 3007, false);
        show("Price", 3187, sampleRules_->settings().invSample);
        show("DateOut", 3182, true);
        show("Due", 3183, false);
        show("DateReturn", 3184, true);
        show("Lost", 3185, true);
        for (const char *date : {"DateOut", "Due", "DateReturn"}) {
            d[QLatin1String(date)].displayFormat = db::shortDateFormat();
            d[QLatin1String(date)].displayWidth = 10;
        }
        d[QStringLiteral("DateReturn")].displayWidth = 13; // room for its title
        d[QStringLiteral("Lost")].displayWidth = 4;
        d[QStringLiteral("Item")].displayWidth = 15;
        d[QStringLiteral("Desc")].displayWidth = 30;
        db::Field &price = d[QStringLiteral("Price")];
        price.displayFormat = dmSys()->GetPriceDisplayFormat();
        price.displayWidth = 12;
        const auto rate = [this](const db::DataSet &row) {
            const db::Field *taxInc = names_->findField(QStringLiteral("TAXINC"));
            return sampleRules_->ShownRate(row[QStringLiteral("Item")].asString(), taxInc && taxInc->asBoolean());
        };
        price.onGetText = [rate](const db::Field &f) {
            const db::DataSet &row = f.dataSet();
            if (row[QStringLiteral("Item")].asString().trimmed().isEmpty() || f.isNull())
                return QString();
            return db::formatValue(db::FieldType::Money, QVariant::fromValue(TSampleRules::ShownPrice(f.asMoney(), rate(row))),
                                   f.displayFormat);
        };
        price.onSetText = [rate](db::Field &f, const QString &text) {
            f.setAsMoney(TSampleRules::StoredPrice(text, rate(f.dataSet())));
        };
        d[QStringLiteral("Item")].onSetText = [this](db::Field &f, const QString &text) { typeSampleItem(f, text); };
        d[QStringLiteral("Due")].onValidate = [](db::Field &f) {
            CheckSampleDue((f.dataSet())[QStringLiteral("DateOut")].asDate(), f.asDate());
        };
    };
    samples_->onNewRecord = [this](db::DataSet &d) {
        const QDate today = QDate::currentDate();
        setKept(d[QStringLiteral("Lost")], false);
        d[IsCustomer() ? QStringLiteral("ID") : QStringLiteral("ProspectID")].setAsString(str(*names_, "ID"));
        setKept(d[QStringLiteral("DateOut")], today);
        d[QStringLiteral("Company")].setAsString(str(*names_, "COMPANY"));
        d[QStringLiteral("Salesman")].setAsString(salesperson_ && salesperson_->currentIndex() > 0 ? salesperson_->currentText()
                                                                                                   : QString());
        d[QStringLiteral("Due")].setAsDate(SampleDueDate(today, sampleRules_->settings().samDays));
    };
    samples_->beforePost = [](db::DataSet &d) {
        CheckSampleFilled(d[QStringLiteral("Item")].asString(), d[QStringLiteral("Desc")].asString(),
                          d[QStringLiteral("Price")].value());
    };
    // A returned loan is history: it is not edited.
    samples_->beforeEdit = [](db::DataSet &d) {
        if (!d[QStringLiteral("DateReturn")].isNull())
            throw db::SilentAbort();
    };
    samples_->beforeDelete = [](db::DataSet &) {
        if (!ui::confirm(5002, FormatZarnMessage(5002, QList<int>{137}, QVariantList{})))
            throw db::SilentAbort();
    };
}

void TfrmContactEdt::typeSampleItem(db::Field &f, const QString &text)
{
    db::DataSet &d = f.dataSet();
    const QString key = SampleItemKey(text);
    if (key.isEmpty()) {
        if (d.state() == db::DataSetState::Insert)
            d.cancel();
        else
            f.clear();
        return;
    }
    int loc = d[QStringLiteral("ItemLoc")].asInteger();
    const db::ConnectionPtr con = dm_.con().shared_from_this();
    const std::optional<SampleItem> item = sampleRules_->CheckItem(
        key, loc, [con](const QString &it, int &l) { return picklists::CallPickLocation(it, con, l, false); });
    if (!item)
        return;
    f.setValue(item->item);
    if (sampleRules_->ByLocation(item->type))
        d[QStringLiteral("ItemLoc")].setAsInteger(loc);
    d[QStringLiteral("Desc")].setAsString(item->desc);
    QDate out = d[QStringLiteral("DateOut")].asDate();
    if (!out.isValid())
        out = QDate::currentDate();
    setKept(d[QStringLiteral("Price")], QVariant::fromValue(sampleRules_->SamplePrice(*item, str(*names_, "PRICE_CODE"), out)));
}

void TfrmContactEdt::openSamples()
{
    if (!samples_->isActive())
        samples_->open();
    else
        samples_->refresh();
    if (ui::DBGrid *grid = grids_.value(int(CardPage::Samples))) {
        const db::Field *taxInc = names_->findField(QStringLiteral("TAXINC"));
        (*samples_)[QStringLiteral("Price")].displayLabel = LoadZarnResString(taxInc && taxInc->asBoolean() ? 3186 : 3187);
        grid->dataSetModel()->setColumns({QStringLiteral("Item"), QStringLiteral("Desc"), QStringLiteral("Price"),
                                          QStringLiteral("DateOut"), QStringLiteral("Due"), QStringLiteral("DateReturn"),
                                          QStringLiteral("Lost")});
    }
}

void TfrmContactEdt::Issue()
{
    if (issuing_) {
        endIssue();
        return;
    }
    const db::Field *inactive = names_->findField(QStringLiteral("InActive"));
    CheckSampleIssue(salesperson_->currentIndex() > 0 ? salesperson_->currentText() : QString(),
                     inactive && inactive->asBoolean());
    issuing_ = true;
    salesperson_->setEnabled(false);
    ui::DBGrid *grid = grids_.value(int(CardPage::Samples));
    grid->setEditing(true);
    buttons_.value(QStringLiteral("btnIssue"))->setText(LoadZarnResString(2100));
    samples_->append();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), 0));
    updateButtons();
}

void TfrmContactEdt::postSample()
{
    if (samples_->state() != db::DataSetState::Edit && samples_->state() != db::DataSetState::Insert)
        return;
    // A new row left without an item is no loan.
    if (samples_->state() == db::DataSetState::Insert && str(*samples_, "Item").trimmed().isEmpty()) {
        samples_->cancel();
        return;
    }
    try {
        samples_->post();
    } catch (...) {
        samples_->cancel();
        throw;
    }
}

void TfrmContactEdt::endIssue()
{
    const auto back = [this] {
        issuing_ = false;
        salesperson_->setEnabled(true);
        grids_.value(int(CardPage::Samples))->setEditing(false);
        buttons_.value(QStringLiteral("btnIssue"))->setText(LoadZarnResString(2097));
        updateButtons();
    };
    try {
        postSample();
    } catch (...) {
        back();
        throw;
    }
    back();
}

void TfrmContactEdt::Appro()
{
    if (!PrintApproDocket(CurrentID(), IsCustomer(), showPrices_->isChecked()))
        ui::showMessage(ui::MessageKind::Error, 6388, LoadZarnResString(6388));
    samples_->refresh();
}

void TfrmContactEdt::Return()
{
    ShowReturnSamples(CurrentID(), IsCustomer());
    samples_->refresh();
}

void TfrmContactEdt::SamplesDoubleClick()
{
    if (buttons_.value(QStringLiteral("btnPickList"))->isEnabled()) {
        PickList();
        return;
    }
    if (!pageRows(CardPage::Samples))
        return;
    const QString docket = str(*samples_, "ApproDockt").trimmed();
    if (docket.isEmpty()) {
        ui::showMessage(ui::MessageKind::Error, 6387, LoadZarnResString(6387));
        return;
    }
    if (!ReprintApproDocket(CurrentID(), docket, IsCustomer(), showPrices_->isChecked()))
        ui::showMessage(ui::MessageKind::Error, 6388, LoadZarnResString(6388));
}

void TfrmContactEdt::PickList()
{
    if (currentPage() != CardPage::Samples ||
        (samples_->state() != db::DataSetState::Edit && samples_->state() != db::DataSetState::Insert))
        return;
    ui::DBGrid *grid = grids_.value(int(CardPage::Samples));
    const db::Field *column = grid->dataSetModel()->fieldAt(grid->currentIndex().column());
    if (column && column->name().compare(QLatin1String("Due"), Qt::CaseInsensitive) == 0) {
        PickCalendar((*samples_)[QStringLiteral("Due")]);
        return;
    }
    // The sample items, and the others lent on approval while any are on hand.
    const SampleSettings &set = sampleRules_->settings();
    DocPickSetup pick;
    pick.sql = QStringLiteral("SELECT I.ITEM, I.\"DESC\", TRIM(I.SORTKEY) FAM, I.SORTKEY, TRIM(I.SORTCOLOUR) COL, I.SORTCOLOUR");
    if (set.invSample)
        pick.sql += QStringLiteral(", I.ONHAND FROM ITEM I WHERE (I.TYPE = :T OR I.CANAPPRO = TRUE) AND I.ONHAND > 0");
    else
        pick.sql += QStringLiteral(" FROM ITEM I WHERE (I.TYPE = :T OR I.CANAPPRO = TRUE) AND ((I.TYPE = :T) OR "
                                   "(I.TYPE <> :T AND I.ONHAND > 0))");
    pick.params.insert(QStringLiteral("T"), 2);
    if (set.multiAcct && !set.entity.isEmpty()) {
        pick.sql += QStringLiteral(" AND ((ENTITY = :E) OR (Entity IS NULL))");
        pick.params.insert(QStringLiteral("E"), set.entity);
    }
    pick.title = LoadZarnResString(144);
    pick.keyFields = QStringLiteral("ITEM");
    pick.defaultIndex = set.invSample ? 0 : 1;
    for (int t : set.invSample ? QList<int>{3008, 3037, 3162, 3162, 3067, 3067, 3087} : QList<int>{3008, 3037, 3162, 3162, 3067, 3067})
        pick.columnTitles << LoadZarnResString(t);
    pick.findFields = {QStringLiteral("I.ITEM"), QStringLiteral("I.\"DESC\""), QStringLiteral("I.SORTKEY"), QStringLiteral("I.SORTCOLOUR")};
    for (int t : {3008, 3037, 3162, 3067})
        pick.findCaptions << LoadZarnResString(t);
    pick.radioCaptions = pick.findCaptions;
    pick.hiddenFields = {QStringLiteral("SORTKEY"), QStringLiteral("SORTCOLOUR")};
    QVariant picked;
    if (RunDocPick(dm_.con().shared_from_this(), pick, picked))
        (*samples_)[QStringLiteral("Item")].setText(picked.toString());
}

CardListFilter TfrmContactEdt::filter() const
{
    CardListFilter f;
    f.findText = find_->text();
    f.findBy = CardFindBy(findBy_->currentIndex());
    f.orderBy = CardOrderBy(orderBy_->currentIndex());
    f.exact = exact_->isChecked();
    f.inactive = inactive_->isChecked();
    f.group = groupsChoice_->currentData().toLongLong();
    f.balance = showBal_->isChecked();
    if (multiAccount())
        f.entity = entity_;
    return f;
}

bool TfrmContactEdt::multiAccount() const
{
    return dmSys()->MainCon()->scalar(QStringLiteral("SELECT MULTIACCT FROM Sys")).toBool();
}

void TfrmContactEdt::OpenList(const QString &id)
{
    db::Params params;
    const CardListFilter f = filter();
    const QString sql = CardListSql(IsCustomer(), f, params);
    list_->close();
    list_->setSql(sql);
    list_->clearParams();
    for (auto it = params.begin(); it != params.end(); ++it)
        list_->setParam(it.key(), it.value());
    list_->open();
    const std::pair<const char *, std::pair<int, int>> labels[] = {
        {"ID", {3026, 3031}}, {"DISPLAYNAME", {3027, 3032}}, {"ADDR1", {3043, 3046}}, {"CITY", {3044, 3047}}, {"PHONE", {3045, 3048}}};
    for (const auto &[name, texts] : labels)
        if (db::Field *fld = list_->findField(QLatin1String(name)))
            fld->displayLabel = LoadZarnResString(IsCustomer() ? texts.first : texts.second);
    if (db::Field *fld = list_->findField(QStringLiteral("Inactive")))
        fld->displayLabel = QStringLiteral("I");
    if (db::Field *fld = list_->findField(QStringLiteral("BALANCE"))) {
        fld->displayLabel = LoadZarnResString(3076);
        fld->displayFormat = dmSys()->GetPriceDisplayFormat();
    }
    const int phoneWidth = listGrid_->columnWidth(4);
    listGrid_->dataSetModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DISPLAYNAME"), QStringLiteral("ADDR1"),
                                           QStringLiteral("CITY"), f.balance && IsCustomer() ? QStringLiteral("BALANCE") : QStringLiteral("PHONE"),
                                           QStringLiteral("Inactive")});
    // The fifth column keeps its width whichever it shows; its title sits
    // where its values do.
    if (phoneWidth > 0)
        listGrid_->setColumnWidth(4, phoneWidth);
    if (!id.isEmpty())
        list_->locate(QStringLiteral("ID"), {id}, {true, false});
    updateButtons();
    updateCurrentCompany();
}

QString TfrmContactEdt::CurrentID() const
{
    if (!list_->isActive() || list_->isEmpty())
        return QString();
    return list_->fieldByName(QStringLiteral("ID")).asString();
}

CardPage TfrmContactEdt::pageAt(int index) const
{
    QWidget *w = pages_ ? pages_->widget(index) : nullptr;
    return w ? CardPage(w->property("cardPage").toInt()) : CardPage::List;
}

CardPage TfrmContactEdt::currentPage() const
{
    return pageAt(pages_->currentIndex());
}

QWidget *TfrmContactEdt::pageWidget(CardPage page) const
{
    for (int i = 0; i < pages_->count(); ++i)
        if (pageAt(i) == page)
            return pages_->widget(i);
    return nullptr;
}

bool TfrmContactEdt::ShowPage(CardPage page)
{
    if (QWidget *w = pageWidget(page))
        pages_->setCurrentWidget(w);
    return currentPage() == page;
}

QPushButton *TfrmContactEdt::button(const QString &name) const
{
    return buttons_.value(name);
}

void TfrmContactEdt::SetEditorOpen(bool open)
{
    editorOpen_ = open;
    updateButtons();
}

void TfrmContactEdt::pageChanged(int index)
{
    if (changingPage_)
        return;
    const CardPage from = pageAt(shownIndex_);
    const CardPage to = pageAt(index);
    bool allowed = false;
    ui::runGuarded([&] { allowed = enterPage(from, to); });
    if (!allowed) {
        // Refused: the card stays where it was.
        changingPage_ = true;
        pages_->setCurrentIndex(shownIndex_);
        changingPage_ = false;
        return;
    }
    shownIndex_ = index;
    updateButtons();
}

bool TfrmContactEdt::enterPage(CardPage from, CardPage to)
{
    if (from == to)
        return true;
    if (from == CardPage::List && CurrentID().isEmpty())
        return false;
    if (from == CardPage::Notes)
        postNames();
    if (from == CardPage::Samples) {
        if (issuing_)
            endIssue();
        else
            postSample();
    }
    const bool customer = IsCustomer();
    if ((to == CardPage::Addresses || to == CardPage::Lead || to == CardPage::Notes || to == CardPage::Samples) &&
        !locateNames(CurrentID()))
        return false;
    if (customer && to == CardPage::OE) {
        try {
            openDocuments();
        } catch (...) {
            ui::showMessage(ui::MessageKind::Error, 6385, LoadZarnResString(6385));
            return false;
        }
    }
    if (customer && to == CardPage::IP) {
        try {
            openPurchaseOrders();
        } catch (...) {
            ui::showMessage(ui::MessageKind::Error, 6386, LoadZarnResString(6386));
            return false;
        }
    }
    closePageData(from);
    switch (to) {
    case CardPage::AR:
        openAccounts();
        break;
    case CardPage::Notes:
        whichNotes_->setCurrentIndex(0);
        notes_->bind(names_.get(), QStringLiteral("NOTES"));
        notes_->verticalScrollBar()->setValue(notes_->verticalScrollBar()->maximum());
        break;
    case CardPage::Groups:
        openGroups();
        break;
    case CardPage::Messages:
        openMessages();
        break;
    case CardPage::Complaints:
        openComplaints();
        break;
    case CardPage::Samples:
        openSamples();
        break;
    case CardPage::List:
        if (groupsChanged_ && groupsChoice_->currentData().toLongLong() >= 0)
            OpenList(CurrentID());
        groupsChanged_ = false;
        break;
    default:
        break;
    }
    return true;
}

void TfrmContactEdt::closePageData(CardPage page)
{
    switch (page) {
    case CardPage::AR:
        accounts_->close();
        aging_->close();
        custBal_->close();
        break;
    case CardPage::OE:
        lookupsOpen_ = false;
        documents_->close();
        break;
    case CardPage::IP:
        purchaseOrders_->close();
        break;
    default:
        break;
    }
}

void TfrmContactEdt::openAccounts()
{
    const QString id = CurrentID();
    const QString money = dmSys()->GetPriceDisplayFormat();
    // A missing aging row hides the box; the account and balance are shown
    // as far as they can be read.
    bool aged = false;
    ui::runGuarded([&] {
        aging_->close();
        aging_->setParam(QStringLiteral("ID"), id);
        aging_->open();
        aged = !aging_->isEmpty();
    });
    agingBox_->setVisible(aged);
    try {
        accounts_->close();
        accounts_->setSql(CardAccountsSql(AccountShow(accountShow_->currentIndex())));
        accounts_->setParam(QStringLiteral("ID"), id);
        accounts_->open();
        label(*accounts_, "INVNO", 3036, {}, 9);
        label(*accounts_, "DT", 3002, db::shortDateFormat(), 10);
        // The union's date can come back as text: it shows as a date all the same.
        if (db::Field *dt = accounts_->findField(QStringLiteral("DT")))
            dt->onGetText = [](const db::Field &f) {
                const QVariant v = f.value();
                const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
                return d.isValid() ? d.toString(db::shortDateFormat()) : v.toString();
            };
        label(*accounts_, "DSP", 3007, {}, 26);
        label(*accounts_, "BAL", 3076, money, 10);
        label(*accounts_, "DEBIT", 3080, money, 10);
        label(*accounts_, "CREDIT", 3081, money, 10);
        grids_.value(int(CardPage::AR))
            ->dataSetModel()
            ->setColumns({QStringLiteral("INVNO"), QStringLiteral("DT"), QStringLiteral("DSP"), QStringLiteral("BAL"),
                          QStringLiteral("DEBIT"), QStringLiteral("CREDIT")});
    } catch (...) {
        // A missing account table leaves the grid empty.
    }
    const auto moneyText = [&](const db::DataSet &d, const char *f) {
        const db::Field *fld = d.findField(QLatin1String(f));
        return fld ? db::formatValue(db::FieldType::Money, QVariant::fromValue(fld->asMoney()), money) : QString();
    };
    owed_->clear();
    ui::runGuarded([&] {
        custBal_->close();
        custBal_->setParam(QStringLiteral("ID"), id);
        custBal_->open();
    });
    const bool balance = custBal_->isActive() && !custBal_->isEmpty();
    if (balance)
        owed_->setText(moneyText(*custBal_, "BALANCE"));
    else if (aged)
        owed_->setText(moneyText(*aging_, "BALANCE"));
    for (auto it = agingValues_.begin(); it != agingValues_.end(); ++it) {
        const QString key = it.key();
        QString text;
        if (key == QLatin1String("LASTPMT") || key == QLatin1String("LASTSALEDT")) {
            if (aged)
                text = (*aging_)[key].asDate().toString(db::shortDateFormat());
        } else if (key == QLatin1String("LSTSALEAMT") || key == QLatin1String("YTDSLS")) {
            if (aged)
                text = moneyText(*aging_, key.toLatin1().constData());
        } else if (balance) {
            text = moneyText(*custBal_, key.toLatin1().constData());
        } else if (aged && aging_->findField(key)) {
            // No balance row: the figures of the last aging.
            text = moneyText(*aging_, key.toLatin1().constData());
        }
        it.value()->setText(text);
    }
}

void TfrmContactEdt::openDocuments()
{
    const bool byEntity = multiAccount() && !entity_.isEmpty();
    lookupsOpen_ = true;
    documents_->close();
    documents_->setSql(CardDocumentsSql(byEntity));
    documents_->clearParams();
    documents_->setParam(QStringLiteral("ID"), CurrentID());
    if (byEntity)
        documents_->setParam(QStringLiteral("Entity"), entity_);
    documents_->open();
    const QString money = dmSys()->GetPriceDisplayFormat();
    label(*documents_, "DT_DSP", 3022, {}, 12);
    label(*documents_, "DATE", 3002, db::shortDateFormat(), 10);
    label(*documents_, "NUMBER", 3021, {}, 8);
    label(*documents_, "JOBNO", 3000, {}, 6);
    label(*documents_, "SALESMAN", 3082, {}, 14);
    label(*documents_, "INVTOTAL", 3023, money, 10);
    label(*documents_, "POSTED", 3072, {}, 5);
    label(*documents_, "MESSAGES", 3174, {}, 7);
    label(*documents_, "COMPLAINTS", 3175, {}, 8);
    label(*documents_, "HASIMAGE", 3224, {}, 5);
    grids_.value(int(CardPage::OE))
        ->dataSetModel()
        ->setColumns({QStringLiteral("DT_DSP"), QStringLiteral("DATE"), QStringLiteral("NUMBER"), QStringLiteral("JOBNO"),
                      QStringLiteral("SALESMAN"), QStringLiteral("INVTOTAL"), QStringLiteral("POSTED"), QStringLiteral("MESSAGES"),
                      QStringLiteral("COMPLAINTS"), QStringLiteral("HASIMAGE")});
}

void TfrmContactEdt::openPurchaseOrders()
{
    const bool byEntity = multiAccount() && !entity_.isEmpty();
    purchaseOrders_->close();
    purchaseOrders_->setSql(CardPurchaseOrdersSql(byEntity));
    purchaseOrders_->clearParams();
    purchaseOrders_->setParam(QStringLiteral("ID"), CurrentID());
    if (byEntity)
        purchaseOrders_->setParam(QStringLiteral("Entity"), entity_);
    purchaseOrders_->open();
    label(*purchaseOrders_, "DATE", 3002, db::shortDateFormat(), 10);
    label(*purchaseOrders_, "DT_DSP", 3022, {}, 10);
    label(*purchaseOrders_, "PONUMBER", 3021, {}, 8);
    label(*purchaseOrders_, "NUMBER", 3035, {}, 10);
    label(*purchaseOrders_, "COMPANY", 3069);
    label(*purchaseOrders_, "POCost", 3039, dmSys()->GetPriceDisplayFormat(), 10);
    label(*purchaseOrders_, "PORECEIPT", 3176, {}, 7);
    ui::DBGrid *grid = grids_.value(int(CardPage::IP));
    grid->dataSetModel()->setColumns({QStringLiteral("DATE"), QStringLiteral("DT_DSP"), QStringLiteral("PONUMBER"),
                                      QStringLiteral("NUMBER"), QStringLiteral("COMPANY"), QStringLiteral("POCost"),
                                      QStringLiteral("PORECEIPT")});
    StretchGridColumn(grid, purchaseOrders_->findField(QStringLiteral("COMPANY")));
}

void TfrmContactEdt::openMessages()
{
    if (!IsCustomer())
        return;
    const UserChoice &c = messageChoice_;
    const bool oneUser = !c.all->isChecked() && c.user->currentIndex() >= 0;
    messages_->close();
    messages_->setSql(CardMessagesSql(c.status->currentIndex() == 1, oneUser));
    messages_->clearParams();
    messages_->setParam(QStringLiteral("ID"), CurrentID());
    if (oneUser)
        messages_->setParam(QStringLiteral("User"), c.user->currentData().toString().toUpper());
    messages_->open();
    label(*messages_, "DOC_DSP2", 3021, {}, 10);
    label(*messages_, "TO_DSP", 3177, {}, 14);
    label(*messages_, "FROM_DSP", 3178, {}, 14);
    label(*messages_, "CREATEDATE", 3002, db::shortDateFormat(), 10);
    label(*messages_, "CREATETIME", 3172, {}, 5);
    label(*messages_, "ACTION", 3179, {}, 30);
    grids_.value(int(CardPage::Messages))
        ->dataSetModel()
        ->setColumns({QStringLiteral("DOC_DSP2"), QStringLiteral("TO_DSP"), QStringLiteral("FROM_DSP"), QStringLiteral("CREATEDATE"),
                      QStringLiteral("CREATETIME"), QStringLiteral("ACTION")});
    updateButtons();
}

void TfrmContactEdt::openComplaints()
{
    const UserChoice &c = complaintChoice_;
    const bool oneUser = !c.all->isChecked() && c.user->currentIndex() >= 0;
    complaints_->close();
    complaints_->setSql(CardComplaintsSql(c.status->currentIndex() == 1, oneUser));
    complaints_->clearParams();
    complaints_->setParam(QStringLiteral("ID"), CurrentID());
    if (oneUser)
        complaints_->setParam(QStringLiteral("User"), c.user->currentData().toString().toUpper());
    complaints_->open();
    label(*complaints_, "DOC_DSP2", 3021, {}, 10);
    label(*complaints_, "ACTIONBY_DSP", 3181, {}, 16);
    label(*complaints_, "RAISEDBY_DSP", 3180, {}, 16);
    label(*complaints_, "DATE_RAISE", 3112, db::shortDateFormat(), 10);
    label(*complaints_, "DATE_ACTIO", 3113, db::shortDateFormat(), 10);
    if (db::Field *cost = complaints_->findField(QStringLiteral("ESTCOST")))
        cost->displayFormat = QStringLiteral("#,##0.00");
    grids_.value(int(CardPage::Complaints))
        ->dataSetModel()
        ->setColumns({QStringLiteral("DOC_DSP2"), QStringLiteral("ACTIONBY_DSP"), QStringLiteral("RAISEDBY_DSP"),
                      QStringLiteral("DATE_RAISE"), QStringLiteral("DATE_ACTIO")});
    updateButtons();
}

void TfrmContactEdt::openGroups()
{
    groups_->close();
    groups_->open();
    if (db::Field *f = groups_->findField(QStringLiteral("DESCRIPT")))
        f->displayLabel = QStringLiteral("Group");
    if (db::Field *f = groups_->findField(QStringLiteral("TICKED")))
        f->displayLabel = QStringLiteral("Member");
    grids_.value(int(CardPage::Groups))->dataSetModel()->setColumns({QStringLiteral("DESCRIPT"), QStringLiteral("TICKED")});
}

bool TfrmContactEdt::pageRows(CardPage page) const
{
    const auto rows = [](const db::DataSet *d) { return d && d->isActive() && !d->isEmpty(); };
    switch (page) {
    case CardPage::List:
        return !CurrentID().isEmpty();
    case CardPage::Contacts:
        return rows(contacts_.get());
    case CardPage::Addresses:
        return rows(shipTo_.get());
    case CardPage::Lead:
        return rows(leads_.get());
    case CardPage::AR:
        return rows(accounts_.get());
    case CardPage::OE:
        return rows(documents_.get());
    case CardPage::IP:
        return rows(purchaseOrders_.get());
    case CardPage::Groups:
        return rows(groups_.get());
    case CardPage::Messages:
        return rows(messages_.get());
    case CardPage::Complaints:
        return rows(complaints_.get());
    case CardPage::Samples:
        return rows(samples_.get());
    case CardPage::Notes:
        return true;
    }
    return false;
}

void TfrmContactEdt::updateButtons()
{
    if (buttons_.isEmpty() || !pages_)
        return;
    CardState s;
    s.customer = IsCustomer();
    s.page = currentPage();
    s.listRows = !CurrentID().isEmpty();
    s.pageRows = pageRows(s.page);
    s.documentPlan = s.page == CardPage::OE && s.pageRows && (*documents_)[QStringLiteral("HASIMAGE")].asBoolean();
    s.salesInstalled = ModuleInstalled(kOrderEntryModule);
    s.editorOpen = editorOpen_;
    s.letterRegistered = bool(CardAnswers().pickLetterTemplate) && bool(CardAnswers().runReminderMerge);
    s.previousLetter = letterOn_;
    s.invSample = sampleRules_->settings().invSample;
    s.processRegistered = bool(CardAnswers().showProcessSamples);
    s.samplePick = s.page == CardPage::Samples &&
                   (samples_->state() == db::DataSetState::Edit || samples_->state() == db::DataSetState::Insert);
    const CardButtons b = CardButtonRule(s);
    letterOn_ = b.letterOn;
    const auto set = [this](const char *name, bool on) { buttons_.value(QLatin1String(name))->setEnabled(on); };
    set("btnNew", b.newOn);
    set("btnEdit", b.editOn);
    set("btnDelete", b.deleteOn);
    set("btnSales", b.salesOn);
    set("btnLetter", b.letterOn);
    set("btnConvert", b.convertOn);
    set("btnRelated", b.relatedOn);
    set("btnProcess", b.processOn);
    set("bbnCustByDoc", b.custByDocOn);
    set("btnPickList", b.pickListOn);
    set("btnAppro", bool(CardAnswers().printApproDocket) && s.listRows);
    set("btnReturn", bool(CardAnswers().showReturnSamples) && s.listRows);
    buttons_.value(QStringLiteral("btnConvert"))->setText(LoadZarnResString(b.convertCaption));
    buttons_.value(QStringLiteral("btnProcess"))->setText(LoadZarnResString(b.processCaption));
}

void TfrmContactEdt::updateCurrentCompany()
{
    const QString name = CurrentID().isEmpty() ? QString() : list_->fieldByName(QStringLiteral("DISPLAYNAME")).asString();
    for (QLabel *l : currentCompany_)
        l->setText(name);
}

bool TfrmContactEdt::locateNames(const QString &id)
{
    if (id.isEmpty())
        return false;
    postNames();
    names_->refresh();
    return names_->findKey({id});
}

void TfrmContactEdt::postNames()
{
    if (names_ && (names_->state() == db::DataSetState::Edit || names_->state() == db::DataSetState::Insert))
        names_->post();
}

bool TfrmContactEdt::eventFilter(QObject *watched, QEvent *event)
{
    if (pages_ && watched == pages_->tabBar() && event->type() == QEvent::KeyPress) {
        // On the tabs Right and Left go round, Up and Down do nothing.
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int n = pages_->count();
        if (key == Qt::Key_Right || key == Qt::Key_Left) {
            const int step = key == Qt::Key_Right ? 1 : -1;
            pages_->setCurrentIndex((pages_->currentIndex() + step + n) % n);
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            return true;
    }
    if (watched == notes_ && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Only coming to the memo from elsewhere on the card stamps it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ui::runGuarded([this] { EnterNotes(); });
    }
    if (watched == grids_.value(int(CardPage::Groups)) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ui::runGuarded([this] { ToggleGroup(); });
        return true;
    }
    // Enter on a new sample with its item typed stores it and begins the next.
    if (watched == grids_.value(int(CardPage::Samples)) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && samples_->state() == db::DataSetState::Insert &&
            !str(*samples_, "Item").trimmed().isEmpty()) {
            ui::runGuarded([this] {
                samples_->post();
                samples_->append();
            });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmContactEdt::EnterNotes()
{
    const QString id = CurrentID();
    if (id.isEmpty())
        return;
    if (names_->state() == db::DataSetState::Browse && names_->fieldByName(QStringLiteral("ID")).asString() != id &&
        !locateNames(id))
        return;
    const QString field = whichNotes_->currentIndex() == 0 ? QStringLiteral("NOTES") : QStringLiteral("APPRONOTES");
    if (names_->state() == db::DataSetState::Browse)
        names_->edit();
    const bool reverse = dmSys()->MainCon()->scalar(QStringLiteral("SELECT ReverseNotes FROM Sys")).toBool();
    QString text = (*names_)[field].asString();
    const int caret = StampNotes(text, CardNotesStamp(QDateTime::currentDateTime(), CurrentModuleUser().userName), reverse);
    (*names_)[field].setAsString(text);
    if (notes_->toPlainText() != text)
        notes_->setPlainText(text);
    QTextCursor cursor = notes_->textCursor();
    cursor.setPosition(qMin(caret, int(notes_->toPlainText().size())));
    notes_->setTextCursor(cursor);
}

void TfrmContactEdt::ToggleGroup()
{
    const QString id = CurrentID();
    if (id.isEmpty() || !pageRows(CardPage::Groups))
        return;
    dm_.ToggleGroup(id, (*groups_)[QStringLiteral("GROUP")].asLargeInt());
    groups_->refresh();
    groupsChanged_ = true;
}

void TfrmContactEdt::editRow(bool complaint, bool isNew)
{
    db::Query &ds = complaint ? *complaints_ : *messages_;
    const QString user = CurrentModuleUser().userName;
    if (isNew) {
        ds.append();
        ds[QStringLiteral("CUSTID")].setAsString(CurrentID());
        // The one who writes it is the one it comes from.
        ds[complaint ? QStringLiteral("RAISEDBY") : QStringLiteral("FROM")].setAsString(user);
    } else {
        if (ds.isEmpty())
            return;
        ds.edit();
    }
    const bool admin = CurrentModuleUser().accessLevel == QLatin1Char('9');
    const QString caption = QString(isNew ? QStringLiteral("New ") : QStringLiteral("Edit ")) +
                            (complaint ? QStringLiteral("Complaint") : QStringLiteral("Message"));
    if (complaint) {
        TfrmComplaints form(ds, admin, this);
        form.setWindowTitle(caption);
        CenterForm(&form);
        ui::prompter().runModal(form);
    } else {
        TfrmPendEdt form(ds, admin, this);
        form.setWindowTitle(caption);
        CenterForm(&form);
        ui::prompter().runModal(form);
    }
    if (ds.state() != db::DataSetState::Browse)
        ds.cancel();
    complaint ? openComplaints() : openMessages();
}

void TfrmContactEdt::New()
{
    const int word = dm_.KindWord();
    switch (currentPage()) {
    case CardPage::List: {
        if (!ui::confirm(5040, FormatZarnMessage(5040, QList<int>{word}, QVariantList{})))
            return;
        names_->append();
        const QVariantMap defaults = dm_.NewRowDefaults(entity_);
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            names_->fieldByName(it.key()).setValue(it.value());
        // The number is used up even when the dialog is cancelled.
        TSysNumbers(*dmSys()).SetNextCustomerNumber(names_->fieldByName(QStringLiteral("ID")));
        const QString id = names_->fieldByName(QStringLiteral("ID")).asString();
        bool stored = false;
        {
            TfrmCustMod form(*names_, QStringLiteral("New ") + windowTitle(), IsCustomer());
            if (IsCustomer())
                form.setAlsoStore([this, id] {
                    dm_.con().execute(QStringLiteral("INSERT INTO CustBal (CUSTID) VALUES (:ID)"), {{QStringLiteral("ID"), id}});
                });
            stored = ui::prompter().runModal(form) == QDialog::Accepted;
        }
        OpenList(id);
        if (stored && CheckRights(CurrentModuleUser().userName, kRightLeadAfterNew))
            NewLead(*leads_, id, IsCustomer());
        return;
    }
    case CardPage::Contacts:
        NewContact(*contacts_, CurrentID(), IsCustomer());
        return;
    case CardPage::Addresses:
        NewShipTo(*shipTo_, CurrentID(), list_->fieldByName(QStringLiteral("COMPANY")).asString(), IsCustomer());
        return;
    case CardPage::Lead:
        NewLead(*leads_, CurrentID(), IsCustomer());
        return;
    case CardPage::Messages:
        editRow(false, true);
        return;
    case CardPage::Complaints:
        editRow(true, true);
        return;
    default:
        return;
    }
}

void TfrmContactEdt::Edit()
{
    switch (currentPage()) {
    case CardPage::List: {
        const int word = dm_.KindWord();
        if (!ui::confirm(5370, FormatZarnMessage(5370, QList<int>{word}, QVariantList{})))
            return;
        const QString id = CurrentID();
        if (!locateNames(id))
            throw EZarnException(6006, {word});
        names_->edit();
        {
            TfrmCustMod form(*names_, QStringLiteral("Edit ") + windowTitle(), IsCustomer());
            ui::prompter().runModal(form);
        }
        listGrid_->setFocus();
        OpenList(id);
        return;
    }
    case CardPage::Contacts:
        EditContact(*contacts_);
        return;
    case CardPage::Addresses:
        EditShipTo(*shipTo_);
        return;
    case CardPage::Lead:
        EditLead(*leads_);
        return;
    case CardPage::Messages:
        editRow(false, false);
        return;
    case CardPage::Complaints:
        editRow(true, false);
        return;
    case CardPage::Samples: {
        ui::DBGrid *grid = grids_.value(int(CardPage::Samples));
        samples_->edit();
        if (samples_->state() == db::DataSetState::Edit) {
            grid->setEditing(true);
            grid->setFocus();
        }
        return;
    }
    default:
        return;
    }
}

void TfrmContactEdt::Delete()
{
    switch (currentPage()) {
    case CardPage::List: {
        const QString id = CurrentID();
        if (id.isEmpty() || !locateNames(id))
            throw EZarnException(6006, {dm_.KindWord()});
        if (dm_.DeleteCustomer(id))
            OpenList();
        return;
    }
    case CardPage::Contacts:
        if (dm_.DeleteDetail(QStringLiteral("CONTACT"), contacts_->recordNumber(), 103))
            contacts_->refresh();
        break;
    case CardPage::Addresses:
        if (dm_.DeleteDetail(QStringLiteral("SHIPTO"), shipTo_->recordNumber(), 100))
            shipTo_->refresh();
        break;
    case CardPage::Lead:
        if (dm_.DeleteDetail(QStringLiteral("CUSTLEAD"), leads_->recordNumber(), 343))
            leads_->refresh();
        break;
    case CardPage::Samples:
        if (!pageRows(CardPage::Samples))
            return;
        samples_->deleteRecord();
        break;
    default:
        // Messages and complaints are never deleted here.
        return;
    }
    updateButtons();
}

void TfrmContactEdt::Sales()
{
    if (!IsCustomer())
        return;
    const QString id = CurrentID();
    if (id.isEmpty() || !locateNames(id))
        throw EZarnException(6006, {27});
    orders::OpenInvoiceEditor(false, id, QString());
}

void TfrmContactEdt::Letter()
{
    QString macro, savePath;
    if (!PickLetterTemplate(macro, savePath))
        return;
    const QString contact =
        currentPage() == CardPage::Contacts && pageRows(CardPage::Contacts) ? str(*contacts_, "CONTACT") : QString();
    RunReminderMerge(CurrentID(), contact, macro, IsCustomer(), savePath);
}

void TfrmContactEdt::Convert()
{
    if (currentPage() == CardPage::OE) {
        const bool plan = pageRows(CardPage::OE) && (*documents_)[QStringLiteral("HASIMAGE")].asBoolean();
        plan ? RemovePlan() : AttachPlan();
        return;
    }
    if (IsCustomer() || currentPage() != CardPage::List)
        return;
    if (!ui::confirm(11002, LoadZarnResString(11002)))
        return;
    dm_.ConvertProspect(CurrentID());
    OpenList();
}

void TfrmContactEdt::Related()
{
    if (IsCustomer() && !CurrentID().isEmpty())
        ShowCustomerRelations(CurrentID());
}

void TfrmContactEdt::Process()
{
    switch (currentPage()) {
    case CardPage::List: {
        QString id;
        if (!AdvancedFind(id, IsCustomer(), entity_))
            return;
        // The list is found again by the number chosen, and stands on it.
        findBy_->setCurrentIndex(int(CardFindBy::ID));
        find_->setText(id.trimmed());
        OpenList(id);
        return;
    }
    case CardPage::Notes: {
        postNames();
        if (!PrinterInstalled()) {
            ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
            return;
        }
        TCustNoteRpt report(dm_.KindWord(), CurrentID(), list_->fieldByName(QStringLiteral("DISPLAYNAME")).asString(),
                            (*names_)[QStringLiteral("NOTES")].asString(), this);
        Print_bRun(report);
        return;
    }
    case CardPage::Samples:
        if (salesperson_->currentIndex() <= 0)
            throw EZarnException(6360, {344});
        ShowProcessSamples(CurrentID(), salesperson_->currentText());
        samples_->refresh();
        return;
    default:
        return;
    }
}

void TfrmContactEdt::CustByDoc()
{
    QString customer, number, type;
    if (PickCustomerByDocument(entity_, customer, number, type))
        orders::OpenDocumentEditor(customer, number, type);
}

void TfrmContactEdt::AttachPlan()
{
    if (!pageRows(CardPage::OE))
        return;
    const QString folder = dmSys()->MainCon()->scalar(QStringLiteral("SELECT PlanPath FROM Sys")).toString();
    const auto file = ui::prompter().openFile(QStringLiteral("Open"), folder, PlanFileFilter());
    if (!file)
        return;
    const std::optional<PlanFile> plan = ReadPlanFile(*file);
    // A file of any other kind is passed over.
    if (!plan)
        return;
    const QString type = str(*documents_, "TYPE"), number = str(*documents_, "NUMBER");
    StorePlan(*dmSys()->MainCon(), type, number, *plan);
    documents_->refresh();
    updateButtons();
}

void TfrmContactEdt::RemovePlan()
{
    const QString type = str(*documents_, "TYPE"), number = str(*documents_, "NUMBER");
    if (type.trimmed().isEmpty() || !ui::confirm(11013, LoadZarnResString(11013)))
        return;
    cm::RemovePlan(*dmSys()->MainCon(), type, number);
    documents_->refresh();
    updateButtons();
}

void TfrmContactEdt::ViewPlan()
{
    if (!pageRows(CardPage::OE) || !(*documents_)[QStringLiteral("HASIMAGE")].asBoolean())
        return;
    const QString type = str(*documents_, "TYPE"), number = str(*documents_, "NUMBER");
    if (PlanOf(*dmSys()->MainCon(), type, number).isPdf) {
        const QByteArray pdf = dmSys()
                                   ->MainCon()
                                   ->scalar(QStringLiteral("SELECT IMAGE FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"),
                                            {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}})
                                   .toByteArray();
        pdfview::ShowBlob(pdf);
        return;
    }
    ShowPlan(type, number);
}

void TfrmContactEdt::PrintDocument()
{
    if (!pageRows(CardPage::OE))
        return;
    orders::PrintCustomerDocument(4, GetDocType(str(*documents_, "TYPE")), str(*documents_, "NUMBER"));
}

void TfrmContactEdt::PreviewPurchaseOrder()
{
    if (!pageRows(CardPage::IP))
        return;
    if (!orders::EditorDialogAnswers().printPurchaseOrders) {
        // Purchase-order printing is not part of this program's build.
        ui::showMessage(ui::MessageKind::Info, 8104, LoadZarnResString(8104));
        return;
    }
    orders::PreviewPurchaseOrders(QString(), str(*purchaseOrders_, "ID"), str(*purchaseOrders_, "NUMBER"), QString());
}

void InstallContactCards()
{
    SetCardOpener([](QWidget *main, bool isCustomer) -> QWidget * {
        auto *cm = qobject_cast<TfrmCMMain *>(main);
        return new TfrmContactEdt(isCustomer, cm ? cm->Entity : QString());
    });
}

} // namespace zarn::cm
