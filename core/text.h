// SPDX-License-Identifier: GPL-3.0-or-later
// The core's texts in the language the program shows. The core holds only its Russian source
// texts; the program (which has the translation files) installs a lookup at start, so the core
// needs neither Qt nor any file to speak another language, and speaks Russian without one.
//
// Marking: translate("Context", "Русский текст") for a text used where it is written;
// KADRION_TR_NOOP("Context", "…") for a text kept in a table and translated where it is shown;
// KADRION_TR_N_NOOP("Context", "%n …ов") for the key of a count (see countText). The extraction
// tool finds all three by these names.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#define KADRION_TR_NOOP(context, source) source
#define KADRION_TR_N_NOOP(context, source) source

namespace kadrion::text {

// The translation of `source` in `context`, or an empty string when there is none. `count` is
// -1 for a plain text; for a count it is the number, and the answer keeps "%n" in it.
using Lookup = std::string (*)(const char* context, const char* source, long long count);

// Installs the lookup (nullptr: Russian, the source texts as written). Safe to call while other
// threads translate: each call reads the lookup once.
void setLookup(Lookup lookup) noexcept;

// `source` in the shown language: its translation, or `source` itself.
std::string translate(const char* context, const char* source);

// `pattern` with "%1".."%9" replaced by args[0]..args[8]; a "%" not followed by one of the
// given numbers stays as it is. The arguments are not searched again.
std::string arg(std::string_view pattern, std::initializer_list<std::string_view> args);

// A count with its noun: Russian takes one of its three forms by the number ("%n кадр", "%n кадра",
// "%n кадров"); a translation, keyed by the third form, gives its own form for the number.
// "%n" becomes the number.
std::string countText(const char* context, long long n, const char* one, const char* few, const char* many);

// Which of the three Russian forms a number takes: 0 for 1, 21, 101; 1 for 2-4, 22-24; 2 for the rest.
int russianPluralForm(long long n) noexcept;

}  // namespace kadrion::text
