// One Order Entry program of a race on one dataset. It says "ready", waits
// for a line on its input (so that every program starts at once), does its
// one thing and prints what became of it:
//   post PATH USER     Post Invoices/Credits > Posting > All as the program's
//                      command runs it, for USER with the ticket in
//                      ZARN_LOGON_TICKET, the confirmation answered OK: a line
//                      "window TEXT" for each line of the posting window's
//                      log when the window stays open to be read, a line
//                      "message NUMBER TEXT" for each message shown, then
//                      "posted" or "not posted"
//   hold PATH NUMBER   opens the invoice in the order editor and puts it in
//                      edit before it says "ready", as on a user's screen;
//                      at the line it lets go ("released") and waits for
//                      another line before it ends

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/oe/OEPosting.h"
#include "zarn/orders/NewInv.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDialog>
#include <QAbstractItemModel>
#include <QListView>
#include <cstdio>
#include <iostream>
#include <string>

using namespace zarn;

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(QString(line).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    std::fflush(stdout);
}

QString what(const std::exception &e)
{
    if (const auto *z = dynamic_cast<const EZarnException *>(&e))
        return QString::number(z->number()) + QLatin1Char(' ') + z->message();
    return QString::fromUtf8(e.what());
}

// Answers OK to everything, as a user who reads the posting window before
// closing it: its log is printed first.
class Reader : public ui::ScriptedPrompter {
public:
    Reader() : ScriptedPrompter(QStringList(20, QStringLiteral("ok"))) {}

protected:
    int doRunModal(QDialog &dialog) override
    {
        if (dialog.objectName() == QLatin1String("frmPostingCommon"))
            if (const auto *log = dialog.findChild<QListView *>(QStringLiteral("lbLog")))
                for (int i = 0; i < log->model()->rowCount(); ++i)
                    say(QStringLiteral("window ") + log->model()->index(i, 0).data().toString());
        return ScriptedPrompter::doRunModal(dialog);
    }
};

void waitForGo()
{
    std::string line;
    std::getline(std::cin, line);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1), path = args.value(2);
    auto prompts = std::make_unique<Reader>();
    Reader *reader = prompts.get();
    auto previous = ui::setPrompter(std::move(prompts));
    std::unique_ptr<TdmSys> sys;
    try {
        sys = TdmSys::Create(path);
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + what(e));
        return 1;
    }
    if (mode == QLatin1String("hold")) {
        orders::THeadlessEditor editor;
        orders::THeadlessMainWindow mainWindow;
        orders::TdmNewInv dm(*sys, editor, mainWindow);
        editor.docType = dtInvoice;
        sys->MainCon()->setUserName(QStringLiteral("EDITOR"));
        try {
            if (!dm.OpenDocument(args.value(3), dtInvoice)) {
                say(QStringLiteral("failed no such invoice"));
                return 1;
            }
            dm.EditHeader();
            say(QStringLiteral("ready"));
            waitForGo();
            dm.CancelHeader();
            say(QStringLiteral("released"));
        } catch (const std::exception &e) {
            say(QStringLiteral("failed ") + what(e));
            return 1;
        }
        waitForGo();
        return 0;
    }
    if (mode != QLatin1String("post"))
        return 2;
    const QString user = args.value(3);
    sys->MainCon()->setUserName(user);
    say(QStringLiteral("ready"));
    waitForGo();
    bool posted = false;
    try {
        posted = oe::PostOEInvoicesAll(user, path, false);
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + what(e));
        return 1;
    }
    for (const ui::PromptRecord &r : reader->records())
        say(QStringLiteral("message %1 %2").arg(r.number).arg(r.text));
    say(posted ? QStringLiteral("posted") : QStringLiteral("not posted"));
    return 0;
}
