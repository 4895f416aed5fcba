/*
 * Builds the button column shared by the module's dialogs and wraps a routine that needs the
 * system data module, so that a missing module raises 6017 inside the guard instead of reaching
 * the work.
 */
#include "zarn/gl/GLDialogs.h"
#include "zarn/gl/GLWidgets.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace zarn::gl {

GLButtons AddButtonColumn(QDialog *dialog, QBoxLayout *row, const QList<GLButton> &which)
{
    GLButtons b;
    auto *column = new QVBoxLayout;
    for (GLButton w : which) {
        // The button's enum value indexes this table, so its rows must stay in enum order. Kinds
        // not requested leave their pointer in the result as GLButtons initialises it.
        const struct {
            QPushButton **slot;
            const char *name;
            int caption;
        } kinds[] = {{&b.pick, "bbnPick", 2002}, {&b.ok, "bbnOK", 2000}, {&b.cancel, "bbnCancel", 2001}, {&b.help, "bbnHelp", 2003}};
        const auto &k = kinds[int(w)];
        *k.slot = AddColumnButton(dialog, column, k.name, k.caption);
        (*k.slot)->setAutoDefault(false);
    }
    column->addStretch();
    row->addLayout(column);
    return b;
}

void RunGLRoutine(const std::function<void(TdmSys &)> &work)
{
    ui::runGuarded([&] {
        TdmSys *dm = dmSys();
        if (!dm)
            throw EZarnException(6017);
        work(*dm);
    });
}

} // namespace zarn::gl
