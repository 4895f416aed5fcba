#include "zarn/cm/QuickCalcForm.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

// Common right that shows costs.
constexpr int kRightShowCosts = 3;

QPushButton *commandButton(int text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(LoadZarnResString(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel *amount(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

TfrmQuickCalc::TfrmQuickCalc(TdmSys &sys, const QString &userName, bool trueCosts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmQuickCalc"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quick Calc"));
    data_ = std::make_unique<TQuickCalcData>(sys, TQuickCalcData::Options{trueCosts, QDate::currentDate()});

    useBox_ = new QGroupBox(QStringLiteral("Use"), this);
    usePriceLevel_ = new QRadioButton(QStringLiteral("Price Level"), useBox_);
    usePriceLevel_->setObjectName(QStringLiteral("rbPriceLevel"));
    useCustomer_ = new QRadioButton(QStringLiteral("Customer"), useBox_);
    useCustomer_->setObjectName(QStringLiteral("rbCustomer"));
    usePriceLevel_->setChecked(true);
    auto *useLay = new QHBoxLayout(useBox_);
    useLay->addWidget(usePriceLevel_);
    useLay->addWidget(useCustomer_);

    levelBox_ = new QGroupBox(QStringLiteral("Price Level"), this);
    priceLevel_ = new QComboBox(levelBox_);
    priceLevel_->setObjectName(QStringLiteral("cbPriceLevel"));
    for (const char *l : {"A", "B", "C", "D", "E"})
        priceLevel_->addItem(QLatin1String(l));
    gstInc_ = new QCheckBox(levelBox_);
    gstInc_->setObjectName(QStringLiteral("cbGstInc"));
    auto *levelLay = new QHBoxLayout(levelBox_);
    levelLay->addWidget(ui::buddyLabel(QStringLiteral("Price Level :"), priceLevel_, levelBox_));
    levelLay->addWidget(priceLevel_);
    levelLay->addWidget(ui::buddyLabel(QStringLiteral("GST Inc :"), gstInc_, levelBox_));
    levelLay->addWidget(gstInc_);
    levelLay->addStretch();

    customerBox_ = new QGroupBox(QStringLiteral("Customer"), this);
    customer_ = new ui::DBEdit(&data_->header(), QStringLiteral("ID"), QStringLiteral("Customer ID # :"), customerBox_);
    customer_->setObjectName(QStringLiteral("edCustomer"));
    company_ = new QLabel(customerBox_);
    auto *custLay = new QHBoxLayout(customerBox_);
    custLay->addWidget(ui::buddyLabel(QStringLiteral("Customer ID # :"), customer_, customerBox_));
    custLay->addWidget(customer_);
    custLay->addWidget(company_, 1);
    customerBox_->hide();

    auto *options = new QGroupBox(QStringLiteral("Options"), this);
    showCosts_ = new QCheckBox(QStringLiteral("Show Costs"), options);
    showCosts_->setObjectName(QStringLiteral("cbShowCosts"));
    auto *optLay = new QHBoxLayout(options);
    optLay->addWidget(showCosts_);
    options->setVisible(CheckRights(userName, kRightShowCosts));

    auto *items = new QGroupBox(QStringLiteral("Items"), this);
    db::Table &l = data_->lines();
    for (const auto &f : l.fields())
        f->visible = false;
    const std::pair<const char *, int> columns[] = {{"ITEM", 3008}, {"DESC", 3037}, {"QTY", 3038}, {"PRICE", 3086},
                                                    {"EXTEND", 3040}, {"MARGIND", 3211}, {"MARGINP", 3190}};
    for (const auto &[name, title] : columns) {
        db::Field &f = l.fieldByName(QLatin1String(name));
        f.visible = true;
        f.displayLabel = LoadZarnResString(title);
    }
    l.fieldByName(QStringLiteral("DESC")).readOnly = true;
    l.fieldByName(QStringLiteral("PRICE")).onGetText = [this](const db::Field &) {
        return data_->shownPrice().toString(2);
    };
    l.fieldByName(QStringLiteral("EXTEND")).onGetText = [this](const db::Field &) {
        return data_->shownExtension().toString(2);
    };
    grid_ = new ui::DBGrid(&l, QStringLiteral("Items"), items);
    grid_->setObjectName(QStringLiteral("dbgItems"));
    grid_->setEditing(true);
    auto *itemsLay = new QVBoxLayout(items);
    itemsLay->addWidget(grid_);

    auto *totals = new QGroupBox(QStringLiteral("Totals"), this);
    auto *totLay = new QGridLayout(totals);
    subTotalCaption_ = new QLabel(QStringLiteral("Sub Total :"), totals);
    gstCaption_ = new QLabel(QStringLiteral("GST :"), totals);
    subTotal_ = amount(totals);
    gst_ = amount(totals);
    total_ = amount(totals);
    total_->setObjectName(QStringLiteral("lblTotal"));
    margin_ = amount(totals);
    marginP_ = amount(totals);
    totLay->addWidget(subTotalCaption_, 0, 0);
    totLay->addWidget(subTotal_, 0, 1);
    totLay->addWidget(gstCaption_, 1, 0);
    totLay->addWidget(gst_, 1, 1);
    totLay->addWidget(new QLabel(QStringLiteral("Total :"), totals), 2, 0);
    totLay->addWidget(total_, 2, 1);
    totLay->addWidget(new QLabel(QStringLiteral("Margin :"), totals), 0, 2);
    totLay->addWidget(margin_, 0, 3);
    totLay->addWidget(new QLabel(QStringLiteral("Margin % :"), totals), 1, 2);
    totLay->addWidget(marginP_, 1, 3);

    ok_ = commandButton(2000, "btnOK", this);
    delete_ = commandButton(2004, "btnDelete", this);
    clear_ = commandButton(2033, "btnClear", this);
    print_ = commandButton(2009, "btnPrint", this);
    pick_ = commandButton(2002, "btnPick", this);
    help_ = commandButton(2003, "btnHelp", this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {ok_, delete_, clear_, print_, pick_, help_})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(useBox_);
    left->addWidget(levelBox_);
    left->addWidget(customerBox_);
    left->addWidget(options);
    left->addWidget(items, 1);
    left->addWidget(totals);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    resize(720, 520);

    connect(usePriceLevel_, &QRadioButton::toggled, this, [this] { useChanged(); });
    connect(priceLevel_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (levelBox_->isVisible() || !customerBox_->isVisible())
            data_->header().fieldByName(QStringLiteral("PRICE_CODE")).setAsString(QString(QLatin1Char(char('A' + index))));
    });
    connect(gstInc_, &QCheckBox::toggled, this, [this](bool on) {
        data_->header().fieldByName(QStringLiteral("TAXINC")).setAsBoolean(on);
        data_->lines().fieldByName(QStringLiteral("PRICE")).displayLabel = LoadZarnResString(on ? 3186 : 3187);
        grid_->bind(&data_->lines());
        showTotals();
    });
    connect(showCosts_, &QCheckBox::toggled, this, [this](bool on) {
        data_->header().fieldByName(QStringLiteral("SHOWCOSTS")).setAsBoolean(on);
        showTotals();
    });
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
    connect(delete_, &QPushButton::clicked, this, [this] { deleteLine(); });
    connect(clear_, &QPushButton::clicked, this, [this] {
        try {
            data_->clearLines();
        } catch (const std::exception &e) {
            ui::showError(e);
        }
    });
    connect(data_.get(), &TQuickCalcData::totalsChanged, this, &TfrmQuickCalc::showTotals);
    connect(&data_->lines(), &db::DataSet::stateChanged, this, &TfrmQuickCalc::updateState);
    connect(&data_->lines(), &db::DataSet::dataChanged, this, &TfrmQuickCalc::updateState);
    connect(&data_->header(), &db::DataSet::fieldChanged, this, [this] {
        company_->setText(data_->header().fieldByName(QStringLiteral("COMPANY")).asString());
        gstInc_->setChecked(data_->header().fieldByName(QStringLiteral("TAXINC")).asBoolean());
        updateState();
    });
    showTotals();
    updateState();
}

TfrmQuickCalc::~TfrmQuickCalc() = default;

void TfrmQuickCalc::useChanged()
{
    const bool level = usePriceLevel_->isChecked();
    db::Table &h = data_->header();
    h.fieldByName(QStringLiteral("ID")).clear();
    h.fieldByName(QStringLiteral("PRICE_CODE")).setAsString(QStringLiteral("A"));
    h.fieldByName(QStringLiteral("TAXINC")).setAsBoolean(false);
    priceLevel_->setCurrentIndex(0);
    gstInc_->setChecked(false);
    levelBox_->setVisible(level);
    customerBox_->setVisible(!level);
    updateState();
}

void TfrmQuickCalc::updateState()
{
    db::Table &l = data_->lines();
    const bool editing = l.state() == db::DataSetState::Edit || l.state() == db::DataSetState::Insert;
    const bool lines = !l.isEmpty();
    // Prices of the lines belong to the choice they were made under.
    const bool locked = lines || editing;
    useBox_->setEnabled(!locked);
    levelBox_->setEnabled(!locked);
    customerBox_->setEnabled(!locked);
    const bool customerChosen = !data_->header().fieldByName(QStringLiteral("ID")).asString().trimmed().isEmpty();
    grid_->setEnabled(usePriceLevel_->isChecked() || customerChosen);
    delete_->setText(LoadZarnResString(editing ? 2005 : 2004));
    delete_->setEnabled(lines || editing);
    clear_->setEnabled(lines);
    // Printing waits for its layout; until then the command stays off.
    print_->setEnabled(false);
}

void TfrmQuickCalc::showTotals()
{
    db::Table &h = data_->header();
    const bool costs = showCosts_->isChecked();
    const bool taxInc = h.fieldByName(QStringLiteral("TAXINC")).asBoolean();
    subTotalCaption_->setVisible(!taxInc && !costs);
    subTotal_->setVisible(!taxInc && !costs);
    gstCaption_->setVisible(!costs);
    gst_->setVisible(!costs);
    subTotal_->setText(h.fieldByName(QStringLiteral("SUBTOTAL")).asMoney().toString(2));
    gst_->setText(h.fieldByName(QStringLiteral("GST")).asMoney().toString(2));
    total_->setText(h.fieldByName(costs ? QStringLiteral("COST") : QStringLiteral("TOTAL")).asMoney().toString(2));
    margin_->setText(h.fieldByName(QStringLiteral("MARGIND")).asMoney().toString(2));
    marginP_->setText(h.fieldByName(QStringLiteral("MARGINP")).asMoney().toString(2));
}

void TfrmQuickCalc::deleteLine()
{
    db::Table &l = data_->lines();
    try {
        if (l.state() == db::DataSetState::Edit || l.state() == db::DataSetState::Insert)
            l.cancel();
        else if (!l.isEmpty())
            l.deleteRecord();
    } catch (const std::exception &e) {
        ui::showError(e);
    }
    updateState();
}

} // namespace zarn::cm
