/*
 * Shows the details and price of an item found by number, or of the product a sample stands for.
 * Confirm checks the typed number, settles which item to show and fills shown_ with its values;
 * Redraw turns shown_ into label texts. The two are kept apart so that the GST box can reprice the
 * item without another query. An empty shown_ means that nothing is on display.
 */
#include "zarn/cm/Samples.h"
#include "SamplesLocal.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CardSamples.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::cm::samples {

using cm::local::num;
using cm::local::s;

namespace {

// Pairs of field name and caption, in display order. The name is also the label's object name and
// its key in details_, and Redraw looks up the same key in shown_, so a name changed here must
// change in Confirm too.
const std::pair<const char *, const char *> kDetails[] = {
    {"ITEM", "Item # :"},      {"DESC", "Description :"}, {"CLASSDESC", "Class :"},     {"VENDDSP", "Vendor :"},
    {"DSP_PRICE", "Price (A) :"}, {"DESC_A", "Price Type :"}, {"UOFMSALES", "Unit :"}, {"SORTKEY", "Family :"},
    {"SORTCOLOUR", "Colour :"}, {"SUBDESC", "Subclass :"},  {"DSP_SPECIAL", "Special :"}};

} // namespace

TfrmSampleInfo::TfrmSampleInfo(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(s("frmSampleInfo"));
    setWindowTitle(s("Item Information"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *gbOptions = new QGroupBox(s("Options"));
    auto *options = new QFormLayout(gbOptions);
    dbeItem = new QLineEdit;
    dbeItem->setObjectName(s("dbeItem"));
    dbeItem->setMaxLength(15);
    // The filter follows the focus, to enable the Pick button, and turns a double-click into Pick.
    dbeItem->installEventFilter(this);
    options->addRow(s("ID # :"), dbeItem);
    ckbGST = new QCheckBox;
    ckbGST->setObjectName(s("ckbGST"));
    ckbGST->setChecked(true);
    options->addRow(s("GST Inc :"), ckbGST);
    auto *gbLookup = new QGroupBox(s("Look Up"));
    auto *lookup = new QVBoxLayout(gbLookup);
    rbSamples = new QRadioButton(s("Samples"));
    rbSamples->setObjectName(s("rbSamples"));
    rbItems = new QRadioButton(s("Items"));
    rbItems->setObjectName(s("rbItems"));
    rbSamples->setChecked(true);
    lookup->addWidget(rbSamples);
    lookup->addWidget(rbItems);

    auto *gbDetails = new QGroupBox(s("Details"));
    auto *details = new QFormLayout(gbDetails);
    for (const auto &[field, caption] : kDetails) {
        auto *label = new QLabel;
        label->setObjectName(QLatin1String(field));
        label->setMinimumWidth(260);
        if (QLatin1String(field) == QLatin1String("DSP_SPECIAL"))
            label->setWordWrap(true);
        details->addRow(QLatin1String(caption), label);
        details_.insert(QLatin1String(field), label);
    }

    bbnPick = new QPushButton(LoadZarnResString(2002));
    bbnPick->setObjectName(s("bbnPick"));
    bbnPick->setEnabled(false);
    // Pick is enabled only while the number box has the focus. If a click on the button took that
    // focus, FocusOut would disable it in the middle of the click.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnOK->setObjectName(s("bbnOK"));
    // Push buttons in a dialog are auto-default, so Enter in the number box could press OK and
    // close the dialog when it is meant to look up the item.
    bbnOK->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnPick);
    buttons->addWidget(bbnOK);

    auto *topRow = new QHBoxLayout;
    topRow->addWidget(gbOptions, 1);
    topRow->addWidget(gbLookup);
    auto *top = new QVBoxLayout(this);
    top->addLayout(topRow);
    top->addWidget(gbDetails, 1);
    top->addLayout(buttons);

    connect(dbeItem, &QLineEdit::returnPressed, this, [this] { ui::runGuarded([this] { Confirm(); }); });
    connect(ckbGST, &QCheckBox::clicked, this, [this] { Redraw(); });
    // A number valid for one choice is refused for the other, so it is dropped on each switch.
    // rbSamples toggles both ways, so one connection is enough.
    connect(rbSamples, &QRadioButton::toggled, this, [this] { dbeItem->clear(); });
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Pick(); }); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    dbeItem->setFocus();
    CenterFormOnScreen(this);
}

