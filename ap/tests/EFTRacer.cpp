// One bank-file export of a race between programs on one dataset: the Direct
// Link file of one batch. Arguments: PATH BATCH FILE. It says "ready", waits
// for a line on its input (so that every export starts at once), exports,
// then says what became of it:
//   written                 the file is there and the batch marked
//   refused TEXT            what it was told
// It says "waiting" on SQLite once it waits for another program's write.

#include "zarn/ap/EFTExport.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QFile>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

namespace {

// The save dialog answers the file given; every message OK, its text kept.
class ExportPrompter : public ui::ScriptedPrompter {
public:
    explicit ExportPrompter(QString file) : file_(std::move(file)) {}
    QStringList shown;

protected:
    ui::Button doMessage(ui::MessageKind, int number, const QString &text, ui::Buttons buttons) override
    {
        if (number != 5045)
            shown << text;
        return buttons.testFlag(ui::Button::Ok) ? ui::Button::Ok : ui::Button::Yes;
    }
    std::optional<QString> doSaveFile(const QString &, const QString &, const QString &) override { return file_; }

private:
    QString file_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto prompter = std::make_unique<ExportPrompter>(args.value(3));
    ExportPrompter &prompts = *prompter;
    ui::setPrompter(std::move(prompter));
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    zarn::test::readyThenWaitForGo();
    bool done = false;
    try {
        ap::TdmEFTtoDirectLink dm(sys->MainCon());
        dm.Batch = args.value(2);
        done = ui::runGuarded([&] { done = dm.Export(); }) && done;
    } catch (const std::exception &e) {
        prompts.shown << describe(e);
    }
    if (!done || !QFile::exists(args.value(3) + QStringLiteral(".txt"))) {
        say(QStringLiteral("refused ") + prompts.shown.join(QLatin1Char(',')));
        return 1;
    }
    say(QStringLiteral("written"));
    return 0;
}
