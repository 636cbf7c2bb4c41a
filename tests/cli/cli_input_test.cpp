// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc against inputs that are not what they seem: a FIFO, a device or a folder given as
// a site, a batch or lying among the profiles; a site naming a profile or plate this computer
// lacks; map grids and ranges as people type them; numbers beyond any camera; text from files
// with control characters. The option parsers run in process, the rest as a process.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include <sys/stat.h>

#include "calc_process.h"
#include "cli_options.h"

namespace {

using namespace kadrion;

constexpr const char* usageStart = "Использование: kadrion-calc";

using test::CalcRun;
using test::contains;

// A private configuration folder (its profiles are the test's) and no display.
class CalcInput : public ::testing::Test {
protected:
    QString profilesFolder() const { return config.filePath(QStringLiteral("Orbelin/profiles")); }

    // Runs the tool; one still running after 15 s (waiting on a FIFO) fails the test.
    CalcRun run(const QStringList& args) const
    {
        return test::runCalc(args, {.environment = test::calcEnvironment({
                                        .configHome = config.path(),
                                        .runtimeDir = runtime.path(),
                                        .platform = test::CalcEnvironment::Platform::Offscreen,
                                    }),
                                    .workingDirectory = work.path(),
                                    .finishTimeoutMs = 15000});
    }

