#include "zarn/cm/ContactEdt.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/AdvFind.h"
#include "zarn/cm/CMMain.h"
#include "zarn/cm/ContactDialogs.h"
#include "zarn/cm/CustByDoc.h"
#include "zarn/cm/CustMod.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/InvoiceEditor.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

constexpr int kRightLeadAfterNew = 52;

enum Page { PageList, PageContacts, PageAddresses, PageLead };

} // namespace

QString CardListSql(bool isCustomer, const CardListFilter &f, db::Params &params)
{
    const QString table = isCustomer ? QStringLiteral("CUST") : QStringLiteral("PROSPECT");
    QString sql = QStringLiteral("SELECT C.ID, C.COMPANY, C.FIRSTNAME, C.ADDR1, C.CITY, C.PHONE, C.BUSRES, C.Inactive FROM ") +
                  table + QStringLiteral(" C");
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
            params.insert(QStringLiteral("Find"), QLatin1Char('%') + db::likeEscape(text) + QLatin1Char('%'));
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
    list_ = std::make_unique<db::Query>(con);
    db::Field &display = list_->addCalculatedField(QStringLiteral("DISPLAYNAME"), db::FieldType::String, 80);
    Q_UNUSED(display);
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

    auto *layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pcCustomer"));
    auto *listPage = new QWidget(pages_);
    listPage->setObjectName(QStringLiteral("tsList"));
    buildList(listPage);
    pages_->addTab(listPage, QStringLiteral("List"));
    const auto gridPage = [&](const QString &name, const QString &caption, db::Table &ds, const QStringList &columns,
                              const QList<int> &labels) {
        auto *page = new QWidget(pages_);
        page->setObjectName(name);
        auto *l = new QVBoxLayout(page);
        auto *grid = new ui::DBGrid(&ds, caption, page);
        grid->setObjectName(QStringLiteral("grd") + name.mid(2));
        ds.open();
        for (int i = 0; i < columns.size() && i < labels.size(); ++i)
            if (db::Field *f = ds.findField(columns.at(i)))
                f->displayLabel = LoadZarnResString(labels.at(i));
        grid->dataSetModel()->setColumns(columns);
        l->addWidget(grid);
        pages_->addTab(page, caption);
        connect(&ds, &db::DataSet::stateChanged, this, [this] { updateButtons(); });
    };
    gridPage(QStringLiteral("tsContacts"), QStringLiteral("Contacts"), *contacts_,
             {QStringLiteral("CONTACT"), QStringLiteral("TITLE"), QStringLiteral("PHONE"), QStringLiteral("EXT"), QStringLiteral("FAX")},
             {3163, 3164, 3165, 3167, 3166});
    gridPage(QStringLiteral("tsAddresses"), QStringLiteral("Addresses"), *shipTo_,
             {QStringLiteral("DESC"), QStringLiteral("ADDR1"), QStringLiteral("CITY")}, {3007, 3168, 3169});
    gridPage(QStringLiteral("tsLead"), QStringLiteral("Lead"), *leads_,
             {QStringLiteral("DATE"), QStringLiteral("SOURCECODE"), QStringLiteral("LEADCODE"), QStringLiteral("CHANNEL"),
              QStringLiteral("DAY"), QStringLiteral("TIME"), QStringLiteral("AMPM")},
             {3002, 3139, 3007, 3170, 3171, 3172, 3173});
    // A lead's time of day, hours without a leading zero ("9:30").
    (*leads_)[QStringLiteral("TIME")].editMask = QStringLiteral("!90:00;1;_");
    layout->addWidget(pages_, 1);

    auto *buttons = new QHBoxLayout;
    const auto addButton = [&](const QString &name, int caption, void (TfrmContactEdt::*action)()) {
        auto *b = new QPushButton(LoadZarnResString(caption), this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, action] { ui::runGuarded([this, action] { (this->*action)(); }); });
        buttons->addWidget(b);
        buttons_.insert(name, b);
    };
    addButton(QStringLiteral("btnNew"), 2048, &TfrmContactEdt::New);
    addButton(QStringLiteral("btnEdit"), 2027, &TfrmContactEdt::Edit);
    addButton(QStringLiteral("btnDelete"), 2004, &TfrmContactEdt::Delete);
    addButton(QStringLiteral("btnSales"), 2093, &TfrmContactEdt::Sales);
    addButton(QStringLiteral("btnConvert"), 2012, &TfrmContactEdt::Convert);
    addButton(QStringLiteral("bbnCustByDoc"), 2116, &TfrmContactEdt::CustByDoc);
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

    connect(pages_, &QTabWidget::currentChanged, this, [this] { updateButtons(); });
    auto *receipt = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(receipt, &QShortcut::activated, this, [this] {
        if (IsCustomer() && !CurrentID().isEmpty())
            orders::ShowPaymentReceipt(CurrentID(), QString(), QString());
    });
    if (TfrmCMMain *main = CMMain()) {
        editorOpen_ = main->OpenEditor() != nullptr;
        connect(main, &TfrmCMMain::editorOpenChanged, this, &TfrmContactEdt::SetEditorOpen);
    }
    OpenList();
    resize(681, 360);
    find_->setFocus();
}

