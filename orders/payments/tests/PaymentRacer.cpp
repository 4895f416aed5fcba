// One counter of a race between programs on one dataset: the payment receipt
// form for a document, its method, receipt number and amount filled in, as on
// a clerk's screen. Arguments: PATH CUSTOMER NUMBER TYPE AMOUNT. It says
// "ready OWED" once the form is open, waits for a line on its input (so that
// every counter presses OK at once), presses OK and says what became of it:
//   recorded REFERENCE
//   refused NUMBERS owed OWED typed AMOUNT open|closed
// NUMBERS are the messages shown (comma-separated), OWED what the form shows
// as owed afterwards and AMOUNT what its amount box still holds. It says
// "waiting" on SQLite once it waits for another program's write.

#include "zarn/base/Print.h"
#include "zarn/orders/PaymentReceipt.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <utility>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

namespace {

// Messages are answered OK and noted; the receipt's output dialog prints.
class CounterPrompter : public ui::ScriptedPrompter {
public:
    CounterPrompter() : ScriptedPrompter({QStringLiteral("do bbnPrint")}) {}
    QStringList shown;

protected:
    ui::Button doMessage(ui::MessageKind, int number, const QString &, ui::Buttons) override
    {
        shown << QString::number(number);
        return ui::Button::Ok;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir printed;
    DeclarePdfPrinter(printed.filePath(QStringLiteral("receipt.pdf")));
    auto prompter = std::make_unique<CounterPrompter>();
    CounterPrompter &prompts = *prompter;
    ui::setPrompter(std::move(prompter));
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    std::unique_ptr<orders::TfrmPaymentReceipt> form;
    try {
        form = std::make_unique<orders::TfrmPaymentReceipt>(*sys, args.value(2), args.value(3), args.value(4));
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return 1;
    }
    if (!form->ChooseMethod(QStringLiteral("A"))) {
        say(QStringLiteral("failed no payment method A"));
        return 1;
    }
    form->edReceiptNo()->setText(QStringLiteral("R-1"));
    form->edPaid()->setText(args.value(5));
    zarn::test::readyThenWaitForGo(form->OwedText());
    if (form->bbnOKClick()) {
        say(QStringLiteral("recorded ") + form->Recorded().reference);
        return 0;
    }
    say(QStringLiteral("refused %1 owed %2 typed %3 %4")
            .arg(prompts.shown.join(QLatin1Char(',')), form->owedLabel()->text(), form->edPaid()->text(),
                 form->result() == QDialog::Accepted ? QStringLiteral("closed") : QStringLiteral("open")));
    return 1;
}
