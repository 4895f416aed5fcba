/*
 * Leads the user through six stages that gather what is needed to turn a Skivra file into a quote
 * for an existing or a new customer. The host shows one stage widget at a time, enables its
 * buttons by asking that stage, and moves on once the stage has validated itself. Answers collect
 * in kept_, which refills a stage on the way back; going forward, stages 2 to 4 are read afresh
 * from the file. Stage 3 is passed over for an existing customer. Next on the last stage closes
 * the window and hands a copy of the answers to BuildQuoteFromSkivraFile.
 */
#include "zarn/cm/SkivraImport.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/DupCust.h"
#include "zarn/cm/FloorPlanTexts.h"
#include "zarn/cm/SkivraFile.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/base/DocPick.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/orders/ChangeUOM.h"
#include "zarn/orders/DocumentGuards.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::cm {

using db::Money;

namespace {

// Each byte becomes one Latin-1 character, so the literals passed here must not hold UTF-8 text
// beyond ASCII.
QString L(const char *t)
{
    return QString::fromLatin1(t);
}

// Rows of a bound select as maps of column to value.
QList<QVariantMap> rows(const db::ConnectionPtr &con, const QString &sql, const db::Params &params = {})
{
    db::Query q(con);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<QVariantMap> out;
    for (q.first(); !q.eof(); q.next()) {
        QVariantMap r;
        // Keys are upper-cased because callers look columns up in capitals, whatever case the SQL
        // used: SalesMan is found as SALESMAN. A key that is not in the map reads as an empty
        // string, 0 or false.
        for (const auto &f : q.fields())
            r.insert(f->name().toUpper(), f->value());
        out.append(r);
    }
    return out;
}

QLineEdit *edit(QWidget *parent, const char *name, int maxLen)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // A maxLen of 0 leaves Qt's own limit and sets no width. With characters 7 pixels wide on
    // average, a length of 6 gives 24 + 42 = 66 pixels, while 35 would give 269 and is held to
    // 240.
    if (maxLen > 0) {
        e->setMaxLength(maxLen);
        // Wide enough to read what the column holds, without growing the
        // stage past the screen for the long ones.
        e->setMinimumWidth(std::min(240, 24 + maxLen * e->fontMetrics().averageCharWidth()));
    }
    return e;
}

