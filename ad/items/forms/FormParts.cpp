/*
 * Supplies the item windows with captions taken from numbered messages, with buttons and the find
 * group built on them, and with a common way to open a list query.
 */
#include "FormParts.h"

#include "zarn/common/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>

namespace zarn::ad::forms {

QString t(int number)
{
    return LoadZarnResString(number);
}

QPushButton *button(int number, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(t(number), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Reopens a query with new text. Old parameters are cleared first, since the next text may not use
// the same names, and the new ones are set once the text is in place.
void openList(db::Query &q, const TListQuery &lq)
{
    q.close();
    q.clearParams();
    q.setSql(lq.sql);
    for (auto it = lq.params.begin(); it != lq.params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
}

QGroupBox *findGroup(QWidget *parent, QLineEdit *&edFind, QPushButton *&bbnFind, QComboBox *&cbFindBy,
                     QComboBox *&cbOrderBy, QCheckBox *&ckbDesc, const QStringList &choices, int defaultChoice)
{
    auto *g = new QGroupBox(t(5033), parent);
    auto *l = new QFormLayout(g);
    auto *row = new QHBoxLayout;
    edFind = new QLineEdit(g);
    edFind->setObjectName(QStringLiteral("edFind"));
    bbnFind = button(2007, g, "bbnFind");
    row->addWidget(edFind);
    row->addWidget(bbnFind);
    l->addRow(row);
    cbFindBy = new QComboBox(g);
    cbFindBy->setObjectName(QStringLiteral("cbFindBy"));
    cbOrderBy = new QComboBox(g);
    cbOrderBy->setObjectName(QStringLiteral("cbOrderBy"));
    if (choices.size() > 1) {
        cbFindBy->addItems(choices);
        cbOrderBy->addItems(choices);
        cbFindBy->setCurrentIndex(defaultChoice);
        cbOrderBy->setCurrentIndex(defaultChoice);
        l->addRow(t(5034), cbFindBy);
        l->addRow(t(5035), cbOrderBy);
    } else {
        // With fewer than two choices the boxes stay empty and hidden but still exist, so the
        // caller's pointers are valid; currentIndex() is then -1.
        cbFindBy->hide();
        cbOrderBy->hide();
    }
    ckbDesc = new QCheckBox(t(5036), g);
    ckbDesc->setObjectName(QStringLiteral("ckbDesc"));
    l->addRow(ckbDesc);
    return g;
}

} // namespace zarn::ad::forms