    void write(const QString& path, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir config;
    QTemporaryDir runtime;
    QTemporaryDir work;
};

// ---- a file that is no regular file ----

struct OddInputCase {
    const char* name;
    const char* option;     // --site or --batch
    const char* kind;       // fifo, link-to-fifo, device, folder
    const char* reason;
};

void PrintTo(const OddInputCase& c, std::ostream* os)
{
    *os << c.name;
}

class OddInput : public CalcInput, public ::testing::WithParamInterface<OddInputCase> {};

// The options are right, so it is no usage text but one line: the file, why, and where help is.
TEST_P(OddInput, IsRefusedInOneLineNamingTheFileAndWhy)
{
    const OddInputCase& c = GetParam();
    const QString path = work.filePath(QStringLiteral("вход"));
    const std::string kind = c.kind;
    if (kind == "fifo")
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "link-to-fifo")
        ASSERT_TRUE(::mkfifo(QFile::encodeName(path + QStringLiteral(".p")).constData(), 0600) == 0
                    && QFile::link(path + QStringLiteral(".p"), path));
    else if (kind == "device")
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    else
        ASSERT_TRUE(QDir().mkdir(path));
    const CalcRun r = run({QString::fromLatin1(c.option), path});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(contains(r.err, path.toStdString())) << r.err;
    EXPECT_TRUE(contains(r.err, c.reason)) << r.err;
    EXPECT_TRUE(contains(r.err, "(см. kadrion-calc --help)\n")) << r.err;
    EXPECT_FALSE(contains(r.err, usageStart)) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, OddInput,
    ::testing::Values(OddInputCase{"site_fifo", "--site", "fifo", "это именованный канал (FIFO), а не файл"},
                      OddInputCase{"site_link_to_fifo", "--site", "link-to-fifo", "это именованный канал (FIFO)"},
                      OddInputCase{"site_device", "--site", "device", "это устройство, а не файл"},
                      OddInputCase{"site_folder", "--site", "folder", "это папка, а не файл"},
                      OddInputCase{"batch_fifo", "--batch", "fifo", "это именованный канал (FIFO), а не файл"},
                      OddInputCase{"batch_device", "--batch", "device", "это устройство, а не файл"},
                      OddInputCase{"batch_folder", "--batch", "folder", "это папка, а не файл"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalcInput, AMissingSiteIsOneLineToo)
{
    const CalcRun r = run({QStringLiteral("--site"), QStringLiteral("нет.kadrion")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "kadrion-calc: площадка не прочитана: Файл «нет.kadrion»: Файл не найден "
                     "(см. kadrion-calc --help)\n");
}

TEST_F(CalcInput, AJsonLinkToAFifoAmongTheProfilesIsNamedAndTheRunGoesOn)
{
    ASSERT_TRUE(QDir().mkpath(profilesFolder()));
    const QString fifo = work.filePath(QStringLiteral("p"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, profilesFolder() + QStringLiteral("/x.json")));
    const CalcRun r = run({QStringLiteral("--H"), QStringLiteral("3")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "kadrion-calc: Файл «" + profilesFolder().toStdString()
                         + "/x.json»: это именованный канал (FIFO), а не файл; файл пропущен\n");
}

// ---- a site naming a profile or plate that is not here ----

TEST_F(CalcInput, SiteWithAMissingProfileAndPlateRunsOnTheFirstAndSaysSo)
{
    const QString site = work.filePath(QStringLiteral("s.kadrion"));
    write(site, R"({"format": "kadrion-site", "version": 1, "name": "Север",
                    "checks": {"profile": "fast", "plate": "us"}})");
    const CalcRun r = run({QStringLiteral("--site"), site, QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "kadrion-calc: файл площадки «" + site.toStdString()
                         + "»: профиль «fast» не найден, взят «Типовой: символ от 15 пикс, углы до 30°» (basic)\n"
                           "kadrion-calc: файл площадки «" + site.toStdString()
                         + "»: стандарт номера «us» не найден, взят «Российский (520 × 112 мм)» (ru)\n");
    const QJsonObject checks =
        QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object().value(QStringLiteral("checks")).toObject();
    EXPECT_EQ(checks.value(QStringLiteral("profile")).toObject().value(QStringLiteral("id")).toString(),
              QStringLiteral("basic"));
    EXPECT_EQ(checks.value(QStringLiteral("plate")).toObject().value(QStringLiteral("id")).toString(),
              QStringLiteral("ru"));

    // Named on the command line, the same missing profile is the user's slip: a usage error.
    const CalcRun typed = run({QStringLiteral("--site"), site, QStringLiteral("--profile"), QStringLiteral("fast")});
    EXPECT_EQ(typed.exitCode, 2);
    EXPECT_TRUE(contains(typed.err, "нет профиля fast (есть: basic, strict, lenient, density, iec2014-12.5")) << typed.err;
    // Given on the command line, a profile that is there replaces the site's without a word about it.
    const CalcRun replaced =
        run({QStringLiteral("--site"), site, QStringLiteral("--profile"), QStringLiteral("strict")});
    EXPECT_EQ(replaced.exitCode, 0);
    EXPECT_FALSE(contains(replaced.err, "профиль «fast»")) << replaced.err;
    EXPECT_TRUE(contains(replaced.err, "стандарт номера «us» не найден")) << replaced.err;
}

// One missing choice is said once, whichever it is and whatever the output.
TEST_F(CalcInput, SiteWithOneMissingChoiceSaysItOnce)
{
    struct Case {
        const char* checks;
        std::string notice;
    };
    const Case cases[] = {
        {R"({"profile": "fast"})", "профиль «fast» не найден, взят «Типовой: символ от 15 пикс, углы до 30°» (basic)"},
        {R"({"plate": "us"})", "стандарт номера «us» не найден, взят «Российский (520 × 112 мм)» (ru)"},
    };
    const QString site = work.filePath(QStringLiteral("one.kadrion"));
    for (const Case& c : cases) {
        write(site, QByteArray(R"({"format": "kadrion-site", "version": 1, "checks": )") + c.checks + "}");
        for (const QStringList& output : {QStringList{}, QStringList{QStringLiteral("--json")}}) {
            const CalcRun r = run(QStringList{QStringLiteral("--site"), site} + output);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.err, "kadrion-calc: файл площадки «" + site.toStdString() + "»: " + c.notice + "\n")
                << c.checks << ' ' << output.join(u' ').toStdString();
        }
    }
}

// With thousands of the user's profiles, a missing one is answered with a few ids and how many
// more: one short line, not every id on the computer.
TEST_F(CalcInput, AMissingProfileAmongManyNamesAFewAndCountsTheRest)
{
    QByteArray profiles = R"({"format": "kadrion-profiles", "profiles": [)";
    for (int i = 1; i <= 2000; ++i)
        profiles += (i > 1 ? "," : "") + QByteArray(R"({"id": "p)") + QByteArray::number(i) + R"(", "name": "П)"
                    + QByteArray::number(i) + R"(", "rules": {}})";
    write(profilesFolder() + QStringLiteral("/many.json"), profiles + "]}");
    const CalcRun r = run({QStringLiteral("--profile"), QStringLiteral("fast")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(contains(r.err, "нет профиля fast (есть: basic, strict, lenient, density, p1, p2, p3, p4, p5, p6 и ещё "
                                "2007) (см. kadrion-calc --help)\n"))
        << r.err.substr(0, 500);
    EXPECT_LT(r.err.size(), 1000u);
}

TEST_F(CalcInput, AReportMadeThenNamesTheSubstitute)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString site = work.filePath(QStringLiteral("s.kadrion"));
    write(site, R"({"format": "kadrion-site", "version": 1, "checks": {"profile": "fast"}})");
    const QString pdf = work.filePath(QStringLiteral("r.pdf"));
    const CalcRun r = run({QStringLiteral("--site"), site, QStringLiteral("--report"), pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(words.contains(QStringLiteral("Типовой"))) << words.toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("fast"))) << words.toStdString();
}

// ---- text from files is shown escaped ----

TEST_F(CalcInput, ControlCharactersFromFilesReachTheTerminalEscaped)
{
    write(profilesFolder() + QStringLiteral("/a.json"),
          "{\"profiles\": [{\"id\": \"red\", \"name\": \"\\u001b[31mКрасный\", \"rules\": {}},"
          " {\"id\": \"bad\", \"name\": \"\\u001b]0;title\\u0007\", \"rules\": {\"x\": 1}}]}");
    const QString site = work.filePath(QStringLiteral("s.kadrion"));
    write(site, "{\"format\": \"kadrion-site\", \"version\": 1, \"checks\": {\"profile\": \"\\u001b[2J\"}}");
    const CalcRun list = run({QStringLiteral("--list-profiles")});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_TRUE(contains(list.out, "  red  \\x1b[31mКрасный\n")) << list.out;
    EXPECT_TRUE(contains(list.err, "профиль 2 («\\x1b]0;title\\x07»): правило «x» неизвестно")) << list.err;
    const CalcRun fromSite = run({QStringLiteral("--site"), site});
    EXPECT_TRUE(contains(fromSite.err, "профиль «\\x1b[2J» не найден")) << fromSite.err;
    for (const CalcRun* r : {&list, &fromSite}) {
        EXPECT_EQ(r->err.find('\x1b'), std::string::npos) << r->err;
        EXPECT_EQ(r->out.find('\x1b'), std::string::npos) << r->out;
    }
}

// ---- map grids, ranges and the map's output ----

TEST(GridText, TimesSignsAndBlanksAsPeopleTypeThem)
{
    const struct {
        const char* text;
        std::optional<std::pair<int, int>> cells;
    } cases[] = {
        {"120x80", std::pair(120, 80)},
        {"120X80", std::pair(120, 80)},
        {"10х10", std::pair(10, 10)},      // Cyrillic х
        {"10×10", std::pair(10, 10)},
        {" 12 x 7 ", std::pair(12, 7)},
        {"1x250000", std::pair(1, 250000)},
        {"500x500", std::pair(500, 500)},
        {"1x1", std::pair(1, 1)},
        {"1x250001", std::nullopt},        // one cell over the limit
        {"501x500", std::nullopt},
        {"1000x1000", std::nullopt},
        {"0x10", std::nullopt},
        {"10x", std::nullopt},
        {"10*10", std::nullopt},
        {"10x10x10", std::nullopt},
        {"-5x3", std::nullopt},
        {"1234567x1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::parseGrid(QString::fromUtf8(c.text)), c.cells) << c.text;
    // The view sizes take the same signs.
    EXPECT_EQ(cli::parseSize(QStringLiteral("621 × 368")), QSize(621, 368));
    EXPECT_EQ(cli::parseSize(QString::fromUtf8("640х440")), QSize(640, 440));
    EXPECT_EQ(cli::parseSize(QStringLiteral("8193x1")), std::nullopt);
}

struct OptionErrorCase {
    const char* name;
    QStringList args;
    const char* message;    // the whole first line after "kadrion-calc: "
};

void PrintTo(const OptionErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class OptionError : public ::testing::TestWithParam<OptionErrorCase> {};

// Each message names the option that is wrong, and the limit where there is one.
TEST_P(OptionError, NamesItsOwnOptionAndLimit)
{
    const OptionErrorCase& c = GetParam();
    const cli::ParseOutcome parsed = cli::parseCommandLine(QStringList{QStringLiteral("kadrion-calc")} + c.args);
    ASSERT_FALSE(parsed.options);
    EXPECT_FALSE(parsed.fileError);
    EXPECT_EQ(parsed.error, QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, OptionError,
    ::testing::Values(
        OptionErrorCase{"grid_too_many_cells", {"--json", "--map-grid", "1000x1000"},
                        "неверная сетка --map-grid 1000x1000 (нужно СТОЛБЦЫxСТРОКИ, всего от 1 до 250000 клеток, "
                        "например 120x80)"},
        OptionErrorCase{"h_range_alone_past_the_default_l", {"--json", "--map-h", "70:80"},
                        "неверный диапазон --map-h 70:80: без --map-l расстояние L на карте начинается от начала H "
                        "(70 м) и кончается на 60 м; задайте и --map-l"},
        OptionErrorCase{"h_range_beyond_its_limit", {"--json", "--map-h", "1:99999999999999999999999"},
                        "неверный диапазон --map-h 1:99999999999999999999999 (нужно ОТ:ДО в метрах, ОТ меньше ДО, "
                        "ДО не больше 1000, например 1:15)"},
        OptionErrorCase{"l_range_beyond_its_limit", {"--json", "--map-l", "2:20000"},
                        "неверный диапазон --map-l 2:20000 (нужно ОТ:ДО в метрах, ОТ меньше ДО, ДО не больше 10000, "
                        "например 2:60)"},
        OptionErrorCase{"grid_without_map_or_json", {"--map-grid", "10x10"},
                        "--map-grid: карта выводится только в --map ФАЙЛ или в --json"},
        OptionErrorCase{"range_without_map_or_json", {"--map-l", "2:30"},
                        "--map-l: карта выводится только в --map ФАЙЛ или в --json"},
        OptionErrorCase{"fps_of_23_nines", {"--fps", "99999999999999999999999"},
                        "неверное значение --fps 99999999999999999999999 (нужно положительное число не больше 1000, "
                        "например 2.8)"},
        OptionErrorCase{"aperture_past_its_limit", {"--aperture", "65"},
                        "неверное значение --aperture 65 (нужно положительное число не больше 64, например 2.8)"},
        OptionErrorCase{"ir_offset_past_its_limit", {"--ir-offset", "101"},
                        "неверное значение --ir-offset 101 (нужно неотрицательное число не больше 100, например 2.8)"},
        OptionErrorCase{"shutter_of_ten_seconds", {"--shutter", "10"},
                        "неверная выдержка --shutter 10 (нужно 1/1000 или секунды, например 0.002; от 1/1000000 до "
                        "1 с)"},
        OptionErrorCase{"shutter_too_short", {"--shutter", "1/99999999"},
                        "неверная выдержка --shutter 1/99999999 (нужно 1/1000 или секунды, например 0.002; от "
                        "1/1000000 до 1 с)"},
        OptionErrorCase{"lens_of_five_metres", {"--lens", "2.8-5000"},
                        "неверный объектив --lens 2.8-5000 (нужно фокусное расстояние в мм, например 12, или "
                        "диапазон 2.8-12; не больше 2000 мм)"},
        // Standard output takes one file, and not beside the pass's JSON.
        OptionErrorCase{"two_files_to_standard_output", {"--render-camera", "-", "--report", "-"},
                        "--render-camera - и --report -: в стандартный вывод идёт только один файл"},
        OptionErrorCase{"json_beside_a_file_to_standard_output", {"--json", "--save-site", "-"},
                        "--json и --save-site -: в стандартный вывод идёт что-то одно"}),
    [](const auto& info) { return std::string(info.param.name); });

// "-" names standard output for each file option that can take it, and which one is a binary file.
TEST(DashOptions, NameStandardOutput)
{
    struct Case {
        QStringList args;
        const char* option;
        bool binary;
    };
    const Case cases[] = {
        {{"--save-site", "-"}, "save-site", false},       {{"--render-camera", "-"}, "render-camera", true},
        {{"--render-table", "-"}, "render-table", true},  {{"--render-scheme", "-"}, "render-scheme", true},
        {{"--map", "-"}, "map", true},                    {{"--report", "-"}, "report", true},
        {{"--render-table", "t.png", "--text-boxes", "-"}, "text-boxes", false},
        {{"--report", "./-"}, "", false},                 {{}, "", false},
    };
    for (const Case& c : cases) {
        const cli::ParseOutcome parsed = cli::parseCommandLine(QStringList{QStringLiteral("kadrion-calc")} + c.args);
        ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
        EXPECT_EQ(parsed.options->standardOutput, QString::fromLatin1(c.option)) << c.args.join(u' ').toStdString();
        EXPECT_EQ(parsed.options->standardOutputBinary, c.binary) << c.args.join(u' ').toStdString();
    }
    // The batch's results: standard output, as without --out.
    const cli::ParseOutcome batch = cli::parseCommandLine(
        {QStringLiteral("kadrion-calc"), QStringLiteral("--batch"), QStringLiteral("-"), QStringLiteral("--out"), QStringLiteral("-")});
    ASSERT_TRUE(batch.options) << batch.error.toStdString();
    EXPECT_EQ(batch.options->batchFile, QStringLiteral("-"));
    EXPECT_EQ(batch.options->outFile, QString());
}

// "--site -" reads the site from standard input: the same pass as from its file, and what it
// says names standard input.
TEST_F(CalcInput, SiteFromStandardInputIsTheSiteOfItsFile)
{
    const QByteArray bytes = R"({"format": "kadrion-site", "version": 1, "name": "Север", "extra": 1,
                                 "inputs": {"H": "4", "L": "25"}, "checks": {"profile": "fast"}})";
    const QString site = work.filePath(QStringLiteral("s.kadrion"));
    write(site, bytes);
    const CalcRun fromFile = run({QStringLiteral("--site"), site, QStringLiteral("--json")});
    const CalcRun fromInput = test::runCalc(
        {QStringLiteral("--site"), QStringLiteral("-"), QStringLiteral("--json")},
        {.environment = test::calcEnvironment({.configHome = config.path(),
                                               .runtimeDir = runtime.path(),
                                               .platform = test::CalcEnvironment::Platform::Offscreen}),
         .input = bytes,
         .workingDirectory = work.path(),
         .finishTimeoutMs = 15000});
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_EQ(fromInput.exitCode, 0) << fromInput.err;
    EXPECT_EQ(fromInput.out, fromFile.out);
    EXPECT_TRUE(contains(fromFile.out, "\"HStand\": 4,")) << fromFile.out;
    EXPECT_EQ(fromInput.err, "kadrion-calc: файл площадки «стандартный ввод»: пропущено «extra»: неизвестный элемент\n"
                             "kadrion-calc: файл площадки «стандартный ввод»: профиль «fast» не найден, взят «Типовой: "
                             "символ от 15 пикс, углы до 30°» (basic)\n");
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("-"))));

    // Too much is refused as a file too large is, without waiting for the end.
    const CalcRun endless = test::runProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("head -c 3000000 /dev/zero | \"$0\" --site -"), test::calcPath()},
        {.environment = test::calcEnvironment({.configHome = config.path(), .runtimeDir = runtime.path(),
                                               .platform = test::CalcEnvironment::Platform::Offscreen}),
         .finishTimeoutMs = 15000});
    EXPECT_EQ(endless.exitCode, 2);
    EXPECT_EQ(endless.err, "kadrion-calc: площадка не прочитана: Файл «стандартный ввод»: файл слишком велик "
                           "(см. kadrion-calc --help)\n");
}

TEST(OptionLimits, TheLimitsThemselvesAreTaken)
{
    const cli::ParseOutcome parsed = cli::parseCommandLine(
        {QStringLiteral("kadrion-calc"), QStringLiteral("--fps=1000"), QStringLiteral("--aperture=64"),
         QStringLiteral("--shutter=1"), QStringLiteral("--lens=2000"), QStringLiteral("--json"),
         QStringLiteral("--map-h=1:1000"), QStringLiteral("--map-l=1:10000"), QStringLiteral("--map-grid=500x500")});
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options->checks.fps, 1000.0);
    EXPECT_EQ(parsed.options->map.grid.columns, 500);
    EXPECT_EQ(parsed.options->map.grid.hTo, 1000.0);
    EXPECT_EQ(parsed.options->map.grid.lTo, 10000.0);
}

}  // namespace
