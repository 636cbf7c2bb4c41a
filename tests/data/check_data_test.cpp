// Reading profile and plate standard files: good, partial and malformed contents, the built-in
// data, and a user's folder. A bad file or entry is skipped and named, with where and why.
#include "check_data.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kadrion::data {
namespace {

const QString fileName = QStringLiteral("/home/u/profiles/mine.json");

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
    ASSERT_EQ(data.profiles.size(), 4u);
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

    // Names are Russian words, no Latin product names.
    for (const RecognizerProfile& p : data.profiles)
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
    ASSERT_EQ(data.profiles.size(), 4u);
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
    ASSERT_EQ(data.profiles.size(), 6u);
    EXPECT_EQ(data.profiles[4].id, "a");
    EXPECT_EQ(data.profiles[5].id, "b");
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
    EXPECT_EQ(none.profiles.size(), 4u);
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

}  // namespace
}  // namespace kadrion::data
