// SPDX-License-Identifier: GPL-3.0-or-later
// Reading profile and plate standard files: good, partial and malformed contents, the built-in
// data, and a user's folder. A bad file or entry is skipped and named, with where and why.
#include "check_data.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace kadrion::data {
namespace {

const QString fileName = QStringLiteral("/home/u/profiles/mine.json");
// The levels of IEC 62676-4 the program has built in (iec62676.json), after the site's own profiles.
constexpr std::size_t standardLevels = 13;

struct WantProblem {
    int line;
    int column;
    const char* whatPart;   // UTF-8, found in the message
};

struct FileCase {
    const char* name;
    const char* json;
    std::vector<std::string> ids;       // profiles read, in order
    std::vector<WantProblem> problems;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ProfileFile, ReadsWhatIsGoodAndNamesTheRest)
{
    const FileCase& c = GetParam();
    // One taken id, as the built-in profiles take theirs.
    std::vector<RecognizerProfile> profiles(1);
    profiles[0].id = "basic";
    std::vector<DataProblem> problems;
    readProfiles(QByteArray(c.json), fileName, profiles, problems);

    std::vector<std::string> ids;
    for (std::size_t i = 1; i < profiles.size(); ++i)
        ids.push_back(profiles[i].id);
    EXPECT_EQ(ids, c.ids);
    ASSERT_EQ(problems.size(), c.problems.size());
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const DataProblem& p = problems[i];
        EXPECT_EQ(p.file, fileName);
        EXPECT_EQ(p.line, c.problems[i].line) << p.text().toStdString();
        EXPECT_EQ(p.column, c.problems[i].column) << p.text().toStdString();
        EXPECT_TRUE(p.what.contains(QString::fromUtf8(c.problems[i].whatPart))) << p.text().toStdString();
    }
}

