/*
 * Lets several address edits share one pick button, with a double click on an edit as the second
 * way in. The constructor watches the application's focus to know which edit the button serves,
 * and both ways end in Pick, which shows the list and writes the chosen value through the edit's
 * data link.
 */
#include "zarn/cm/AddressPickList.h"

#include "zarn/base/DocPick.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QPushButton>

namespace zarn::cm {

TAddressPickList::TAddressPickList(QWidget *parent, db::ConnectionPtr con, std::vector<AddressPick> picks)
    : QObject(parent), con_(std::move(con)), picks_(std::move(picks)),
      button_(new QPushButton(LoadZarnResString(2002), parent))
{
    button_->setObjectName(QStringLiteral("btnPickList"));
    // A button that took the focus on a click would itself become the focus widget, which clears
    // focused_ and disables the button before the click arrives.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setEnabled(false);
    for (const AddressPick &p : picks_)
        p.edit->installEventFilter(this);
    // A window taking over (the pick itself) leaves no focus widget: that is
    // no leaving of the edit.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now)
            return;
        const AddressPick *p = pickOf(now);
        focused_ = p ? p->edit : nullptr;
        button_->setEnabled(p != nullptr);
    });
    connect(button_, &QPushButton::clicked, this, [this] {
        if (focused_)
            ui::runGuarded([&] { Pick(focused_); });
    });
}

const AddressPick *TAddressPickList::pickOf(QObject *edit) const
{
    for (const AddressPick &p : picks_)
        if (p.edit == edit)
            return &p;
    return nullptr;
}

bool TAddressPickList::Pick(ui::DBEdit *edit)
{
    const AddressPick *p = pickOf(edit);
    if (!p)
        return false;
    QVariant result;
    if (!PickRecordRes(con_, QLatin1String(p->sql), LoadZarnResString(p->caption), QLatin1String(p->keyField),
                             result, 0, {p->findCaption}, {QLatin1String(p->findField)}, {p->findCaption}))
        return false;
    const QString value = result.toString();
    if (value.isEmpty())
        return false;
    // The field's own check (a known suburb, area or state) still applies.
    if (!edit->link().write([&](db::Field &f) { f.setValue(value); }))
        return false;
    // Reached only once the field has accepted the value, so a refused pick leaves the old text
    // standing.
    edit->setText(value);
    return true;
}

bool TAddressPickList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The cast holds because the filter is installed on the edits of picks_ alone. Returning
        // true keeps the double click from the edit, which would otherwise select a word.
        ui::runGuarded([&] { Pick(static_cast<ui::DBEdit *>(watched)); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zarn::cm
