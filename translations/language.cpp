// SPDX-License-Identifier: GPL-3.0-or-later
#include "language.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <atomic>
#include <string>

#include "resource_paths.h"
#include "text.h"

namespace kadrion::i18n {

namespace {

std::atomic<Language> current{Language::russian};

// Loaded once and kept for the life of the process: the core's worker threads may be reading one
// while the window switches languages, so a translator is never deleted.
QTranslator* programTranslator = nullptr;
QTranslator* qtRussianTranslator = nullptr;
bool programTranslatorTried = false;
bool qtRussianTried = false;

QString programDirectory()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object: where this program's file is.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
}

QString loadProgramTranslator()
{
    if (programTranslatorTried)
        return programTranslator ? QString() : QStringLiteral("перевод не найден");
    programTranslatorTried = true;
    auto* translator = new QTranslator;
    QString onDisk = res::findDataFile(QString::fromLatin1(kTranslationFile), programDirectory());
    for (const QString& path : {onDisk, QString::fromLatin1(kTranslationResource)}) {
        if (!path.isEmpty() && translator->load(path)) {
            programTranslator = translator;
            return {};
        }
    }
    delete translator;
    return QStringLiteral("перевод не найден");
}

QTranslator* qtRussian()
{
    if (!qtRussianTried) {
        qtRussianTried = true;
        auto* translator = new QTranslator;
        if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            qtRussianTranslator = translator;
        else
            delete translator;
    }
    return qtRussianTranslator;
}

std::string coreLookup(const char* context, const char* source, long long count)
{
    if (!programTranslator)
        return {};
    const QString found = programTranslator->translate(context, source, nullptr, count >= 0 ? int(count) : -1);
    return found.toStdString();
}

QString withCount(QString text, int count)
{
    return count >= 0 ? text.replace(QLatin1String("%n"), QString::number(count)) : text;
}

QString variable(const char* name)
{
    return qEnvironmentVariable(name).trimmed();
}

}  // namespace

std::optional<Language> languageFromCode(QStringView code)
{
    const QString c = code.trimmed().toString().toLower();
    if (c == QLatin1String("ru") || c == QLatin1String("russian") || c == QStringLiteral("русский"))
        return Language::russian;
    if (c == QLatin1String("en") || c == QLatin1String("english"))
        return Language::english;
    return std::nullopt;
}

QString languageCode(Language language)
{
    return language == Language::english ? QStringLiteral("en") : QStringLiteral("ru");
}

QString choiceCode(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::english: return QStringLiteral("en");
    case LanguageChoice::system: return QStringLiteral("system");
    case LanguageChoice::russian: break;
    }
    return QStringLiteral("ru");
}

std::optional<LanguageChoice> choiceFromCode(QStringView code)
{
    if (code.trimmed().compare(QLatin1String("system"), Qt::CaseInsensitive) == 0)
        return LanguageChoice::system;
    if (const std::optional<Language> language = languageFromCode(code))
        return *language == Language::english ? LanguageChoice::english : LanguageChoice::russian;
    return std::nullopt;
}

Language systemLanguage()
{
    QString name = variable("LANGUAGE").section(QLatin1Char(':'), 0, 0);
    for (const char* next : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!name.isEmpty())
            break;
        name = variable(next);
    }
    if (name.isEmpty() || name == QLatin1String("C") || name.startsWith(QLatin1String("C."))
        || name == QLatin1String("POSIX") || name.startsWith(QLatin1String("ru"), Qt::CaseInsensitive))
        return Language::russian;
    return Language::english;
}

Language resolveChoice(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::english: return Language::english;
    case LanguageChoice::system: return systemLanguage();
    case LanguageChoice::russian: break;
    }
    return Language::russian;
}

QString setLanguage(Language language)
{
    QString problem;
    if (language == Language::english) {
        problem = loadProgramTranslator();
        if (!problem.isEmpty())
            language = Language::russian;
    }
    current.store(language);
    text::setLookup(language == Language::english ? &coreLookup : nullptr);
    if (QCoreApplication::instance()) {
        // Each change of the translators sends the windows a LanguageChange event.
        if (programTranslator)
            QCoreApplication::removeTranslator(programTranslator);
        if (QTranslator* qt = qtRussian())
            QCoreApplication::removeTranslator(qt);
        if (language == Language::english) {
            QCoreApplication::installTranslator(programTranslator);
        } else if (QTranslator* qt = qtRussian()) {
            // Qt's dialogs speak Russian too; English is Qt's own untranslated text.
            QCoreApplication::installTranslator(qt);
        }
    }
    return problem;
}

Language currentLanguage() { return current.load(); }

QString translate(const char* context, const char* source, int count)
{
    if (current.load() == Language::english && programTranslator) {
        const QString found = programTranslator->translate(context, source, nullptr, count);
        if (!found.isEmpty())
            return withCount(found, count);
    }
    return withCount(QString::fromUtf8(source), count);
}

}  // namespace kadrion::i18n