const FileCase fileCases[] = {
    {"good_with_every_form",
     R"({"format": "kadrion-profiles", "version": 1, "profiles": [
          {"id": "mine", "name": "Мой", "rules": {"minCharPx": 12, "maxVerticalDeg": {"limit": 30, "ideal": 20},
                                                "maxObservationDeg": 1.5}},
          {"name": "Без кода", "comment": "id defaults to the name", "rules": {}}
        ]})",
     {"mine", "Без кода"},
     {}},
    {"format_and_version_may_be_left_out", R"({"profiles": [{"id": "a", "name": "A", "rules": {"minFrames": 4}}]})",
     {"a"}, {}},
    // The settings' own rules and the old retroreflection rule are no profile's.
    {"rated_settings_are_no_profile_rules",
     R"({"profiles": [
          {"id": "dof", "name": "Резкость", "rules": {"depthOfField": 2}},
          {"id": "ir", "name": "Подсветка", "rules": {"illuminatorRange": 20}},
          {"id": "retro", "name": "Световозврат", "rules": {"retroreflection": 30}},
          {"id": "obs", "name": "Наблюдение", "rules": {"maxObservationDeg": {"limit": 1, "ideal": 0.5}}}
        ]})",
     {"obs"},
     {{0, 0, "профиль 1 («Резкость»): правило «depthOfField» неизвестно"},
      {0, 0, "профиль 2 («Подсветка»): правило «illuminatorRange» неизвестно"},
      {0, 0, "профиль 3 («Световозврат»): правило «retroreflection» неизвестно"}}},
    {"utf8_bom_is_fine", "\xEF\xBB\xBF{\"profiles\": [{\"id\": \"a\", \"name\": \"A\", \"rules\": {}}]}", {"a"}, {}},
    // Partial: the good entries stay, each bad one is named.
    {"partial_unknown_rule_and_wrong_value",
     R"({"profiles": [
          {"id": "typo", "name": "Опечатка", "rules": {"minCharPix": 15}},
          {"id": "ok", "name": "Годный", "rules": {"minPpm": 200}},
          {"id": "text", "name": "Текст", "rules": {"minCharPx": "15"}},
          {"id": "neg", "name": "Минус", "rules": {"maxBlurPx": -1}}
        ]})",
     {"ok"},
     {{0, 0, "профиль 1 («Опечатка»): правило «minCharPix» неизвестно"},
      {0, 0, "профиль 3 («Текст»): значение правила «minCharPx» должно быть числом"},
      {0, 0, "профиль 4 («Минус»)"}}},
    {"partial_taken_id_and_entry_faults",
     R"({"profiles": [
          {"id": "basic", "name": "Свой типовой", "rules": {}},
          {"id": "x", "rules": {}},
          {"id": "y", "name": "Y", "rules": {}, "rulez": {}},
          {"id": "z", "name": "Z", "rules": {"maxVerticalDeg": {"limit": 20, "ideal": 25}}},
          {"id": "w", "name": "W", "rules": {"minCharPx": {"limit": 10, "ideal": 5}}},
          {"id": "v", "name": "V", "rules": {"minCharPx": {"limit": 10, "best": 12}}},
          {"id": "", "name": "Пустой код", "rules": {}},
          {"id": "n", "name": "N"},
          7,
          {"id": "good", "name": "Хороший", "rules": {"minPlatePx": {"limit": 150}}}
        ]})",
     {"good"},
     {{0, 0, "код «basic» уже занят"},
      {0, 0, "профиль 2: нет названия"},
      {0, 0, "неизвестный член «rulez»"},
      {0, 0, "«ideal» должен быть не больше «limit»"},
      {0, 0, "«ideal» должен быть не меньше «limit»"},
      {0, 0, "неизвестный член «best»"},
      {0, 0, "код («id») должен быть непустой строкой"},
      {0, 0, "профиль 8 («N»): нет правил"},
      {0, 0, "профиль 9: ожидался объект"}}},
    // Malformed: nothing read, the place of the fault named.
    // Qt's parser places most faults just past the character that shows them.
    {"missing_comma_names_line_and_column", "{\"profiles\": [\n  1 2]}", {}, {{2, 6, "нет запятой"}}},
    {"object_left_open", "{\"profiles\": [\n  {\"id\": \"a\", \"name\": \"Ам\"\n   \"rules\": {}}\n]}", {},
     {{3, 5, "не закрыт объект"}}},
    {"unterminated", "{\"profiles\": [\n", {}, {{2, 1, "не закрыт"}}},
    {"column_counts_characters_not_bytes", "{\"profiles\": [{\"name\": \"Ёлка\" ]}", {}, {{1, 32, ""}}},
    {"garbage_after_end", "{\"profiles\": []}\nx", {}, {{2, 1, "лишний текст"}}},
    {"empty_file", "", {}, {{1, 1, ""}}},
    {"top_is_a_list", "[1, 2]", {}, {{0, 0, "ожидался объект"}}},
    {"wrong_format", R"({"format": "kadrion-plates", "plates": []})", {}, {{0, 0, "формат «kadrion-plates» не тот"}}},
    {"newer_version", R"({"version": 2, "profiles": []})", {}, {{0, 0, "версия «2» не поддерживается"}}},
    {"no_list", R"({"profile": {"name": "A", "rules": {}}})", {}, {{0, 0, "нет списка «profiles»"}}},
    {"english_name_is_optional",
     R"({"profiles": [{"id": "a", "name": "А", "nameEn": "A", "rules": {}}, {"id": "b", "name": "Б", "rules": {}}]})",
     {"a", "b"}, {}},
    {"english_name_not_a_text", R"({"profiles": [{"id": "a", "name": "А", "nameEn": 5, "rules": {}}]})", {},
     {{0, 0, "профиль 1 («А»): английское название («nameEn») должно быть текстом; пропущен"}}},
    // The parser keeps the last of a key given twice: each repeat is named where it stands.
    {"duplicated_keys_are_named_where_they_stand",
     "{\"profiles\": [\n  {\"id\": \"a\", \"name\": \"A\", \"id\": \"b\", \"rules\": {\"minCharPx\": 10, \"minCharPx\": 12}}\n]}",
     {"b"},
     {{2, 28, "«profiles.id»: задан больше одного раза, взято последнее значение"},
      {2, 66, "«profiles.rules.minCharPx»: задан больше одного раза, взято последнее значение"}}},
    {"duplicated_list_is_named", "{\"profiles\": [],\n \"profiles\": [{\"id\": \"a\", \"name\": \"A\", \"rules\": {}}]}",
     {"a"}, {{2, 2, "«profiles»: задан больше одного раза, взято последнее значение"}}},
    // How many strokes wide the blur spot may be: a positive number; any other is named and the
    // profile skipped.
    {"sharp_stroke_factor_is_a_positive_number",
     R"({"profiles": [
          {"id": "finer", "name": "Строже", "rules": {}, "sharpStrokeFactor": 0.8},
          {"id": "wider", "name": "Мягче", "rules": {}, "sharpStrokeFactor": 1.5},
          {"id": "zero", "name": "Ноль", "rules": {}, "sharpStrokeFactor": 0},
          {"id": "neg", "name": "Минус", "rules": {}, "sharpStrokeFactor": -1},
          {"id": "text", "name": "Текст", "rules": {}, "sharpStrokeFactor": "1"},
          {"id": "null", "name": "Пусто", "rules": {}, "sharpStrokeFactor": null},
          {"id": "flag", "name": "Флаг", "rules": {}, "sharpStrokeFactor": true},
          {"id": "typo", "name": "Опечатка", "rules": {}, "sharpStrokeFactr": 1}
        ]})",
     {"finer", "wider"},
     {{0, 0, "профиль 3 («Ноль»): «sharpStrokeFactor» должно быть положительным числом"},
      {0, 0, "профиль 4 («Минус»): «sharpStrokeFactor» должно быть положительным числом"},
      {0, 0, "профиль 5 («Текст»): «sharpStrokeFactor» должно быть положительным числом"},
      {0, 0, "профиль 6 («Пусто»): «sharpStrokeFactor» должно быть положительным числом"},
      {0, 0, "профиль 7 («Флаг»): «sharpStrokeFactor» должно быть положительным числом"},
      {0, 0, "профиль 8 («Опечатка»): неизвестный член «sharpStrokeFactr»"}}},
    {"same_key_in_two_entries_is_no_duplicate",
     R"({"profiles": [{"id": "a", "name": "A", "rules": {}}, {"id": "b", "name": "B", "rules": {}}]})", {"a", "b"},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Files, ProfileFile, ::testing::ValuesIn(fileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFile, RuleFormsBecomeLimits)
{
    std::vector<RecognizerProfile> profiles;
    std::vector<DataProblem> problems;
    readProfiles(fileCases[0].json, fileName, profiles, problems);
    ASSERT_EQ(profiles.size(), 2u);
    const RecognizerProfile& p = profiles[0];
    EXPECT_EQ(p.name, "Мой");
    ASSERT_TRUE(p.rule(RuleId::minCharPx).has_value());
    EXPECT_EQ(p.rule(RuleId::minCharPx)->limit, 12);
    EXPECT_FALSE(p.rule(RuleId::minCharPx)->ideal.has_value());
    ASSERT_TRUE(p.rule(RuleId::maxVerticalDeg).has_value());
    EXPECT_EQ(p.rule(RuleId::maxVerticalDeg)->limit, 30);
    EXPECT_EQ(p.rule(RuleId::maxVerticalDeg)->ideal, 20.0);
    ASSERT_TRUE(p.rule(RuleId::maxObservationDeg).has_value());
    EXPECT_EQ(p.rule(RuleId::maxObservationDeg)->limit, 1.5);
    EXPECT_FALSE(p.rule(RuleId::maxBlurPx).has_value());
}

// The factor is kept as written; without it the profile has none (the checks take one stroke).
TEST(ProfileFile, SharpStrokeFactorIsKeptOrLeftEmpty)
{
    std::vector<RecognizerProfile> profiles;
    std::vector<DataProblem> problems;
    readProfiles(R"({"profiles": [{"id": "a", "name": "A", "rules": {}, "sharpStrokeFactor": 0.75},
                                  {"id": "b", "name": "B", "rules": {}}]})",
                 fileName, profiles, problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].sharpStrokeFactor, 0.75);
    EXPECT_FALSE(profiles[1].sharpStrokeFactor.has_value());
}

