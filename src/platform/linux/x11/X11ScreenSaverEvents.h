#pragma once

#include "platform/SessionEvents.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <map>
#include <memory>

struct xcb_connection_t;

namespace pulcro {

// The X server's own screen saver (MIT-SCREEN-SAVER) as screensBlanked: fires when the server
// blanks the screens or starts its saver, on sessions without a desktop that reports it over
// D-Bus. Reads only the extension's notify events from Qt's event stream and lets every event
// through. Handlers run on the main thread.
class X11ScreenSaverEvents final : public QObject,
                                   public QAbstractNativeEventFilter,
                                   public SessionEvents {
    Q_OBJECT
public:
    // The backend on Qt's own xcb connection (the one whose events Qt's filters see) when the
    // server has the extension and accepts the selection, or nullptr. The connection is not owned.
    static std::unique_ptr<X11ScreenSaverEvents> create(xcb_connection_t* qtConnection);
    ~X11ScreenSaverEvents() override;

    WatchToken watch(SessionEvent event, std::function<void()> handler) override;
    void unwatch(WatchToken token) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit X11ScreenSaverEvents(std::uint8_t notifyEvent) : notifyEvent_(notifyEvent) {}
    void fire();

    std::uint8_t notifyEvent_; // response type of ScreenSaverNotify on this connection
    std::map<WatchToken, std::function<void()>> handlers_;
    WatchToken nextToken_ = 1;
};

} // namespace pulcro
