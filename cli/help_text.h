// SPDX-License-Identifier: GPL-3.0-or-later
// The --help layout both programs share: lines of at most 80 columns, each option as
// "  --name VALUE" with its description in one column for the whole text, wrapped under it.
#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace kadrion::help {

// The widest a help line gets: a terminal's usual width.
inline constexpr qsizetype width = 80;
// The furthest the descriptions' column goes; a wider synopsis has its description on the next line.
inline constexpr qsizetype widestColumn = 30;

// The column of the descriptions for these synopses ("--name VALUE"): two spaces past the
// widest, after the two of the indent; at most widestColumn.
qsizetype descriptionColumn(const QList<QString>& synopses);

// One line or more per option, each ending with a newline: "  " + synopsis, the description
// from `column`, wrapped at spaces to `width`.
QString optionLines(const QList<std::pair<QString, QString>>& options, qsizetype column);

// The text with every line longer than `width` broken at spaces. A continuation keeps the line's
// indent, or, for an option's line ("  -..." then two spaces before its description), starts at
// the description's column. A single word longer than a line stays whole.
QString fitted(const QString& text);

}  // namespace kadrion::help
