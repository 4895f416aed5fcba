#pragma once
// Small pieces the General Ledger program's windows share: the button
// column beside a window's lists, and an amount as the lists show it.

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Money.h"

#include <QBoxLayout>
#include <QPushButton>

namespace zarn::gl {

// A button captioned with text `text`, named `name`, added to `column`.
inline QPushButton *AddColumnButton(QWidget *owner, QBoxLayout *column, const char *name, int text)
{
    auto *b = new QPushButton(LoadZarnResString(text), owner);
    b->setObjectName(QString::fromLatin1(name));
    column->addWidget(b);
    return b;
}

// `m` in the shop's price display format.
inline QString GLMoneyText(db::Money m)
{
    TdmSys *dm = dmSys();
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m),
                           dm ? dm->GetPriceDisplayFormat() : QStringLiteral(",0.00"));
}

} // namespace zarn::gl
