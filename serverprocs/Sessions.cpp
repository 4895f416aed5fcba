/*
 * Gives each connection that runs procedures a numeric id, and each id a session module.
 * ServerConnectionId looks the connection up in g_known, shuts down the sessions of connections
 * that have ended and calls Startup for a new one; Startup and Shutdown reach the session list
 * through the registry pointer. g_knownLock guards the map and the id counter, the registry's
 * lock_ guards its list, and neither is taken while the other is held. Startup and Shutdown turn
 * database errors into codes, and ServerConnectionId turns a failed Startup's code back into a
 * DbError.
 */
#include "zarn/serverprocs/Sessions.h"

#include "zarn/db/Errors.h"

#include <atomic>
#include <map>

namespace zarn::aep {

namespace {

std::atomic<TAdsAEPSessionMgr *> g_registry{nullptr};

// What the server knows of the connections it has started sessions for: a
// connection held by a shared pointer is known to have ended once the
// pointer has expired.
struct KnownConnection {
    std::weak_ptr<db::Connection> alive;
    // False when no shared pointer owns the connection: its weak pointer is expired from the
    // outset, and without this flag every call would drop the entry and start another session.
    bool shared = false;
    quint32 id = 0;
};
std::mutex g_knownLock;
std::map<const db::Connection *, KnownConnection> g_known;
// Incremented before use, so the first id is 1; LibraryStart does not reset it.
quint32 g_lastId = 0;

[[noreturn]] void sessionNotFound()
{
    throw db::DbError(QStringLiteral("Session not found."), {}, int(kSessionNotFound));
}

// Made on loading, freed on unloading.
struct Library {
    // g_library must stay defined below g_known and its lock: objects of one source file are
    // constructed in order, and LibraryStart uses both.
    Library() { LibraryStart(); }
    ~Library() { LibraryEnd(); }
} g_library;

} // namespace

std::vector<TAdsAEPSessionMgr::TAdsAEPSessionObject>::iterator TAdsAEPSessionMgr::find(quint32 connectionId)
{
    auto it = sessions_.begin();
    while (it != sessions_.end() && it->connectionId != connectionId)
        ++it;
    return it;
}

void TAdsAEPSessionMgr::RegisterSession(quint32 connectionId, std::unique_ptr<TdmMain> module)
{
    const std::lock_guard<std::mutex> held(lock_);
    sessions_.push_back({connectionId, std::move(module)});
}

TdmMain &TAdsAEPSessionMgr::SessionModule(quint32 connectionId)
{
    const std::lock_guard<std::mutex> held(lock_);
    const auto it = find(connectionId);
    if (it == sessions_.end())
        sessionNotFound();
    // The reference is to the module on the heap, not to the list entry, so it outlives a regrowth
    // of the list and ends with this id's UnregisterSession.
    return *it->module;
}

void TAdsAEPSessionMgr::UnregisterSession(quint32 connectionId)
{
    std::unique_ptr<TdmMain> module;
    {
        const std::lock_guard<std::mutex> held(lock_);
        const auto it = find(connectionId);
        if (it == sessions_.end())
            sessionNotFound();
        // Moved out first, as erase would otherwise destroy the module under the lock.
        module = std::move(it->module);
        sessions_.erase(it);
    }
    module.reset(); // freed outside the lock
}

TAdsAEPSessionMgr *SessionRegistry() { return g_registry.load(); }

void LibraryStart()
{
    {
        const std::lock_guard<std::mutex> held(g_knownLock);
        g_known.clear();
    }
    delete g_registry.exchange(new TAdsAEPSessionMgr);
}

void LibraryEnd() { delete g_registry.exchange(nullptr); }

quint32 ServerConnectionId(db::Connection &con)
{
    std::vector<quint32> ended;
    quint32 id = 0;
    bool start = false;
    {
        const std::lock_guard<std::mutex> held(g_knownLock);
        // The sweep comes before the lookup because a new connection may lie at the address of an
        // ended one and would otherwise inherit its id.
        for (auto it = g_known.begin(); it != g_known.end();) {
            if (it->second.shared && it->second.alive.expired()) {
                ended.push_back(it->second.id);
                it = g_known.erase(it);
            } else {
                ++it;
            }
        }
        auto it = g_known.find(&con);
        if (it == g_known.end()) {
            KnownConnection k;
            k.alive = con.weak_from_this();
            k.shared = !k.alive.expired();
            k.id = ++g_lastId;
            it = g_known.emplace(&con, k).first;
            start = true;
        }
        id = it->second.id;
    }
    for (quint32 gone : ended)
        Shutdown(gone, nullptr);
    if (start)
        if (const quint32 code = Startup(id, &con))
            throw db::DbError(QStringLiteral("The session could not be started."), {}, int(code));
    return id;
}

extern "C" {

quint32 GetInterfaceVersion() { return 2; }

quint32 Startup(quint32 connectionId, db::Connection *connectionHandle)
{
    try {
        TAdsAEPSessionMgr *registry = SessionRegistry();
        if (!registry || !connectionHandle)
            return 1;
        registry->RegisterSession(connectionId, std::make_unique<TdmMain>(*connectionHandle));
        return 0;
    } catch (const db::DbError &e) {
        // A code of 0 would read as success, so it becomes 1.
        return e.code() != 0 ? quint32(e.code()) : 1;
    } catch (const std::exception &) {
        return 1;
    }
}

quint32 Shutdown(quint32 connectionId, db::Connection *)
{
    TAdsAEPSessionMgr *registry = SessionRegistry();
    if (!registry)
        return 0;
    try {
        registry->UnregisterSession(connectionId);
        return 0;
    } catch (const db::DbError &e) {
        return e.code() != 0 ? quint32(e.code()) : 1;
    } catch (const std::exception &) {
        return 1;
    }
}

} // extern "C"

} // namespace zarn::aep
