#include "MenuShortcuts.h"

namespace pulcro {

QKeySequence MenuShortcuts::quit() {
    const QKeySequence standard(QKeySequence::Quit);
    return standard.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : standard;
}

} // namespace pulcro
