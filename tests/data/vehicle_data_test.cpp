// SPDX-License-Identifier: GPL-3.0-or-later
// Reading vehicle class files: the built-in classes, good and bad entries, bad files named with
// why, and a user's folder beside the profiles.
#include "vehicle_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kadrion::data {
namespace {

const QString fileName = QStringLiteral("/home/u/vehicles/mine.json");

struct WantProblem {
    int line;
    int column;
    const char* whatPart;   // UTF-8, found in the message
};

struct FileCase {
    const char* name;
    const char* json;
    std::vector<std::string> ids;       // classes read, in order
    std::vector<WantProblem> problems;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class VehicleFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(VehicleFile, ReadsWhatIsGoodAndNamesTheRest)
{
    const FileCase& c = GetParam();
    // One taken id, as the built-in classes take theirs.
    std::vector<VehicleClass> classes{VehicleClass{"car", "легковой", 1.5, 1.8, 4.5}};
    std::vector<DataProblem> problems;
    readVehicles(QByteArray(c.json), fileName, classes, problems);

    std::vector<std::string> ids;
    for (std::size_t i = 1; i < classes.size(); ++i)
        ids.push_back(classes[i].id);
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

INSTANTIATE_TEST_SUITE_P(
    Vehicles, VehicleFile,
    ::testing::Values(
        FileCase{"good",
                 R"({"format": "kadrion-vehicles", "version": 1, "vehicles": [
                     {"id": "tractor", "name": "трактор", "heightM": 3, "widthM": 2.5, "lengthM": 5},
                     {"id": "bus_10", "name": "автобус", "heightM": 3.2, "widthM": 2.5, "lengthM": 10, "comment": "ПАЗ"}]})",
                 {"tractor", "bus_10"}, {}},
        FileCase{"bad_entries_skipped_one_by_one",
                 R"({"vehicles": [
                     {"id": "car", "name": "ещё легковой", "heightM": 1.4, "widthM": 1.7, "lengthM": 4},
                     {"id": "low", "name": "низкий", "heightM": 0, "widthM": 1.7, "lengthM": 4},
                     {"id": "huge", "name": "огромный", "heightM": 3, "widthM": 2, "lengthM": 1000},
                     {"id": "трактор", "name": "трактор", "heightM": 3, "widthM": 2.5, "lengthM": 5},
                     {"name": "без кода", "heightM": 3, "widthM": 2.5, "lengthM": 5},
                     {"id": "x", "name": "икс", "heightM": 3, "widthM": 2.5, "lengthM": 5, "weightT": 3},
                     {"id": "w", "name": "строка", "heightM": "3", "widthM": 2.5, "lengthM": 5},
                     7,
                     {"id": "ok", "name": "годный", "heightM": 2, "widthM": 2, "lengthM": 5}]})",
                 {"ok"},
                 {{0, 0, "класс 1 («ещё легковой»): код «car» уже занят"},
                  {0, 0, "класс 2 («низкий»): «heightM» должно быть числом больше 0"},
                  {0, 0, "класс 3 («огромный»): «lengthM» должно быть числом больше 0 и не больше 100 м"},
                  {0, 0, "класс 4 («трактор»): код («id») может содержать только латинские"},
                  {0, 0, "класс 5 («без кода»): нужны код"},
                  {0, 0, "неизвестный член «weightT»"},
                  {0, 0, "класс 7 («строка»): «heightM»"},
                  {0, 0, "класс 8: ожидался объект"}}},
        FileCase{"broken_json_named_at_its_place", "{\"vehicles\": [\n  {\"id\": \"a\",,}\n]}", {},
                 {{2, 15, "; файл пропущен"}}},
        FileCase{"profiles_file_in_the_wrong_folder", R"({"format": "kadrion-profiles", "profiles": []})", {},
                 {{0, 0, "формат «kadrion-profiles» не тот (нужен «kadrion-vehicles»)"}}},
        FileCase{"newer_version", R"({"format": "kadrion-vehicles", "version": 2, "vehicles": []})", {},
                 {{0, 0, "версия «2» не поддерживается"}}},
        FileCase{"no_list", R"({"format": "kadrion-vehicles"})", {}, {{0, 0, "нет списка «vehicles»; файл пропущен"}}},
        FileCase{"not_an_object", "[1, 2]", {}, {{0, 0, "ожидался объект"}}},
        FileCase{"english_name_optional_and_a_text",
                 R"({"vehicles": [
                     {"id": "bus", "name": "автобус", "nameEn": "bus", "heightM": 3, "widthM": 2.5, "lengthM": 10},
                     {"id": "cab", "name": "такси", "nameEn": false, "heightM": 1.5, "widthM": 1.8, "lengthM": 4.5}]})",
                 {"bus"}, {{0, 0, "класс 2 («такси»): английское название («nameEn») должно быть текстом; пропущен"}}},
        // The parser keeps the last of a key given twice: the repeat is named where it stands.
        FileCase{"duplicated_key_is_named_where_it_stands",
                 "{\"vehicles\": [\n"
                 "  {\"id\": \"bus\", \"name\": \"автобус\", \"heightM\": 3, \"widthM\": 2.5, \"lengthM\": 10, \"heightM\": 3.5}]}",
                 {"bus"}, {{2, 80, "«vehicles.heightM»: задан больше одного раза, взято последнее значение"}}}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST(VehicleData, BuiltInClasses)
{
    const VehicleData data = loadVehicleData(QString());
    EXPECT_TRUE(data.problems.empty());
    ASSERT_EQ(data.classes.size(), 3u);
    struct Want {
        const char* id;
        const char* name;
        double height, width, length;
    };
    const Want want[] = {{"car", "легковой", 1.5, 1.8, 4.5},
                         {"van", "фургон", 2.2, 2.0, 5.5},
                         {"truck", "грузовик/автобус", 3.5, 2.5, 12}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(data.classes[i].id, want[i].id);
        EXPECT_EQ(data.classes[i].name, want[i].name);
        EXPECT_EQ(data.classes[i].heightM, want[i].height);
        EXPECT_EQ(data.classes[i].widthM, want[i].width);
        EXPECT_EQ(data.classes[i].lengthM, want[i].length);
    }
    EXPECT_EQ(data.find(QStringLiteral("truck")), &data.classes[2]);
    EXPECT_EQ(data.find(QStringLiteral("фургон")), &data.classes[1]);
    EXPECT_EQ(data.find(QStringLiteral("bike")), nullptr);
    // English names beside the Russian, found as well.
    EXPECT_EQ(data.classes[2].nameEn, "truck/bus");
    EXPECT_EQ(data.find(QStringLiteral("truck/bus")), &data.classes[2]);
}

