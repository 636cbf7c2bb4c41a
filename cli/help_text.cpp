// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_text.h"

#include <QStringList>

#include <algorithm>

namespace kadrion::help {

namespace {

// `text` broken at spaces into lines that, from `first` and then `indent` columns in, end by
// `width`; the first line follows what is before it, the others start with `indent` spaces.
QString wrapWords(const QString& text, qsizetype first, qsizetype indent)
{
    QString out;
    qsizetype at = first;
    bool lineEmpty = true;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!lineEmpty && at + 1 + word.size() > width) {
            out += QLatin1Char('\n') + QString(indent, u' ');
            at = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += QLatin1Char(' ');
            ++at;
        }
        out += word;
        at += word.size();
        lineEmpty = false;
    }
    return out;
}

// Where an option line's description starts ("  --name VALUE  description"), or -1 when the
// line is no option's or has no description.
qsizetype descriptionStart(const QString& line)
{
    if (!line.startsWith(QLatin1String("  -")))
        return -1;
    const qsizetype gap = line.indexOf(QLatin1String("  "), 3);
    if (gap < 0)
        return -1;
    qsizetype start = gap;
    while (start < line.size() && line.at(start) == u' ')
        ++start;
    return start < line.size() ? start : -1;
}

}  // namespace

qsizetype descriptionColumn(const QList<QString>& synopses)
{
    qsizetype widest = 0;
    for (const QString& s : synopses)
        widest = std::max(widest, s.size());
    return std::min(2 + widest + 2, widestColumn);
}

QString optionLines(const QList<std::pair<QString, QString>>& options, qsizetype column)
{
    QString out;
    for (const auto& [synopsis, description] : options) {
        QString line = QStringLiteral("  ") + synopsis;
        if (line.size() + 2 > column)
            line += QLatin1Char('\n') + QString(column, u' ');
        else
            line += QString(column - line.size(), u' ');
        out += line + wrapWords(description, column, column) + QLatin1Char('\n');
    }
    return out;
}

QString fitted(const QString& text)
{
    QStringList lines = text.split(u'\n');
    QStringList out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.size() <= width) {
            out << line;
            continue;
        }
        const qsizetype description = descriptionStart(line);
        qsizetype indent = 0;
        while (indent < line.size() && line.at(indent) == u' ')
            ++indent;
        const qsizetype head = description >= 0 ? description : indent;
        QStringList wrapped = (line.left(head) + wrapWords(line.mid(head), head, head)).split(u'\n');
        // Prose goes on into its next line, so that a paragraph is not left ragged: the words
        // that no longer fit start that line, which is fitted in turn.
        const bool prose = description < 0 && !line.trimmed().endsWith(u':');
        if (prose && wrapped.size() > 1 && i + 1 < lines.size()) {
            const QString& next = lines.at(i + 1);
            qsizetype nextIndent = 0;
            while (nextIndent < next.size() && next.at(nextIndent) == u' ')
                ++nextIndent;
            if (nextIndent == indent && nextIndent < next.size() && descriptionStart(next) < 0
                && !next.trimmed().endsWith(u':')) {
                lines[i + 1] = wrapped.takeLast() + QLatin1Char(' ') + next.mid(nextIndent);
            }
        }
        out << wrapped;
    }
    return out.join(u'\n');
}

}  // namespace kadrion::help
