#pragma once
// Types shared by the pick calls and their callers.

#include "zarn/common/TypeSet.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

namespace zarn::picklists {

// States of a purchase order; the purchase-order picks take a set that must
// hold and a set that must not.
enum class TPOState { poUnposted, poPosted, poReceipted, poClosed, poPaid, poCancelled };
using TPOStates = TypeSet<TPOState, 6>;

// A titled group of radio buttons with one chosen item (-1 for none). Only
// a click of the user that chooses another item signals; a click on the
// item already chosen, or setting the item from code, does not.
class TPickRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TPickRadioGroup(QWidget *parent = nullptr);

    void SetItems(const QStringList &items);
    const QStringList &Items() const { return items_; }
    int Count() const { return int(items_.size()); }
    int ItemIndex() const;
    void SetItemIndex(int index);

signals:
    void clicked(int index);

private:
    QStringList items_;
    QButtonGroup *buttons_;
    QVBoxLayout *layout_;
    int chosen_ = -1; // the item as of the last signal or SetItemIndex
};

} // namespace zarn::picklists
