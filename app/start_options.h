// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's own command line: help and version, answered before Qt starts (they need
// no window and no display), and an option it does not know, refused before a window opens.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "language.h"

namespace kadrion {

// The text to print for --help, -h, -? (the usage) or --version, -v, -V (the version line), each
// ending with a newline; nullopt when the arguments ask for neither. Help wins over version.
// arguments[0] is the program's name; nothing after "--" is an option.
std::optional<QString> startAnswer(const QStringList& arguments);

// The usage text of kadrion in the language shown now (ends with a newline).
QString windowUsageText();

// "kadrion 1.4 (Qt 6.4.2)" and a newline: the version from the build, the Qt the program runs with.
QString windowVersionLine();

// The one-line message for an argument that looks like an option the window does not know, taken
// after Qt removed its own options ("неизвестный параметр: --bogus"), or for a --lang it cannot
// follow; empty when there is none. --lang and its value are the window's own.
QString unknownOptionMessage(const QStringList& arguments);

// The arguments without the options Qt's application object takes for itself (-platform NAME,
// -style NAME or -style=NAME, -reverse, ..., with one dash or two, and their values), as it
// would leave them: so that a slip can be refused before Qt starts, which needs a display.
QStringList withoutQtOptions(const QStringList& arguments);

// The language "--lang xx" or "--lang=xx" asks for this run (the last one counts; nothing after
// "--"); nullopt when there is none or its value names no language the program speaks.
std::optional<i18n::Language> languageArgument(const QStringList& arguments);
// Why a --lang given cannot be followed (no value, an unknown language, naming ru and en); empty
// when there is no --lang or it is fine. unknownOptionMessage gives it first.
QString languageOptionProblem(const QStringList& arguments);

// The site file the arguments name, empty for none: the first one that is no option ("--" ends
// the options, so "kadrion -- -site.kadrion" opens that file; the value after --lang is none).
QString siteArgument(const QStringList& arguments);

}  // namespace kadrion
