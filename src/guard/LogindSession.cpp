/*
 * Finds through logind which session and seat the user is at, then watches whether that session
 * stays active. find() opens its own bus connection, learns logind's unique name, picks the
 * session, subscribes to its signals and only then asks for the Active property. On success the
 * connection passes to a LogindSession, which closes it when destroyed. From then on stillActive()
 * works through the queued signals and turns active_ off for good at the first sign that the
 * session is no longer active. The calls in find() block, with timeoutMs applied to each one and
 * not to the whole search.
 */
#include "guard/LogindSession.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace pulcro::guard {

namespace {

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kUser = "org.freedesktop.login1.User";
constexpr const char* kSession = "org.freedesktop.login1.Session";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// One libdbus error, freed when it goes.
struct Error {
    // libdbus needs an error initialised before it is passed to a call.
    Error() { dbus_error_init(&e); }
    ~Error() { dbus_error_free(&e); }
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
    bool is(const char* name) const { return dbus_error_has_name(&e, name); }
    // A reply that came but had an unexpected shape leaves the error unset, and the text is then
    // "no answer".
    std::string text() const {
        return dbus_error_is_set(&e) ? std::string(e.name) + ": " + (e.message ? e.message : "")
                                     : std::string("no answer");
    }
    DBusError e;
};

// A message, unreferenced when it goes.
struct Message {
    explicit Message(DBusMessage* message = nullptr) : m(message) {}
    ~Message() {
        if (m)
            dbus_message_unref(m);
    }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    // The source is left null, so the one reference is dropped once.
    Message(Message&& other) noexcept : m(std::exchange(other.m, nullptr)) {}
    DBusMessage* m;
};

// Calls `member` and waits for the answer; the reply, or null with the error set.
template <typename... Args>
Message call(DBusConnection* bus, const char* destination, const char* path, const char* interface,
             const char* member, int timeoutMs, Error& error, Args... args) {
    Message request(dbus_message_new_method_call(destination, path, interface, member));
    if (!request.m)
        return Message();
    // The arguments come as libdbus expects them, a type code followed by a pointer to the value.
    // The closing DBUS_TYPE_INVALID is added here, so callers leave it out.
    if constexpr (sizeof...(Args) > 0) {
        if (!dbus_message_append_args(request.m, args..., DBUS_TYPE_INVALID))
            return Message();
    }
    return Message(dbus_connection_send_with_reply_and_block(bus, request.m, timeoutMs, &error.e));
}

// A property's value: the reply's variant, opened.
std::optional<DBusMessageIter> propertyValue(const Message& reply) {
    DBusMessageIter top, value;
    if (!reply.m || !dbus_message_iter_init(reply.m, &top) ||
        dbus_message_iter_get_arg_type(&top) != DBUS_TYPE_VARIANT)
        return std::nullopt;
    // The iterator reads inside the reply, so the caller must keep the Message alive for as long
    // as it uses the value.
    dbus_message_iter_recurse(&top, &value);
    return value;
}

Message getProperty(DBusConnection* bus, const char* path, const char* interface, const char* name,
                    int timeoutMs, Error& error) {
    // Strings are passed as the address of the char pointer; the two parameters live until the
    // message has copied them.
    return call(bus, kLogind, path, kProperties, "Get", timeoutMs, error, DBUS_TYPE_STRING,
                &interface, DBUS_TYPE_STRING, &name);
}

// A (so) pair as logind gives a user's display session and a session's seat: id, object path.
std::optional<std::pair<std::string, std::string>> idAndPath(DBusMessageIter value) {
    // The iterator is taken by value, so stepping into the struct does not move the caller's own.
    // A value of another shape gives nothing instead of being read as the wrong type.
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_STRUCT)
        return std::nullopt;
    DBusMessageIter fields;
    dbus_message_iter_recurse(&value, &fields);
    if (dbus_message_iter_get_arg_type(&fields) != DBUS_TYPE_STRING)
        return std::nullopt;
    const char* id = nullptr;
    dbus_message_iter_get_basic(&fields, &id);
    if (!dbus_message_iter_next(&fields) ||
        dbus_message_iter_get_arg_type(&fields) != DBUS_TYPE_OBJECT_PATH)
        return std::nullopt;
    const char* path = nullptr;
    dbus_message_iter_get_basic(&fields, &path);
    return std::pair<std::string, std::string>(id ? id : "", path ? path : "");
}