QLabel *TfrmSampleInfo::detail(const QString &field) const
{
    // Null for a name that is not in kDetails.
    return details_.value(field);
}

void TfrmSampleInfo::clearDetails()
{
    // Emptying shown_ along with the labels matters: a click on the GST box would otherwise bring
    // the old item's texts back.
    shown_.clear();
    for (QLabel *l : details_)
        l->clear();
}

void TfrmSampleInfo::Confirm()
{
    // Cleared before any check, so a refusal never leaves the previous item's details beside the
    // new number.
    clearDetails();
    const QString key = SampleItemKey(dbeItem->text());
    if (key.isEmpty())
        return;
    dbeItem->setText(key);
    // Used for the typed number and again for a sample's parent. An empty result means there is no
    // such item.
    const auto find = [this](const QString &item) {
        const QVariantList r = con_->row(s("SELECT ITEM, TYPE, PARENTITEM FROM ITEM WHERE ITEM = :I"), {{s("I"), item}});
        return r;
    };
    const QVariantList typed = find(key);
    if (typed.isEmpty())
        throw EZarnException(6006, {139});
    const int type = typed.value(1).toInt();
    QString show = key;
    // Items shows the typed item itself and refuses samples and expense items. Samples accepts
    // only a sample and shows its parent: if sample AB1 has PARENTITEM AB, the details are those
    // of AB while the box keeps AB1.
    if (rbItems->isChecked()) {
        if (IsSample(type))
            throw EZarnException(6310, {139, 144});
        if (IsExpenseItem(type))
            throw EZarnException(6310, {139, 567});
    } else {
        if (!IsSample(type))
            throw EZarnException(6332, {139, 144});
        const QString parent = typed.value(2).toString();
        if (parent.trimmed().isEmpty())
            throw EZarnException(6105, {347});
        // The parent is only a number stored on the sample, so it is looked up before use;
        // otherwise a missing one would give a blank display instead of a refusal.
        if (find(parent).isEmpty())
            throw EZarnException(6006, {347});
        show = parent;
    }
    // Outer joins keep the item when its class, vendor, subclass or tax code has no matching row;
    // those columns are then null, their labels stay blank and no tax is added.
    const QVariantList r = con_->row(
        s("SELECT I.ITEM, I.\"DESC\", C.CLASSDESC, V.COMPANY, I.PRICE_A, I.DESC_A, I.UOFMSALES, I.SORTKEY, I.SORTCOLOUR, "
          "SC.CLASSDESC, G.RATE FROM ITEM I LEFT OUTER JOIN ITEMCLASS C ON C.CLASS = I.CLASS "
          "LEFT OUTER JOIN Vend V ON V.ID = I.VENDOR LEFT OUTER JOIN SUBCLASS SC ON SC.SUBCLASS = I.SUBCLASS "
          "LEFT OUTER JOIN GSTRATES G ON G.ID = I.TAXABLE WHERE I.ITEM = :I"),
        {{s("I"), show}});
    // Matched to the SELECT by position, so both must change together. PRICE_A is at index 4,
    // which the DSP_PRICE line below also reads.
    const char *names[] = {"ITEM", "DESC", "CLASSDESC", "VENDDSP", "PRICE_A", "DESC_A", "UOFMSALES", "SORTKEY", "SORTCOLOUR", "SUBDESC", "GSTRATE"};
    for (int i = 0; i < int(std::size(names)); ++i)
        shown_.insert(QLatin1String(names[i]), r.value(i));
    shown_.insert(s("DSP_PRICE"), num(r.value(4)));
    const QDate today = QDate::currentDate();
    // BETWEEN includes both ends, so a sale counts on its first and its last day.
    const QVariantList sale = con_->row(s("SELECT S.SALEDESC, S.STARTDT, S.ENDDT, S.PRICE_A FROM SALE S WHERE :D BETWEEN "
                                          "S.STARTDT AND S.ENDDT AND UPPER(S.ITEM) = UPPER(:I)"),
                                        {{s("D"), today}, {s("I"), show}});
    // Without a sale DSP_SPECIAL is never inserted and its label comes out blank. With one, the
    // sale's price replaces the normal DSP_PRICE set above, so this has to come second.
    if (!sale.isEmpty()) {
        shown_.insert(s("DSP_SPECIAL"), sale.value(0).toString().trimmed() + s(" from ") +
                                            sale.value(1).toDate().toString(db::shortDateFormat()) + s(" to ") +
                                            sale.value(2).toDate().toString(db::shortDateFormat()));
        shown_.insert(s("DSP_PRICE"), num(sale.value(3)));
    }
    Redraw();
}

