#pragma once

#include <QObject>
#include <QString>

namespace pulcro {

// The forward button of the introduction's navigation bar, chosen by the step, the input access
// and, on the detection page, whether its test lock is on.
struct OnboardingForwardButton {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool prominent MEMBER prominent)
    Q_PROPERTY(QString tint MEMBER tint)
    Q_PROPERTY(double minimumWidth MEMBER minimumWidth)

public:
    enum class Action { advance, confirmOrSkip, finish };

    QString label;
    QString symbol;          // SF Symbols name after the label; empty for none
    bool prominent = true;   // filled, large; false: plain text without chrome
    QString tint;            // system colour name of a prominent button ("blue", ...)
    double minimumWidth = 0; // points
    Action action = Action::advance;

    // Where the symbol goes: before the label on the last page ("Empezar a limpiar"), after it
    // elsewhere; and the gap between them.
    QString leadingSymbol() const { return action == Action::finish ? symbol : QString(); }
    QString trailingSymbol() const { return action == Action::finish ? QString() : symbol; }
    double symbolSpacing() const { return action == Action::finish ? 6 : 4; }

    static OnboardingForwardButton forState(int step, bool permissionGranted, bool detectionLocked);

    bool operator==(const OnboardingForwardButton&) const = default;
};

} // namespace pulcro
