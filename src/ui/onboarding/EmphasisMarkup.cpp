#include "EmphasisMarkup.h"

namespace pulcro {

QString EmphasisMarkup::toStyledText(const QString& text) {
    const QString marker = QStringLiteral("**");
    QString out;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = text.indexOf(marker, pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(marker, open + 2);
        if (close < 0) {
            out += text.mid(pos).toHtmlEscaped();
            return out;
        }
        out += text.mid(pos, open - pos).toHtmlEscaped();
        out += QStringLiteral("<b>") + text.mid(open + 2, close - open - 2).toHtmlEscaped() +
               QStringLiteral("</b>");
        pos = close + 2;
    }
}

} // namespace pulcro
