// SPDX-License-Identifier: GPL-3.0-or-later
// The language the program speaks: Russian (its own texts, the default) or English (a Qt Linguist
// translation, translations/*.ts, built into kadrion_en.qm). Used by the window and kadrion-calc
// alike; the core's texts go through the lookup this installs (core/text.h).
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kadrion::i18n {

enum class Language { russian, english };
// What the user chose in the window: a language, or the system's.
enum class LanguageChoice { russian, english, system };

// "ru" / "en" (any case, also "russian", "english", "русский"); nullopt for anything else.
std::optional<Language> languageFromCode(QStringView code);
QString languageCode(Language language);  // "ru", "en"

// The stored form of a choice ("ru", "en", "system") and back; nullopt for an unknown text.
QString choiceCode(LanguageChoice choice);
std::optional<LanguageChoice> choiceFromCode(QStringView code);

// The system's language as the C library would pick it: the first of LANGUAGE (its first entry),
// LC_ALL, LC_MESSAGES, LANG that is set. Russian when it names Russian, or names nothing (empty,
// "C", "POSIX"); English for any other language, the one translation there is.
Language systemLanguage();
Language resolveChoice(LanguageChoice choice);

// Speaks `language` from now on: the program's translation, Qt's own (its dialogs' buttons) and
// the core's lookup. Works before an application object exists (kadrion-calc reads its options
// first) and again later, when it also tells the windows (QEvent::LanguageChange). Russian needs
// no file. Returns an empty text, or why the translation could not be loaded (the program then
// stays Russian).
QString setLanguage(Language language);
Language currentLanguage();

// The text in the current language: its translation, or `source` (UTF-8) itself. `count` >= 0
// picks the translation's plural form and replaces "%n"; Russian counts, with their three forms,
// go through kadrion::text::countText. Marks the text for the extraction tool by its name.
QString translate(const char* context, const char* source, int count = -1);

// The name to show for a profile, plate standard or vehicle class (anything with std::string
// `name` and `nameEn`): the English name when the program speaks English and the entry has one,
// else the Russian name. Ids and the names kept in files are never this.
template <typename Entry>
QString shownName(const Entry& entry)
{
    const bool english = currentLanguage() == Language::english && !entry.nameEn.empty();
    return QString::fromStdString(english ? entry.nameEn : entry.name);
}

// The file names of the built translation and where it is looked for: the data folders first
// (build/share/kadrion/translations, /usr/share/kadrion/translations), then the copy linked in.
inline constexpr const char* kTranslationFile = "translations/kadrion_en.qm";
inline constexpr const char* kTranslationResource = ":/kadrion/translations/kadrion_en.qm";

}  // namespace kadrion::i18n
