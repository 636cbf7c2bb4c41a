// The window program's own command line: help and version, answered before Qt starts (they need
// no window and no display), and an option it does not know, refused before a window opens.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kadrion {

// The text to print for --help, -h, -? (the usage) or --version, -v, -V (the version line), each
// ending with a newline; nullopt when the arguments ask for neither. Help wins over version.
// arguments[0] is the program's name; nothing after "--" is an option.
std::optional<QString> startAnswer(const QStringList& arguments);

// The usage text of kadrion (Russian, ends with a newline).
QString windowUsageText();

// "kadrion 1.4 (Qt 6.4.2)" and a newline: the version from the build, the Qt the program runs with.
QString windowVersionLine();

// The one-line message for an argument that looks like an option the window does not know, taken
// after Qt removed its own options ("неизвестный параметр: --bogus"); empty when there is none.
QString unknownOptionMessage(const QStringList& arguments);

// The site file the arguments name, empty for none: the first one that is no option ("--" ends
// the options, so "kadrion -- -site.kadrion" opens that file).
QString siteArgument(const QStringList& arguments);

}  // namespace kadrion