TEST(PlateFile, GoodPartialAndMalformed)
{
    std::vector<PlateStandard> plates;
    std::vector<DataProblem> problems;
    readPlates(R"({"format": "kadrion-plates", "plates": [
        {"id": "x", "name": "Икс", "widthMm": 500, "heightMm": 100, "charHeightMm": 60, "strokeMm": 8},
        {"id": "y", "name": "Игрек", "widthMm": 0, "heightMm": 100, "charHeightMm": 60, "strokeMm": 8},
        {"id": "z", "name": "Зет", "widthMm": 500, "heightMm": 100, "charHeightMm": 60, "strokeMm": 8,
         "retroreflectionDeg": 95}
    ]})",
               fileName, plates, problems);
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_EQ(plates[0].id, "x");
    EXPECT_DOUBLE_EQ(plates[0].widthM, 0.5);
    EXPECT_DOUBLE_EQ(plates[0].charHeightM, 0.06);
    EXPECT_FALSE(plates[0].retroreflectionDeg.has_value());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_TRUE(problems[0].what.contains(QStringLiteral("стандарт 2 («Игрек»): «widthMm»"))) << problems[0].text().toStdString();
    EXPECT_TRUE(problems[1].what.contains(QStringLiteral("«retroreflectionDeg»"))) << problems[1].text().toStdString();

    problems.clear();
    readPlates("{\"plates\": [}", fileName, plates, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_EQ(problems[0].column, 14);
    EXPECT_EQ(plates.size(), 1u);
}

// A plate standard's key given twice: read with the last value, the repeat named at its place,
// and a control character in the key shown escaped.
TEST(PlateFile, DuplicatedKeyIsNamedWhereItStands)
{
    std::vector<PlateStandard> plates;
    std::vector<DataProblem> problems;
    readPlates("{\"plates\": [{\"id\": \"x\", \"name\": \"Икс\", \"widthMm\": 500, \"heightMm\": 100,\n"
               " \"charHeightMm\": 60, \"strokeMm\": 8, \"widthMm\": 520, \"a\\u001b\": 1, \"a\\u001b\": 2}]}",
               fileName, plates, problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].text().toStdString(), "Файл «/home/u/profiles/mine.json», строка 2, столбец 37: "
                                                "«plates.widthMm»: задан больше одного раза, взято последнее значение");
    EXPECT_EQ(problems[1].what.toStdString(), "«plates.a\\x1b»: задан больше одного раза, взято последнее значение");
    // The same key is no standard's: that entry is skipped as before.
    EXPECT_TRUE(problems[2].what.contains(QStringLiteral("неизвестный член"))) << problems[2].text().toStdString();
    EXPECT_TRUE(plates.empty());
}

TEST(DataProblemText, NamesFilePlaceAndFault)
{
    EXPECT_EQ(DataProblem({QStringLiteral("/a/b.json"), 3, 4, QStringLiteral("нет запятой")}).text(),
              QStringLiteral("Файл «/a/b.json», строка 3, столбец 4: нет запятой"));
    EXPECT_EQ(DataProblem({QStringLiteral("/a/b.json"), 0, 0, QStringLiteral("профиль 1: нет правил")}).text(),
              QStringLiteral("Файл «/a/b.json»: профиль 1: нет правил"));
}

// ---- the built-in data and a user's folder ----

