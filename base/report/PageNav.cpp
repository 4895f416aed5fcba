/*
 * Moves a current page between 1 and a count, and keeps four buttons enabled only where they lead
 * somewhere. The buttons and outside callers both go through setPage, which ignores a page that
 * changes nothing and otherwise sends pageChanged.
 */
#include "PageNav.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace zarn::reportdetail {

PageNavigator::PageNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    first_ = addButton(QStringLiteral("bbnFirst"), QStringLiteral("|<"));
    prev_ = addButton(QStringLiteral("bbnPrev"), QStringLiteral("<"));
    next_ = addButton(QStringLiteral("bbnNext"), QStringLiteral(">"));
    last_ = addButton(QStringLiteral("bbnLast"), QStringLiteral(">|"));
    connect(first_, &QPushButton::clicked, this, [this] { setPage(1); });
    connect(prev_, &QPushButton::clicked, this, [this] { setPage(current_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { setPage(current_ + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { setPage(count_); });
    // Must come after the buttons are made, because it disables them through their pointers.
    setCount(0);
}

QPushButton *PageNavigator::addButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    layout()->addWidget(button);
    return button;
}

void PageNavigator::setCount(int count)
{
    count_ = count;
    // Zero stands for no page yet, so a setPage(1) after a new count is a change and sends
    // pageChanged.
    current_ = 0;
    for (QPushButton *b : {first_, prev_, next_, last_})
        b->setEnabled(false);
}

void PageNavigator::setPage(int page)
{
    if (page == current_ || page < 1 || page > count_)
        return;
    current_ = page;
    first_->setEnabled(page > 1);
    prev_->setEnabled(page > 1);
    next_->setEnabled(page < count_);
    last_->setEnabled(page < count_);
    emit pageChanged(page);
}

} // namespace zarn::reportdetail