QRadioButton *radio(QWidget *parent, const char *name, const char *caption)
{
    auto *r = new QRadioButton(QLatin1String(caption), parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

// A check run whenever the edit is left: its refusal is shown and the focus
// stays on the edit.
void checkWhenLeft(QObject *context, QLineEdit *e, const std::function<void()> &check)
{
    // The context is the stage, so the link ends with it and no check runs for a deleted stage.
    // Exceptions are caught here because they must not travel through Qt's signal delivery.
    QObject::connect(e, &QLineEdit::editingFinished, context, [e, check] {
        try {
            check();
        } catch (const std::exception &ex) {
            ui::showError(ex);
            e->setFocus();
        }
    });
}

// ---- Stage 1: the file -------------------------------------------------

class TfrSkivraStage1 : public TfrmSkivraFrameBase {
public:
    explicit TfrSkivraStage1(QWidget *parent) : TfrmSkivraFrameBase(parent)
    {
        setObjectName(L("frSkivraStage1"));
        auto *gb = new QGroupBox(L("Skivra File to Import"), this);
        gb->setObjectName(L("gbSkivraFile"));
        edFile = edit(gb, "edFile", 0);
        edFile->setMinimumWidth(320);
        auto *lay = new QFormLayout(gb);
        lay->addRow(L("File Name :"), edFile);
        auto *outer = new QVBoxLayout(this);
        outer->addWidget(gb);
        outer->addStretch();
        // The host answers this signal by asking CanGoNext again; without it the Next button would
        // keep its old state while the user types.
        connect(edFile, &QLineEdit::textChanged, this, &TfrmSkivraFrameBase::changed);
        checkWhenLeft(this, edFile, [this] { CheckSkivraFileName(edFile->text()); });
    }
    int Stage() const override { return 1; }
    void FocusFirstControl() override { edFile->setFocus(); }
    // Some text is enough to enable Next; whether the file exists and can be read is settled in
    // ValidateBeforeNext.
    bool CanGoNext() override { return !edFile->text().trimmed().isEmpty(); }
    bool CanGoBack() override { return false; }
    bool CanPick() override { return edFile->hasFocus(); }
    void DoPick() override
    {
        if (auto f = ui::prompter().openFile(L("Skivra File to Import"), edFile->text(), L("Skivra xml File (*.xml)")))
            edFile->setText(*f);
    }
    // A stage can hold the user in two ways: returning false does so silently, and throwing makes
    // the host show the message. The file is parsed in full here and the result dropped; stages 2
    // to 4 load it again, so it must still be there then.
    bool ValidateBeforeNext() override
    {
        if (edFile->text().trimmed().isEmpty())
            return false;
        ValidateSkivraFile(edFile->text());
        return true;
    }
    QLineEdit *edFile;
};

// ---- Stage 2: the customer found ----------------------------------------

class TfrSkivraStage2 : public TfrmSkivraFrameBase {
public:
    TfrSkivraStage2(QWidget *parent, db::ConnectionPtr con) : TfrmSkivraFrameBase(parent), con_(std::move(con))
    {
        setObjectName(L("frSkivraStage2"));
        gbFromFile = new QGroupBox(L("From File"), this);
        gbFromFile->setObjectName(L("gbFromFile"));
        auto *grid = new QGridLayout(gbFromFile);
        // Seventeen captions, in the order in which LoadFromFile fills the value labels; the blank
        // one stands beside the second address line.
        const char *captions[] = {"Company Name :", "Store Name :", "Store # :", "Account # :", "First Name :",
                                  "Surname :", "Address :", "", "City :", "State :", "Zip Code :", "Country :",
                                  "Home Phone :", "Cell Phone :", "Business Phone :", "Business Fax :", "Email :"};
        int i = 0;
        for (const char *c : captions) {
            auto *value = new QLabel(gbFromFile);
            value->setObjectName(QStringLiteral("lbValue%1").arg(i));
            // Nine rows to a pair of columns: caption 11, Country, goes to row 2 of grid columns 2
            // and 3.
            grid->addWidget(new QLabel(QLatin1String(c), gbFromFile), i % 9, (i / 9) * 2);
            grid->addWidget(value, i % 9, (i / 9) * 2 + 1);
            values.append(value);
            ++i;
        }
        rgCustomer = new QGroupBox(L("Zarn Customer"), this);
        rgCustomer->setObjectName(L("rgCustomer"));
        auto *rc = new QVBoxLayout(rgCustomer);
        rbExisting = radio(rgCustomer, "rbPickExisting", "Pick Existing");
        rbNew = radio(rgCustomer, "rbMakeNew", "Make New");
        rc->addWidget(rbExisting);
        rc->addWidget(rbNew);
        rbExisting->setChecked(true);
        rgFindBy = new QGroupBox(L("Find By"), this);
        rgFindBy->setObjectName(L("rgFindBy"));
        auto *rf = new QVBoxLayout(rgFindBy);
        findGroup = new QButtonGroup(this);
        // The position becomes the button's id, and SearchCustomers and LoadFromFile go by it: 0
        // company, 1 account, 2 surname, 3 phone. A change of order has to be made there too.
        const char *finds[] = {"Company Name", "Account #", "Surname", "Phone"};
        for (int f = 0; f < 4; ++f) {
            auto *r = radio(rgFindBy, QStringLiteral("rbFindBy%1").arg(f).toLatin1().constData(), finds[f]);
            findGroup->addButton(r, f);
            rf->addWidget(r);
        }
        findGroup->button(0)->setChecked(true);
        gbExisting = new QGroupBox(L("Existing Zarn Customers"), this);
        gbExisting->setObjectName(L("gbExisting"));
        dbgCust = new QTableWidget(0, 5, gbExisting);
        dbgCust->setObjectName(L("dbgCust"));
        dbgCust->setSelectionBehavior(QAbstractItemView::SelectRows);
        dbgCust->setSelectionMode(QAbstractItemView::SingleSelection);
        dbgCust->setEditTriggers(QAbstractItemView::NoEditTriggers);
        dbgCust->setHorizontalHeaderLabels({LoadZarnResString(3026), LoadZarnResString(3028), LoadZarnResString(3027),
                                            LoadZarnResString(3043), LoadZarnResString(3045)});
        dbgCust->horizontalHeader()->setStretchLastSection(true);
        dbgCust->verticalHeader()->hide();
        auto *ge = new QVBoxLayout(gbExisting);
        ge->addWidget(dbgCust);
        auto *top = new QHBoxLayout;
        top->addWidget(gbFromFile, 1);
        auto *choices = new QVBoxLayout;
        choices->addWidget(rgCustomer);
        choices->addWidget(rgFindBy);
        choices->addStretch();
        top->addLayout(choices);
        auto *outer = new QVBoxLayout(this);
        outer->addLayout(top);
        outer->addWidget(gbExisting, 1);
        // The two radios exclude each other, so watching one covers both. The list and the way to
        // search it mean nothing for a new customer and are hidden.
        connect(rbNew, &QRadioButton::toggled, this, [this] {
            gbExisting->setVisible(!IsMakeNew());
            rgFindBy->setVisible(!IsMakeNew());
            emit changed();
        });
        // idClicked comes from the user's clicks alone. Code that checks a button therefore calls
        // SearchCustomers itself, and the list is filled once and not twice.
        connect(findGroup, &QButtonGroup::idClicked, this, [this] { SearchCustomers(); });
        connect(dbgCust, &QTableWidget::itemSelectionChanged, this, &TfrmSkivraFrameBase::changed);
    }
    int Stage() const override { return 2; }
    void FocusFirstControl() override { (IsMakeNew() ? rbNew : rbExisting)->setFocus(); }
    // An existing customer needs a search that found somebody; SearchCustomers then selects the
    // first row, so GetCustomerID has an answer.
    bool CanGoNext() override { return IsMakeNew() || (listOpen && dbgCust->rowCount() > 0); }

    void LoadFromFile(const QString &fileName)
    {
        // Emptied before the load, so that a file that fails does not leave the values of another
        // one on view.
        for (QLabel *l : std::as_const(values))
            l->clear();
        try {
            file = LoadSkivraFile(fileName);
        } catch (const std::exception &) {
            throw EZarnException(kFpUnableToLoad, {}, {}, std::current_exception());
        }
        const SkivraCustomer &c = file.Customer;
        // Must match the captions in the constructor in order and number, because the loop below
        // runs over the labels and indexes this array. A Zipcode of 0 means the file gave none and
        // is shown blank.
        const QString shown[] = {c.CompanyName, c.StoreName, c.StoreNumber, c.AccountNumber, c.ContactFirstName,
                                 c.ContactLastName, c.Address, c.Address2, c.City, c.State,
                                 c.Zipcode ? QString::number(c.Zipcode) : QString(), c.Country, c.HomePhone,
                                 c.CellPhone, c.BusPhone, c.FaxNumber, c.Email};
        for (int i = 0; i < values.size(); ++i)
            values[i]->setText(shown[i]);
        // The first value the file has chooses how it is matched.
        if (!c.AccountNumber.isEmpty())
            findGroup->button(1)->setChecked(true);
        else if (!c.CompanyName.isEmpty())
            findGroup->button(0)->setChecked(true);
        else if (!c.ContactLastName.isEmpty())
            findGroup->button(2)->setChecked(true);
        else if (!c.HomePhone.isEmpty())
            findGroup->button(3)->setChecked(true);
        // When the file has none of the four values, the checked choice stays, the search closes
        // the list, and Make New is the way on.
        SearchCustomers();
    }
    int GetFindBy() const { return findGroup->checkedId(); }
    // An index without a button, such as -1, keeps the current choice; the search runs in either
    // case.
    void SetFindBy(int index)
    {
        if (QAbstractButton *b = findGroup->button(index))
            b->setChecked(true);
        SearchCustomers();
    }
    bool IsMakeNew() const { return rbNew->isChecked(); }
    void SetMakeNew(bool makeNew) { (makeNew ? rbNew : rbExisting)->setChecked(true); }
    // The ID is taken from the user data, where it stands unchanged; the visible text is trimmed
    // and would lose the blanks that pad it. Without a current row the result is empty.
    QString GetCustomerID() const
    {
        const int row = dbgCust->currentRow();
        return row >= 0 && dbgCust->item(row, 0) ? dbgCust->item(row, 0)->data(Qt::UserRole).toString() : QString();
    }
    void LocateCustomer(const QString &id)
    {
        // An ID that is no longer in the list leaves the selection on the first row, which
        // SearchCustomers chose.
        if (!listOpen || id.isEmpty())
            return;
        for (int r = 0; r < dbgCust->rowCount(); ++r)
            if (dbgCust->item(r, 0)->data(Qt::UserRole).toString().compare(id, Qt::CaseInsensitive) == 0)
                dbgCust->selectRow(r);
    }
    // The file's own value is matched, never text the user typed; it is
    // bound, so an apostrophe is just a letter.
    void SearchCustomers()
    {
        const SkivraCustomer &c = file.Customer;
        const int by = GetFindBy();
        const QString value = (by == 0 ? c.CompanyName : by == 1 ? c.AccountNumber : by == 2 ? c.ContactLastName
                                                                                               : c.HomePhone)
                                  .toUpper();
        // The old rows go and listOpen falls before anything can fail, so neither an empty value
        // nor a query that throws leaves a stale list that would enable Next.
        dbgCust->setRowCount(0);
        listOpen = false;
        if (value.isEmpty()) {
            emit changed();
            return;
        }
        // COMPANY serves two choices, as CUST holds a person's surname in the same column as a
        // business name. The column comes from this fixed list and is put into the SQL, where %1
        // is replaced at both places. A null INACTIVE counts as active.
        const QString column = by == 1 ? L("ID") : by == 3 ? L("PHONE") : L("COMPANY");
        const QList<QVariantMap> found =
            rows(con_,
                 QStringLiteral("SELECT ID, FIRSTNAME, COMPANY, ADDR1, PHONE, UPPER(%1) SORTFLD FROM CUST "
                                "WHERE INACTIVE IS NOT TRUE AND UPPER(%1) LIKE :V ORDER BY SORTFLD")
                     .arg(column),
                 {{L("V"), db::LikePattern::Contains(value)}});
        listOpen = true;
        dbgCust->setRowCount(int(found.size()));
        for (int r = 0; r < found.size(); ++r) {
            const char *cols[] = {"ID", "FIRSTNAME", "COMPANY", "ADDR1", "PHONE"};
            for (int k = 0; k < 5; ++k) {
                auto *cell = new QTableWidgetItem(found[r].value(QLatin1String(cols[k])).toString().trimmed());
                // The raw value stays with the cell; GetCustomerID and LocateCustomer rely on it
                // for the ID.
                cell->setData(Qt::UserRole, found[r].value(QLatin1String(cols[k])));
                if (k == 0)
                    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                dbgCust->setItem(r, k, cell);
            }
        }
        if (!found.isEmpty())
            dbgCust->selectRow(0);
        emit changed();
    }

    db::ConnectionPtr con_;
    // Filled by LoadFromFile and read again by each search, so that changing Find By needs no new
    // load.
    SkivraFile file;
    bool listOpen = false;
    QList<QLabel *> values;
    QGroupBox *gbFromFile, *rgCustomer, *rgFindBy, *gbExisting;
    QRadioButton *rbExisting, *rbNew;
    QButtonGroup *findGroup;
    QTableWidget *dbgCust;
};

// ---- Stage 3: the new customer -----------------------------------------

class TfrSkivraStage3 : public TfrmSkivraFrameBase {
public:
    TfrSkivraStage3(QWidget *parent, TdmSys &sys, const QString &userName) : TfrmSkivraFrameBase(parent), con_(sys.MainCon())
    {
        setObjectName(L("frSkivraStage3"));
        gbDetails = new QGroupBox(L("Customer Address"), this);
        gbDetails->setObjectName(L("gbDetails"));
        auto *fd = new QFormLayout(gbDetails);
        // Holds the address of the member pointer, so that the loop can create the widget and
        // assign the member in one place. An edit missing from the table would leave its pointer
        // unset.
        struct E {
            QLineEdit **e;
            const char *name;
            const char *label;
            int size;
        };
        // The sizes limit what can be typed. Mind the names: edCity is shown as Suburb and edZip
        // as City, while the post code is edZipCode. checkEdit and DoPick follow the same reading.
        const E edits[] = {{&edID, "edID", "ID :", 6},          {&edTitle, "edTitle", "Title :", 15},
                           {&edFirstName, "edFirstName", "First/Other :", 35},
                           {&edCompany, "edCompany", "Last Name :", 35},
                           {&edAddr1, "edAddr1", "Address :", 35},  {&edAddr2, "edAddr2", "", 35},
                           {&edCity, "edCity", "Suburb :", 30},     {&edZip, "edZip", "City :", 30},
                           {&edState, "edState", "State :", 5},     {&edZipCode, "edZipCode", "Post Code :", 15},
                           {&edPhone, "edPhone", "Phone :", 15},    {&edFax, "edFax", "Fax :", 15},
                           {&edPhonew, "edPhonew", "Alt. Phone :", 15}, {&edAltPhone, "edAltPhone", "Mobile :", 15},
                           {&edEmail, "edEmail", "Email :", 40},    {&edContact, "edContact", "Contact :", 30}};
        for (const E &e : edits) {
            *e.e = edit(gbDetails, e.name, e.size);
            fd->addRow(QLatin1String(e.label), *e.e);
            connect(*e.e, &QLineEdit::textChanged, this, &TfrmSkivraFrameBase::changed);
        }
        companyLabel = qobject_cast<QLabel *>(fd->labelForField(edCompany));
        gbOptions = new QGroupBox(L("Customer Options"), this);
        gbOptions->setObjectName(L("gbOptions"));
        auto *fo = new QFormLayout(gbOptions);
        cmbTerms = new QComboBox(gbOptions);
        cmbTerms->setObjectName(L("cmbTerms"));
        cmbPriceCode = new QComboBox(gbOptions);
        cmbPriceCode->setObjectName(L("cmbPriceCode"));
        cmbPriceCode->addItems({L("A"), L("B"), L("C"), L("D"), L("E")});
        cmbCustType = new QComboBox(gbOptions);
        cmbCustType->setObjectName(L("cmbCustType"));
        edCompanyID = edit(gbOptions, "edCompanyID", 20);
        cmbEntity = new QComboBox(gbOptions);
        cmbEntity->setObjectName(L("cmbEntity"));
        cmbEntity->installEventFilter(this);
        cmbAccount = new QComboBox(gbOptions);
        cmbAccount->setObjectName(L("cmbAccount"));
        fo->addRow(L("Terms :"), cmbTerms);
        fo->addRow(L("Price Code :"), cmbPriceCode);
        fo->addRow(L("Cust Type :"), cmbCustType);
        fo->addRow(L("Entity :"), cmbEntity);
        fo->addRow(L("Comp. No :"), edCompanyID);
        struct C {
            QCheckBox **c;
            const char *name;
            const char *label;
        };
        const C checks[] = {{&ckbTaxable, "ckbTaxable", "Taxable :"},        {&ckbBusRes, "ckbBusRes", "Comp.Name First :"},
                            {&ckbLateCharge, "ckbLateCharge", "Late Charges :"}, {&ckbOnAccount, "ckbOnAccount", "On Account :"},
                            {&ckbGSTInc, "ckbGSTInc", "GST Inc :"},          {&ckbMarkInv, "ckbMarkInv", "Mark Invoices Complete :"},
                            {&ckbPromptPay, "ckbPromptPay", "Prompt Payment :"},
                            {&ckbUseCashAcct, "ckbUseCashAcct", "Use Different Cash Acct. :"}};
        for (const C &c : checks) {
            *c.c = new QCheckBox(gbOptions);
            (*c.c)->setObjectName(QLatin1String(c.name));
            fo->addRow(QLatin1String(c.label), *c.c);
        }
        fo->addRow(L("Cash Account :"), cmbAccount);
        // Kept for the record, never shown.
        ckbCreditHold = new QCheckBox(gbOptions);
        ckbCreditHold->setObjectName(L("ckbCreditHold"));
        ckbCreditHold->hide();
        // A field is hidden together with its label, or the caption would be left alone in the
        // form. The layout pointer is copied in, since the lambda lives on in a connection after
        // the constructor ends.
        const auto showRow = [fo](QWidget *field, bool on) {
            field->setVisible(on);
            if (QWidget *label = fo->labelForField(field))
                label->setVisible(on);
        };
        auto *outer = new QHBoxLayout(this);
        outer->addWidget(gbDetails, 1);
        outer->addWidget(gbOptions);

        // The terms marked DEFAULT become current; with several marked the last one added wins,
        // and with none the first entry stays current.
        for (const QVariantMap &r : rows(con_, L("SELECT \"DESC\", \"DEFAULT\" FROM TERMS ORDER BY \"DESC\""))) {
            cmbTerms->addItem(r.value(L("DESC")).toString());
            if (r.value(L("DEFAULT")).toBool())
                cmbTerms->setCurrentIndex(cmbTerms->count() - 1);
        }
        // The blank entry carries an empty code, which StoreInfo passes on as no type. Code R, if
        // the table has it, becomes the default; it is trimmed for the test, so a padded code
        // matches too.
        cmbCustType->addItem(QString(), QString());
        for (const QVariantMap &r : rows(con_, L("SELECT TYPECODE, FULLDESC FROM CUSTTYPE ORDER BY TYPECODE"))) {
            cmbCustType->addItem(r.value(L("FULLDESC")).toString(), r.value(L("TYPECODE")).toString());
            if (r.value(L("TYPECODE")).toString().trimmed() == QLatin1String("R"))
                cmbCustType->setCurrentIndex(cmbCustType->count() - 1);
        }
        cmbEntity->addItem(QString(), QString());
        // Without several entities the box holds just the blank entry and its row is hidden, so
        // the stored entity is empty.
        if (sys.MultiAcct()) {
            for (const QVariantMap &r : rows(con_, L("SELECT ENTITY, \"DESC\", OEDEFAULT FROM ENTITY ORDER BY ENTITY"))) {
                cmbEntity->addItem(r.value(L("DESC")).toString(), r.value(L("ENTITY")).toString());
                if (r.value(L("OEDEFAULT")).toBool())
                    cmbEntity->setCurrentIndex(cmbEntity->count() - 1);
            }
        }
        showRow(cmbEntity, sys.MultiAcct());
        cmbAccount->addItem(QString(), QString());
        for (const QVariantMap &r : rows(con_, L("SELECT BANKNO, BANKNAME FROM BANKLIST ORDER BY BANKNO")))
            cmbAccount->addItem(r.value(L("BANKNAME")).toString(), r.value(L("BANKNO")).toString());
        db::Table &sysRow = sys.Sys();
        const auto flag = [&](const char *f) { return !sysRow[QLatin1String(f)].isNull() && sysRow[QLatin1String(f)].asBoolean(); };
        // The defaults are set before the toggled handlers are connected, so none of them asks a
        // question or clears a field here.
        ckbTaxable->setChecked(true);
        ckbOnAccount->setChecked(true);
        ckbLateCharge->setChecked(flag("DEFAULTLATECHARGE"));
        ckbPromptPay->setChecked(flag("DEFAULTPROMPTPAY"));
        ckbGSTInc->setChecked(flag("USEGST"));
        // The right decides whether CanGoNext asks for a post code; it is read once, when the
        // stage is built.
        zipRequired = CheckRights(userName, 59, *sys.MainCon());
        showRow(ckbUseCashAcct, flag("AllowCustCashAccts"));
        showRow(cmbAccount, false);
        // Ticking the box makes the account required as well as visible: CanGoNext refuses a tick
        // without an account, so the host must ask again.
        connect(ckbUseCashAcct, &QCheckBox::toggled, this, [this, showRow](bool on) {
            showRow(cmbAccount, on);
            emit changed();
        });
        connect(cmbAccount, &QComboBox::currentIndexChanged, this, &TfrmSkivraFrameBase::changed);
        connect(cmbTerms, &QComboBox::currentIndexChanged, this, &TfrmSkivraFrameBase::changed);

        // A business has neither first name nor title here, so both are emptied and locked. Code
        // that fills the stage has to set this box first and the names after it, or the names
        // would be lost.
        connect(ckbBusRes, &QCheckBox::toggled, this, [this](bool business) {
            companyLabel->setText(business ? L("Company :") : L("Last Name :"));
            if (business) {
                edFirstName->clear();
                edTitle->clear();
            }
            edFirstName->setEnabled(!business);
            edTitle->setEnabled(!business);
        });
        // Taking a customer off account is asked about, and Cancel puts the tick back with signals
        // blocked. While restoring is set, the saved state is taken without asking.
        connect(ckbOnAccount, &QCheckBox::toggled, this, [this](bool on) {
            if (on || restoring)
                return;
            if (ui::prompter().message(ui::MessageKind::Warning, 5224, FormatZarnMessage(5224, {27}, {}),
                                       ui::Button::Ok | ui::Button::Cancel)
                != ui::Button::Ok) {
                const QSignalBlocker block(ckbOnAccount);
                ckbOnAccount->setChecked(true);
            }
        });
        for (QLineEdit *e : {edID, edCity, edZip, edState})
            checkWhenLeft(this, e, [this, e] { checkEdit(e); });
        // Customers that look like this one are shown when the name or the
        // address is left, so that none is made twice.
        checkWhenLeft(this, edCompany, [this] {
            // The name is searched without the address, and the address below without the name, so
            // a match in one of them is enough to bring up a customer.
            if (!restoring && !edCompany->text().trimmed().isEmpty())
                CheckDuplicateCustomers(edFirstName->text(), edCompany->text(), QString());
        });
        checkWhenLeft(this, edAddr1, [this] {
            if (!restoring && !edAddr1->text().trimmed().isEmpty())
                CheckDuplicateCustomers(QString(), QString(), edAddr1->text());
        });
    }
    int Stage() const override { return 3; }
    void FocusFirstControl() override { edCompany->setFocus(); }
    // Asks for a name, terms, a cash account if a different one is ticked, and a post code if the
    // user's rights demand it. Whether the places exist is left to ValidateBeforeNext.
    bool CanGoNext() override
    {
        return !edCompany->text().trimmed().isEmpty() && !cmbTerms->currentText().isEmpty()
               && (!ckbUseCashAcct->isChecked() || !cmbAccount->currentData().toString().isEmpty())
               && (!zipRequired || !edZipCode->text().trimmed().isEmpty());
    }
    bool CanPick() override { return edZip->hasFocus() || edCity->hasFocus() || edState->hasFocus(); }
    void DoPick() override
    {
        struct P {
            QLineEdit *e;
            const char *sql, *key, *find;
            int title, caption;
        };
        // The focus names the field to fill, and the loop passes over the other two. A cancelled
        // or blank pick leaves the text alone.
        const P picks[] = {{edZip, "SELECT A.ZIP FROM AREA A WHERE 0=0", "ZIP", "A.ZIP", 97, 3059},
                           {edCity, "SELECT S.SUBURB FROM SUBURB S WHERE 0=0", "SUBURB", "S.SUBURB", 96, 3044},
                           {edState, "SELECT S.STATE FROM STATE S WHERE 0=0", "STATE", "S.STATE", 448, 3223}};
        for (const P &p : picks) {
            if (!p.e->hasFocus())
                continue;
            QVariant result;
            if (PickRecordRes(con_, QLatin1String(p.sql), LoadZarnResString(p.title), QLatin1String(p.key), result, 0,
                              {p.caption}, {QLatin1String(p.find)}, {p.caption})
                && !result.toString().trimmed().isEmpty())
                p.e->setText(result.toString().trimmed());
        }
    }
    bool ValidateBeforeNext() override
    {
        // The exit checks run again, because a refused text stays in its edit and Next can still
        // be pressed. The first refusal throws and the host shows it; blank fields pass.
        for (QLineEdit *e : {edID, edCity, edZip, edState})
            checkEdit(e);
        return true;
    }
    // The exit checks of the ID and the places, each naming why.
    void checkEdit(QLineEdit *e)
    {
        const QString typed = e->text().trimmed();
        if (typed.isEmpty())
            return;
        if (e == edID) {
            // IDs are held padded to six characters: "12a" becomes "   12A". The edit takes that
            // form before the test, and an ID already in CUST is refused.
            const QString id = RightJustify(typed.toUpper(), 6);
            e->setText(id);
            if (!rows(con_, L("SELECT ID FROM CUST WHERE ID = :I"), {{L("I"), id}}).isEmpty())
                throw EZarnException(6004, {92});
            return;
        }
        const char *table = e == edCity ? "SUBURB" : e == edZip ? "AREA" : "STATE";
        const char *column = e == edCity ? "SUBURB" : e == edZip ? "ZIP" : "STATE";
        const int what = e == edCity ? 96 : e == edZip ? 97 : 448;
        // Table and column names come from the fixed lists above; the typed text is bound.
        // Compared in capitals, "riverton" finds Riverton, and the edit then takes the table's own
        // spelling.
        const QList<QVariantMap> found =
            rows(con_, QStringLiteral("SELECT %1 FROM %2 WHERE UPPER(%1) = :V").arg(QLatin1String(column), QLatin1String(table)),
                 {{L("V"), typed.toUpper()}});
        if (found.isEmpty())
            throw EZarnException(6006, {what});
        e->setText(found.first().value(QLatin1String(column)).toString().trimmed());
    }

    void LoadFromFile(const QString &fileName)
    {
        // setText does not emit editingFinished, so the exit checks do not run while the file's
        // values go in; they follow when an edit is left or on Next.
        const SkivraCustomer c = LoadSkivraFile(fileName).Customer;
        if (!c.AccountNumber.isEmpty() && c.AccountNumber.size() <= 6
            && rows(con_, L("SELECT ID FROM CUST WHERE ID = :I"), {{L("I"), c.AccountNumber}}).isEmpty())
            edID->setText(RightJustify(c.AccountNumber.toUpper(), 6));
        // A company name makes this a business, and the contact's name and title are then not
        // used. Otherwise the surname goes into the company field, where CUST keeps it.
        if (!c.CompanyName.isEmpty()) {
            ckbBusRes->setChecked(true);
            edCompany->setText(c.CompanyName);
        } else {
            ckbBusRes->setChecked(false);
            edCompany->setText(c.ContactLastName);
            edFirstName->setText(c.ContactFirstName);
            edTitle->setText(c.ContactTitle);
        }
        edAddr1->setText(c.Address);
        edAddr2->setText(c.Address2);
        // The city is taken over when AREA knows it in this spelling; otherwise the field stays
        // blank for the user to choose.
        if (!c.City.isEmpty() && !rows(con_, L("SELECT ZIP FROM AREA WHERE ZIP = :Z"), {{L("Z"), c.City}}).isEmpty())
            edZip->setText(c.City);
        if (c.Zipcode != 0)
            edZipCode->setText(QString::number(c.Zipcode));
        edPhone->setText(c.HomePhone);
        edFax->setText(c.FaxNumber);
        edPhonew->setText(c.BusPhone);
        edAltPhone->setText(c.CellPhone);
        edEmail->setText(c.Email);
    }
    void StoreInfo(TStageThreeInfo &t) const
    {
        t.ID = edID->text();
        t.Title = edTitle->text();
        t.FirstName = edFirstName->text();
        t.Company = edCompany->text();
        t.Addr1 = edAddr1->text();
        t.Addr2 = edAddr2->text();
        t.City = edCity->text();
        t.Zip = edZip->text();
        t.State = edState->text();
        t.ZipCode = edZipCode->text();
        t.Phone = edPhone->text();
        t.Fax = edFax->text();
        t.PhoneW = edPhonew->text();
        t.AltPhone = edAltPhone->text();
        t.Email = edEmail->text();
        t.Contact = edContact->text();
        t.Terms = cmbTerms->currentText();
        t.Price_Code = cmbPriceCode->currentText();
        t.CompanyID = edCompanyID->text();
        t.CustType = cmbCustType->currentData().toString();
        t.Entity = cmbEntity->currentData().toString();
        // An account chosen before the box was unticked again is not passed on.
        t.CashAcct = ckbUseCashAcct->isChecked() ? cmbAccount->currentData().toString() : QString();
        t.UseDiffCashAcct = ckbUseCashAcct->isChecked();
        t.CreditHold = ckbCreditHold->isChecked();
        t.Taxable = ckbTaxable->isChecked();
        t.BusRes = ckbBusRes->isChecked();
        t.Late = ckbLateCharge->isChecked();
        t.OnAccount = ckbOnAccount->isChecked();
        t.TaxInc = ckbGSTInc->isChecked();
        t.MarkInvComplete = ckbMarkInv->isChecked();
        t.PromptPay = ckbPromptPay->isChecked();
    }
    void LoadFromInfo(const TStageThreeInfo &t)
    {
        // Silences the on-account question and the duplicate search while the saved values go back
        // in.
        restoring = true;
        // Comes before the texts, because the toggle empties first name and title.
        ckbBusRes->setChecked(t.BusRes);
        const std::pair<QLineEdit *, QString> texts[] = {
            {edID, t.ID},       {edTitle, t.Title},     {edFirstName, t.FirstName}, {edCompany, t.Company},
            {edAddr1, t.Addr1}, {edAddr2, t.Addr2},     {edCity, t.City},           {edZip, t.Zip},
            {edState, t.State}, {edZipCode, t.ZipCode}, {edPhone, t.Phone},         {edFax, t.Fax},
            {edPhonew, t.PhoneW}, {edAltPhone, t.AltPhone}, {edEmail, t.Email},     {edContact, t.Contact},
            {edCompanyID, t.CompanyID}};
        for (const auto &[e, v] : texts)
            e->setText(v);
        // findText and findData give -1 for an entry that has gone since; std::max turns this into
        // the first entry, which is blank for the type, the entity and the account.
        cmbTerms->setCurrentIndex(std::max(0, cmbTerms->findText(t.Terms)));
        cmbPriceCode->setCurrentIndex(std::max(0, cmbPriceCode->findText(t.Price_Code)));
        cmbCustType->setCurrentIndex(std::max(0, cmbCustType->findData(t.CustType)));
        cmbEntity->setCurrentIndex(std::max(0, cmbEntity->findData(t.Entity)));
        ckbUseCashAcct->setChecked(t.UseDiffCashAcct);
        if (t.UseDiffCashAcct)
            cmbAccount->setCurrentIndex(std::max(0, cmbAccount->findData(t.CashAcct)));
        ckbCreditHold->setChecked(t.CreditHold);
        ckbTaxable->setChecked(t.Taxable);
        ckbLateCharge->setChecked(t.Late);
        ckbOnAccount->setChecked(t.OnAccount);
        ckbGSTInc->setChecked(t.TaxInc);
        ckbMarkInv->setChecked(t.MarkInvComplete);
        ckbPromptPay->setChecked(t.PromptPay);
        restoring = false;
    }

    // Backspace takes the entity back off: the entry without an entity.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == cmbEntity && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace) {
            cmbEntity->setCurrentIndex(0);
            return true;
        }
        return TfrmSkivraFrameBase::eventFilter(watched, event);
    }

    db::ConnectionPtr con_;
    bool zipRequired = false;
    bool restoring = false;
    QGroupBox *gbDetails, *gbOptions;
    QLabel *companyLabel = nullptr;
    QLineEdit *edID, *edTitle, *edFirstName, *edCompany, *edAddr1, *edAddr2, *edCity, *edZip, *edState, *edZipCode,
        *edPhone, *edFax, *edPhonew, *edAltPhone, *edEmail, *edContact, *edCompanyID;
    QComboBox *cmbTerms, *cmbPriceCode, *cmbCustType, *cmbEntity, *cmbAccount;
    QCheckBox *ckbTaxable, *ckbBusRes, *ckbLateCharge, *ckbOnAccount, *ckbGSTInc, *ckbMarkInv, *ckbPromptPay,
        *ckbUseCashAcct, *ckbCreditHold = nullptr;
};