void TfrmSampleInfo::Redraw()
{
    // The GST box can be clicked before any item has been found, or after a refusal.
    if (shown_.isEmpty())
        return;
    for (auto it = details_.begin(); it != details_.end(); ++it) {
        const QString field = it.key();
        // The price needs tax and formatting, so it is written separately after the loop.
        if (field == QLatin1String("DSP_PRICE"))
            continue;
        QString text = shown_.value(field).toString();
        if (field == QLatin1String("ITEM") || field == QLatin1String("SORTKEY") || field == QLatin1String("SORTCOLOUR"))
            text = text.trimmed();
        it.value()->setText(text);
    }
    // Starts each time from the stored price without tax, so ticking the box again and again does
    // not add the tax twice. A price of 100 with a rate of 10 becomes 100 * 1.1 = 110; a null rate
    // leaves it at 100.
    double price = num(shown_.value(s("DSP_PRICE")));
    const QVariant rate = shown_.value(s("GSTRATE"));
    if (ckbGST->isChecked() && rate.isValid() && !rate.isNull())
        price *= 1 + num(rate) / 100;
    const QString format = dmSys() ? dmSys()->GetPriceDisplayFormat() : s("#,##0.00");
    const QString text = db::formatValue(db::FieldType::Money, QVariant::fromValue(db::Money::fromDouble(price)), format);
    // The dollar sign is put only before a price above zero.
    details_.value(s("DSP_PRICE"))->setText(price > 0 ? s("$ ") + text : text);
}

void TfrmSampleInfo::Pick()
{
    // The picker offers the same kinds that Confirm accepts for the current choice, so a picked
    // number is not refused for its type.
    const TItemTypes types = rbSamples->isChecked() ? TItemTypes{itSample} : ITAll - TItemTypes{itSample, itExpenseItem};
    QString item;
    orders::PickItem(dbeItem->text(), types, false, true, QString(), item);
    // Nothing was picked, so the typed number stays.
    if (item.trimmed().isEmpty())
        return;
    // Only fills the box; the details change when Enter runs Confirm. Selecting the text lets the
    // next number typed replace it.
    dbeItem->setText(item);
    dbeItem->selectAll();
}

bool TfrmSampleInfo::eventFilter(QObject *o, QEvent *e)
{
    // Focus events go on to the line edit, which needs them itself. The double-click is consumed,
    // so it opens the picker without also selecting a word.
    if (o == dbeItem) {
        if (e->type() == QEvent::FocusIn) {
            bbnPick->setEnabled(true);
            dbeItem->selectAll();
        } else if (e->type() == QEvent::FocusOut) {
            bbnPick->setEnabled(false);
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            ui::runGuarded([this] { Pick(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void ShowSampleInfo()
{
    // Uses the main connection, and the dialog is gone once the modal run returns; no result is
    // handed back.
    TfrmSampleInfo form(dmSys()->MainCon(), ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::cm::samples
