/*
 * Keeps one pointer to the user context for the whole program and answers from it, with the lowest
 * answers while it is null.
 */
#include "zarn/orders/OrderUserContext.h"

#include "zarn/base/ModuleStart.h"

namespace zarn::orders {

namespace {
// Not owned: the setter only stores the pointer, so the context must outlive its registration.
IOrderUserContext *g_userContext = nullptr;
} // namespace

bool IOrderUserContext::HasRight(int right) const
{
    return CheckRights(UserName(), right);
}

IOrderUserContext *ProgramUserContext()
{
    return g_userContext;
}

void SetProgramUserContext(IOrderUserContext *context)
{
    g_userContext = context;
}

bool ProgramUserHasRight(int right)
{
    return g_userContext && g_userContext->HasRight(right);
}

QChar ProgramAccessLevel()
{
    return g_userContext ? g_userContext->AccessLevel() : QLatin1Char('0');
}

bool ProgramUsesTrueCosts()
{
    return g_userContext && g_userContext->UseTrueCosts();
}

} // namespace zarn::orders