// ---- Stage 4: the item mapping -----------------------------------------

enum Col { cName, cNumber, cQty, cUoM, cItem, cDesc, cUofM, cCount };

// Matches the lines of the file to the shop's own items. lines_ is the data and the table its
// picture: an edited cell goes through cellChanged into lines_, and showRow draws the row anew
// from there, after a refusal as well. Remembered matches live in SKIVRAMAPPING under the file's
// item number and are written as soon as the user asks, not at the end of the wizard.
class TfrSkivraStage4 : public TfrmSkivraFrameBase {
public:
    TfrSkivraStage4(QWidget *parent, db::ConnectionPtr con) : TfrmSkivraFrameBase(parent), con_(std::move(con))
    {
        setObjectName(L("frSkivraStage4"));
        gbItems = new QGroupBox(L("Items"), this);
        gbItems->setObjectName(L("gbItems"));
        // cCount closes the Col list and so gives the number of columns; the headers and the texts
        // in showRow follow the same order.
        dbgItems = new QTableWidget(0, cCount, gbItems);
        dbgItems->setObjectName(L("dbgItems"));
        dbgItems->setHorizontalHeaderLabels({L("Skivra Item Name"), L("Skivra Item #"), LoadZarnResString(3038),
                                             LoadZarnResString(3143), LoadZarnResString(3008), LoadZarnResString(3007),
                                             LoadZarnResString(3143)});
        // The description takes the room the other columns leave.
        dbgItems->horizontalHeader()->setStretchLastSection(false);
        dbgItems->horizontalHeader()->setSectionResizeMode(cDesc, QHeaderView::Stretch);
        dbgItems->verticalHeader()->hide();
        dbgItems->setMinimumSize(760, 220);
        dbgItems->setWordWrap(false);
        dbgItems->setContextMenuPolicy(Qt::ActionsContextMenu);
        actChangeUof = new QAction(L("Change Unit of Measure"), this);
        actChangeUof->setObjectName(L("actChangeUof"));
        actCreateMapping = new QAction(L("Create Mapping"), this);
        actCreateMapping->setObjectName(L("actCreateMapping"));
        actRemoveMapping = new QAction(L("Remove Mapping"), this);
        actRemoveMapping->setObjectName(L("actRemoveMapping"));
        dbgItems->addActions({actChangeUof, actCreateMapping, actRemoveMapping});
        auto *lay = new QVBoxLayout(gbItems);
        lay->addWidget(dbgItems);
        auto *outer = new QVBoxLayout(this);
        outer->addWidget(gbItems);
        connect(dbgItems, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *cell) { cellChanged(cell); });
        connect(dbgItems, &QTableWidget::currentCellChanged, this, [this] { updateActions(); });
        // A refusal (another user remembered the number meanwhile, say) is
        // shown, never left to escape the menu.
        const auto guarded = [this](void (TfrSkivraStage4::*work)()) {
            // The member pointer is copied into the handler, so one wrapper serves the three
            // actions. updateActions follows in both outcomes, since the work may have changed
            // what is remembered.
            return [this, work] {
                try {
                    (this->*work)();
                } catch (const std::exception &e) {
                    ui::showError(e);
                }
                updateActions();
            };
        };
        connect(actChangeUof, &QAction::triggered, this, guarded(&TfrSkivraStage4::changeUnit));
        connect(actCreateMapping, &QAction::triggered, this, guarded(&TfrSkivraStage4::createMapping));
        connect(actRemoveMapping, &QAction::triggered, this, guarded(&TfrSkivraStage4::removeMapping));
    }
    int Stage() const override { return 4; }
    void FocusFirstControl() override { dbgItems->setFocus(); }
    // A file without items stops here. Lines left unmapped do not disable Next; ValidateBeforeNext
    // deals with them.
    bool CanGoNext() override { return dbgItems->rowCount() > 0; }
    bool CanPick() override
    {
        return dbgItems->hasFocus() && dbgItems->currentColumn() == cItem && dbgItems->currentRow() >= 0;
    }
    void DoPick() override
    {
        const int row = dbgItems->currentRow();
        if (row < 0)
            return;
        QString picked;
        orders::PickItem(lines_[row].ZarnItem, TItemTypes{itProduct, itLabour, itNonInventory, itStockItem}, false, true,
                         QString(), picked);
        // An empty result means nothing was picked and keeps the mapping. An item that setZarnItem
        // refuses is reported here, and the line stays as it was.
        if (!picked.trimmed().isEmpty()) {
            try {
                setZarnItem(row, picked);
            } catch (const std::exception &e) {
                ui::showError(e);
            }
            updateActions();
        }
    }

    void LoadFromFile(const QString &fileName)
    {
        const SkivraFile f = LoadSkivraFile(fileName);
        TStageFourInfo info;
        for (const SkivraItem &it : f.Items) {
            TStageFourItem &line = info.AddItem();
            // Name and number are cut to 32 characters and the unit to 10. Mappings are looked up
            // and written with the cut number, so two numbers alike in their first 32 characters
            // share one mapping.
            line.ItemName = it.ItemName.left(32);
            line.ItemNumber = it.ItemNumber.left(32);
            line.Quantity = it.Quantity;
            line.UoM = it.UOM.left(10);
            line.Cost = it.UnitCost;
            line.Price = it.UnitPrice;
        }
        fill(info, false);
        // Remembered mappings fill every line of their file number.
        for (int r = 0; r < int(lines_.size()); ++r) {
            const QString number = lines_[r].ItemNumber;
            if (number.isEmpty())
                continue;
            const QList<QVariantMap> m =
                rows(con_, L("SELECT ITEM FROM SKIVRAMAPPING WHERE SKIVRAITEM = :S"), {{L("S"), number}});
            if (!m.isEmpty())
                setZarnItem(r, m.first().value(L("ITEM")).toString());
        }
        updateActions();
    }
    void LoadFromInfo(const TStageFourInfo &info)
    {
        // The remembered mappings are not applied again, so a line whose item the user removed
        // comes back without one.
        fill(info, true);
        updateActions();
    }
    void StoreInfo(TStageFourInfo &info) const
    {
        // Emptied first, since AddItem appends and the lines kept from an earlier pass would come
        // twice.
        info.Clear();
        for (const TStageFourItem &l : lines_)
            info.AddItem() = l;
    }
    bool ValidateBeforeNext() override
    {
        // Of three lines, none mapped is refused, two mapped asks whether to go on, and three
        // mapped pass unasked. Answering No returns false, which holds the stage without an error.
        int mapped = 0;
        for (const TStageFourItem &l : lines_)
            mapped += l.ZarnItem.trimmed().isEmpty() ? 0 : 1;
        if (mapped == 0)
            throw EZarnException(kFpNoItemsMapped);
        if (mapped < int(lines_.size()))
            return ui::prompter().message(ui::MessageKind::Confirm, kFpSomeUnmapped, LoadZarnResString(kFpSomeUnmapped),
                                          ui::Button::Yes | ui::Button::No)
                   == ui::Button::Yes;
        return true;
    }

    // The own-item rules: typed text trimmed, upper-cased and right-justified
    // to 15; the item must be one a quote line may carry.
    void setZarnItem(int row, const QString &typed)
    {
        TStageFourItem &l = lines_[row];
        const QString t = typed.trimmed();
        // Blank text removes the mapping; description, factor and unit go with it, as they belong
        // to the item.
        if (t.isEmpty()) {
            l.ZarnItem.clear();
            l.ZarnDesc.clear();
            l.ZarnFactor = Money();
            l.ZarnUofM.clear();
        } else {
            // Item codes are padded to 15: "ab1" becomes twelve blanks and AB1. The query is an
            // exact match on that form.
            const QString code = RightJustify(t.toUpper(), 15);
            const QList<QVariantMap> found =
                rows(con_, L("SELECT ITEM, \"DESC\", UOFMSALES, TYPE, DISCONTD, POPUP, USEXL FROM ITEM WHERE ITEM = :I"),
                     {{L("I"), code}});
            // The refusals come before the line is touched, so a refused code leaves the former
            // mapping whole.
            if (found.isEmpty())
                throw EZarnException(6006, {139});
            const QVariantMap &it = found.first();
            // The discontinued flag is weighed for itProduct alone. Expense, stock, kit and
            // short-end types are refused by their type, and after them items flagged POPUP or
            // USEXL.
            const int type = it.value(L("TYPE")).toInt();
            if (type == itProduct && it.value(L("DISCONTD")).toBool())
                throw EZarnException(6356, {142});
            if (IsExpenseItem(type))
                throw EZarnException(6310, {139, 567});
            if (IsStock(type))
                throw EZarnException(6310, {139, 504});
            if (IsKit(type))
                throw EZarnException(6310, {139, 387});
            if (IsShortEnd(type))
                throw EZarnException(6310, {139, 576});
            if (it.value(L("POPUP")).toBool())
                throw EZarnException(kFpSpecialCosting);
            if (it.value(L("USEXL")).toBool())
                throw EZarnException(kFpExcelPricing);
            l.ZarnItem = code;
            l.ZarnDesc = it.value(L("DESC")).toString().left(32);
            // The line starts in the item's sales unit with factor 1. changeUnit replaces factor
            // and unit together, as one means nothing without the other.
            l.ZarnFactor = Money(1);
            l.ZarnUofM = it.value(L("UOFMSALES")).toString().trimmed();
        }
        showRow(row);
    }
    bool remembered(int row) const
    {
        // Asks the database each time and keeps no answer, so a mapping made by another user is
        // seen.
        const QString number = lines_[row].ItemNumber;
        return !number.isEmpty()
               && !rows(con_, L("SELECT SKIVRAITEM FROM SKIVRAMAPPING WHERE SKIVRAITEM = :S"), {{L("S"), number}})
                       .isEmpty();
    }
    void updateActions()
    {
        const int row = dbgItems->currentRow();
        // While fill runs, the table has its rows before lines_ has the entries, hence the test
        // against both.
        const bool has = row >= 0 && row < int(lines_.size());
        const bool mapped = has && !lines_[row].ZarnItem.isEmpty();
        const bool numbered = has && !lines_[row].ItemNumber.isEmpty();
        // The query runs for a numbered line alone. A mapped line numbered A7 that is not
        // remembered offers Create; once it is remembered it offers Remove. A line without a
        // number offers neither.
        const bool known = numbered && remembered(row);
        actChangeUof->setEnabled(mapped);
        actCreateMapping->setEnabled(mapped && numbered && !known);
        actRemoveMapping->setEnabled(numbered && known);
    }
    void changeUnit()
    {
        const int row = dbgItems->currentRow();
        if (!actChangeUof->isEnabled() || row < 0)
            return;
        // The dialog works on copies, so giving it up leaves the factor and unit of the line as
        // they were.
        Money factor = lines_[row].ZarnFactor;
        QString unit = lines_[row].ZarnUofM;
        if (orders::ExecuteChangeItemUOM(lines_[row].ZarnItem, factor, unit)) {
            lines_[row].ZarnFactor = factor;
            lines_[row].ZarnUofM = unit;
            showRow(row);
        }
    }
    void createMapping()
    {
        const int row = dbgItems->currentRow();
        if (!actCreateMapping->isEnabled() || row < 0)
            return;
        // Checked again as it is written: another user may have remembered
        // the number since the menu was offered.
        if (remembered(row))
            throw EZarnException(6004, {139});
        // Does not wait for the end of the wizard, so the mapping serves later files even if no
        // quote is made. The line itself does not change; updateActions then offers Remove in
        // place of Create.
        con_->execute(L("INSERT INTO SKIVRAMAPPING (SKIVRAITEM, ITEM) VALUES (:S, :I)"),
                      {{L("S"), lines_[row].ItemNumber}, {L("I"), lines_[row].ZarnItem}});
    }
    void removeMapping()
    {
        const int row = dbgItems->currentRow();
        if (!actRemoveMapping->isEnabled() || row < 0)
            return;
        // Forgets the number for later files; the line keeps its item in this one.
        con_->execute(L("DELETE FROM SKIVRAMAPPING WHERE SKIVRAITEM = :S"), {{L("S"), lines_[row].ItemNumber}});
    }

    void fill(const TStageFourInfo &info, bool restore)
    {
        lines_.clear();
        dbgItems->setRowCount(info.Count());
        for (int r = 0; r < info.Count(); ++r) {
            const TStageFourItem &l = info.Items(r);
            lines_.append(l);
            // The copy starts unmapped, and the item goes back in through setZarnItem, so that its
            // rules are tested anew. l still refers to the saved line and keeps the values.
            lines_[r].ZarnItem.clear();
            if (restore && !l.ZarnItem.trimmed().isEmpty()) {
                try {
                    setZarnItem(r, l.ZarnItem);
                    // setZarnItem has just set the item's own description, factor and unit. The
                    // saved ones must follow it, or an edited description and a changed unit would
                    // be lost.
                    lines_[r].ZarnDesc = l.ZarnDesc;
                    lines_[r].ZarnFactor = l.ZarnFactor;
                    lines_[r].ZarnUofM = l.ZarnUofM;
                } catch (const EZarnException &) {
                    // Deleted or changed since it was mapped: back unmapped.
                    lines_[r].ZarnItem.clear();
                }
            }
            showRow(r);
        }
        // Starts in the item column, so that Pick is offered as soon as the table has the focus.
        if (!lines_.isEmpty())
            dbgItems->setCurrentCell(0, cItem);
    }
    void showRow(int r)
    {
        // Setting a cell emits itemChanged, which calls cellChanged, which calls showRow: without
        // the block this would go round without end.
        const QSignalBlocker block(dbgItems);
        const TStageFourItem &l = lines_[r];
        // In the order of Col. The quantity is shown with two decimals, while the line keeps its
        // own value.
        const QString texts[] = {l.ItemName, l.ItemNumber, l.Quantity.toString(2), l.UoM,
                                 l.ZarnItem, l.ZarnDesc,   l.ZarnUofM};
        for (int c = 0; c < cCount; ++c) {
            auto *cell = new QTableWidgetItem(texts[c]);
            // Only quantity, item and description may be typed; the file's name, number and unit
            // and the item's unit are for reading.
            if (c != cQty && c != cItem && c != cDesc)
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            if (c == cItem || c == cQty)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgItems->setItem(r, c, cell);
        }
        dbgItems->resizeColumnsToContents();
    }
    void cellChanged(QTableWidgetItem *cell)
    {
        // Read first, because showRow puts new cells into the row and the table deletes the ones
        // they replace. cell must not be used once setZarnItem or showRow has run.
        const int r = cell->row();
        try {
            if (cell->column() == cItem) {
                setZarnItem(r, cell->text());
            } else if (cell->column() == cDesc) {
                lines_[r].ZarnDesc = cell->text().left(32);
            } else if (cell->column() == cQty) {
                // TypedLineQuantity throws before the assignment, so text it refuses leaves the
                // old quantity.
                lines_[r].Quantity = Money::fromDouble(orders::TypedLineQuantity(cell->text()));
            }
        } catch (const std::exception &e) {
            ui::showError(e);
        }
        // Draws the line as it now stands: the padded code after success, the former value after a
        // refusal.
        showRow(r);
        updateActions();
    }

    db::ConnectionPtr con_;
    // Entry r belongs to table row r. Both are built together in fill, so sorting the table alone
    // would break the link.
    QList<TStageFourItem> lines_;
    QGroupBox *gbItems;
    QTableWidget *dbgItems;
    QAction *actChangeUof, *actCreateMapping, *actRemoveMapping;
};

