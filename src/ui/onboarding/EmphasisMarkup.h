#pragma once

#include <QString>

namespace pulcro {

// Texts of the product mark bold words with pairs of double asterisks. toStyledText turns such a
// text into the rich text of a QML Text (StyledText): the rest is escaped, the asterisks vanish,
// and an unpaired "**" is shown as written.
class EmphasisMarkup {
public:
    static QString toStyledText(const QString& text);
};

} // namespace pulcro
