// One program of a race on a contractor's schedule, in a process of its own
// on one dataset. It reads what it will change, says "ready", waits for a
// line on its input (so that every program starts at once), does its one
// thing through the scheduler's data form and says what became of it:
// "posted ID" or "saved", else "refused NUMBER MESSAGE"; "waiting" on SQLite
// once it waits for another program's write.
//   zarn_scheduling_racer book PATH CONTRACTOR DATE START FINISH
//   zarn_scheduling_racer confirm PATH BOOKING
//   zarn_scheduling_racer downtime PATH CONTRACTOR ROW FINISH
//   zarn_scheduling_racer dialog PATH CONTRACTOR DATE START FINISH (the
//   booking dialog's OK, laying the order's lines, for customer 1001)
//   zarn_scheduling_racer move PATH CONTRACTOR DATE START TO-CONTRACTOR
//   zarn_scheduling_racer note PATH CONTRACTOR BOOKING TEXT (the schedule
//   editor's "&Edit " > "&Notes", the memo typed and its OK waited for)

#include "zarn/scheduling/Booking.h"
#include "zarn/scheduling/BookingMove.h"
#include "zarn/scheduling/Downtime.h"
#include "zarn/scheduling/EditVendDat.h"
#include "zarn/scheduling/BookingAct.h"
#include "zarn/scheduling/ScheduleEditor.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace zarn;
using namespace zarn::scheduling;
using zarn::test::describe;
using zarn::test::say;

namespace {

// What the racer's refusal said.
void sayRefusal(const ui::ScriptedPrompter &prompts)
{
    if (prompts.records().isEmpty()) {
        say(QStringLiteral("refused (nothing shown)"));
        return;
    }
    const ui::PromptRecord &r = prompts.records().last();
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
        sayRefusal(*prompts);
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
        sayRefusal(*prompts);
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
        sayRefusal(*prompts);
    return 0;
}

// The program that comes second may already see the first one's booking
// before it saves, and is then asked whether to book the order again: it
// says Yes, so that the save itself must refuse the taken slot.
class YesToQuestions : public ui::ScriptedPrompter {
public:
    using ui::ScriptedPrompter::ScriptedPrompter;

protected:
    ui::Button doMessage(ui::MessageKind kind, int number, const QString &text, ui::Buttons buttons) override
    {
        if (buttons.testFlag(ui::Button::Yes))
            return ui::Button::Yes;
        return ui::ScriptedPrompter::doMessage(kind, number, text, buttons);
    }
};

int dialog(TfrmEditVendDat &form, ui::ScopedScriptedPrompter &, const QStringList &args)
{
    auto own = std::make_unique<YesToQuestions>(QStringList{QStringLiteral("ok")});
    YesToQuestions *answers = own.get();
    std::unique_ptr<ui::Prompter> before = ui::setPrompter(std::move(own));
    const auto restore = qScopeGuard([&] { ui::setPrompter(std::move(before)); });
    if (!form.LocateContractor(args.value(3))) {
        say(QStringLiteral("failed no contractor ") + args.value(3));
        return 1;
    }
    const QDate day = QDate::fromString(args.value(4), Qt::ISODate);
    TfrmBooking dlg(BookingMode::Add, args.value(5).toInt(), args.value(6).toInt(), day, day, QStringLiteral("  1001"),
                    QString(), QString(), QString(), true, true, form);
    dlg.show();
    if (!dlg.enterDocument(QStringLiteral("7002"))) {
        say(QStringLiteral("failed no document"));
        return 1;
    }
    dlg.mniAllClick();
    zarn::test::readyThenWaitForGo();
    dlg.bbnOK->click();
    if (dlg.result() == QDialog::Accepted)
        say(QStringLiteral("posted"));
    else
        sayRefusal(*answers);
    return 0;
}

int move(TfrmEditVendDat &form, ui::ScopedScriptedPrompter &prompts, const QStringList &args)
{
    const QDate day = QDate::fromString(args.value(4), Qt::ISODate);
    TfrmMoveBooking dlg(args.value(3), {}, form, args.value(5).toInt(), day, day);
    dlg.show();
    int column = -1;
    for (size_t c = 0; c < dlg.VendorColumns().size(); ++c)
        if (dlg.VendorColumns()[c].ID == args.value(6))
            column = int(c) + 1;
    dlg.bbnPlaceBooking->click();
    dlg.hover(column, dlg.PlaceStartRow, dlg.PlaceStartTop);
    dlg.clickGrid();
    if (!dlg.bbnOK->isEnabled()) {
        say(QStringLiteral("failed no place"));
        return 1;
    }
    zarn::test::readyThenWaitForGo();
    dlg.bbnOK->click();
    if (dlg.result() == QDialog::Accepted)
        say(QStringLiteral("posted"));
    else
        sayRefusal(*prompts);
    return 0;
}

// Types the memo, says ready once it is open with the text read, and
// presses its OK when let go.
class MemoTypist : public ui::ScriptedPrompter {
public:
    explicit MemoTypist(QString text) : ui::ScriptedPrompter({QStringLiteral("ok")}), text_(std::move(text)) {}

protected:
    int doRunModal(QDialog &dialog) override
    {
        if (auto *memo = qobject_cast<TfrmNotesEdt *>(&dialog)) {
            memo->enterText(text_);
            zarn::test::readyThenWaitForGo();
            return QDialog::Accepted;
        }
        return ui::ScriptedPrompter::doRunModal(dialog);
    }

private:
    QString text_;
};

int note(const QStringList &args)
{
    auto own = std::make_unique<MemoTypist>(args.value(5));
    std::unique_ptr<ui::Prompter> before = ui::setPrompter(std::move(own));
    const auto restore = qScopeGuard([&] { ui::setPrompter(std::move(before)); });
    const QDate day = QDate::fromString(args.value(6), Qt::ISODate);
    // The editor keeps its filters in the settings file: one of its own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    TScheduleEditor editor;
    editor.ShowContractorDay(args.value(3), day);
    // The cell the booking stands in.
    TCellBooking found;
    for (int r = 0; r < editor.sagSchedule->rowCount() && found.ID != args.value(4); ++r)
        for (int c = 0; c < editor.sagSchedule->columnCount() && found.ID != args.value(4); ++c) {
            editor.sagSchedule->setCurrentCell(r, c);
            if (!editor.FindCellBooking(found))
                found = {};
        }
    if (found.ID != args.value(4)) {
        say(QStringLiteral("failed no booking ") + args.value(4));
        return 1;
    }
    try {
        editor.ppmiEditTextClick(true);
        say(QStringLiteral("saved"));
    } catch (const EZarnException &e) {
        say(QStringLiteral("refused ") + describe(e));
    }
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
        if (what == QLatin1String("dialog"))
            return dialog(form, prompts, args);
        if (what == QLatin1String("move"))
            return move(form, prompts, args);
        if (what == QLatin1String("note"))
            return note(args);
        say(QStringLiteral("failed usage: book|confirm|downtime|dialog|move|note PATH ..."));
        return 2;
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
}