TEST(BuiltInData, FourProfilesAndTwoPlatesWithoutProblems)
{
    const CheckData data = loadCheckData(QString());
    for (const DataProblem& p : data.problems)
        ADD_FAILURE() << p.text().toStdString();
    // The site's own four first, then the published standards' levels.
    ASSERT_EQ(data.profiles.size(), 4u + standardLevels);
    for (std::size_t i = 0; i < data.profiles.size(); ++i)
        EXPECT_EQ(data.profiles[i].standard.empty(), i < 4) << data.profiles[i].id;
    EXPECT_EQ(data.profiles[0].id, "basic");
    EXPECT_EQ(data.profiles[1].id, "strict");
    EXPECT_EQ(data.profiles[2].id, "lenient");
    EXPECT_EQ(data.profiles[3].id, "density");

    const RecognizerProfile& basic = data.profiles[0];
    EXPECT_EQ(basic.rule(RuleId::minCharPx)->limit, 15);
    EXPECT_EQ(basic.rule(RuleId::minStrokePx)->limit, 2);
    EXPECT_EQ(basic.rule(RuleId::maxVerticalDeg)->limit, 30);
    EXPECT_EQ(basic.rule(RuleId::maxHorizontalDeg)->limit, 30);
    EXPECT_EQ(basic.rule(RuleId::maxBlurPx)->limit, 2);
    EXPECT_EQ(basic.rule(RuleId::minFrames)->limit, 3);
    const RecognizerProfile& strict = data.profiles[1];
    EXPECT_EQ(strict.rule(RuleId::minPlatePx)->limit, 170);
    EXPECT_EQ(strict.rule(RuleId::minStrokePx)->limit, 2.7);
    EXPECT_EQ(strict.rule(RuleId::maxVerticalDeg)->limit, 20);
    EXPECT_EQ(strict.rule(RuleId::maxBlurPx)->limit, 2);
    EXPECT_EQ(strict.rule(RuleId::minFrames)->limit, 5);
    const RecognizerProfile& lenient = data.profiles[2];
    EXPECT_EQ(lenient.rule(RuleId::minCharPx)->limit, 10);
    EXPECT_EQ(lenient.rule(RuleId::maxHorizontalDeg)->limit, 35);
    EXPECT_EQ(lenient.rule(RuleId::maxBlurPx)->limit, 3);
    EXPECT_EQ(lenient.rule(RuleId::minFrames)->limit, 2);
    // No built-in profile rates the observation angle: an illuminator's offset is rarely known.
    for (const RecognizerProfile& p : data.profiles)
        EXPECT_FALSE(p.rule(RuleId::maxObservationDeg).has_value()) << p.id;
    const RecognizerProfile& density = data.profiles[3];
    EXPECT_EQ(density.rule(RuleId::minPpm)->limit, 250);
    EXPECT_EQ(density.rule(RuleId::maxVerticalDeg)->limit, 30);
    EXPECT_EQ(density.rule(RuleId::maxVerticalDeg)->ideal, 15.0);

    ASSERT_EQ(data.plates.size(), 2u);
    const PlateStandard& ru = data.plates[0];
    EXPECT_EQ(ru.id, "ru");
    EXPECT_DOUBLE_EQ(ru.widthM, 0.520);
    EXPECT_DOUBLE_EQ(ru.heightM, 0.112);
    EXPECT_DOUBLE_EQ(ru.charHeightM, 0.058);
    EXPECT_DOUBLE_EQ(ru.strokeM, 0.009);
    EXPECT_EQ(ru.retroreflectionDeg, 30.0);
    const PlateStandard& eu = data.plates[1];
    EXPECT_EQ(eu.id, "eu");
    EXPECT_DOUBLE_EQ(eu.heightM, 0.110);
    EXPECT_DOUBLE_EQ(eu.charHeightM, 0.075);
    EXPECT_DOUBLE_EQ(eu.strokeM, 0.010);

    // Names are Russian words, no Latin product names; a standard's level is named by the standard.
    for (const RecognizerProfile& p : data.profiles)
        if (p.standard.empty())
            EXPECT_FALSE(QString::fromStdString(p.name).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << p.name;
}

TEST(BuiltInData, FindByIdNameOrFirst)
{
    const CheckData data = loadCheckData(QString());
    ASSERT_NE(data.findProfile(QStringLiteral("strict")), nullptr);
    EXPECT_EQ(data.findProfile(QStringLiteral("strict"))->id, "strict");
    const QString lenientName = QString::fromStdString(data.profiles[2].name);
    ASSERT_NE(data.findProfile(lenientName), nullptr);
    EXPECT_EQ(data.findProfile(lenientName)->id, "lenient");
    EXPECT_EQ(data.findProfile(QString())->id, "basic");
    EXPECT_EQ(data.findProfile(QStringLiteral("Strict")), nullptr);
    EXPECT_EQ(data.findPlate(QStringLiteral("eu"))->id, "eu");
    EXPECT_EQ(data.findPlate(QString())->id, "ru");
    EXPECT_EQ(data.findPlate(QStringLiteral("us")), nullptr);
}

TEST(BuiltInData, EnglishNamesKeptBesideTheRussianAndFound)
{
    const CheckData data = loadCheckData(QString());
    ASSERT_EQ(data.profiles.size(), 4u + standardLevels);
    ASSERT_EQ(data.plates.size(), 2u);
    EXPECT_EQ(data.profiles[1].name, "Строгий: номер от 170 пикс, углы до 20°");
    EXPECT_EQ(data.profiles[1].nameEn, "Strict: plate from 170 px, angles up to 20°");
    EXPECT_EQ(data.plates[1].nameEn, "European (520 × 110 mm)");
    for (const RecognizerProfile& p : data.profiles)
        EXPECT_FALSE(p.nameEn.empty()) << p.id;
    // A site or an option may name an entry in either language.
    ASSERT_NE(data.findProfile(QStringLiteral("Strict: plate from 170 px, angles up to 20°")), nullptr);
    EXPECT_EQ(data.findProfile(QStringLiteral("Strict: plate from 170 px, angles up to 20°"))->id, "strict");
    ASSERT_NE(data.findPlate(QStringLiteral("European (520 × 110 mm)")), nullptr);
    EXPECT_EQ(data.findPlate(QStringLiteral("European (520 × 110 mm)"))->id, "eu");
    // The Russian program shows the Russian name whatever the entry holds.
    EXPECT_EQ(shownName(data.profiles[1]).toStdString(), "Строгий: номер от 170 пикс, углы до 20°");

    std::vector<PlateStandard> plates;
    std::vector<DataProblem> problems;
    readPlates(R"({"plates": [{"id": "x", "name": "Икс", "nameEn": "Ex", "widthMm": 1, "heightMm": 1,
                               "charHeightMm": 1, "strokeMm": 1},
                              {"id": "y", "name": "Игрек", "nameEn": [], "widthMm": 1, "heightMm": 1,
                               "charHeightMm": 1, "strokeMm": 1}]})",
               fileName, plates, problems);
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_EQ(plates[0].nameEn, "Ex");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].what.toStdString(),
              "стандарт 2 («Игрек»): английское название («nameEn») должно быть текстом; пропущен");
}

class UserFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void write(const char* name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(UserFolder, GoodFilesInNameOrderBadOnesNamedOthersIgnored)
{
    write("b.json", R"({"profiles": [{"id": "b", "name": "Бэ", "rules": {"minCharPx": 20}}]})");
    write("a.json", R"({"profiles": [{"id": "a", "name": "А", "rules": {}}]})");
    write("broken.json", "{\"profiles\": [\n{\"id\": \"c\",,}]}");
    write("notes.txt", "not a profile");
    write("big.json", QByteArray(maxDataFileBytes + 1, ' '));
    const CheckData data = loadCheckData(dir.path());
    // The user's after the site's own four, before the standards' levels.
    ASSERT_EQ(data.profiles.size(), 6u + standardLevels);
    EXPECT_EQ(data.profiles[4].id, "a");
    EXPECT_EQ(data.profiles[5].id, "b");
    EXPECT_EQ(data.profiles[6].id, "iec2014-12.5");
    ASSERT_EQ(data.problems.size(), 2u);
    EXPECT_EQ(data.problems[0].file, dir.filePath(QStringLiteral("big.json")));
    EXPECT_TRUE(data.problems[0].what.contains(QStringLiteral("больше"))) << data.problems[0].text().toStdString();
    EXPECT_EQ(data.problems[1].file, dir.filePath(QStringLiteral("broken.json")));
    EXPECT_EQ(data.problems[1].line, 2);
    EXPECT_EQ(data.problems[1].column, 13);
}

TEST_F(UserFolder, MissingFolderHasNoProfilesAndNoProblems)
{
    const CheckData none = loadCheckData(dir.filePath(QStringLiteral("absent")));
    EXPECT_EQ(none.profiles.size(), 4u + standardLevels);
    EXPECT_TRUE(none.problems.empty());
}

TEST_F(UserFolder, UnreadableFileIsNamed)
{
    write("locked.json", R"({"profiles": []})");
    QFile::setPermissions(dir.filePath(QStringLiteral("locked.json")), QFileDevice::WriteOwner);
    QFile probe(dir.filePath(QStringLiteral("locked.json")));
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    const CheckData data = loadCheckData(dir.path());
    ASSERT_EQ(data.problems.size(), 1u);
    EXPECT_TRUE(data.problems[0].what.contains(QStringLiteral("Нет доступа"))) << data.problems[0].text().toStdString();
}

TEST(UserFolderPlace, BesideTheSettingsFile)
{
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = userProfilesFolder();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Orbelin/profiles"))) << folder.toStdString();
}

// The skew and the rotation are a profile's own rules: read in both forms, an ideal above their
// greatest bound refused like any other's, named by their keys.
TEST(ProfileFile, SkewAndRotationRulesAreRead)
{
    std::vector<RecognizerProfile> profiles;
    std::vector<DataProblem> problems;
    readProfiles(QByteArray(R"({"profiles": [
          {"id": "rs", "name": "Скользящий затвор", "rules": {"maxSkewPx": 1.5, "maxRotationDeg": {"limit": 10, "ideal": 5}}},
          {"id": "bad", "name": "Плохой", "rules": {"maxRotationDeg": {"limit": 5, "ideal": 10}}},
          {"id": "neg", "name": "Минус", "rules": {"maxSkewPx": -1}}
        ]})"),
                 fileName, profiles, problems);
    ASSERT_EQ(profiles.size(), 1u);
    const RecognizerProfile& p = profiles[0];
    EXPECT_EQ(p.id, "rs");
    ASSERT_TRUE(p.rule(RuleId::maxSkewPx).has_value());
    EXPECT_EQ(p.rule(RuleId::maxSkewPx)->limit, 1.5);
    EXPECT_FALSE(p.rule(RuleId::maxSkewPx)->ideal.has_value());
    ASSERT_TRUE(p.rule(RuleId::maxRotationDeg).has_value());
    EXPECT_EQ(p.rule(RuleId::maxRotationDeg)->limit, 10);
    EXPECT_EQ(p.rule(RuleId::maxRotationDeg)->ideal, 5.0);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_TRUE(problems[0].text().contains(QStringLiteral("«maxRotationDeg» «ideal» должен быть не больше «limit»")))
        << problems[0].text().toStdString();
    EXPECT_TRUE(problems[1].text().contains(QStringLiteral("«maxSkewPx» должно быть числом от 0")))
        << problems[1].text().toStdString();
}