// ---- Stage 5: the pricing ----------------------------------------------

class TfrSkivraStage5 : public TfrmSkivraFrameBase {
public:
    TfrSkivraStage5(QWidget *parent, TdmSys &sys, bool useMargins, const QString &userEntity)
        : TfrmSkivraFrameBase(parent), con_(sys.MainCon()),
          pickEntity_(sys.MultiAcct() ? userEntity.trimmed() : QString())
    {
        setObjectName(L("frSkivraStage5"));
        gbQuoteDetails = new QGroupBox(L("Quote Details"), this);
        gbQuoteDetails->setObjectName(L("gbQuoteDetails"));
        edSalesPerson = edit(gbQuoteDetails, "edSalesPerson", 30);
        edJobNo = edit(gbQuoteDetails, "edJobNo", 6);
        lbJobDesc = new QLabel(gbQuoteDetails);
        lbJobDesc->setObjectName(L("lbJobDesc"));
        cmbStatus = new QComboBox(gbQuoteDetails);
        cmbStatus->setObjectName(L("cmbStatus"));
        // The blank status is current at first and keeps Next disabled until the user chooses one.
        cmbStatus->addItem(QString(), QString());
        for (const QVariantMap &r : rows(con_, L("SELECT STATUSCODE, FULLDESC FROM OESTATUS ORDER BY STATUSCODE")))
            cmbStatus->addItem(r.value(L("FULLDESC")).toString(), r.value(L("STATUSCODE")).toString());
        auto *fq = new QFormLayout(gbQuoteDetails);
        fq->addRow(L("Sales Person :"), edSalesPerson);
        fq->addRow(L("Job No :"), edJobNo);
        fq->addRow(QString(), lbJobDesc);
        fq->addRow(L("Status :"), cmbStatus);
        rgPricing = new QGroupBox(L("Pricing"), this);
        rgPricing->setObjectName(L("rgPricing"));
        rbZarn = radio(rgPricing, "rbZarnPricing", "Zarn Pricing");
        rbSkivra = radio(rgPricing, "rbSkivraPricing", "Skivra Pricing");
        rbZarn->setChecked(true);
        auto *rp = new QVBoxLayout(rgPricing);
        rp->addWidget(rbZarn);
        rp->addWidget(rbSkivra);
        gbOptions = new QGroupBox(L("Zarn Pricing Options"), this);
        gbOptions->setObjectName(L("gbOptions"));
        ckbCostPlus = new QCheckBox(useMargins ? L("Cost Plus Margin") : L("Cost Plus Markup"), gbOptions);
        ckbCostPlus->setObjectName(L("ckbCostPlus"));
        edMargin = edit(gbOptions, "edMargin", 10);
        lbMargin = new QLabel(L("%"), gbOptions);
        // The shop's default percentage fills the edit while it is still hidden, so it is ready
        // when cost plus is ticked; null gives 0.00.
        const db::Field &mgn = sys.Sys()[L("DEFCOSTMGN")];
        edMargin->setText(mgn.isNull() ? L("0.00") : mgn.asMoney().toString(2));
        auto *ro = new QHBoxLayout(gbOptions);
        ro->addWidget(ckbCostPlus);
        ro->addWidget(edMargin);
        ro->addWidget(lbMargin);
        ro->addStretch();
        edMargin->setVisible(false);
        lbMargin->setVisible(false);
        auto *outer = new QVBoxLayout(this);
        outer->addWidget(gbQuoteDetails);
        outer->addWidget(rgPricing);
        outer->addWidget(gbOptions);
        outer->addStretch();
        // Pricing by the file has no options, so their box goes. The two radios exclude each
        // other, which makes one handler enough.
        connect(rbZarn, &QRadioButton::toggled, this, [this](bool on) {
            gbOptions->setVisible(on);
            emit changed();
        });
        connect(ckbCostPlus, &QCheckBox::toggled, this, [this](bool on) {
            edMargin->setVisible(on);
            lbMargin->setVisible(on);
            emit changed();
        });
        for (QLineEdit *e : {edSalesPerson, edJobNo, edMargin}) {
            connect(e, &QLineEdit::textChanged, this, &TfrmSkivraFrameBase::changed);
            checkWhenLeft(this, e, [this, e] { checkEdit(e); });
        }
        // textEdited comes from typing alone. setText in checkEdit therefore does not wipe the
        // description that belongs to the number just found.
        connect(edJobNo, &QLineEdit::textEdited, lbJobDesc, &QLabel::clear);
        connect(cmbStatus, &QComboBox::currentIndexChanged, this, &TfrmSkivraFrameBase::changed);
    }
    int Stage() const override { return 5; }
    void FocusFirstControl() override { edSalesPerson->setFocus(); }
    bool CanPick() override { return edSalesPerson->hasFocus() || edJobNo->hasFocus(); }
    void DoPick() override
    {
        if (edSalesPerson->hasFocus()) {
            QVariant result;
            // The OR stands in its own brackets, so that the entity condition added below applies
            // to both halves of it.
            QString sql = L("SELECT SalesMan, Department, Title FROM SalesMen WHERE ((DiscontD = FALSE) OR "
                            "(DiscontD IS NULL))");
            db::Params params;
            // With several entities a user sees his own entity's salespersons and those of none.
            if (!pickEntity_.isEmpty()) {
                sql += L(" AND ((Entity = :PickEntity) OR ((Entity = '') OR (Entity IS NULL)))");
                params.insert(L("PickEntity"), pickEntity_);
            }
            if (PickRecordExRes(con_, sql, L("Sales Person"), L("SALESMAN"), result, 0, {3082, 3019, 3020},
                                {L("SalesMan"), L("Department"), L("Title")}, {3025, 3019, 3020}, {3025, 3019, 3020},
                                params)
                && !result.toString().trimmed().isEmpty())
                edSalesPerson->setText(result.toString());
        } else if (edJobNo->hasFocus()) {
            const QString job = AskJobNumber();
            if (!job.trimmed().isEmpty()) {
                edJobNo->setText(job);
                lbJobDesc->clear();
            }
        }
    }
    // A new job (written at once, kept whatever follows) or an existing one
    // picked from every job and the documents that use it.
    QString AskJobNumber()
    {
        // Yes makes a new job, No opens the list of existing ones, and Cancel returns an empty
        // number, which leaves the edit as it is.
        const ui::Button answer =
            ui::prompter().message(ui::MessageKind::Confirm, 5381, LoadZarnResString(5381),
                                   ui::Button::Yes | ui::Button::No | ui::Button::Cancel,
                                   {{ui::Button::Yes, LoadZarnResString(2048)}, {ui::Button::No, L("Existing")}});
        QString job;
        if (answer == ui::Button::Yes) {
            // The job is named after its customer, such as "Smith - 12 Smith Street"; makeStage
            // has set both parts.
            orders::CreateNewJob(customerName + L(" - ") + customerAddress, job);
        } else if (answer == ui::Button::No) {
            QVariant result;
            // The outer join keeps jobs without a document in the list. A job with three documents
            // has three rows, and each of them gives the same JOBNO.
            if (PickRecordRes(con_,
                              L("SELECT J.JOBNO, J.\"DESC\", O.TYPE, O.NUMBER FROM JOBS J LEFT OUTER JOIN OE O ON "
                                "(J.JOBNO = O.JOBNO) WHERE 0=0"),
                              L("Job Number"), L("JOBNO"), result, 1, {3000, 3001, 3147, 3021},
                              {L("J.JOBNO"), L("J.\"DESC\""), L("O.TYPE"), L("O.NUMBER")}, {3000, 3001, 3147, 3021}))
                job = result.toString();
        }
        return job;
    }
    bool CanGoNext() override
    {
        if (edSalesPerson->text().trimmed().isEmpty() || edJobNo->text().trimmed().isEmpty()
            || cmbStatus->currentData().toString().isEmpty())
            return false;
        // The percentage matters under Zarn pricing with cost plus alone. It must then parse and
        // lie from 0 to 100, both ends included, or Next stays disabled.
        if (rbZarn->isChecked() && ckbCostPlus->isChecked()) {
            const auto m = Money::parse(edMargin->text().trimmed());
            return m && *m >= Money() && *m <= Money(100);
        }
        return true;
    }
    bool ValidateBeforeNext() override
    {
        // Existence is tested here, as CanGoNext sees just whether something was typed. A margin
        // that is not in use is passed over, so that leftover text in a hidden edit does not hold
        // the user.
        for (QLineEdit *e : {edSalesPerson, edJobNo})
            checkEdit(e);
        if (rbZarn->isChecked() && ckbCostPlus->isChecked())
            checkEdit(edMargin);
        return true;
    }
    void checkEdit(QLineEdit *e)
    {
        const QString t = e->text().trimmed();
        if (t.isEmpty())
            return;
        if (e == edSalesPerson) {
            // Found in capitals and replaced by the stored spelling. A discontinued salesperson
            // gets a message of its own.
            const QList<QVariantMap> f = rows(
                con_, L("SELECT SALESMAN, DISCONTD FROM SALESMEN WHERE UPPER(SALESMAN) = :S"), {{L("S"), t.toUpper()}});
            if (f.isEmpty())
                throw EZarnException(6006, {344});
            if (f.first().value(L("DISCONTD")).toBool())
                throw EZarnException(6356, {344});
            e->setText(f.first().value(L("SALESMAN")).toString());
        } else if (e == edJobNo) {
            // Job numbers are padded to six: "42" is looked up as four blanks and 42. The stored
            // form goes back into the edit, with its description below it.
            const QList<QVariantMap> f = rows(con_, L("SELECT JOBNO, \"DESC\" FROM JOBS WHERE UPPER(JOBNO) = :J"),
                                              {{L("J"), RightJustify(t, 6).toUpper()}});
            if (f.isEmpty())
                throw EZarnException(6006, {1});
            e->setText(f.first().value(L("JOBNO")).toString());
            lbJobDesc->setText(f.first().value(L("DESC")).toString());
        } else {
            const auto m = Money::parse(t);
            if (!m)
                throw EZarnException(6097);
            if (*m < Money())
                throw EZarnException(6198);
            if (*m > Money(100))
                throw EZarnException(6014, {}, {100});
        }
    }
    void StoreInfo(TStageFiveInfo &f) const
    {
        f.ZarnPricing = rbZarn->isChecked();
        f.SalesPerson = edSalesPerson->text();
        f.JobNo = edJobNo->text();
        // A blank status, or a margin that does not parse, leaves the former value in f.
        if (!cmbStatus->currentData().toString().isEmpty())
            f.Status = cmbStatus->currentData().toString();
        if (const auto m = Money::parse(edMargin->text().trimmed()))
            f.Margin = *m;
        f.UseCostPlus = ckbCostPlus->isChecked();
    }
    void LoadFromInfo(const TStageFiveInfo &f)
    {
        edSalesPerson->setText(f.SalesPerson);
        edJobNo->setText(f.JobNo);
        if (!f.JobNo.isEmpty()) {
            // The job may have gone since it was entered; the number is then cleared and Next
            // waits for another. When it is still there, checkEdit brings its description back.
            try {
                checkEdit(edJobNo);
            } catch (const EZarnException &) {
                edJobNo->clear();
            }
        }
        // A status no longer offered falls back to the blank entry, which disables Next.
        cmbStatus->setCurrentIndex(std::max(0, cmbStatus->findData(f.Status)));
        (f.ZarnPricing ? rbZarn : rbSkivra)->setChecked(true);
        ckbCostPlus->setChecked(f.UseCostPlus);
        // Without cost plus the edit keeps the shop's default set in the constructor.
        if (f.UseCostPlus)
            edMargin->setText(f.Margin.toString(2));
    }

