#include "InvText.h"
#include "zarn/ap/APTaxDefaults.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ap {

namespace {
using invtext::res;
using invtext::rs;
} // namespace

TfrmAPTaxDefaults::TfrmAPTaxDefaults(bool service, bool contractor, bool fromBooking, bool right58, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(rs("frmAPTaxDefaults"));
    setWindowTitle(rs("Tax Defaults"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    const auto panel = [&](const char *name) {
        auto *g = new QGroupBox(rs("Select Tax to Use"), this);
        g->setObjectName(QLatin1String(name));
        new QVBoxLayout(g);
        lay->addWidget(g);
        return g;
    };
    const auto button = [this](QGroupBox *g, const char *name, int caption, int choice) {
        auto *b = new QPushButton(res(caption), g);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(161, 25);
        b->setAutoDefault(false);
        g->layout()->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, choice] { answer(choice); });
        return b;
    };
    const auto check = [](QGroupBox *g, const char *name, const char *caption) {
        auto *c = new QCheckBox(QLatin1String(caption), g);
        c->setObjectName(QLatin1String(name));
        c->setChecked(true);
        g->layout()->addWidget(c);
        return c;
    };
    pnlService = panel("pnlService");
    bbnServiceGST = button(pnlService, "bbnServiceGST", 2055, 0);
    bbnServiceNone = button(pnlService, "bbnServiceNone", 2057, 2);

    pnlBooking = panel("pnlBooking");
    bbnBookingGST = button(pnlBooking, "bbnBookingGST", 2055, 0);
    bbnBookingNone = button(pnlBooking, "bbnBookingNone", 2057, 2);
    ckbHasBooking = check(pnlBooking, "ckbHasBooking", "Has Booking");
    bbnBookingGST->setEnabled(false);

    pnlContractor = panel("pnlContractor");
    bbnGST = button(pnlContractor, "bbnGST", 2055, 0);
    bbnWithHolding = button(pnlContractor, "bbnWithHolding", 2056, 1);
    bbnNone = button(pnlContractor, "bbnNone", 2057, 2);
    ckbHasJob = check(pnlContractor, "ckbHasJob", "Has Job Number");

    pnlStandard = panel("pnlStandard");
    bbnStandardGST = button(pnlStandard, "bbnStandardGST", 2055, 0);
    bbnStandardNone = button(pnlStandard, "bbnStandardNone", 2057, 2);
    ckbHasPO = check(pnlStandard, "ckbHasPO", "Has Purchase Order");
    bbnStandardNone->setEnabled(right58);

    // Without right 58 the box decides: no tax for an order-less invoice,
    // tax defaults for a booking-less one. With it the box changes nothing.
    connect(ckbHasPO, &QCheckBox::toggled, this, [this, right58](bool on) {
        if (!right58)
            bbnStandardNone->setEnabled(!on);
    });
    connect(ckbHasBooking, &QCheckBox::toggled, this, [this, right58](bool on) {
        if (!right58)
            bbnBookingGST->setEnabled(!on);
    });

    if (service) {
        shown_ = pnlService;
        default_ = bbnServiceGST;
    } else if (fromBooking) {
        shown_ = pnlBooking;
        default_ = bbnBookingNone;
        link_ = ckbHasBooking;
    } else if (contractor) {
        shown_ = pnlContractor;
        default_ = bbnGST;
        link_ = ckbHasJob;
    } else {
        shown_ = pnlStandard;
        default_ = bbnStandardGST;
        link_ = ckbHasPO;
    }
    for (QGroupBox *g : {pnlService, pnlBooking, pnlContractor, pnlStandard})
        g->setVisible(g == shown_);
    default_->setDefault(true);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    CenterFormOnScreen(this);
}

bool TfrmAPTaxDefaults::HasLink() const
{
    return link_ && link_->isChecked();
}

void TfrmAPTaxDefaults::answer(int choice)
{
    choice_ = choice;
    answered_ = true;
    QDialog::accept();
}

void TfrmAPTaxDefaults::accept()
{
    if (!answered_ && default_ && default_->isEnabled()) {
        default_->click();
        return;
    }
    if (answered_)
        QDialog::accept();
}

bool AskTaxDefaults(bool service, bool contractor, bool fromBooking, int &choice, bool &hasLink)
{
    const QString user = CurrentModuleUser().userName;
    TfrmAPTaxDefaults dialog(service, contractor, fromBooking, !user.isEmpty() && CheckRights(user, invtext::kRightTaxTreatment),
                             ui::dialogOwner());
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return false;
    choice = dialog.Choice();
    hasLink = dialog.HasLink();
    return true;
}

} // namespace zarn::ap
