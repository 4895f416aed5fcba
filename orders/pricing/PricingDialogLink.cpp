/*
 * Fills the two shared sets of dialog routines, OrderDialogAnswers and EditorDialogAnswers, with
 * the pricing dialogs' own routines. No dialog is opened here: each assignment only replaces the
 * routine held in its slot, so the installation has to run before a caller uses those slots.
 */
#include "zarn/orders/PricingDialogLink.h"

#include "zarn/orders/Discounts.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/ExpiredSale.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/OverrideGates.h"
#include "zarn/orders/PriceLevel.h"
#include "zarn/orders/WhatIf.h"

namespace zarn::orders {

void InstallPricingDialogs()
{
    OrderDialogAnswers().marginOverride = ExecuteMarginOverrideDialog;
    OrderDialogAnswers().deleteOverride = ExecuteDeleteOverrideDialog;
    EditorDialogAnswers().creditHold = CheckCreditHoldDialog;
    EditorDialogAnswers().salesCheck = ExecuteSalesCheckDialog;
    EditorDialogAnswers().discounts = ExecuteDiscountsDialog;
    OrderDialogAnswers().priceCategory = ExecutePriceCategoryDialog;
    OrderDialogAnswers().pickPriceCode = ExecutePickPriceCodeDialog;
    OrderDialogAnswers().expiredSale = ExecuteExpiredSaleDialog;
    EditorDialogAnswers().whatIf = ExecuteWhatIfDialog;
}

} // namespace zarn::orders
