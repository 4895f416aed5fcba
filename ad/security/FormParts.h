#pragma once
// The parts the security windows share: numbered buttons and the find box
// with its find-by and order-by choices.

#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad::detail {

inline QPushButton *numberedButton(int text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(LoadZarnResString(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// No help file is installed with the programs: the Help buttons stay off,
// as the Help menu's file items do.
inline QPushButton *helpButton(int context, QWidget *parent)
{
    QPushButton *b = numberedButton(2003, "bbnHelp", parent);
    b->setProperty("HelpContext", context);
    b->setEnabled(false);
    return b;
}

struct FindBox {
    QGroupBox *box;
    QLineEdit *find;
    QPushButton *findButton;
    QComboBox *findBy;
    QComboBox *orderBy;
    QCheckBox *descending;
};

// The find box (5033) with its edit, find button (2007), "Find By" (5034),
// "Order By" (5035) and "Descending" (5036).
inline FindBox makeFindBox(QWidget *parent, const QList<int> &findItems, const QList<int> &orderItems,
                           const char *findByName = "rgFindBy", const char *orderByName = "rgOrderBy")
{
    FindBox f;
    f.box = new QGroupBox(LoadZarnResString(5033), parent);
    f.box->setObjectName(QStringLiteral("gbFind"));
    f.find = new QLineEdit(f.box);
    f.find->setObjectName(QStringLiteral("edFind"));
    f.find->setAccessibleName(LoadZarnResString(5033));
    f.findButton = numberedButton(2007, "bbnFind", f.box);
    f.findButton->setEnabled(false);
    f.findBy = new QComboBox(f.box);
    f.findBy->setObjectName(QLatin1String(findByName));
    for (int n : findItems)
        f.findBy->addItem(LoadZarnResString(n));
    f.orderBy = new QComboBox(f.box);
    f.orderBy->setObjectName(QLatin1String(orderByName));
    for (int n : orderItems)
        f.orderBy->addItem(LoadZarnResString(n));
    f.descending = new QCheckBox(LoadZarnResString(5036), f.box);
    f.descending->setObjectName(QStringLiteral("ckbDesc"));
    auto *lay = new QGridLayout(f.box);
    lay->addWidget(f.find, 0, 0, 1, 3);
    lay->addWidget(f.findButton, 0, 3);
    lay->addWidget(ui::buddyLabel(LoadZarnResString(5034), f.findBy, f.box), 1, 0);
    lay->addWidget(f.findBy, 1, 1);
    lay->addWidget(ui::buddyLabel(LoadZarnResString(5035), f.orderBy, f.box), 1, 2);
    lay->addWidget(f.orderBy, 1, 3);
    lay->addWidget(f.descending, 2, 3);
    return f;
}

// Wires the find box to `reload`: Enter or the button with a text, the text
// emptied, a change of the order or of Descending; a change of the find-by
// choice empties the text.
template <typename Reload>
void connectFindBox(const FindBox &f, QObject *context, Reload reload)
{
    QObject::connect(f.find, &QLineEdit::textChanged, context, [f, reload](const QString &text) {
        f.findButton->setEnabled(!text.trimmed().isEmpty());
        if (text.isEmpty())
            reload();
    });
    QObject::connect(f.find, &QLineEdit::returnPressed, context, [f, reload] {
        if (f.findButton->isEnabled())
            reload();
    });
    QObject::connect(f.findButton, &QPushButton::clicked, context, reload);
    QObject::connect(f.findBy, &QComboBox::currentIndexChanged, f.find, &QLineEdit::clear);
    QObject::connect(f.orderBy, &QComboBox::currentIndexChanged, context, reload);
    QObject::connect(f.descending, &QCheckBox::toggled, context, reload);
}

// The two pages of a window, each named for the script's `do`.
inline QTabWidget *twoPages(QWidget *parent, const char *name, QWidget *&first, const char *firstName,
                            const QString &firstCaption, QWidget *&second, const char *secondName,
                            const QString &secondCaption)
{
    auto *pages = new QTabWidget(parent);
    pages->setObjectName(QLatin1String(name));
    first = new QWidget;
    first->setObjectName(QLatin1String(firstName));
    second = new QWidget;
    second->setObjectName(QLatin1String(secondName));
    pages->addTab(first, firstCaption);
    pages->addTab(second, secondCaption);
    return pages;
}

// Shows page `index` without the window's page-change rule running (a
// refused change going back, or a page the window itself turns to).
inline void showPageQuietly(QTabWidget *pages, int index, bool &switching)
{
    switching = true;
    pages->setCurrentIndex(index);
    switching = false;
}

// Tells why a page change was refused.
inline void refusePageChange(int message)
{
    ui::showMessage(ui::MessageKind::Info, message, LoadZarnResString(message));
}

// A list page: the find box over the grid.
inline ui::DBGrid *gridUnderFindBox(QWidget *page, const FindBox &find, const QString &caption, const char *name)
{
    auto *grid = new ui::DBGrid(caption, page);
    grid->setObjectName(QLatin1String(name));
    auto *lay = new QVBoxLayout(page);
    lay->addWidget(find.box);
    lay->addWidget(grid, 1);
    return grid;
}

// The query made anew from its lines and bound values (not yet opened).
inline void setQuery(db::Query &q, const QStringList &sql, const db::Params &params)
{
    q.close();
    q.clearParams();
    q.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
}

} // namespace zarn::ad::detail
