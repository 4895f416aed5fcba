// One print run of a race between programs on one dataset: the cheque print
// run of a prepared batch on a bank account. Arguments: PATH BATCH BANK
// HOLDMS [KILLAT]. It says "ready", waits for a line on its input (so that
// every run starts at once), runs and keeps the number dialog open HOLDMS
// milliseconds (the account taken meanwhile); with KILLAT it kills itself
// (SIGKILL) as it is about to run its KILLAT-th write (a commit counts), and
// says nothing more. Else it says what became of it:
//   printed FIRST LAST      the numbers its cheques took
//   refused TEXT            what it was told
// It says "waiting" on SQLite once it waits for another program's write.

#include "zarn/ap/ChequePrint.h"
#include "zarn/base/Print.h"
#include "zarn/db/Query.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <utility>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

namespace {

// The number dialog is confirmed after the hold, the output dialog prints;
// 9007 is answered Yes; every other message OK, its text kept.
class RunPrompter : public ui::ScriptedPrompter {
public:
    explicit RunPrompter(int holdMs) : holdMs_(holdMs) {}
    QStringList shown;

protected:
    ui::Button doMessage(ui::MessageKind, int number, const QString &text, ui::Buttons buttons) override
    {
        if (number == 9007)
            return ui::Button::Yes;
        shown << text;
        return buttons.testFlag(ui::Button::Ok) ? ui::Button::Ok : ui::Button::No;
    }
    int doRunModal(QDialog &dialog) override
    {
        if (auto *numbers = qobject_cast<ap::TfrmCkNumDateDc *>(&dialog)) {
            zarn::test::holdWithEvents(holdMs_);
            numbers->OKClick();
            return numbers->result();
        }
        // The output dialog prints.
        if (auto *print = dialog.findChild<QPushButton *>(QStringLiteral("bbnPrint"))) {
            dialog.show();
            print->click();
            return dialog.result();
        }
        return QDialog::Rejected;
    }

private:
    int holdMs_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir printed;
    DeclarePdfPrinter(printed.filePath(QStringLiteral("cheques.pdf")));
    auto prompter = std::make_unique<RunPrompter>(args.value(4).toInt());
    RunPrompter &prompts = *prompter;
    ui::setPrompter(std::move(prompter));
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    const QString batch = args.value(2);
    if (const int killAt = args.value(5).toInt(); killAt > 0)
        sys->MainCon()->watchStatements([killAt, writes = 0](const QString &sql) mutable {
            static const QStringList kinds{QStringLiteral("UPDATE"), QStringLiteral("INSERT"), QStringLiteral("DELETE"),
                                           QStringLiteral("COMMIT")};
            const QString verb = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
            if (kinds.contains(verb) && ++writes == killAt)
                std::raise(SIGKILL);
        });
    zarn::test::readyThenWaitForGo();
    bool done = false;
    try {
        ap::TfrmChkPrn run(*sys, batch, false);
        done = run.Run(args.value(3));
    } catch (const std::exception &e) {
        prompts.shown << describe(e);
    }
    if (!done) {
        say(QStringLiteral("refused ") + prompts.shown.join(QLatin1Char(',')));
        return 1;
    }
    const QVariantList r = sys->MainCon()->row(QStringLiteral("SELECT MIN(\"CHECK\"), MAX(\"CHECK\") FROM CHECKS WHERE BATCH = :B"),
                                               {{QStringLiteral("B"), batch}});
    say(QStringLiteral("printed %1 %2").arg(r.value(0).toString().trimmed(), r.value(1).toString().trimmed()));
    return 0;
}