    db::ConnectionPtr con_;
    QString pickEntity_; // empty: every salesperson is offered
    QString customerName, customerAddress;
    QGroupBox *gbQuoteDetails, *rgPricing, *gbOptions;
    QLineEdit *edSalesPerson, *edJobNo, *edMargin;
    QLabel *lbJobDesc, *lbMargin;
    QComboBox *cmbStatus;
    QRadioButton *rbZarn, *rbSkivra;
    QCheckBox *ckbCostPlus;
};

// ---- Stage 6: the summary ----------------------------------------------

class TfrSkivraStage6 : public TfrmSkivraFrameBase {
public:
    explicit TfrSkivraStage6(QWidget *parent) : TfrmSkivraFrameBase(parent)
    {
        setObjectName(L("frSkivraStage6"));
        gbSummary = new QGroupBox(L("Summary"), this);
        gbSummary->setObjectName(L("gbSummary"));
        sbSummary = new QScrollArea(gbSummary);
        sbSummary->setObjectName(L("sbSummary"));
        sbSummary->setFrameShape(QFrame::NoFrame);
        sbSummary->setWidgetResizable(true);
        sbSummary->setMinimumSize(560, 260);
        auto *lay = new QVBoxLayout(gbSummary);
        lay->addWidget(sbSummary);
        auto *outer = new QVBoxLayout(this);
        outer->addWidget(gbSummary);
    }
    int Stage() const override { return 6; }
    void FocusFirstControl() override { sbSummary->setFocus(); }
    bool CanGoNext() override { return true; }