// ---- the levels of IEC 62676-4 ----

struct LevelCase {
    const char* id;
    const char* edition;
    double ppm;
    const char* name;
    const char* nameEn;
};

// Each level is one profile of its least pixel density, named as its edition names it where a
// source in the file says so (2014), else by its density; nothing else is rated.
TEST(StandardLevels, EachLevelIsOneProfileOfItsDensity)
{
    const LevelCase levels[] = {
        {"iec2014-12.5", "2014", 12.5, "IEC 62676-4:2014, 12.5 пикс/м — мониторинг", "IEC 62676-4:2014, 12.5 px/m — Monitor"},
        {"iec2014-25", "2014", 25, "IEC 62676-4:2014, 25 пикс/м — обнаружение", "IEC 62676-4:2014, 25 px/m — Detect"},
        {"iec2014-62.5", "2014", 62.5, "IEC 62676-4:2014, 62.5 пикс/м — наблюдение", "IEC 62676-4:2014, 62.5 px/m — Observe"},
        {"iec2014-125", "2014", 125, "IEC 62676-4:2014, 125 пикс/м — распознавание", "IEC 62676-4:2014, 125 px/m — Recognise"},
        {"iec2014-250", "2014", 250, "IEC 62676-4:2014, 250 пикс/м — идентификация", "IEC 62676-4:2014, 250 px/m — Identify"},
        {"iec2014-1000", "2014", 1000, "IEC 62676-4:2014, 1000 пикс/м — детальный осмотр",
         "IEC 62676-4:2014, 1000 px/m — Inspect"},
        {"iec2025-20", "2025", 20, "IEC 62676-4:2025, 20 пикс/м", "IEC 62676-4:2025, 20 px/m"},
        {"iec2025-40", "2025", 40, "IEC 62676-4:2025, 40 пикс/м", "IEC 62676-4:2025, 40 px/m"},
        {"iec2025-80", "2025", 80, "IEC 62676-4:2025, 80 пикс/м", "IEC 62676-4:2025, 80 px/m"},
        {"iec2025-125", "2025", 125, "IEC 62676-4:2025, 125 пикс/м", "IEC 62676-4:2025, 125 px/m"},
        {"iec2025-250", "2025", 250, "IEC 62676-4:2025, 250 пикс/м", "IEC 62676-4:2025, 250 px/m"},
        {"iec2025-500", "2025", 500, "IEC 62676-4:2025, 500 пикс/м", "IEC 62676-4:2025, 500 px/m"},
        {"iec2025-1500", "2025", 1500, "IEC 62676-4:2025, 1500 пикс/м", "IEC 62676-4:2025, 1500 px/m"},
    };
    const CheckData data = loadCheckData(QString());
    for (const LevelCase& c : levels) {
        const RecognizerProfile* p = data.findProfile(QString::fromLatin1(c.id));
        ASSERT_NE(p, nullptr) << c.id;
        EXPECT_EQ(p->standard, "IEC 62676-4") << c.id;
        EXPECT_EQ(p->edition, c.edition) << c.id;
        EXPECT_EQ(p->name, c.name) << c.id;
        EXPECT_EQ(p->nameEn, c.nameEn) << c.id;
        ASSERT_TRUE(p->rule(RuleId::minPpm).has_value()) << c.id;
        EXPECT_EQ(p->rule(RuleId::minPpm)->limit, c.ppm) << c.id;
        EXPECT_FALSE(p->rule(RuleId::minPpm)->ideal.has_value()) << c.id;
        for (std::size_t i = 0; i < profileRuleCount; ++i)
            if (static_cast<RuleId>(i) != RuleId::minPpm)
                EXPECT_FALSE(p->rule(static_cast<RuleId>(i)).has_value()) << c.id << " " << ruleTable()[i].key;
        EXPECT_EQ(profileTitle(*p, false), c.name) << c.id;
    }
}