TfrmContactEdt::~TfrmContactEdt()
{
    // Details first: they follow the list.
    leads_.reset();
    shipTo_.reset();
    contacts_.reset();
}

void TfrmContactEdt::buildList(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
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
    groups_ = new QComboBox(page);
    groups_->setObjectName(QStringLiteral("cbGroups"));
    groups_->addItem(QStringLiteral("All"), -1);
    {
        db::Query q(dmSys()->MainCon(), QStringLiteral("SELECT \"GROUP\", DESCRIPT FROM GROUPS ORDER BY zrecno"));
        q.open();
        for (; !q.eof(); q.next())
            groups_->addItem(q.fieldByName(QStringLiteral("DESCRIPT")).asString().trimmed(),
                             q.fieldByName(QStringLiteral("GROUP")).asLargeInt());
    }
    exact_ = new QCheckBox(QStringLiteral("Exact Find"), page);
    exact_->setObjectName(QStringLiteral("cbExact"));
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
    controls->addWidget(ui::buddyLabel(QStringLiteral("Groups"), groups_, page), 1, 0);
    controls->addWidget(groups_, 1, 1);
    controls->addWidget(exact_, 2, 1);
    controls->addWidget(inactive_, 2, 2);
    auto *process = new QPushButton(LoadZarnResString(2139), page);
    process->setObjectName(QStringLiteral("btnProcess"));
    controls->addWidget(process, 2, 4);
    connect(process, &QPushButton::clicked, this, [this] {
        QString id;
        if (!AdvancedFind(id, IsCustomer(), entity_))
            return;
        // The list is found again by the number chosen, and stands on it.
        findBy_->setCurrentIndex(int(CardFindBy::ID));
        find_->setText(id.trimmed());
        ui::runGuarded([this, id] { OpenList(id); });
    });
    listGrid_ = new ui::DBGrid(list_.get(), customer ? QStringLiteral("Customers") : QStringLiteral("Prospects"), page);
    listGrid_->setObjectName(QStringLiteral("grdList"));
    layout->addWidget(listGrid_, 1);
    layout->addLayout(controls);

    // Names, addresses and numbers only: other keys are dropped.
    find_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 &'.]*")), find_));
    findButton->setEnabled(false);
    const auto reopen = [this] { ui::runGuarded([this] { OpenList(CurrentID()); }); };
    connect(findButton, &QPushButton::clicked, this, reopen);
    connect(find_, &QLineEdit::returnPressed, this, reopen);
    connect(find_, &QLineEdit::textChanged, this, [this, findButton, reopen](const QString &t) {
        findButton->setEnabled(!t.trimmed().isEmpty());
        if (t.isEmpty())
            reopen();
    });
    connect(findBy_, &QComboBox::currentIndexChanged, this, [this] { find_->clear(); });
    connect(orderBy_, &QComboBox::currentIndexChanged, this, reopen);
    connect(groups_, &QComboBox::currentIndexChanged, this, reopen);
    connect(exact_, &QCheckBox::toggled, this, reopen);
    connect(inactive_, &QCheckBox::toggled, this, reopen);
    connect(listGrid_, &QAbstractItemView::doubleClicked, this, [this] {
        if (buttons_.value(QStringLiteral("btnSales"))->isEnabled())
            ui::runGuarded([this] { Sales(); });
    });
    connect(list_.get(), &db::DataSet::stateChanged, this, [this] { updateButtons(); });
}

CardListFilter TfrmContactEdt::filter() const
{
    CardListFilter f;
    f.findText = find_->text();
    f.findBy = CardFindBy(findBy_->currentIndex());
    f.orderBy = CardOrderBy(orderBy_->currentIndex());
    f.exact = exact_->isChecked();
    f.inactive = inactive_->isChecked();
    f.group = groups_->currentData().toLongLong();
    if (dmSys()->MainCon()->scalar(QStringLiteral("SELECT MULTIACCT FROM Sys")).toBool())
        f.entity = entity_;
    return f;
}

