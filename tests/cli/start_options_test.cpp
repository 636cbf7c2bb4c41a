// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs run as processes with the options every tool is expected to know: help, version and
// a slip. The window program must answer help and version at once, with no window (run off-screen,
// it would otherwise wait for the window to close) and no display; an option it does not know is
// one line, not a file it cannot open.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString calcPath = QStringLiteral(KADRION_CALC_PATH);
const QString windowPath = QStringLiteral(KADRION_WINDOW_PATH);
// The project's version as CMake holds it: the programs must print this one, not a copy of their own.
const std::string projectVersion = KADRION_PROJECT_VERSION;

const std::string calcVersion = "kadrion-calc " + projectVersion + " (Qt " + qVersion() + ")";
const std::string windowVersion = "kadrion " + projectVersion + " (Qt " + qVersion() + ")";
constexpr const char* calcUsage = "Использование: kadrion-calc [параметры]";
constexpr const char* windowUsage = "Использование: kadrion [ФАЙЛ.kadrion]";

enum class Program { calc, window };
enum class Stream { out, err };
// Off-screen: a window that opens keeps the program running; no display: a Qt that starts aborts.
enum class Display { offscreen, none };

struct StartCase {
    const char* name;
    Program program;
    QStringList args;
    int exitCode;
    Stream stream;            // where the answer goes; the other stream stays empty
    std::string firstLine;    // the answer's first line, whole
    std::string contains;     // also somewhere in the answer, when not empty
    Display display = Display::offscreen;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

ProgramRun runProgram(const StartCase& c)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (c.display == Display::offscreen)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The settings and runtime folders are the test's own: no run here may touch the user's.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch().path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch().path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));

    QProcess process;
    process.setProcessEnvironment(env);
    process.start(c.program == Program::calc ? calcPath : windowPath, c.args);
    ProgramRun run;
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << "did not start";
        return run;
    }
    // "At once": far below a window's life, long enough for a loaded machine to start a process.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "still running after 20 s (a window opened?)";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

class StartOptions : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartOptions, ExitAndAnswer)
{
    const StartCase& c = GetParam();
    ASSERT_TRUE(scratch().isValid());
    const ProgramRun run = runProgram(c);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    const std::string& answer = c.stream == Stream::out ? run.out : run.err;
    const std::string& other = c.stream == Stream::out ? run.err : run.out;
    EXPECT_EQ(answer.substr(0, answer.find('\n')), c.firstLine) << answer;
    EXPECT_EQ(other, "");
    if (!c.contains.empty()) {
        EXPECT_NE(answer.find(c.contains), std::string::npos) << answer;
    }
    // A version and a usage error are one line each; help is more.
    if (c.firstLine == calcVersion || c.firstLine == windowVersion || c.exitCode == 2) {
        EXPECT_EQ(std::count(answer.begin(), answer.end(), '\n'), 1) << answer;
    }
}

