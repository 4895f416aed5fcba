// Saving a new paragraph of "Document Create" in a program of its own, for
// races of two workstations on one dataset. Arguments: PATH NAME TEXT. Opens
// the window, starts a new row holding NAME and TEXT, says "ready", and at
// the word saves it as OK does. Says "saved", or "refused NUMBER" with the
// number of the message it raised; "waiting" on SQLite once it waits for the
// other program's write.

#include "zarn/cm/DocCreate.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    try {
        ui::ScopedScriptedPrompter prompter;
        cm::TfrmDocCreate form(sys->MainCon(), {});
        form.cbReadOnly->click();
        form.bbnNew->click();
        form.dbeShortDesc->setText(args.value(2));
        form.dbmText->setPlainText(args.value(3));
        zarn::test::readyThenWaitForGo();
        try {
            form.Post();
        } catch (const EZarnException &e) {
            say(QStringLiteral("refused %1").arg(e.number()));
            return 0;
        }
        say(QStringLiteral("saved"));
        return 0;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
}