// A 2 MP camera (1920 x 1080 on a 1/2.7" sensor, 3.0505 um pixels) behind the plan's 19.95 mm,
// straight ahead 5 m up, L 20 m: F / (pitch z) at the rated points' depths 15.658, 20.616 and
// 24.717 m gives 417.74, 317.27 and 264.62 px/m, the far point the worst. 264.62 meets every level
// up to 250 px/m (250 itself within the 10 % spare, so marginal) and fails 500, 1000 and 1500;
// where a level fails no place in frame has its density, so the plates are not read.
TEST(StandardLevels, TwoMegapixelsAtTheWorkedSiteMeetTheLevelsUpTo250)
{
    struct Case {
        const char* id;
        CheckStatus status;
    };
    const CheckStatus pass = CheckStatus::pass, marginal = CheckStatus::marginal, fail = CheckStatus::fail;
    const Case cases[] = {{"iec2014-12.5", pass}, {"iec2014-25", pass},     {"iec2014-62.5", pass},
                          {"iec2014-125", pass},  {"iec2014-250", marginal}, {"iec2014-1000", fail},
                          {"iec2025-20", pass},   {"iec2025-40", pass},      {"iec2025-80", pass},
                          {"iec2025-125", pass},  {"iec2025-250", marginal}, {"iec2025-500", fail},
                          {"iec2025-1500", fail}};
    CalcRecord computed = defaultRecord();
    computed.HStand = 5;
    computed.L = 20;
    computed.h = 0;
    computed.V = 60;
    computed.exposure = 0.003024;
    computed.F = 0.0199527663;
    computed.zoneNear = 13.9756932;
    computed.zoneFar = 24.2280829;
    computed.frameNear = 14.7246154;
    computed.frameFar = 30.4775683;
    computed.F0 = 0;
    computed.enableScaleCalc = 0;
    CalcRecord typed = defaultRecord();
    typed.cameraW = 1920;
    typed.cameraH = 1080;
    typed.matrixType = 3;
    const CheckData data = loadCheckData(QString());
    for (const Case& c : cases) {
        CheckSettings s;
        s.profile = *data.findProfile(QString::fromLatin1(c.id));
        s.plate = *data.findPlate(QStringLiteral("ru"));
        s.shutterS = 1.0 / 2000;
        s.cocPx = 2;
        const CheckResult r = runInstallerChecks(computed, typed, s);
        const auto density = std::find_if(r.rules.begin(), r.rules.end(), [](const RuleResult& x) { return x.id == RuleId::minPpm; });
        ASSERT_NE(density, r.rules.end()) << c.id;
        EXPECT_EQ(statusKey(density->status), std::string(statusKey(c.status))) << c.id;
        EXPECT_EQ(density->worst, CheckPointId::far) << c.id;
        EXPECT_NEAR(density->value, 264.623105764, 1e-6) << c.id;
        ASSERT_TRUE(density->values[0] && density->values[1]) << c.id;
        EXPECT_NEAR(*density->values[0], 417.737626369, 1e-6) << c.id;
        EXPECT_NEAR(*density->values[1], 317.274796513, 1e-6) << c.id;
        EXPECT_EQ(r.answer.reads, c.status != fail) << c.id;
    }
}

// The standard, its edition and the source are texts; an edition belongs to a standard. A table
// of images against speed is pairs with the speed rising.
TEST(ProfileFile, StandardAndFramesAtSpeedAreRead)
{
    std::vector<RecognizerProfile> profiles;
    std::vector<DataProblem> problems;
    readProfiles(QByteArray(R"({"profiles": [
          {"id": "lvl", "name": "Уровень", "standard": " IEC 62676-4 ", "edition": "2025", "source": "где-то",
           "rules": {"minPpm": 250}, "minFramesAtSpeed": [[30, 3], [60, 5], [120, 8]]},
          {"id": "own", "name": "Свой", "rules": {}},
          {"id": "e1", "name": "Без стандарта", "edition": "2025", "rules": {}},
          {"id": "e2", "name": "Число", "standard": 62676, "rules": {}},
          {"id": "e3", "name": "Пусто", "standard": "IEC", "source": " ", "rules": {}},
          {"id": "t1", "name": "Не по порядку", "rules": {}, "minFramesAtSpeed": [[60, 5], [30, 3]]},
          {"id": "t2", "name": "Тройка", "rules": {}, "minFramesAtSpeed": [[30, 3, 1]]},
          {"id": "t3", "name": "Нулевая скорость", "rules": {}, "minFramesAtSpeed": [[0, 3]]},
          {"id": "t4", "name": "Минус кадров", "rules": {}, "minFramesAtSpeed": [[30, -1]]},
          {"id": "t5", "name": "Пустой", "rules": {}, "minFramesAtSpeed": []},
          {"id": "t6", "name": "Не список", "rules": {}, "minFramesAtSpeed": 5}
        ]})"),
                 fileName, profiles, problems);
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].standard, "IEC 62676-4");
    EXPECT_EQ(profiles[0].edition, "2025");
    EXPECT_EQ(profiles[0].minFramesAtSpeed, (std::vector<std::array<double, 2>>{{30, 3}, {60, 5}, {120, 8}}));
    EXPECT_TRUE(profiles[1].standard.empty());
    EXPECT_TRUE(profiles[1].minFramesAtSpeed.empty());
    const char* whys[] = {"редакция («edition») задана без стандарта («standard»)", "«standard» должно быть непустым текстом",
                          "«source» должно быть непустым текстом"};
    ASSERT_EQ(problems.size(), 9u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(problems[i].text().contains(QString::fromUtf8(whys[i]))) << problems[i].text().toStdString();
    for (std::size_t i = 3; i < problems.size(); ++i)
        EXPECT_TRUE(problems[i].text().contains(QStringLiteral("«minFramesAtSpeed» должно быть списком пар")))
            << problems[i].text().toStdString();
}

// --list-profiles and the window list the site's own profiles first, then each standard's.
TEST(StandardLevels, GroupedByStandardTheSitesOwnFirst)
{
    std::vector<RecognizerProfile> profiles(5);
    const char* standards[] = {"IEC 62676-4", "", "Другой", "IEC 62676-4", ""};
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        profiles[i].id = "p" + std::to_string(i);
        profiles[i].standard = standards[i];
    }
    const std::vector<ProfileGroup> groups = profilesByStandard(profiles);
    ASSERT_EQ(groups.size(), 3u);
    const auto ids = [](const ProfileGroup& g) {
        std::vector<std::string> out;
        for (const RecognizerProfile* p : g.profiles)
            out.push_back(p->id);
        return out;
    };
    EXPECT_TRUE(groups[0].standard.isEmpty());
    EXPECT_EQ(ids(groups[0]), (std::vector<std::string>{"p1", "p4"}));
    EXPECT_EQ(groups[1].standard, QStringLiteral("IEC 62676-4"));
    EXPECT_EQ(ids(groups[1]), (std::vector<std::string>{"p0", "p3"}));
    EXPECT_EQ(groups[2].standard, QStringLiteral("Другой"));
    EXPECT_EQ(ids(groups[2]), (std::vector<std::string>{"p2"}));
    // Only standards: no empty group of the site's own.
    EXPECT_EQ(profilesByStandard({profiles[0]}).size(), 1u);
    EXPECT_TRUE(profilesByStandard({}).empty());
}

