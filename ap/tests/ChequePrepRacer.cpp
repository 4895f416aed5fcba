// One cheque preparation of a race between programs on one dataset. Arguments:
//   PATH BATCH PAYEE balance           after the test's word, the
//                                      preparation form with Balance Due and OK
//   PATH BATCH PAYEE edit REF AMOUNT MS the form opened, REF's To Pay typed as
//                                      AMOUNT and left unsaved; after the
//                                      test's word, held MS milliseconds, then
//                                      saved and OK
//   PATH BATCH PAYEE expire REF        the form opened on REF; after the
//                                      test's word, its expired discount
//                                      expired (Yes to the question)
// It says "ready" once set, then what became of it:
//   built TOTAL [TEXTS] the batch's cheques were built for TOTAL, and the
//                      messages it was shown on the way
//   expired [TEXTS]    the discount was expired (expire)
//   refused TEXTS      the messages it was shown, each "NUMBER TEXT"

#include "zarn/ap/ChequePrep.h"
#include "zarn/db/Query.h"
#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>

using namespace zarn;
using zarn::test::describe;
using zarn::test::say;

namespace {

// Every message answered OK, its number and text kept.
class PrepPrompter : public ui::ScriptedPrompter {
public:
    QStringList shown;

protected:
    ui::Button doMessage(ui::MessageKind, int number, const QString &text, ui::Buttons buttons) override
    {
        shown << QString::number(number) + QLatin1Char(' ') + text;
        return buttons.testFlag(ui::Button::Ok) ? ui::Button::Ok : ui::Button::Yes;
    }
    int doRunModal(QDialog &) override { return QDialog::Rejected; }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto owned = std::make_unique<PrepPrompter>();
    PrepPrompter &prompts = *owned;
    ui::setPrompter(std::move(owned));
    const std::unique_ptr<TdmSys> sys = zarn::test::openRacerDataset(args.value(1));
    if (!sys)
        return 1;
    const QString batch = args.value(2), payee = args.value(3);
    bool built = false;
    const bool expire = args.value(4) == QLatin1String("expire");
    try {
        std::unique_ptr<ap::TfrmChkPrep> form;
        if (expire) {
            form = std::make_unique<ap::TfrmChkPrep>(*sys, payee, ap::TChqStart::Unchanged, false, batch);
            if (!form->Locate(args.value(5))) {
                say(QStringLiteral("failed no invoice ") + args.value(5));
                return 1;
            }
            zarn::test::readyThenWaitForGo();
            built = form->ExpireDiscount();
        } else if (args.value(4) == QLatin1String("edit")) {
            form = std::make_unique<ap::TfrmChkPrep>(*sys, payee, ap::TChqStart::Unchanged, false, batch);
            const std::optional<db::Money> amount = db::Money::parse(args.value(6));
            if (!form->Locate(args.value(5)) || !amount) {
                say(QStringLiteral("failed no invoice ") + args.value(5));
                return 1;
            }
            db::Query &invoices = form->Invoices();
            invoices.edit();
            invoices[QStringLiteral("PDTODAY")].setAsMoney(*amount);
            zarn::test::readyThenWaitForGo();
            zarn::test::holdWithEvents(args.value(7).toInt());
            built = form->SetToPay(*amount) && form->OKClick();
        } else {
            zarn::test::readyThenWaitForGo();
            form = std::make_unique<ap::TfrmChkPrep>(*sys, payee, ap::TChqStart::BalanceDue, false, batch);
            built = form->OKClick();
        }
    } catch (const std::exception &e) {
        prompts.shown << describe(e);
    }
    if (!built) {
        say(QStringLiteral("refused ") + prompts.shown.join(QLatin1Char(',')));
        return 0;
    }
    if (expire) {
        say(QStringLiteral("expired") + (prompts.shown.isEmpty() ? QString() : QLatin1Char(' ') + prompts.shown.join(QLatin1Char(','))));
        return 0;
    }
    say(QStringLiteral("built ") +
        sys->MainCon()->scalar(QStringLiteral("SELECT TOTAL FROM BATCHTTL WHERE BATCH = :B"), {{QStringLiteral("B"), batch}})
            .toString() +
        (prompts.shown.isEmpty() ? QString() : QLatin1Char(' ') + prompts.shown.join(QLatin1Char(','))));
    return 0;
}
