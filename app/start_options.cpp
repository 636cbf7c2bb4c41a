// SPDX-License-Identifier: GPL-3.0-or-later
#include "start_options.h"

#include <QtGlobal>

#include "help_text.h"
#include "kadrion_version.h"
#include "language.h"

namespace kadrion {

namespace {

bool isOptionLike(const QString& arg)
{
    // A lone "-" is no option: it stays a name, as it always was.
    return arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
}

const QLatin1String langOption("--lang");

// "--lang" takes the next argument as its value; "--lang=xx" carries it.
bool isLangWithValueNext(const QString& arg) { return arg == langOption; }
bool isLangWithValue(const QString& arg) { return arg.startsWith(langOption + QLatin1Char('=')); }

// What the arguments say after --lang: not given, or its value (the last one counts), which
// may be missing.
struct LangValue {
    bool given = false;
    std::optional<QString> value;
};

LangValue langValue(const QStringList& arguments)
{
    LangValue out;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--"))
            break;
        if (isLangWithValueNext(arg)) {
            out.given = true;
            out.value = i + 1 < arguments.size() ? std::optional<QString>(arguments.at(i + 1)) : std::nullopt;
            ++i;
        } else if (isLangWithValue(arg)) {
            out.given = true;
            out.value = arg.mid(langOption.size() + 1);
        }
    }
    return out;
}

}  // namespace

std::optional<QString> startAnswer(const QStringList& arguments)
{
    bool help = false;
    bool version = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--"))
            break;
        help = help || arg == QLatin1String("--help") || arg == QLatin1String("-help") || arg == QLatin1String("-h")
               || arg == QLatin1String("-?");
        version = version || arg == QLatin1String("--version") || arg == QLatin1String("-version")
                  || arg == QLatin1String("-v") || arg == QLatin1String("-V");
    }
    if (help)
        return windowUsageText();
    if (version)
        return windowVersionLine();
    return std::nullopt;
}

QString windowUsageText()
{
    // In the layout of kadrion-calc's help: every line within the width, whatever the language made of it.
    return help::fitted(i18n::translate("StartOptions",
        "Использование: kadrion [ФАЙЛ.kadrion]\n"
        "\n"
        "Окно Кадриона: расчёт установки камеры распознавания номеров над дорогой.\n"
        "ФАЙЛ.kadrion - площадка, которая откроется в окне. Принимаются и стандартные\n"
        "параметры Qt (-platform, -style, -display). Тот же расчёт в командной строке:\n"
        "kadrion-calc --help.\n"
        "\n"
        "  --lang ru|en       язык окна на этот запуск (иначе выбранный в меню окна)\n"
        "  --help, -h, -?     эта справка\n"
        "  --version, -v, -V  версия программы и Qt\n"));
}

std::optional<i18n::Language> languageArgument(const QStringList& arguments)
{
    const LangValue lang = langValue(arguments);
    return lang.value ? i18n::languageFromCode(*lang.value) : std::nullopt;
}

QString languageOptionProblem(const QStringList& arguments)
{
    const LangValue lang = langValue(arguments);
    if (!lang.given)
        return {};
    if (!lang.value)
        return i18n::translate("StartOptions", "после --lang нужен язык: ru или en");
    if (!i18n::languageFromCode(*lang.value))
        return i18n::translate("StartOptions", "неизвестный язык «%1» после --lang (возможны: ru, en)").arg(*lang.value);
    return {};
}

QString windowVersionLine()
{
    return QStringLiteral("kadrion %1 (Qt %2)\n").arg(QLatin1String(programVersion), QLatin1String(qVersion()));
}

QString unknownOptionMessage(const QStringList& arguments)
{
    if (const QString problem = languageOptionProblem(arguments); !problem.isEmpty())
        return problem;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--"))
            break;
        if (isLangWithValueNext(arg)) {
            ++i;  // its value is no option, whatever it looks like
            continue;
        }
        if (isLangWithValue(arg))
            continue;
        if (isOptionLike(arg))
            return i18n::translate("StartOptions", "неизвестный параметр: %1").arg(arg);
    }
    return {};
}

QStringList withoutQtOptions(const QStringList& arguments)
{
    // Qt's own, as its application classes document them: the GUI's, X11's and the widgets'.
    static const QStringList withValue{
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),        QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),  QStringLiteral("session"),            QStringLiteral("display"),
        QStringLiteral("geometry"),      QStringLiteral("title"),              QStringLiteral("icon"),
        QStringLiteral("name"),          QStringLiteral("style"),              QStringLiteral("stylesheet"),
        QStringLiteral("qmljsdebugger"),
    };
    static const QStringList alone{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("sync"),
                                   QStringLiteral("nograb"),  QStringLiteral("dograb"),      QStringLiteral("testability")};
    QStringList out = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        const qsizetype dashes = arg.startsWith(QLatin1String("--")) ? 2 : arg.startsWith(QLatin1Char('-')) ? 1 : 0;
        const QString body = arg.mid(dashes);
        const qsizetype equals = body.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? body : body.left(equals);
        if (dashes > 0 && withValue.contains(name)) {
            if (equals < 0)
                ++i;    // its value, whatever it looks like
            continue;
        }
        if (dashes > 0 && equals < 0 && alone.contains(name))
            continue;
        out << arg;
    }
    return out;
}

QString siteArgument(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--"))
            return i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        if (isLangWithValueNext(arg)) {
            ++i;  // the language, not a site
            continue;
        }
        if (!isOptionLike(arg))
            return arg;
    }
    return {};
}

}  // namespace kadrion
