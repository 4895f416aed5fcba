/*
 * Fills the hooks through which other code reaches the sample screens: the card answers, the
 * complaint mailer and two named shell routines. The lambdas capture nothing, so they stay valid
 * after this function returns and simply pass their arguments on.
 */
#include "zarn/cm/Samples.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/cm/Complaints.h"
#include "zarn/cm/ContactEdt.h"
#include "zarn/orders/RaveEmail.h"

namespace zarn::cm::samples {

void InstallSamples()
{
    TCardAnswers &answers = CardAnswers();
    answers.printApproDocket = [](const QString &id, bool isCustomer, bool showPrices) {
        return PrintApproDocket(id, isCustomer, showPrices);
    };
    answers.reprintApproDocket = [](const QString &id, const QString &docket, bool isCustomer, bool showPrices) {
        return ReprintApproDocket(id, docket, isCustomer, showPrices);
    };
    answers.showReturnSamples = [](const QString &id, bool isCustomer) { ShowReturnSamples(id, isCustomer); };
    answers.showProcessSamples = [](const QString &id, const QString &salesperson) { ShowProcessSamples(id, salesperson); };
    // The complaint editor mails through the document e-mail dialog, which
    // this program has.
    ComplaintMailer() = [](const QString &attachment, const QString &subject, QString &address) {
        // The address travels by reference, so what the dialog puts in it reaches the complaint
        // editor.
        return orders::ShowEmailDocumentGetAddress(attachment, subject, {}, address, orders::epkNone);
    };
    // A shell call brings no arguments, so this one passes an empty ID with isCustomer true.
    RegisterShellRoutine(QStringLiteral("ShowReturnSamples"), std::function<void()>([] { ShowReturnSamples({}, true); }));
    RegisterShellRoutine(QStringLiteral("ShowSampleInfo"), std::function<void()>([] { ShowSampleInfo(); }));
}

} // namespace zarn::cm::samples