TEST(VehicleData, UserFolderAfterTheBuiltIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("b.json", R"({"vehicles": [{"id": "tractor", "name": "трактор", "heightM": 3, "widthM": 2.5, "lengthM": 5}]})");
    write("a.json", R"({"vehicles": [{"id": "truck", "name": "фура", "heightM": 4, "widthM": 2.55, "lengthM": 16.5}]})");
    write("notes.txt", "not read");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.json")));   // a folder is no file
    const VehicleData data = loadVehicleData(dir.path());
    ASSERT_EQ(data.classes.size(), 4u);
    EXPECT_EQ(data.classes[3].id, "tractor");
    // a.json's truck comes after the built-in one: its id is taken, and the problem says so.
    ASSERT_EQ(data.problems.size(), 1u);
    EXPECT_TRUE(data.problems[0].file.endsWith(QStringLiteral("a.json")));
    EXPECT_TRUE(data.problems[0].what.contains(QStringLiteral("код «truck» уже занят")));
    // A folder that does not exist has no files.
    EXPECT_EQ(loadVehicleData(dir.filePath(QStringLiteral("none"))).classes.size(), 3u);
}

TEST(VehicleData, FolderBesideTheProfiles)
{
    EXPECT_EQ(QFileInfo(userVehiclesFolder()).absolutePath(), QFileInfo(userProfilesFolder()).absolutePath());
    EXPECT_TRUE(userVehiclesFolder().endsWith(QStringLiteral("/vehicles")));
}

}  // namespace
}  // namespace kadrion::data
