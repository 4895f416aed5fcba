#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/ui/Prompt.h"

namespace zarn {

namespace {

// What the common package gives the prompt service below it, registered when
// the package loads: the suite's exception reaches the screen through the
// prompt service, whether raised to a guarded routine or shown by
// ShowZarnException, so an error is shown and logged by one path; and every
// message shown is checked against the catalogue.
const bool g_linkedToPrompt = [] {
    ui::setErrorDescriber([](const std::exception &e) -> std::optional<ui::ErrorDescription> {
        // A value the data layer refused carries the suite's message for it.
        if (const auto *v = dynamic_cast<const db::ValueError *>(&e)) {
            const QVariantList args(v->args().begin(), v->args().end());
            return ui::ErrorDescription{v->number(), FormatZarnMessage(v->number(), args), false};
        }
        const auto *z = dynamic_cast<const EZarnException *>(&e);
        if (!z)
            return std::nullopt;
        return ui::ErrorDescription{z->number() > 0 ? z->number() : -1, ZarnExceptionDisplayText(*z),
                                    z->isSilentAbort()};
    });
    SetShowZarnExceptionHandler([](const EZarnException &e) { ui::showError(e); });
    ui::setShownMessageCheck(CheckShownZarnMessage);
    return true;
}();

} // namespace

} // namespace zarn
