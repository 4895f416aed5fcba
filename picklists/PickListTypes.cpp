/*
 * Runs a group of radio buttons whose ids are the item positions, and emits clicked() only when a
 * click changes the remembered choice.
 */
#include "zarn/picklists/PickListTypes.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::picklists {

TPickRadioGroup::TPickRadioGroup(QWidget *parent)
    : QGroupBox(parent), buttons_(new QButtonGroup(this)), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(6, 2, 6, 4);
    layout_->setSpacing(0);
    buttons_->setExclusive(true);
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == chosen_)
            return;
        chosen_ = id;
        emit clicked(id);
    });
}

void TPickRadioGroup::SetItems(const QStringList &items)
{
    for (QAbstractButton *b : buttons_->buttons()) {
        buttons_->removeButton(b);
        delete b;
    }
    items_ = items;
    // With no choice remembered, the first click on a new item is reported even at the old
    // position.
    chosen_ = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        buttons_->addButton(b, i);
        layout_->addWidget(b);
    }
}

int TPickRadioGroup::ItemIndex() const
{
    return buttons_->checkedId();
}

void TPickRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton *b = buttons_->button(index)) {
        b->setChecked(true);
        // Recorded here because setChecked() does not raise idClicked; an index without a button
        // changes nothing.
        chosen_ = index;
    }
}

} // namespace zarn::picklists