const StartCase startCases[] = {
    // ---- kadrion-calc: version ----
    {"calc_version", Program::calc, {"--version"}, 0, Stream::out, calcVersion, ""},
    {"calc_v", Program::calc, {"-v"}, 0, Stream::out, calcVersion, ""},
    {"calc_capital_v", Program::calc, {"-V"}, 0, Stream::out, calcVersion, ""},
    {"calc_version_among_values", Program::calc, {"--H", "3", "--version"}, 0, Stream::out, calcVersion, ""},

    // ---- kadrion-calc: help ----
    {"calc_help", Program::calc, {"--help"}, 0, Stream::out, calcUsage,
     "\n  --version                 версия программы и Qt (также -v, -V)\n"},
    {"calc_h_is_help_not_the_offset", Program::calc, {"-h"}, 0, Stream::out, calcUsage, ""},
    {"calc_question_mark", Program::calc, {"-?"}, 0, Stream::out, calcUsage, ""},
    {"calc_single_dash_help", Program::calc, {"-help"}, 0, Stream::out, calcUsage, ""},

    // ---- kadrion-calc: the long letters keep their values ----
    {"calc_long_H_is_the_height", Program::calc, {"--H", "3", "--json"}, 0, Stream::out, "{", "\"HStand\": 3,"},
    {"calc_single_dash_H_is_the_height", Program::calc, {"-H", "3.5", "--json"}, 0, Stream::out, "{",
     "\"HStand\": 3.5,"},
    {"calc_long_h_is_the_offset", Program::calc, {"--h", "2.5", "--json"}, 0, Stream::out, "{", "\"h\": 2.5,"},
    {"calc_long_V_is_the_speed", Program::calc, {"--V=60", "--json"}, 0, Stream::out, "{", "\"V\": 60,"},
    {"calc_h_as_a_value_is_a_value", Program::calc, {"--name", "-h", "--json"}, 0, Stream::out, "{", ""},

    // ---- kadrion-calc: slips, one line each ----
    {"calc_unknown_option", Program::calc, {"--bogus"}, 2, Stream::err,
     "kadrion-calc: неизвестный параметр: --bogus (см. kadrion-calc --help)", ""},
    {"calc_missing_value", Program::calc, {"--H"}, 2, Stream::err,
     "kadrion-calc: нет значения у параметра --H (см. kadrion-calc --help)", ""},
    {"calc_value_on_a_switch", Program::calc, {"--ip=1"}, 2, Stream::err,
     "kadrion-calc: параметр --ip не принимает значения (см. kadrion-calc --help)", ""},
    {"calc_bad_value", Program::calc, {"--sensor", "1/5"}, 2, Stream::err,
     "kadrion-calc: неизвестный формат матрицы: 1/5 (допустимы 1/4, 1/3, 1/2.7, 1/2.5, 1/2.3, 1/2); матрица "
     "установленной камеры задаётся --sensor-format, --sensor-mm или --pixel-um (см. kadrion-calc --help)",
     ""},
    // Meant as the offset: a stray value, not a silent help.
    {"calc_h_with_a_number", Program::calc, {"-h", "2.5"}, 2, Stream::err,
     "kadrion-calc: лишний аргумент: 2.5 (см. kadrion-calc --help)", ""},
    {"calc_V_with_a_number", Program::calc, {"-V", "60"}, 2, Stream::err,
     "kadrion-calc: лишний аргумент: 60 (см. kadrion-calc --help)", ""},

    // ---- kadrion: help and version without a window, and without a display ----
    {"window_version", Program::window, {"--version"}, 0, Stream::out, windowVersion, ""},
    {"window_v", Program::window, {"-v"}, 0, Stream::out, windowVersion, ""},
    {"window_capital_v", Program::window, {"-V"}, 0, Stream::out, windowVersion, ""},
    {"window_help", Program::window, {"--help"}, 0, Stream::out, windowUsage, "  --version, -v, -V  версия программы и Qt"},
    {"window_h", Program::window, {"-h"}, 0, Stream::out, windowUsage, ""},
    {"window_question_mark", Program::window, {"-?"}, 0, Stream::out, windowUsage, ""},
    {"window_help_after_qt_options", Program::window, {"-style", "Fusion", "--help"}, 0, Stream::out, windowUsage, ""},
    {"window_help_with_no_display", Program::window, {"--help"}, 0, Stream::out, windowUsage, "", Display::none},
    {"window_version_with_no_display", Program::window, {"--version"}, 0, Stream::out, windowVersion, "",
     Display::none},

    // ---- kadrion: an option it does not know ----
    {"window_unknown_option", Program::window, {"--bogus"}, 2, Stream::err,
     "kadrion: неизвестный параметр: --bogus (см. kadrion --help)", ""},
    {"window_unknown_after_a_site", Program::window, {"site.kadrion", "-x"}, 2, Stream::err,
     "kadrion: неизвестный параметр: -x (см. kadrion --help)", ""},
    // Qt's own options are Qt's: only the one left over is named.
    {"window_unknown_after_qt_options", Program::window, {"-style", "Fusion", "--frames=3"}, 2, Stream::err,
     "kadrion: неизвестный параметр: --frames=3 (см. kadrion --help)", ""},

    // ---- kadrion: the language of one run ----
    {"window_help_names_the_language_option", Program::window, {"--help"}, 0, Stream::out, windowUsage,
     "  --lang ru|en       язык окна на этот запуск"},
    {"window_help_in_english", Program::window, {"--lang", "en", "--help"}, 0, Stream::out,
     "Usage: kadrion [FILE.kadrion]", "  --help, -h, -?     this help\n"},
    {"window_help_in_english_joined", Program::window, {"-h", "--lang=EN"}, 0, Stream::out,
     "Usage: kadrion [FILE.kadrion]", "  --lang ru|en       the window's language for this run"},
    {"window_help_in_russian_asked", Program::window, {"--lang", "ru", "--help"}, 0, Stream::out, windowUsage, "",
     Display::none},
    {"window_unknown_option_in_english", Program::window, {"--lang", "en", "site.kadrion", "--bogus"}, 2, Stream::err,
     "kadrion: unknown option: --bogus (see kadrion --help)", ""},
    {"window_unknown_language", Program::window, {"--lang", "de"}, 2, Stream::err,
     "kadrion: неизвестный язык «de» после --lang (возможны: ru, en) (см. kadrion --help)", ""},
    {"window_unknown_language_joined", Program::window, {"--lang=", "site.kadrion"}, 2, Stream::err,
     "kadrion: неизвестный язык «» после --lang (возможны: ru, en) (см. kadrion --help)", ""},
    {"window_language_missing", Program::window, {"--lang"}, 2, Stream::err,
     "kadrion: после --lang нужен язык: ru или en (см. kadrion --help)", ""},
    // The value is the language's, not a site file nor an option: "-x" after it is the slip named.
    {"window_language_value_is_taken", Program::window, {"--lang", "en", "-x"}, 2, Stream::err,
     "kadrion: unknown option: -x (see kadrion --help)", ""},

    // ---- kadrion: a slip is refused before Qt starts, so with no display too ----
    {"window_unknown_option_with_no_display", Program::window, {"--bogus"}, 2, Stream::err,
     "kadrion: неизвестный параметр: --bogus (см. kadrion --help)", "", Display::none},
    {"window_unknown_language_with_no_display", Program::window, {"--lang", "fr"}, 2, Stream::err,
     "kadrion: неизвестный язык «fr» после --lang (возможны: ru, en) (см. kadrion --help)", "", Display::none},
    {"window_language_missing_with_no_display", Program::window, {"site.kadrion", "--lang"}, 2, Stream::err,
     "kadrion: после --lang нужен язык: ru или en (см. kadrion --help)", "", Display::none},
    // Qt's own options and their values, in each of their forms, are Qt's: only the slip is named.
    {"window_unknown_after_qt_options_with_no_display", Program::window,
     {"-platform", "xcb", "--style=Fusion", "-stylesheet", "-x.qss", "-reverse", "--qwindowtitle", "T", "-y"}, 2,
     Stream::err, "kadrion: неизвестный параметр: -y (см. kadrion --help)", "", Display::none},
    {"window_unknown_after_a_site_with_no_display", Program::window, {"-display", ":99", "site.kadrion", "-x"}, 2,
     Stream::err, "kadrion: неизвестный параметр: -x (см. kadrion --help)", "", Display::none},
};

