#pragma once
// The logged-on user as the order-entry dialogs see it: name, access level,
// common rights and "Use True Costs For Margin Reports". The program's main
// window serves it (the document engine's main-window context derives from
// it and registers itself with SetProgramMainWindow); the dialogs read it
// through ProgramUserContext(). Without one nobody holds a right, the access
// level is '0' and margins are on sales cost.

#include <QChar>
#include <QString>

namespace zarn::orders {

class IOrderUserContext {
public:
    virtual ~IOrderUserContext() = default;
    virtual QString UserName() const = 0;
    // The access-level digit of the command line ('9' administrator).
    virtual QChar AccessLevel() const = 0;
    // "Use True Costs For Margin Reports": margins on true cost, else on sales cost.
    virtual bool UseTrueCosts() const = 0;
    // Whether the user holds right `right` of the common rights; by default
    // asked of the user's groups on the program's connection.
    virtual bool HasRight(int right) const;
};

// The program's user context; null in a program without a main window.
IOrderUserContext *ProgramUserContext();
void SetProgramUserContext(IOrderUserContext *context);

// The answers of the program's user context, safe without one.
bool ProgramUserHasRight(int right);
QChar ProgramAccessLevel();
bool ProgramUsesTrueCosts();

} // namespace zarn::orders