// A (uo) pair as logind gives a session's user: uid, object path.
std::optional<dbus_uint32_t> uidOf(DBusMessageIter value) {
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_STRUCT)
        return std::nullopt;
    DBusMessageIter fields;
    dbus_message_iter_recurse(&value, &fields);
    if (dbus_message_iter_get_arg_type(&fields) != DBUS_TYPE_UINT32)
        return std::nullopt;
    dbus_uint32_t uid = 0;
    dbus_message_iter_get_basic(&fields, &uid);
    return uid;
}

std::optional<std::string> text(DBusMessageIter value) {
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_STRING)
        return std::nullopt;
    const char* s = nullptr;
    dbus_message_iter_get_basic(&value, &s);
    return std::string(s ? s : "");
}

std::optional<bool> boolean(DBusMessageIter value) {
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_BOOLEAN)
        return std::nullopt;
    // libdbus writes a 32-bit dbus_bool_t here, which would not fit in a C++ bool.
    dbus_bool_t b = FALSE;
    dbus_message_iter_get_basic(&value, &b);
    return b != FALSE;
}

// A private connection has to be closed explicitly before its last reference is dropped.
void close(DBusConnection* bus) {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
}

} // namespace

std::string LogindSession::systemBusAddress() {
    // secure_getenv: nothing for a program started with raised privileges.
    const char* address = ::secure_getenv("DBUS_SYSTEM_BUS_ADDRESS");
    // An address that is set but empty counts as unset.
    return address && *address ? address : "unix:path=/run/dbus/system_bus_socket";
}