// Both help pages name every profile rule by its key and every built-in standard level by its id
// and density, so a new level or rule cannot go unexplained.
TEST(StandardLevels, HelpPagesListEveryLevelAndRule)
{
    const CheckData data = loadCheckData(QString());
    for (const char* page : {":/kadrion/help.html", ":/kadrion/help_en.html"}) {
        QFile file(QString::fromLatin1(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        const QString html = QString::fromUtf8(file.readAll());
        for (std::size_t i = 0; i < profileRuleCount; ++i)
            EXPECT_TRUE(html.contains(QString::fromLatin1(ruleTable()[i].key))) << page << " " << ruleTable()[i].key;
        EXPECT_TRUE(html.contains(QStringLiteral("minFramesAtSpeed"))) << page;
        for (const RecognizerProfile& p : data.profiles) {
            if (p.standard.empty())
                continue;
            // The id whole, not the start of a longer one (iec2025-125 is no mention of iec2025-12).
            const QRegularExpression id(QStringLiteral("[\\s(]%1[,;)\\s]")
                                            .arg(QRegularExpression::escape(QString::fromStdString(p.id))));
            EXPECT_TRUE(html.contains(id)) << page << " " << p.id;
            // The density as the page writes numbers: a decimal comma in Russian, a point in English.
            QString density = QString::number(p.rule(RuleId::minPpm)->limit);
            if (QString::fromLatin1(page).endsWith(QStringLiteral("help.html")))
                density.replace(QLatin1Char('.'), QLatin1Char(','));
            EXPECT_TRUE(html.contains(density)) << page << " " << p.id << " " << density.toStdString();
        }
    }
}

// The headlights file: the first good beam is taken; a bad one is named and skipped; a file with
// none leaves the beam as it was and says so.
TEST(HeadlightsFile, FirstGoodBeamTakenTheRestNamed)
{
    struct Case {
        const char* name;
        const char* json;
        bool taken;
        HeadlightBeam beam;
        std::vector<const char*> problems;  // what each problem contains, in order
    };
    const HeadlightBeam before{0.4, 2.0};
    for (const Case& c : {
             Case{"good", R"({"format": "kadrion-headlights", "version": 1, "beams": [
                 {"id": "a", "name": "А", "headlightHeightM": 0.7, "beamTopDeg": 0.57},
                 {"id": "b", "name": "Б", "headlightHeightM": 0.9, "beamTopDeg": 1}]})",
                  true, {0.7, 0.57}, {}},
             Case{"first_bad_second_taken", R"({"beams": [
                 {"id": "a", "name": "А", "headlightHeightM": -0.7, "beamTopDeg": 1},
                 {"id": "b", "name": "Б", "headlightHeightM": 0.6, "beamTopDeg": "1"},
                 {"id": "c", "name": "В", "headlightHeightM": 0.6, "beamTopDeg": -0.5, "comment": "ниже"}]})",
                  true, {0.6, -0.5}, {"«headlightHeightM»", "«beamTopDeg»"}},
             Case{"top_too_steep", R"({"beams": [{"id": "a", "name": "А", "headlightHeightM": 0.6, "beamTopDeg": 12}]})",
                  false, before, {"«beamTopDeg»", "нет ни одного луча"}},
             Case{"unknown_member", R"({"beams": [{"id": "a", "name": "А", "headlightHeightM": 0.6, "beamTopDeg": 1, "x": 1}]})",
                  false, before, {"неизвестный член «x»", "нет ни одного луча"}},
             Case{"wrong_format", R"({"format": "kadrion-plates", "beams": []})", false, before, {"формат"}},
             Case{"broken", R"({"beams": [)", false, before, {""}},
         }) {
        HeadlightBeam beam = before;
        std::vector<DataProblem> problems;
        EXPECT_EQ(readHeadlights(QByteArray(c.json), fileName, beam, problems), c.taken) << c.name;
        EXPECT_EQ(beam, c.beam) << c.name;
        ASSERT_EQ(problems.size(), c.problems.size()) << c.name;
        for (std::size_t i = 0; i < problems.size(); ++i) {
            EXPECT_EQ(problems[i].file, fileName) << c.name;
            EXPECT_TRUE(problems[i].what.contains(QString::fromUtf8(c.problems[i]))) << c.name << ": "
                                                                                    << problems[i].text().toStdString();
        }
    }
}

// The built-in beam is the one the checks assume without the file: 0.65 m up, bright to 1° up.
TEST(HeadlightsFile, BuiltInIsTheChecksDefault)
{
    const CheckData data = loadCheckData(QString());
    for (const DataProblem& p : data.problems)
        ADD_FAILURE() << p.text().toStdString();
    EXPECT_EQ(data.headlights, (HeadlightBeam{0.65, 1.0}));
    EXPECT_EQ(data.headlights, HeadlightBeam{});
}

}  // namespace
}  // namespace kadrion::data
