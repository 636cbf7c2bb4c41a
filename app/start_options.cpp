#include "start_options.h"

#include <QtGlobal>

#include "kadrion_version.h"

namespace kadrion {

namespace {

bool isOptionLike(const QString& arg)
{
    // A lone "-" is no option: it stays a name, as it always was.
    return arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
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
    return QStringLiteral(
        "Использование: kadrion [ФАЙЛ.kadrion]\n"
        "\n"
        "Окно Кадриона: расчёт установки камеры распознавания номеров над дорогой.\n"
        "ФАЙЛ.kadrion - площадка, которая откроется в окне. Принимаются и стандартные\n"
        "параметры Qt (-platform, -style, -display). Тот же расчёт в командной строке:\n"
        "kadrion-calc --help.\n"
        "\n"
        "  --help, -h, -?     эта справка\n"
        "  --version, -v, -V  версия программы и Qt\n");
}

QString windowVersionLine()
{
    return QStringLiteral("kadrion %1 (Qt %2)\n").arg(QLatin1String(programVersion), QLatin1String(qVersion()));
}

QString unknownOptionMessage(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--"))
            break;
        if (isOptionLike(arg))
            return QStringLiteral("неизвестный параметр: %1").arg(arg);
    }
    return {};
}

QString siteArgument(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--"))
            return i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        if (!isOptionLike(arg))
            return arg;
    }
    return {};
}

}  // namespace kadrion