    // Builds the page from the kept answers and reads the names of an existing customer, the job
    // and the status from the database; one that is not found is left blank. Nothing can be edited
    // here, so a change means going back.
    void ShowSummary(const db::ConnectionPtr &con, const QString &fileName, const QString &customerID,
                     const TStageFiveInfo &five, const TStageFourInfo &four, const TStageThreeInfo &three, bool makeNew,
                     bool useMargins)
    {
        // Has no parent until setWidget at the end hands it to the scroll area, which owns it from
        // then on.
        auto *box = new QWidget;
        auto *grid = new QGridLayout(box);
        int row = 0;
        const auto bold = [](const QString &t) {
            auto *l = new QLabel(t);
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            return l;
        };
        grid->addWidget(bold(L("Import File : ")), row, 0);
        grid->addWidget(new QLabel(fileName), row++, 1, 1, 3);
        // A new person reads as "Mrs Margaret Smith" and a new business as its company name. For
        // an existing customer the name comes from CUST, behind the ID.
        if (makeNew) {
            grid->addWidget(bold(L("Make a new Customer : ")), row, 0);
            grid->addWidget(
                new QLabel(three.BusRes ? three.Company
                                        : ConcatWithSeperator(QStringList{three.Title, three.FirstName, three.Company}, L(" "))),
                row++, 1, 1, 3);
        } else {
            const QList<QVariantMap> c =
                rows(con, L("SELECT COMPANY, FIRSTNAME, TITLE, BUSRES FROM CUST WHERE ID = :I"), {{L("I"), customerID}});
            QString name;
            if (!c.isEmpty())
                name = CustomerReportName(c.first().value(L("COMPANY")).toString(), c.first().value(L("TITLE")).toString(),
                                          c.first().value(L("FIRSTNAME")).toString(), c.first().value(L("BUSRES")).toBool());
            grid->addWidget(bold(L("Use Customer : ")), row, 0);
            grid->addWidget(new QLabel(customerID.trimmed() + L(" - ") + name), row++, 1, 1, 3);
        }
        if (four.Count() > 0) {
            grid->addWidget(bold(L("Make a Quote Using...")), row++, 0, 1, 4);
            const QList<QVariantMap> job =
                rows(con, L("SELECT \"DESC\" FROM JOBS WHERE JOBNO = :J"), {{L("J"), five.JobNo}});
            const QList<QVariantMap> st =
                rows(con, L("SELECT FULLDESC FROM OESTATUS WHERE STATUSCODE = :S"), {{L("S"), five.Status}});
            // Cost plus is mentioned under Zarn pricing alone, for example "Using Zarn Pricing
            // Cost Plus Margin of 25.00 %".
            QString pricing = L("Using Skivra pricing");
            if (five.ZarnPricing) {
                pricing = L("Using Zarn Pricing");
                if (five.UseCostPlus)
                    pricing += (useMargins ? L(" Cost Plus Margin of ") : L(" Cost Plus Markup of "))
                               + five.Margin.toString(2) + L(" %");
            }
            const QString lines[] = {
                L("Sales Person : ") + five.SalesPerson,
                L("Job : ") + five.JobNo.trimmed() + L(" - ") + (job.isEmpty() ? QString() : job.first().value(L("DESC")).toString()),
                L("Status : ") + (st.isEmpty() ? QString() : st.first().value(L("FULLDESC")).toString()),
                pricing};
            for (const QString &t : lines) {
                auto *l = new QLabel(t);
                l->setContentsMargins(10, 0, 0, 0);
                grid->addWidget(l, row++, 0, 1, 4);
            }
            auto *items = bold(L("Items..."));
            items->setContentsMargins(10, 2, 0, 0);
            grid->addWidget(items, row++, 0, 1, 4);
            // Adds one line and moves row on, which it holds by reference. The object name marks
            // which of the two lists the line stands in.
            const auto itemRow = [&](const TStageFourItem &it, const QString &name) {
                auto *code = new QLabel(it.ZarnItem.trimmed());
                code->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                code->setObjectName(name);
                auto *qty = new QLabel(it.Quantity.toString(2));
                qty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid->addWidget(code, row, 0);
                grid->addWidget(new QLabel(it.ZarnDesc), row, 1);
                grid->addWidget(qty, row, 2);
                grid->addWidget(new QLabel(it.ZarnUofM), row++, 3);
            };
            // ReachesQuote parts the lines: those it accepts are listed here, and those it refuses
            // although they have an item come under their own heading below.
            for (const TStageFourItem &it : four.all())
                if (ReachesQuote(it))
                    itemRow(it, L("lbSummaryItem"));
            // A mapped line the quote leaves out is named, never dropped unseen.
            bool leftOff = false;
            for (const TStageFourItem &it : four.all()) {
                if (ReachesQuote(it) || it.ZarnItem.trimmed().isEmpty())
                    continue;
                if (!leftOff) {
                    auto *heading = bold(LoadZarnResString(kFpLeftOff));
                    heading->setObjectName(L("lbSummaryLeftOff"));
                    heading->setContentsMargins(10, 2, 0, 0);
                    grid->addWidget(heading, row++, 0, 1, 4);
                    leftOff = true;
                }
                itemRow(it, L("lbSummaryLeftOffItem"));
            }
        }
        // The empty row after the last takes the spare height, which keeps the lines together at
        // the top.
        grid->setRowStretch(row, 1);
        sbSummary->setWidget(box);
    }

