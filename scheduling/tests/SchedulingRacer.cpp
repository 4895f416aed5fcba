// One program of a race on a contractor's schedule, in a process of its own
// on one dataset. It reads what it will change, says "ready", waits for a
// line on its input (so that every program starts at once), does its one
// thing through the scheduler's data form and says what became of it:
// "posted ID" or "saved", else "refused NUMBER MESSAGE"; "waiting" on SQLite
// once it waits for another program's write.
//   zarn_scheduling_racer book PATH CONTRACTOR DATE START FINISH
//   zarn_scheduling_racer confirm PATH BOOKING
//   zarn_scheduling_racer downtime PATH CONTRACTOR ROW FINISH

#include "zarn/scheduling/Downtime.h"
#include "zarn/scheduling/EditVendDat.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

using namespace zarn;
using namespace zarn::scheduling;
using zarn::test::describe;
using zarn::test::say;

namespace {

// What the racer's refusal said.
void sayRefusal(ui::ScopedScriptedPrompter &prompts)
{
    if (prompts->records().isEmpty()) {
        say(QStringLiteral("refused (nothing shown)"));
        return;
    }
    const ui::PromptRecord &r = prompts->records().last();
    say(QStringLiteral("refused %1 %2").arg(r.number).arg(r.text));
}

int book(TfrmEditVendDat &form, ui::ScopedScriptedPrompter &prompts, const QStringList &args)
{
    TBooking row{QString(), args.value(3), QStringLiteral("  1001"), QString(),
                 QDate::fromString(args.value(4), Qt::ISODate), QDate::fromString(args.value(4), Qt::ISODate),
                 args.value(5).toInt(), args.value(6).toInt(), QStringLiteral("Measure"), QString(), QString(),
                 QString(), false, false};
    zarn::test::readyThenWaitForGo();
    if (form.PostBooking(row, nullptr, {QStringLiteral("A"), QStringLiteral("Booking added")}))
        say(QStringLiteral("posted ") + row.ID);
    else
        sayRefusal(prompts);
    return 0;
}

int confirm(TfrmEditVendDat &form, ui::ScopedScriptedPrompter &prompts, const QStringList &args)
{
    const std::optional<TBooking> before = form.ReadBooking(args.value(3));
    if (!before) {
        say(QStringLiteral("failed no booking ") + args.value(3));
        return 1;
    }
    TBooking row = *before;
    row.Confirmed = true;
    zarn::test::readyThenWaitForGo();
    if (form.PostBooking(row, &*before, {QStringLiteral("C"), QStringLiteral("Booking confirmed")}))
        say(QStringLiteral("posted ") + row.ID);
    else
        sayRefusal(prompts);
    return 0;
}

int downtime(TfrmEditVendDat &form, ui::ScopedScriptedPrompter &prompts, const QStringList &args)
{
    if (!form.LocateContractor(args.value(3)) || !form.tblVdowntm().locate(QStringLiteral("ID"), {args.value(4)})) {
        say(QStringLiteral("failed no down time ") + args.value(4));
        return 1;
    }
    db::Table &t = form.tblVdowntm();
    TfrmDowntime dlg(DowntimeMode::Edit, t.fieldByName(QStringLiteral("STARTTIME")).asInteger(),
                     t.fieldByName(QStringLiteral("FINISHTIME")).asInteger(), t.fieldByName(QStringLiteral("BEGDATE")).asDate(),
                     t.fieldByName(QStringLiteral("ENDDATE")).asDate(), args.value(4),
                     t.fieldByName(QStringLiteral("DESCRIPT")).asString(),
                     quint32(t.fieldByName(QStringLiteral("RECURRING")).asFloat()), form);
    dlg.show();
    const int at = dlg.cbFinishTime->findText(MinutesToTime(args.value(5).toInt()).toString(QStringLiteral("HH:mm")));
    if (at < 0) {
        say(QStringLiteral("failed no finish ") + args.value(5));
        return 1;
    }
    dlg.cbFinishTime->setCurrentIndex(at);
    emit dlg.cbFinishTime->activated(at);
    zarn::test::readyThenWaitForGo();
    dlg.bbnOK->click();
    if (dlg.result() == QDialog::Accepted)
        say(QStringLiteral("saved"));
    else
        sayRefusal(prompts);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    ui::ScopedScriptedPrompter prompts({QStringLiteral("ok")});
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(2));
    if (!sys)
        return 1;
    try {
        TfrmEditVendDat form;
        const QString what = args.value(1);
        if (what == QLatin1String("book"))
            return book(form, prompts, args);
        if (what == QLatin1String("confirm"))
            return confirm(form, prompts, args);
        if (what == QLatin1String("downtime"))
            return downtime(form, prompts, args);
        say(QStringLiteral("failed usage: book|confirm|downtime PATH ..."));
        return 2;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
}
