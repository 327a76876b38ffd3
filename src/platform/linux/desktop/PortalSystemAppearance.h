#pragma once

#include "platform/SystemAppearance.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QPalette>

#include <optional>

namespace pulcro {

// The desktop portal's "org.freedesktop.appearance" "color-scheme" setting, followed through
// its SettingChanged signal. While the portal has not answered, has no preference or is absent,
// the application palette decides: dark when its window is darker than its text.
class PortalSystemAppearance final : public SystemAppearance {
    Q_OBJECT
public:
    explicit PortalSystemAppearance(QObject* parent = nullptr);
    // Talks to the portal on the given bus (tests pass a private one).
    PortalSystemAppearance(const QDBusConnection& bus, QObject* parent = nullptr);

    ColorScheme colorScheme() const override;
    QColor primaryLabelColor() const override;

    // The portal's last answer: 0 no preference, 1 dark, 2 light; none before any answer.
    std::optional<uint> portalValue() const { return portalValue_; }

    // The palette rule on its own.
    static ColorScheme schemeFromPalette(const QPalette& palette);
    // Portal value to scheme; none for "no preference" and unknown values.
    static std::optional<ColorScheme> schemeFromPortalValue(uint value);

private slots:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void start();
    void setPortalValue(uint value);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reevaluate();

    QDBusConnection bus_;
    std::optional<uint> portalValue_;
    ColorScheme last_ = ColorScheme::light;
    QColor lastLabel_;
};

} // namespace pulcro
