#pragma once
// The one place that decides which of the card's buttons are on, and the
// captions of Convert and Process, for the page shown and the rows it has.
// The card runs it whenever its page or the current row of a page's
// dataset changes.

#include <QString>

namespace zarn::cm {

// The card's pages in their order; the prospect card has no AR, OE, IP,
// Messages or Complaints.
enum class CardPage { List, Contacts, Addresses, Lead, AR, OE, IP, Notes, Groups, Messages, Complaints, Samples };
// The page's caption.
QString CardPageCaption(CardPage page);
bool CardPageOnProspectCard(CardPage page);

struct CardState {
    bool customer = true;
    CardPage page = CardPage::List;
    bool listRows = false;     // the list is open and not empty
    bool pageRows = false;     // the page's own dataset is not empty
    bool documentPlan = false; // "OE": the current document has a plan
    bool salesInstalled = true; // the Order Entry program is installed
    bool editorOpen = false;    // a document editor is open already
    bool letterRegistered = false; // the letter routines are registered
    bool previousLetter = false;   // Letter before the change: kept where the rule leaves it
    bool invSample = false;          // "Samples": sample items keep stock
    bool processRegistered = false;  // "Samples": the process dialog is registered
    bool samplePick = false;         // "Samples": a row is being typed
};

struct CardButtons {
    bool newOn = false, editOn = false, deleteOn = false, salesOn = false, letterOn = false, convertOn = false,
         relatedOn = false, processOn = false, custByDocOn = false, pickListOn = false;
    int convertCaption = 2012;
    int processCaption = 2139;
    bool operator==(const CardButtons &) const = default;
};

CardButtons CardButtonRule(const CardState &s);

} // namespace zarn::cm
