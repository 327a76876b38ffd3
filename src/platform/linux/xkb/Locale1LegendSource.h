#pragma once

#include "platform/KeyboardLegendSource.h"

#include <QString>

#include <memory>

struct xkb_context;

namespace pulcro {

// The legends of the layout org.freedesktop.locale1 says the system's keyboard has (X11Layout
// and X11Variant; the first of several), compiled with xkbcommon from the system's XKB rules.
// Asked without waiting, and again when locale1 says they changed. For sessions whose keymap
// cannot be read. Main thread only.
class Locale1LegendSource final : public KeyboardLegendSource {
    Q_OBJECT
public:
    // An empty bus address asks the system bus, a non-empty one that bus.
    explicit Locale1LegendSource(const QString& busAddress = {});
    ~Locale1LegendSource() override;

    KeyLegends legends() const override { return legends_; }
    // True once locale1 has answered, or failed to.
    bool answered() const { return answered_; }

    // The legends of one XKB layout and variant ("de", "nodeadkeys"); empty when either names
    // nothing xkbcommon knows.
    static KeyLegends compile(xkb_context* context, const QString& layout, const QString& variant);

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);

private:
    void ask();

    QString busAddress_;
    xkb_context* context_;
    bool answered_ = false;
    KeyLegends legends_;
};

} // namespace pulcro