LogindSession::Lookup LogindSession::find(uid_t uid, pid_t caller, const std::string& busAddress,
                                          int timeoutMs) {
    using Outcome = Lookup::Outcome;
    Lookup result;
    // Moves `result` out, so it is called once, as the value being returned; the seat and the
    // watch must be filled in before.
    auto outcome = [&result](Outcome o, std::string reason) {
        result.outcome = o;
        result.reason = std::move(reason);
        return std::move(result);
    };
    Error error;
    // Private, so that closing it cannot disturb another user of libdbus in this process, which
    // might share a connection to the same address.
    DBusConnection* bus = dbus_connection_open_private(busAddress.c_str(), &error.e);
    if (!bus)
        return outcome(Outcome::noLogind, "no system bus (" + error.text() + ")");
    // Losing the bus must not end the process; stillActive() reports the loss instead.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    // Registering sends the Hello that the bus requires before any other message.
    if (!dbus_bus_register(bus, &error.e)) {
        close(bus);
        return outcome(Outcome::noLogind, "the system bus refused us (" + error.text() + ")");
    }
    // For the failures while the connection still belongs to this function. Once `watch` owns it,
    // outcome() is used alone, since closing here as well would close it twice.
    auto fail = [&](Outcome o, std::string reason) {
        close(bus);
        return outcome(o, std::move(reason));
    };

    const char* name = kLogind;
    Message owner = call(bus, DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS,
                         "GetNameOwner", timeoutMs, error, DBUS_TYPE_STRING, &name);
    const char* ownerName = nullptr;
    // Only the bus's own statement that the name has no owner means there is no logind; a timeout,
    // for instance, is a failure.
    if (!owner.m ||
        !dbus_message_get_args(owner.m, nullptr, DBUS_TYPE_STRING, &ownerName, DBUS_TYPE_INVALID))
        return fail(error.is(DBUS_ERROR_NAME_HAS_NO_OWNER) ? Outcome::noLogind : Outcome::failed,
                    "no logind on the system bus (" + error.text() + ")");
    // Signals carry the sender's unique name and not the well-known one, so this is what
    // stillActive() compares with. A logind that restarts gets another unique name, and its
    // signals no longer match.
    const std::string logind = ownerName;

    // A session's seat's name: empty for none, nothing when logind does not say.
    auto seatOf = [&](const std::string& path) -> std::optional<std::string> {
        Message reply = getProperty(bus, path.c_str(), kSession, "Seat", timeoutMs, error);
        const auto value = reply.m ? propertyValue(reply) : std::nullopt;
        const auto seat = value ? idAndPath(*value) : std::nullopt;
        return seat ? std::optional<std::string>(seat->first) : std::nullopt;
    };

    // The caller's own session first: the user's display session may be another one (a second
    // login on another seat, a nested session).
    std::string sessionId;
    std::string sessionPath;
    std::optional<std::string> seat;
    const dbus_uint32_t callerPid = static_cast<dbus_uint32_t>(caller);
    Message byPid = call(bus, kLogind, kManagerPath, kManager, "GetSessionByPID", timeoutMs, error,
                         DBUS_TYPE_UINT32, &callerPid);
    const char* byPidPath = nullptr;
    if (byPid.m && dbus_message_get_args(byPid.m, nullptr, DBUS_TYPE_OBJECT_PATH, &byPidPath,
                                         DBUS_TYPE_INVALID)) {
        Message idReply = getProperty(bus, byPidPath, kSession, "Id", timeoutMs, error);
        const auto idValue = idReply.m ? propertyValue(idReply) : std::nullopt;
        const auto id = idValue ? text(*idValue) : std::nullopt;
        if (!id)
            return fail(Outcome::failed,
                        "logind did not name the caller's session (" + error.text() + ")");
        Message userOf = getProperty(bus, byPidPath, kSession, "User", timeoutMs, error);
        const auto userValue = userOf.m ? propertyValue(userOf) : std::nullopt;
        const auto owner = userValue ? uidOf(*userValue) : std::nullopt;
        if (!owner)
            return fail(Outcome::failed,
                        "logind did not say whose the caller's session is (" + error.text() + ")");
        // A session of someone else ends the search here, without falling back to the user's
        // display session. With uid 1000 and a session owned by 1001, the outcome is noSession.
        if (*owner != uid)
            return fail(Outcome::noSession, "the caller's session " + *id + " is user " +
                                                std::to_string(*owner) + "'s, not user " +
                                                std::to_string(uid) + "'s");
        const auto ownSeat = seatOf(byPidPath);
        if (!ownSeat)
            return fail(Outcome::failed,
                        "logind did not give the caller's session's seat (" + error.text() + ")");
        // On no seat (a remote login, the service manager's own session) the caller sits at
        // none: the user's display session tells where the user does.
        if (!ownSeat->empty()) {
            // Copied into strings, because byPidPath points into the reply, which is released at
            // the end of find().
            sessionId = *id;
            sessionPath = byPidPath;
            seat = ownSeat;
        }
    } else if (!error.is("org.freedesktop.login1.NoSessionForPID")) {
        // Only the answer that the process belongs to no session lets the search go on; any other
        // error leaves the question open and ends it.
        return fail(Outcome::failed,
                    "logind did not say which session is the caller's (" + error.text() + ")");
    }
    if (!seat) {
        // The NoSessionForPID error may still be set, and libdbus wants a clear one for the next
        // call. Freeing also makes it ready for use again.
        dbus_error_free(&error.e);
        const dbus_uint32_t user = uid;
        Message userReply = call(bus, kLogind, kManagerPath, kManager, "GetUser", timeoutMs, error,
                                 DBUS_TYPE_UINT32, &user);
        const char* userPath = nullptr;
        if (!userReply.m || !dbus_message_get_args(userReply.m, nullptr, DBUS_TYPE_OBJECT_PATH,
                                                   &userPath, DBUS_TYPE_INVALID))
            return fail(error.is("org.freedesktop.login1.NoSuchUser") ? Outcome::noSession
                                                                      : Outcome::failed,
                        "logind knows no login of user " + std::to_string(uid) + " (" +
                            error.text() + ")");

        Message display = getProperty(bus, userPath, kUser, "Display", timeoutMs, error);
        const auto session = display.m ? propertyValue(display) : std::nullopt;
        const auto displayId = session ? idAndPath(*session) : std::nullopt;
        if (!displayId)
            return fail(Outcome::failed,
                        "logind did not say which session is the user's (" + error.text() + ")");
        // logind answers with an empty id and the path "/" when the user has no display session,
        // so either one is taken as none.
        if (displayId->first.empty() || displayId->second == "/")
            return fail(Outcome::noSession,
                        "user " + std::to_string(uid) + " has no session on a seat");
        sessionId = displayId->first;
        sessionPath = displayId->second;
        seat = seatOf(sessionPath);
        if (!seat)
            return fail(Outcome::failed,
                        "logind did not give the session's seat (" + error.text() + ")");
        // Here a missing seat is final, unlike for the caller's own session, because there is no
        // further session to try.
        if (seat->empty())
            return fail(Outcome::noSession, "the session " + sessionId + " has no seat");
    }

    // Followed before Active is read, so that no change falls between the two.
    const std::string properties = "type='signal',sender='" + logind + "',path='" + sessionPath +
                                   "',interface='" + kProperties +
                                   "',member='PropertiesChanged',arg0='" + kSession + "'";
    const std::string removed = "type='signal',sender='" + logind + "',path='" + kManagerPath +
                                "',interface='" + kManager + "',member='SessionRemoved'";
    // Given an error to fill, dbus_bus_add_match waits for the bus's answer, so the subscription
    // is in force before Active is asked for.
    dbus_bus_add_match(bus, properties.c_str(), &error.e);
    if (!dbus_error_is_set(&error.e))
        dbus_bus_add_match(bus, removed.c_str(), &error.e);
    if (dbus_error_is_set(&error.e))
        return fail(Outcome::failed, "cannot follow the session (" + error.text() + ")");

    // From here the connection belongs to `watch`: each early return below destroys it, and that
    // closes the bus.
    std::unique_ptr<LogindSession> watch(new LogindSession(bus, logind, sessionPath, timeoutMs));
    result.seat = *seat;
    // Signals that arrive during this blocking call stay queued. If the session is active when
    // logind answers but is switched away right after, the queued change is found by the
    // stillActive() below and the outcome is inactive.
    const int active = watch->askActive();
    if (active < 0)
        return outcome(Outcome::failed, "logind did not say whether the session is active");
    // Whatever came while asking is looked at too.
    if (active == 0 || !watch->stillActive())
        return outcome(Outcome::inactive, "the session " + sessionId + " is not active");
    result.watch = std::move(watch);
    return outcome(Outcome::found, std::string());
}

