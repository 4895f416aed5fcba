#pragma once
// The sessions of the procedure library: one session data module (TdmMain)
// per connection that has passed Startup, bound to that connection, kept in
// one registry. The registry's lock guards only its list: it is never held
// while a module is made, used or freed, so a slow procedure of one
// connection never holds up the start or end of another.
//
// The data layer plays the server's part: a connection's session is started
// before its first procedure, and shut down once the connection has ended.
// A procedure of a connection whose session has been shut down, and a
// Shutdown of a connection without a session, fail with 5121 "Session not
// found.".

#include "zarn/serverprocs/ProcedureFrame.h"

#include <QtGlobal>
#include <memory>
#include <mutex>
#include <vector>

namespace zarn::aep {

inline constexpr quint32 kSessionNotFound = 5121;

// The session data module: the caller's connection, which every procedure
// of the session works on; it never opens one of its own.
class TdmMain {
public:
    explicit TdmMain(db::Connection &connectionHandle) : dataConn_(connectionHandle) {}
    db::Connection &DataConn() const { return dataConn_; }

private:
    db::Connection &dataConn_;
};

class ZARN_AEP_EXPORT TAdsAEPSessionMgr {
public:
    void RegisterSession(quint32 connectionId, std::unique_ptr<TdmMain> module);
    // The session's module; db::DbError 5121 "Session not found." when none.
    TdmMain &SessionModule(quint32 connectionId);
    // Frees the session's module and its entry; 5121 when there is none.
    void UnregisterSession(quint32 connectionId);

private:
    struct TAdsAEPSessionObject {
        quint32 connectionId;
        std::unique_ptr<TdmMain> module;
    };
    // Under the lock: the entry of the connection, searched from the front.
    std::vector<TAdsAEPSessionObject>::iterator find(quint32 connectionId);
    std::mutex lock_;
    std::vector<TAdsAEPSessionObject> sessions_;
};

// The registry of the loaded library; null once the library's end freed it.
ZARN_AEP_EXPORT TAdsAEPSessionMgr *SessionRegistry();
// The library's start (the registry made, no connection known) and end (the
// registry freed), as loading and unloading run them.
ZARN_AEP_EXPORT void LibraryStart();
ZARN_AEP_EXPORT void LibraryEnd();

// The server's side: the id under which `con` runs procedures; its session
// is started on its first call, and the sessions of connections that have
// ended are shut down first. A failed Startup raises its code.
ZARN_AEP_EXPORT quint32 ServerConnectionId(db::Connection &con);

extern "C" {
// The version of the procedure interface the library implements: 2.
ZARN_AEP_EXPORT quint32 GetInterfaceVersion();
// A connection's session made, bound to `connectionHandle` and registered;
// 0, or the failure's code.
ZARN_AEP_EXPORT quint32 Startup(quint32 connectionId, db::Connection *connectionHandle);
// The connection's session freed; 0, 5121 without a session, 0 once the
// registry is gone. The handle is not used.
ZARN_AEP_EXPORT quint32 Shutdown(quint32 connectionId, db::Connection *connectionHandle);
}

} // namespace zarn::aep
