/*
 * Connects the letter functions to the rest of the program, which reaches them by routine name or
 * through a callback.
 */
#include "zarn/cm/WordLetters.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/cm/QuoteGrpWord.h"
#include "zarn/docx/Document.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/scheduling/Booking.h"

namespace zarn::cm::letters {

// Either slot may be null and is then skipped, while the registrations before it still take place.
// A slot that is given has its old value overwritten.
void InstallLetters(TPickLetterSlot *cardPick, TReminderSlot *cardMerge)
{
    RegisterShellRoutine(QStringLiteral("ShowLetterToGroup"), std::function<void()>(ShowLetterToGroup));
    RegisterShellRoutine(QStringLiteral("ShowExpiringSpecialsToWord"), std::function<void()>(ShowExpiringSpecialsToWord));
    RegisterShellRoutine(QStringLiteral("ShowExpiringQuotesToWord"), std::function<void()>(ShowExpiringQuotesToWord));
    scheduling::SetShowMeasurerMerge(ShowMeasurerMerge);
    orders::EditorDialogAnswers().quoteGroupToWord = [](const QString &number, TDocType kind) {
        ShowQuoteGroupToWord(number, kind);
    };
    docx::SetDocumentNotOpenedHandler(LetterNotOpened);
    if (cardPick)
        *cardPick = PickLetterTemplate;
    if (cardMerge)
        *cardMerge = RunReminderMerge;
}

} // namespace zarn::cm::letters
