#pragma once
// Puts the pricing dialogs and gates behind the document editor's stand-ins
// (EditorDialogAnswers, OrderDialogAnswers): a program that edits order
// documents calls this once at start.

namespace zarn::orders {

void InstallPricingDialogs();

} // namespace zarn::orders