    QGroupBox *gbSummary;
    QScrollArea *sbSummary;
};

} // namespace

// ---- The host ------------------------------------------------------------

TfrmSkivraImport::TfrmSkivraImport(TdmSys &sys, SkivraContext context, QWidget *parent)
    : QWidget(parent), sys_(sys), ctx_(std::move(context))
{
    setObjectName(L("frmSkivraImport"));
    setWindowTitle(L("Import Skivra File Wizard"));
    // The window is deleted after it closes, so code that runs after close() must not count on its
    // members.
    setAttribute(Qt::WA_DeleteOnClose);
    pnlForm_ = new QWidget(this);
    pnlForm_->setObjectName(L("pnlForm"));
    formLayout_ = new QVBoxLayout(pnlForm_);
    formLayout_->setContentsMargins(0, 0, 0, 0);
    auto *pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(L("pnlButtons"));
    auto *buttons = new QVBoxLayout(pnlButtons);
    // Makes an action and its button as a pair. The state lives in the action: a click triggers
    // it, and its changed signal passes the enabled state on to the button, so updateActions sets
    // the actions alone.
    const auto make = [&](QAction *&a, QPushButton *&b, const char *actName, const char *btnName, int caption) {
        a = new QAction(LoadZarnResString(caption), this);
        a->setObjectName(QLatin1String(actName));
        addAction(a);
        b = new QPushButton(LoadZarnResString(caption), pnlButtons);
        b->setObjectName(QLatin1String(btnName));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        buttons->addWidget(b);
    };
    make(actPick_, bbnPick_, "actPick", "bbnPick", 2002);
    buttons->addStretch();
    make(actPrev_, bbnPrev_, "actPrev", "bbnPrev", 2041);
    make(actNext_, bbnNext_, "actNext", "bbnNext", 2040);
    make(actCancel_, bbnCancel_, "actCancel", "bbnCancel", 2001);
    // Pick follows the focus, which moves without telling the stages.
    bbnPick_->setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, this, [this] { updateActions(); });
    connect(actNext_, &QAction::triggered, this, &TfrmSkivraImport::actNextExecute);
    connect(actPrev_, &QAction::triggered, this, &TfrmSkivraImport::actPrevExecute);
    // The button takes no focus, so the edit still has it when this runs; CanPick tests for just
    // that.
    connect(actPick_, &QAction::triggered, this, &TfrmSkivraImport::actPickExecute);
    connect(actCancel_, &QAction::triggered, this, &QWidget::close);
    auto *lay = new QHBoxLayout(this);
    lay->addWidget(pnlForm_, 1);
    lay->addWidget(pnlButtons);
    // There is no stage to leave yet, so the first one is placed directly and not through leave.
    place(makeStage(1, false));
}

