#include "zarn/cm/CardRules.h"

namespace zarn::cm {

QString CardPageCaption(CardPage page)
{
    static const char *const captions[] = {"List", "Contacts", "Addresses", "Lead",     "AR",         "OE",
                                           "IP",   "Notes",    "Groups",    "Messages", "Complaints", "Samples"};
    return QLatin1String(captions[int(page)]);
}

bool CardPageOnProspectCard(CardPage page)
{
    switch (page) {
    case CardPage::AR:
    case CardPage::OE:
    case CardPage::IP:
    case CardPage::Messages:
    case CardPage::Complaints:
        return false;
    default:
        return true;
    }
}

CardButtons CardButtonRule(const CardState &s)
{
    CardButtons b;
    // Related, Process and Convert start off, their captions back to the
    // list's; the document search belongs to the customer list alone.
    b.custByDocOn = s.customer && s.page == CardPage::List;
    const bool letter = s.letterRegistered;
    switch (s.page) {
    case CardPage::List:
        b.newOn = true;
        b.editOn = s.listRows;
        // A customer is never deleted from its list: the data rules decide
        // where its rows may go.
        b.deleteOn = !s.customer && s.listRows;
        b.salesOn = s.customer && s.listRows && s.salesInstalled && !s.editorOpen;
        b.letterOn = letter && s.listRows;
        b.convertOn = !s.customer && s.listRows;
        b.processOn = true;
        b.relatedOn = s.customer && s.listRows;
        break;
    case CardPage::Contacts:
        b.newOn = true;
        b.editOn = b.deleteOn = s.pageRows;
        b.letterOn = letter && s.pageRows;
        break;
    case CardPage::Addresses:
    case CardPage::Lead:
        b.newOn = true;
        b.editOn = b.deleteOn = s.pageRows;
        break;
    case CardPage::AR:
    case CardPage::IP:
    case CardPage::Groups:
        b.letterOn = s.previousLetter;
        break;
    case CardPage::OE:
        b.letterOn = s.previousLetter;
        // The plan button: attach, or remove the plan the document has.
        b.convertOn = s.pageRows;
        b.convertCaption = s.documentPlan ? 2132 : 2131;
        break;
    case CardPage::Notes:
        b.letterOn = s.previousLetter;
        b.processOn = true;
        b.processCaption = 2009;
        break;
    case CardPage::Messages:
    case CardPage::Complaints:
        b.newOn = true;
        b.editOn = s.pageRows;
        break;
    case CardPage::Samples:
        b.editOn = b.deleteOn = s.pageRows;
        b.processOn = s.customer && s.invSample && s.processRegistered;
        b.processCaption = 2094;
        b.pickListOn = s.samplePick;
        break;
    }
    return b;
}

} // namespace zarn::cm
