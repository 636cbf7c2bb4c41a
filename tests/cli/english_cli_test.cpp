// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc in English (--lang en) as a user or a script runs it: the plain output's and the
// help's own texts, the usage errors in the chosen language (--lang is read before the rest),
// a bad --lang, and JSON whose member names stay while its texts follow the language. The texts
// the tool takes from the core (table labels, warnings) are the core's and not asserted here.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "calc_process.h"

namespace {

using kadrion::test::CalcRun;
using kadrion::test::contains;

// No display, the C locale and a private configuration folder, as the other CLI tests run it.
QProcessEnvironment environment()
{
    static QTemporaryDir config;
    return kadrion::test::calcEnvironment({
        .configHome = config.path(),
        .removeDisplay = true,
        .removeWayland = true,
        .removeLanguage = true,
    });
}

// Standard input always gets `input` (perhaps nothing) and is closed.
CalcRun runCalc(const QStringList& args, const QByteArray& input = {},
                const QProcessEnvironment& env = environment())
{
    return kadrion::test::runCalc(args, {.environment = env, .input = input});
}

// Every member name of a JSON value, with its path ("checks.rules[].label").
void collectKeys(const QJsonValue& value, const QString& path, QSet<QString>& keys)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString member = path + QLatin1Char('.') + it.key();
            keys.insert(member);
            collectKeys(it.value(), member, keys);
        }
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectKeys(item, path + QStringLiteral("[]"), keys);
    }
}

QSet<QString> keysOf(const std::string& json)
{
    QSet<QString> keys;
    collectKeys(QJsonDocument::fromJson(QByteArray::fromStdString(json)).object(), QString(), keys);
    return keys;
}

TEST(EnglishCli, PlainOutputHasTheToolsOwnTextsInEnglish)
{
    const CalcRun en = runCalc({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--profile"),
                                QStringLiteral("basic"), QStringLiteral("--lanes"), QStringLiteral("2")});
    EXPECT_EQ(en.exitCode, 0) << en.err;
    for (const char* part : {"\nInstallation check:\n", "\nProfile: ",
                             "\nPoints (from the pole along the ground): ", "\nShutter 1/311 s (auto)\n",
                             "\nRule: near / optimum / far; limit; result\n",
                             "\nCamera: 768 × 576, ", " fps (50 fields/s); lens as calculated, F = 29.32 mm\n",
                             "\nLanes (road edge 0.75 m from the pole, plate at 0.50 m height):\n  lane 1 (2.00 m, planned): ",
                             "\n  lane 2 (4.50 m): ",
                             "\nDistance to the vehicle ahead (near / optimum / far point):\n"})
        EXPECT_TRUE(contains(en.out, part)) << "missing: " << part << "\nin:\n" << en.out;
    for (const char* russian : {"Предупреждения и рекомендации", "Проверка установки", "Правило:", "полоса"})
        EXPECT_FALSE(contains(en.out, russian)) << russian;

    // --lang=en is the same; the last --lang wins; without one the tool is Russian whatever the
    // environment's language.
    const CalcRun joined = runCalc({QStringLiteral("--lang=en"), QStringLiteral("--profile"), QStringLiteral("basic"),
                                    QStringLiteral("--lanes"), QStringLiteral("2")});
    EXPECT_EQ(joined.out, en.out);
    // The messages' heading, over a pass that has messages (an offset that makes the angle too large).
    const QStringList warned{QStringLiteral("--h"), QStringLiteral("8")};
    EXPECT_TRUE(contains(runCalc(QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + warned).out,
                         "\nWarnings and advice:\n"));
    const CalcRun russian = runCalc(warned);
    EXPECT_TRUE(contains(russian.out, "\nПредупреждения и рекомендации:\n")) << russian.out;
    EXPECT_EQ(runCalc(QStringList{QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--lang"),
                                  QStringLiteral("ru")} + warned)
                  .out,
              russian.out);
    QProcessEnvironment english = environment();
    english.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    english.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    EXPECT_EQ(runCalc(warned, {}, english).out, russian.out);
}