void TfrmContactEdt::OpenList(const QString &id)
{
    db::Params params;
    const QString sql = CardListSql(IsCustomer(), filter(), params);
    list_->close();
    list_->setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        list_->setParam(it.key(), it.value());
    list_->open();
    const std::pair<const char *, std::pair<int, int>> labels[] = {
        {"ID", {3026, 3031}},    {"DISPLAYNAME", {3027, 3032}}, {"ADDR1", {3043, 3046}},
        {"CITY", {3044, 3047}},  {"PHONE", {3045, 3048}}};
    for (const auto &[name, texts] : labels)
        if (db::Field *f = list_->findField(QLatin1String(name)))
            f->displayLabel = LoadZarnResString(IsCustomer() ? texts.first : texts.second);
    if (db::Field *f = list_->findField(QStringLiteral("Inactive")))
        f->displayLabel = QStringLiteral("I");
    listGrid_->dataSetModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DISPLAYNAME"), QStringLiteral("ADDR1"),
                                           QStringLiteral("CITY"), QStringLiteral("PHONE"), QStringLiteral("Inactive")});
    if (!id.isEmpty())
        list_->locate(QStringLiteral("ID"), {id}, {true, false});
    updateButtons();
}

QString TfrmContactEdt::CurrentID() const
{
    if (!list_->isActive() || list_->isEmpty())
        return QString();
    return list_->fieldByName(QStringLiteral("ID")).asString();
}

int TfrmContactEdt::page() const
{
    return pages_->currentIndex();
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

void TfrmContactEdt::updateButtons()
{
    if (buttons_.isEmpty())
        return;
    const bool customer = IsCustomer();
    const bool rows = !CurrentID().isEmpty();
    const auto set = [this](const char *name, bool on) { buttons_.value(QLatin1String(name))->setEnabled(on); };
    const auto detailRows = [this](Page p) {
        db::Table *t = p == PageContacts ? contacts_.get() : p == PageAddresses ? shipTo_.get() : leads_.get();
        return t->isActive() && !t->isEmpty();
    };
    set("bbnCustByDoc", customer && page() == PageList);
    switch (page()) {
    case PageList:
        set("btnNew", true);
        set("btnEdit", rows);
        set("btnDelete", !customer && rows);
        set("btnSales", customer && rows && !editorOpen_);
        set("btnConvert", !customer && rows);
        break;
    default: {
        const bool any = detailRows(Page(page()));
        set("btnNew", rows);
        set("btnEdit", any);
        set("btnDelete", any);
        set("btnSales", false);
        set("btnConvert", false);
    }
    }
}

bool TfrmContactEdt::locateNames(const QString &id)
{
    names_->refresh();
    return names_->findKey({id});
}

void TfrmContactEdt::New()
{
    const int word = dm_.KindWord();
    switch (page()) {
    case PageList: {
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
    case PageContacts:
        NewContact(*contacts_, CurrentID(), IsCustomer());
        return;
    case PageAddresses:
        NewShipTo(*shipTo_, CurrentID(), list_->fieldByName(QStringLiteral("COMPANY")).asString(), IsCustomer());
        return;
    case PageLead:
        NewLead(*leads_, CurrentID(), IsCustomer());
        return;
    }
}

void TfrmContactEdt::Edit()
{
    switch (page()) {
    case PageList: {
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
    case PageContacts:
        EditContact(*contacts_);
        return;
    case PageAddresses:
        EditShipTo(*shipTo_);
        return;
    case PageLead:
        EditLead(*leads_);
        return;
    }
}

void TfrmContactEdt::Delete()
{
    switch (page()) {
    case PageList: {
        const QString id = CurrentID();
        if (id.isEmpty() || !locateNames(id))
            throw EZarnException(6006, {dm_.KindWord()});
        const bool deleted = dm_.DeleteCustomer(id);
        if (deleted)
            OpenList();
        return;
    }
    case PageContacts:
        if (dm_.DeleteDetail(QStringLiteral("CONTACT"), contacts_->recordNumber(), 103))
            contacts_->refresh();
        return;
    case PageAddresses:
        if (dm_.DeleteDetail(QStringLiteral("SHIPTO"), shipTo_->recordNumber(), 100))
            shipTo_->refresh();
        return;
    case PageLead:
        if (dm_.DeleteDetail(QStringLiteral("CUSTLEAD"), leads_->recordNumber(), 343))
            leads_->refresh();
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

void TfrmContactEdt::Convert()
{
    if (IsCustomer() || page() != PageList)
        return;
    if (!ui::confirm(11002, LoadZarnResString(11002)))
        return;
    const QString id = CurrentID();
    dm_.ConvertProspect(id);
    OpenList();
}

void TfrmContactEdt::CustByDoc()
{
    QString customer, number, type;
    if (PickCustomerByDocument(entity_, customer, number, type))
        orders::OpenDocumentEditor(customer, number, type);
}

void InstallContactCards()
{
    SetCardOpener([](QWidget *main, bool isCustomer) -> QWidget * {
        auto *cm = qobject_cast<TfrmCMMain *>(main);
        return new TfrmContactEdt(isCustomer, cm ? cm->Entity : QString());
    });
}

} // namespace zarn::cm