TfrmSkivraImport::~TfrmSkivraImport() = default;

int TfrmSkivraImport::currentStage() const
{
    return frame_ ? frame_->Stage() : 0;
}

void TfrmSkivraImport::updateActions()
{
    actNext_->setEnabled(frame_ && frame_->CanGoNext());
    actPrev_->setEnabled(frame_ && frame_->CanGoBack());
    actPick_->setEnabled(frame_ && frame_->CanPick());
}

void TfrmSkivraImport::place(TfrmSkivraFrameBase *frame)
{
    frame_ = frame;
    formLayout_->addWidget(frame);
    // A stage can grow or shrink with a choice, as when the margin edit or the account row
    // appears, so the sizes are fitted again after the buttons are set.
    connect(frame, &TfrmSkivraFrameBase::changed, this, [this] {
        updateActions();
        if (parentWidget())
            parentWidget()->adjustSize();
        adjustSize();
    });
    // Double-clicks are caught in eventFilter. A table gets its mouse events on the viewport, so
    // the filter is put there and not on the table.
    for (QLineEdit *e : frame->findChildren<QLineEdit *>())
        e->installEventFilter(this);
    for (QTableWidget *g : frame->findChildren<QTableWidget *>())
        g->viewport()->installEventFilter(this);
    // Shown before FocusFirstControl, as a widget that is not visible does not get the focus at
    // once.
    frame->show();
    updateActions();
    adjustSize();
    if (parentWidget())
        parentWidget()->adjustSize();
    frame->FocusFirstControl();
}

// Builds a stage and fills it; restore is true on the way back. Filling can throw, since the file
// is read and queries run: unique_ptr then deletes the unfinished stage, and release leaves a
// finished one to its parent pnlForm_.
TfrmSkivraFrameBase *TfrmSkivraImport::makeStage(int stage, bool restore)
{
    const db::ConnectionPtr con = sys_.MainCon();
    switch (stage) {
    case 1: {
        auto *f = new TfrSkivraStage1(pnlForm_);
        f->edFile->setText(fileName_);
        return f;
    }
    case 2: {
        auto f = std::make_unique<TfrSkivraStage2>(pnlForm_, con);
        // Read from the file on the way back as well, because the labels and the search need it;
        // the saved choices go on top.
        f->LoadFromFile(fileName_);
        if (restore) {
            f->SetMakeNew(kept_.makeNew);
            if (!kept_.makeNew) {
                // The search runs first and rebuilds the list; a selection made before it would be
                // lost.
                f->SetFindBy(findBy_);
                f->LocateCustomer(kept_.customerID);
            }
        }
        return f.release();
    }
    case 3: {
        auto f = std::make_unique<TfrSkivraStage3>(pnlForm_, sys_, ctx_.userName);
        // The flag tells saved answers from a kept_.three that was never stored; in that case the
        // file's values serve.
        if (restore && threeKept_)
            f->LoadFromInfo(kept_.three);
        else
            f->LoadFromFile(fileName_);
        return f.release();
    }
    case 4: {
        auto f = std::make_unique<TfrSkivraStage4>(pnlForm_, con);
        if (restore && fourKept_)
            f->LoadFromInfo(kept_.four);
        else
            f->LoadFromFile(fileName_);
        return f.release();
    }
    case 5: {
        auto f = std::make_unique<TfrSkivraStage5>(pnlForm_, sys_, ctx_.useMargins && ctx_.useMargins(),
                                                   ctx_.userEntity);
        // A new customer is not read from CUST: name and address come from the answers of stage 3.
        // For an existing one they are looked up here. Both serve to describe a new job.
        if (kept_.makeNew) {
            f->customerName = kept_.three.Company;
            f->customerAddress = kept_.three.Addr1;
        } else {
            const QList<QVariantMap> c =
                rows(con, L("SELECT COMPANY, ADDR1 FROM CUST WHERE ID = :I"), {{L("I"), kept_.customerID}});
            if (!c.isEmpty()) {
                f->customerName = c.first().value(L("COMPANY")).toString();
                f->customerAddress = c.first().value(L("ADDR1")).toString();
            }
        }
        if (restore && fiveKept_)
            f->LoadFromInfo(kept_.five);
        return f.release();
    }
    // Takes stage 6. Nothing is restored, as the summary is drawn from kept_ each time.
    default: {
        auto f = std::make_unique<TfrSkivraStage6>(pnlForm_);
        f->ShowSummary(con, fileName_, kept_.customerID, kept_.five, kept_.four, kept_.three, kept_.makeNew,
                       ctx_.useMargins && ctx_.useMargins());
        return f.release();
    }
    }
}

// Goes one stage on or back. Forward, the stage's answers go into copies, the copies become the
// members, and the next stage is built from them; a failure puts the old values back. Going back
// stores nothing of the stage that is left.
void TfrmSkivraImport::leave(bool forward)
{
    TfrmSkivraFrameBase *old = frame_;
    const int stage = old->Stage();
    int next = 0;
    // What the stage held is kept only once the next stage stands, so that a
    // stage that cannot be built leaves the wizard where it was.
    SkivraQuoteInput keep = kept_;
    QString fileName = fileName_;
    int findBy = findBy_;
    if (forward) {
        switch (stage) {
        case 1:
            fileName = static_cast<TfrSkivraStage1 *>(old)->edFile->text().trimmed();
            next = 2;
            break;
        case 2: {
            auto *f = static_cast<TfrSkivraStage2 *>(old);
            keep.makeNew = f->IsMakeNew();
            if (!keep.makeNew) {
                keep.customerID = f->GetCustomerID();
                findBy = f->GetFindBy();
            }
            // A new customer needs the details of stage 3; an existing one goes straight to the
            // items.
            next = keep.makeNew ? 3 : 4;
            break;
        }
        case 3:
            static_cast<TfrSkivraStage3 *>(old)->StoreInfo(keep.three);
            next = 4;
            break;
        case 4:
            static_cast<TfrSkivraStage4 *>(old)->StoreInfo(keep.four);
            next = 5;
            break;
        case 5:
            static_cast<TfrSkivraStage5 *>(old)->StoreInfo(keep.five);
            next = 6;
            break;
        default:
            break;
        }
    } else {
        // Mirrors the branch taken forward: 4 goes back to 3 for a new customer and to 2
        // otherwise, 5 goes to 4 and 6 to 5.
        next = stage == 4 ? (kept_.makeNew ? 3 : 2) : stage - 1;
    }
    const SkivraQuoteInput before = kept_;
    const QString fileBefore = fileName_;
    const int findBefore = findBy_;
    // makeStage reads the members and not the copies, so they are set before it runs, and the
    // former values are held in case it throws.
    kept_ = keep;
    fileName_ = fileName;
    findBy_ = findBy;
    TfrmSkivraFrameBase *made = nullptr;
    try {
        made = makeStage(next, !forward);
    } catch (...) {
        kept_ = before;
        fileName_ = fileBefore;
        findBy_ = findBefore;
        // The old stage is still in place and visible, so it gets the focus; the caller shows the
        // error.
        old->FocusFirstControl();
        throw;
    }
    if (forward) {
        // Set once the next stage stands, and not taken back: from then on kept_ has answers of
        // that stage to restore.
        threeKept_ = threeKept_ || stage == 3;
        fourKept_ = fourKept_ || stage == 4;
        fiveKept_ = fiveKept_ || stage == 5;
    }
    old->hide();
    // Deleted later and not here, because a signal or event of the old stage may still be running
    // further up the stack.
    old->deleteLater();
    place(made);
}

void TfrmSkivraImport::actNextExecute()
{
    updateActions();
    if (!frame_ || !actNext_->isEnabled())
        return;
    try {
        if (!frame_->ValidateBeforeNext())
            return;
    } catch (const std::exception &e) {
        ui::showError(e);
        frame_->FocusFirstControl();
        return;
    }
    if (frame_->Stage() == 6) {
        // The copy is completed with what the stages do not hold: the margin setting is asked for
        // at this moment, and the user's entity comes from the context.
        SkivraQuoteInput in = kept_;
        in.useMargins = ctx_.useMargins && ctx_.useMargins();
        in.userEntity = ctx_.userEntity;
        // The wizard goes whether the build succeeds or not; what the build
        // needs is taken first, since the window may be gone meanwhile.
        TdmSys &sys = sys_;
        const std::function<bool()> editorOpen = ctx_.editorOpen;
        close();
        BuildQuoteFromSkivraFile(sys, in, editorOpen);
        return;
    }
    try {
        // A stage that cannot be built, say because the file has gone, is reported and the old one
        // stays.
        leave(true);
    } catch (const std::exception &e) {
        ui::showError(e);
    }
}

void TfrmSkivraImport::actPrevExecute()
{
    // ValidateBeforeNext is not called on the way back, so a stage with refused values can still
    // be left.
    if (!frame_ || !frame_->CanGoBack())
        return;
    try {
        leave(false);
    } catch (const std::exception &e) {
        ui::showError(e);
    }
}

bool TfrmSkivraImport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && frame_) {
        auto *w = qobject_cast<QWidget *>(watched);
        // On a table the event comes from the viewport, while the stage tests the focus of the
        // table itself; the parent is therefore the one to focus.
        QWidget *target = w && qobject_cast<QTableWidget *>(w->parentWidget()) ? w->parentWidget() : w;
        if (target)
            target->setFocus();
        updateActions();
        if (frame_->CanPick()) {
            frame_->DoPick();
            updateActions();
            // Consumed, so that the double-click does not also select a word or open a cell for
            // typing.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmSkivraImport::actPickExecute()
{
    if (frame_ && frame_->CanPick())
        frame_->DoPick();
}

} // namespace zarn::cm