TEST(EnglishCli, HelpIsEnglishWhereverLangStands)
{
    const CalcRun before = runCalc({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--help")});
    const CalcRun after = runCalc({QStringLiteral("-h"), QStringLiteral("--lang=en")});
    EXPECT_EQ(before.exitCode, 0);
    EXPECT_EQ(before.out, after.out);
    EXPECT_EQ(before.out.rfind("Usage: kadrion-calc [options]\n\n", 0), 0u) << before.out;
    for (const char* part :
         {"\nInstallation parameters:\n  --site file               take the parameters from a site file (*.kadrion);\n"
          "                            options given here win\n",
          "\n  --lang ru|en              language of the output, help and messages: ru\n"
          "                            (Russian, the default) or en (English)\n",
          "\n  --map-h FROM:TO           range of the height H on the map, m (1:15)\n",
          "\n  --list-vehicles           List the vehicle classes and exit.\n",
          "\nExit status: 0 - computed, 1 - invalid parameters (the message is printed;\n"})
        EXPECT_TRUE(contains(before.out, part)) << "missing: " << part;
    // The Russian help names the option too.
    EXPECT_TRUE(contains(runCalc({QStringLiteral("--help")}).out,
                         "\n  --lang ru|en              язык вывода, справки и сообщений: ru (русский, по\n"
                         "                            умолчанию) или en (английский)\n"));
}

struct LangError {
    const char* name;
    QStringList args;
    const char* err;   // the whole of standard error
};

// --lang is found before the other options, so their errors speak it; a bad value is named in
// Russian, the language the tool then still speaks. All exit with the usage status, 2.
TEST(EnglishCli, UsageErrorsSpeakTheChosenLanguage)
{
    const LangError cases[] = {
        {"unknown language", {QStringLiteral("--lang"), QStringLiteral("fr")},
         "kadrion-calc: неизвестный язык --lang fr (допустимы ru, en) (см. kadrion-calc --help)\n"},
        {"unknown language joined", {QStringLiteral("--json"), QStringLiteral("--lang=EN-x")},
         "kadrion-calc: неизвестный язык --lang EN-x (допустимы ru, en) (см. kadrion-calc --help)\n"},
        {"no value", {QStringLiteral("--lang")},
         "kadrion-calc: нет значения у параметра --lang (см. kadrion-calc --help)\n"},
        {"after the error", {QStringLiteral("--bogus"), QStringLiteral("--lang"), QStringLiteral("en")},
         "kadrion-calc: unknown option: --bogus (see kadrion-calc --help)\n"},
        {"bad size", {QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--scheme-size"), QStringLiteral("0x5")},
         "kadrion-calc: bad size --scheme-size 0x5 (use WIDTHxHEIGHT in pixels, 1 to 8192, e.g. 621x368) "
         "(see kadrion-calc --help)\n"},
        // The value of --name is not a --lang; the one after it is.
        {"value of another option",
         {QStringLiteral("--name"), QStringLiteral("--lang"), QStringLiteral("--lang"), QStringLiteral("en"),
          QStringLiteral("--lanes"), QStringLiteral("9")},
         "kadrion-calc: bad number of lanes --lanes 9 (use a whole number from 1 to 6) (see kadrion-calc --help)\n"},
        // After "--" nothing is an option, --lang neither.
        {"after the end of options", {QStringLiteral("--"), QStringLiteral("--lang"), QStringLiteral("en")},
         "kadrion-calc: лишний аргумент: --lang (см. kadrion-calc --help)\n"},
    };
    for (const LangError& c : cases) {
        SCOPED_TRACE(c.name);
        const CalcRun run = runCalc(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

// The member names are the same in both languages; a text value follows the language.
TEST(EnglishCli, JsonKeepsItsMemberNamesAndTranslatesItsTexts)
{
    const QStringList args{QStringLiteral("--json"), QStringLiteral("--lanes"), QStringLiteral("2"),
                           QStringLiteral("--verify-corners"), QStringLiteral("340,300;420,300;420,318;340,318")};
    const CalcRun russian = runCalc(args);
    const CalcRun english = runCalc(QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + args);
    ASSERT_EQ(russian.exitCode, 0) << russian.err;
    ASSERT_EQ(english.exitCode, 0) << english.err;
    const QSet<QString> keys = keysOf(russian.out);
    EXPECT_GT(keys.size(), 100);
    EXPECT_EQ(keysOf(english.out), keys);
    EXPECT_TRUE(keys.contains(QStringLiteral(".checks.rules[].label")));

    // A batch row's message: JSON lines with the same members, the row's note in English.
    const QByteArray rows("H,L\n2,abc\n");
    const CalcRun batchRussian = runCalc({QStringLiteral("--batch"), QStringLiteral("-"), QStringLiteral("--json")}, rows);
    const CalcRun batchEnglish = runCalc(
        {QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--batch"), QStringLiteral("-"), QStringLiteral("--json")},
        rows);
    EXPECT_EQ(batchEnglish.exitCode, 1);
    EXPECT_EQ(keysOf(batchEnglish.out), keysOf(batchRussian.out));
    const QJsonObject row = QJsonDocument::fromJson(QByteArray::fromStdString(batchEnglish.out)).object();
    EXPECT_EQ(row.value(QLatin1String("status")).toString(), QStringLiteral("invalid"));
    EXPECT_TRUE(row.value(QLatin1String("message")).toString().startsWith(QStringLiteral("line 2: ")))
        << batchEnglish.out;
    EXPECT_TRUE(QString::fromStdString(batchRussian.out).contains(QStringLiteral("\"message\":\"строка 2: ")));
}

// The lists name profiles, plates and vehicle classes by their English names; the ids stay.
TEST(EnglishCli, ListsShowEnglishNamesBesideTheIds)
{
    const CalcRun profiles = runCalc({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--list-profiles")});
    EXPECT_EQ(profiles.exitCode, 0);
    EXPECT_EQ(profiles.out.rfind("Installation check profiles:\n  basic  Typical: characters from 15 px, angles up to 30°\n", 0),
              0u)
        << profiles.out;
    EXPECT_TRUE(contains(profiles.out, "\nPlate standards:\n  ru  Russian (520 × 112 mm)\n")) << profiles.out;
    const CalcRun vehicles = runCalc({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--list-vehicles")});
    EXPECT_EQ(vehicles.exitCode, 0);
    EXPECT_TRUE(contains(vehicles.out, "Vehicle classes (height × width × length):\n  car  car  1.5 × 1.8 × 4.5 m\n"))
        << vehicles.out;
    EXPECT_TRUE(contains(vehicles.out, "\n  truck  truck/bus  3.5 × 2.5 × 12 m\n")) << vehicles.out;
    // The lanes' gaps name the classes the same way.
    const CalcRun lanes = runCalc({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--lanes"), QStringLiteral("1")});
    EXPECT_TRUE(contains(lanes.out, "\n  truck/bus: ")) << lanes.out;
}

// The CSV's column names are read back by the batch itself: they stay, the notes follow.
TEST(EnglishCli, BatchCsvKeepsItsColumnsAndNotesInEnglish)
{
    const QByteArray rows("H,L,bogus\n2,15,1\n");
    const CalcRun run = runCalc({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--batch"), QStringLiteral("-")},
                                rows);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.rfind("kadrion-calc: unknown column \"bogus\" in the header (column 3); allowed: name, H, L, ", 0), 0u)
        << run.err;
    const CalcRun good = runCalc({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--batch"), QStringLiteral("-")},
                                 QByteArray("H,L\n2,15\n"));
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(good.out.rfind("name,H,L,h,B,V,N,sensor,", 0), 0u) << good.out;
}

}  // namespace