LogindSession::~LogindSession() {
    close(bus_);
}

// The descriptor to poll before calling stillActive(), or -1 when the connection has none.
int LogindSession::fd() const {
    int fd = -1;
    return dbus_connection_get_unix_fd(bus_, &fd) ? fd : -1;
}

// 1 for active, 0 for inactive, -1 when no usable answer came. It blocks for up to timeoutMs_, and
// signals that come meanwhile remain in the queue.
int LogindSession::askActive() {
    Error error;
    Message reply = getProperty(bus_, sessionPath_.c_str(), kSession, "Active", timeoutMs_, error);
    const auto value = reply.m ? propertyValue(reply) : std::nullopt;
    const auto active = value ? boolean(*value) : std::nullopt;
    return active ? (*active ? 1 : 0) : -1;
}

// Reads what has arrived without waiting, empties the queue and gives the verdict. The answer goes
// from true to false once and never back: a session that becomes active again needs a new find().
bool LogindSession::stillActive() {
    if (!active_)
        return false;
    // False once the connection is gone: nothing tells the guard about the session any more.
    if (!dbus_connection_read_write(bus_, 0)) {
        active_ = false;
        return false;
    }
    while (DBusMessage* raw = dbus_connection_pop_message(bus_)) {
        const Message m(raw);
        // libdbus puts this message in the queue itself when the connection drops. The loop goes
        // on afterwards, so that the messages left are still taken out and released.
        if (dbus_message_is_signal(m.m, DBUS_INTERFACE_LOCAL, "Disconnected")) {
            active_ = false;
            continue;
        }
        const char* sender = dbus_message_get_sender(m.m);
        // The bus's own signals, such as NameAcquired, land in this queue too and are dropped
        // here.
        if (!sender || owner_ != sender)
            continue;
        const char* path = dbus_message_get_path(m.m);
        // Tested before the path check below, because this signal comes from the manager's path
        // and names the session in its arguments.
        if (dbus_message_is_signal(m.m, kManager, "SessionRemoved")) {
            const char* id = nullptr;
            const char* removedPath = nullptr;
            if (dbus_message_get_args(m.m, nullptr, DBUS_TYPE_STRING, &id, DBUS_TYPE_OBJECT_PATH,
                                      &removedPath, DBUS_TYPE_INVALID) &&
                sessionPath_ == removedPath)
                active_ = false;
            continue;
        }
        if (!dbus_message_is_signal(m.m, kProperties, "PropertiesChanged") || !path ||
            sessionPath_ != path)
            continue;
        // PropertiesChanged(s interface, a{sv} changed, as invalidated)
        DBusMessageIter args, entries;
        if (!dbus_message_iter_init(m.m, &args) ||
            dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING)
            continue;
        const char* interface = nullptr;
        dbus_message_iter_get_basic(&args, &interface);
        // The first argument names the interface whose properties changed, and an object can have
        // several.
        if (std::strcmp(interface, kSession) != 0 || !dbus_message_iter_next(&args) ||
            dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY)
            continue;
        dbus_message_iter_recurse(&args, &entries);
        // Past the last entry the type is DBUS_TYPE_INVALID, which ends the loop; an empty array
        // gives no round at all.
        for (; dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY;
             dbus_message_iter_next(&entries)) {
            DBusMessageIter entry, value;
            dbus_message_iter_recurse(&entries, &entry);
            const char* key = nullptr;
            if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING)
                continue;
            dbus_message_iter_get_basic(&entry, &key);
            if (std::strcmp(key, "Active") != 0 || !dbus_message_iter_next(&entry) ||
                dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT)
                continue;
            dbus_message_iter_recurse(&entry, &value);
            // Only a change to false counts. A true must not undo a false from an earlier signal
            // in the same queue.
            if (const auto active = boolean(value); active && !*active)
                active_ = false;
        }
        // Named without its value: ask for it.
        if (dbus_message_iter_next(&args) &&
            dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY) {
            DBusMessageIter names;
            dbus_message_iter_recurse(&args, &names);
            for (; dbus_message_iter_get_arg_type(&names) == DBUS_TYPE_STRING;
                 dbus_message_iter_next(&names)) {
                const char* name = nullptr;
                dbus_message_iter_get_basic(&names, &name);
                // No answer (-1) counts as inactive, so the watch does not go on with an unknown
                // state. Signals queued during this call are picked up by the enclosing loop
                // before the method returns.
                if (std::strcmp(name, "Active") == 0 && askActive() != 1)
                    active_ = false;
            }
        }
    }
    return active_;
}

} // namespace pulcro::guard