INSTANTIATE_TEST_SUITE_P(Programs, StartOptions, ::testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both programs' help in one layout, in either language: no line wider than a terminal's 80
// columns, every option's description in one column two spaces past the widest synopsis (at most
// column 30; a wider synopsis has its description on the next line), continuations under it.
TEST(HelpLayout, FitsEightyColumnsWithTheDescriptionsInOneColumn)
{
    for (const Program program : {Program::calc, Program::window})
        for (const char* language : {"ru", "en"}) {
            const StartCase c{"help", program, {QStringLiteral("--lang"), QString::fromLatin1(language), QStringLiteral("--help")},
                              0, Stream::out, "", ""};
            const ProgramRun run = runProgram(c);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const QStringList lines = QString::fromStdString(run.out).split(u'\n');
            std::vector<std::pair<qsizetype, qsizetype>> options;  // synopsis width, description column
            qsizetype widest = 0;
            for (const QString& line : lines) {
                EXPECT_LE(line.size(), 80) << language << ": " << line.toStdString();
                if (!line.startsWith(QLatin1String("  -")))
                    continue;
                const qsizetype gap = line.indexOf(QLatin1String("  "), 2);
                const qsizetype synopsis = (gap < 0 ? line.size() : gap) - 2;
                qsizetype column = gap;
                while (column >= 0 && column < line.size() && line.at(column) == u' ')
                    ++column;
                options.emplace_back(synopsis, gap < 0 ? -1 : column);
                widest = std::max(widest, synopsis);
            }
            ASSERT_GT(options.size(), 2u) << run.out;
            const qsizetype column = std::min<qsizetype>(2 + widest + 2, 30);
            for (const auto& [synopsis, at] : options)
                EXPECT_EQ(at, 2 + synopsis + 2 > column ? -1 : column) << language << " " << run.out;
            // Continuation lines of a description start at its column.
            for (qsizetype i = 1; i < lines.size(); ++i) {
                if (lines[i].startsWith(QLatin1String("   ")) && lines[i - 1].startsWith(QLatin1String("  "))) {
                    EXPECT_EQ(lines[i].size() - lines[i].trimmed().size(), column) << lines[i].toStdString();
                }
            }
        }
}

// The language kept from the window's menu is the start's, for the window and its help; --lang
// wins for one run; "system" follows LANGUAGE.
struct KeptLanguageCase {
    const char* name;
    const char* kept;          // the settings file's [language] choice
    const char* language;      // LANGUAGE, nullptr to leave it out
    QStringList args;
    int exitCode;
    std::string firstLine;     // of stdout for help, of stderr otherwise
};

void PrintTo(const KeptLanguageCase& c, std::ostream* os) { *os << c.name; }

class KeptLanguage : public ::testing::TestWithParam<KeptLanguageCase> {};

TEST_P(KeptLanguage, StartsInIt)
{
    const KeptLanguageCase& c = GetParam();
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Orbelin")));
    QFile settings(config.filePath(QStringLiteral("Orbelin/Lumvero_Kadrion1.4.conf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QByteArray("[language]\nchoice=") + c.kept + "\n");
    settings.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch().path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    if (c.language)
        env.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language));
    else
        env.remove(QStringLiteral("LANGUAGE"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(windowPath, c.args);
    ASSERT_TRUE(process.waitForStarted(30000));
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        FAIL() << "still running after 20 s (a window opened?)";
    }
    EXPECT_EQ(process.exitCode(), c.exitCode);
    const std::string answer =
        (c.exitCode == 0 ? process.readAllStandardOutput() : process.readAllStandardError()).toStdString();
    EXPECT_EQ(answer.substr(0, answer.find('\n')), c.firstLine) << answer;
}

const KeptLanguageCase keptLanguageCases[] = {
    {"english_kept_help", "en", nullptr, {"--help"}, 0, "Usage: kadrion [FILE.kadrion]"},
    {"english_kept_window", "en", nullptr, {"--bogus"}, 2, "kadrion: unknown option: --bogus (see kadrion --help)"},
    {"russian_asked_over_english_kept", "en", nullptr, {"--lang", "ru", "--bogus"}, 2,
     "kadrion: неизвестный параметр: --bogus (см. kadrion --help)"},
    {"russian_kept", "ru", "en_GB", {"--bogus"}, 2, "kadrion: неизвестный параметр: --bogus (см. kadrion --help)"},
    {"system_english", "system", "en_GB:en", {"--bogus"}, 2, "kadrion: unknown option: --bogus (see kadrion --help)"},
    {"system_russian", "system", "ru_RU", {"--bogus"}, 2, "kadrion: неизвестный параметр: --bogus (см. kadrion --help)"},
    {"unknown_kept_is_russian", "fr", "en_GB", {"--help"}, 0, windowUsage},
};

INSTANTIATE_TEST_SUITE_P(Window, KeptLanguage, ::testing::ValuesIn(keptLanguageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The README names the package file by its version: it must be this one.
TEST(Version, TheReadmeNamesThePackageOfThisVersion)
{
    QFile readme(QStringLiteral(KADRION_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const std::string text = readme.readAll().toStdString();
    EXPECT_NE(text.find("`build-package/kadrion_" + projectVersion + "_amd64.deb`"), std::string::npos);
}

}  // namespace
