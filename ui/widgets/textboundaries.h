#pragma once
// Where the characters, words, sentences and lines of a one-line text begin and end, as
// assistive tools ask about the text around an offset. Every answer comes from a finite,
// strictly increasing list of the text's item boundaries, so every question returns, whatever
// the text (a sign, a digit, "°" or a space at either end) and whatever the offset.

#include <QAccessible>
#include <QString>

namespace ui {

struct TextRange {
    int start = 0;
    int end = 0;
    bool operator==(const TextRange&) const = default;
};

enum class TextRelation { Before, At, After };

// The item of kind `boundary` that holds `offset` (At), or the one just before or after it.
// - Characters are grapheme clusters; at the end of the text there is no character (an empty
//   range at the end), and the one before it is the last.
// - A word runs from a character that is not a space, after a space or at the start, to the
//   next such character: "-90°" is one word, a word keeps the spaces that follow it, and
//   leading spaces are an item of their own.
// - Sentences are Unicode's; a line, a paragraph and "no boundary" are the whole text.
// - At the end of the text, words, sentences and lines answer with the last one.
// Offset -1 stands for the end of the text (Qt's convention). Nothing before the first item
// is an empty range at 0, nothing after the last an empty range at the end; an offset outside
// the text gives {-1, -1}.
TextRange textItem(const QString& text, QAccessible::TextBoundaryType boundary, int offset, TextRelation relation);

} // namespace ui
