#pragma once
// Building blocks the item area's windows share: captions from the message
// catalogue, buttons, the list queries and the find group of their lists.

#include "zarn/ad/ItemFactorRules.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace zarn::ad::forms {

QString t(int number);
QPushButton *button(int number, QWidget *parent, const char *name);
void openList(db::Query &q, const TListQuery &lq);
// The find group shared by the lists: find text, Find, the find-by and
// order-by choices and the descending box.
QGroupBox *findGroup(QWidget *parent, QLineEdit *&edFind, QPushButton *&bbnFind, QComboBox *&cbFindBy,
                     QComboBox *&cbOrderBy, QCheckBox *&ckbDesc, const QStringList &choices, int defaultChoice);

// Wires the find group's rules: clearing the text refreshes, a new find-by
// clears the text, order and descending refresh, Enter and Find find.
template <class Refresh>
void wireFind(QObject *owner, QLineEdit *edFind, QPushButton *bbnFind, QComboBox *cbFindBy, QComboBox *cbOrderBy,
              QCheckBox *ckbDesc, Refresh refresh)
{
    const auto guarded = [refresh] { ui::runGuarded(refresh); };
    QObject::connect(edFind, &QLineEdit::textChanged, owner, [edFind, bbnFind, guarded] {
        bbnFind->setEnabled(!edFind->text().trimmed().isEmpty());
        if (edFind->text().isEmpty())
            guarded();
    });
    QObject::connect(edFind, &QLineEdit::returnPressed, owner, [bbnFind, guarded] {
        if (bbnFind->isEnabled())
            guarded();
    });
    QObject::connect(bbnFind, &QPushButton::clicked, owner, guarded);
    QObject::connect(cbFindBy, &QComboBox::currentIndexChanged, owner, [edFind] { edFind->clear(); });
    QObject::connect(cbOrderBy, &QComboBox::currentIndexChanged, owner, guarded);
    QObject::connect(ckbDesc, &QCheckBox::toggled, owner, guarded);
    bbnFind->setEnabled(false);
}

} // namespace zarn::ad::forms
