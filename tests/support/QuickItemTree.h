#pragma once

#include <QQuickItem>
#include <QString>

#include <vector>

namespace pulcro::testing {

// Items of a scene by their place in it, not by QObject parentage: items a Repeater makes are
// children of their parent item only, so QObject::findChild does not reach them.
inline std::vector<QQuickItem*> itemsUnder(QQuickItem* root) {
    std::vector<QQuickItem*> out;
    if (!root)
        return out;
    for (QQuickItem* child : root->childItems()) {
        out.push_back(child);
        for (QQuickItem* below : itemsUnder(child))
            out.push_back(below);
    }
    return out;
}

// The first item named `name` at or below root, depth first; null when there is none.
inline QQuickItem* itemNamed(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace pulcro::testing
