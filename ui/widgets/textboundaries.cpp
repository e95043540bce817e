#include "ui/widgets/textboundaries.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace ui {

namespace {

// 0, the inner boundaries in increasing order, then the length (for a text that has one).
QList<int> boundaries(const QString& text, QAccessible::TextBoundaryType boundary)
{
    const int length = int(text.size());
    QList<int> list{0};
    const auto fromFinder = [&](QTextBoundaryFinder::BoundaryType type) {
        QTextBoundaryFinder finder(type, text);
        // Each step must move forward and stay inside the text: the finder answers -1 past the
        // end, and nothing else ends the walk.
        for (qsizetype p = finder.toNextBoundary(); p > list.last() && p < length; p = finder.toNextBoundary())
            list.append(int(p));
    };
    switch (boundary) {
    case QAccessible::CharBoundary: fromFinder(QTextBoundaryFinder::Grapheme); break;
    case QAccessible::SentenceBoundary: fromFinder(QTextBoundaryFinder::Sentence); break;
    case QAccessible::WordBoundary:
        for (int i = 1; i < length; ++i) {
            if (text.at(i - 1).isSpace() && !text.at(i).isSpace())
                list.append(i);
        }
        break;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::NoBoundary: break;
    }
    if (length > 0)
        list.append(length);
    return list;
}

} // namespace

TextRange textItem(const QString& text, QAccessible::TextBoundaryType boundary, int offset, TextRelation relation)
{
    const int length = int(text.size());
    if (offset == -1)
        offset = length;
    if (offset < 0 || offset > length)
        return {-1, -1};
    const QList<int> b = boundaries(text, boundary);
    const auto items = int(b.size()) - 1;
    if (items <= 0)
        return {0, 0};
    // The item holding the offset; at the end, the place just after the last item.
    int at = offset == length ? items : int(std::upper_bound(b.begin(), b.end(), offset) - b.begin()) - 1;
    if (at == items && boundary != QAccessible::CharBoundary)
        at = items - 1;
    const int k = at + (relation == TextRelation::Before ? -1 : relation == TextRelation::After ? 1 : 0);
    if (k < 0)
        return {0, 0};
    if (k >= items)
        return {length, length};
    return {b[k], b[k + 1]};
}

} // namespace ui
