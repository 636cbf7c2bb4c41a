// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "settings_store.h"

using namespace kadrion;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("kadrion.ini")); }
    std::unique_ptr<QSettings> raw() const { return std::make_unique<QSettings>(path(), QSettings::IniFormat); }
    SettingsStore store() const { return SettingsStore(raw()); }
};

TEST_F(SettingsStoreTest, FirstSaveWritesAllNineteenValuesInTheirFormats)
{
    ViewFlags flags;
    CalcRecord record = defaultRecord();
    SettingsStore s = store();
    ASSERT_TRUE(s.save(flags, record));

    QSettings check(path(), QSettings::IniFormat);
    const QStringList expected = {"showCar", "showPath", "showInfo", "cameraLeftFromCar", "frontView",
                                  "calcMode", "roadWidth", "HStand", "L", "h", "isIP", "cameraW",
                                  "cameraH", "V", "N", "matrixType", "cameraRange", "enableScaleCalc", "F0"};
    EXPECT_EQ(check.allKeys().size(), expected.size());
    const QStringList values = {"1", "1", "1", "0", "0", "0", "2.5", "2", "15", "2", "0", "768",
                                "576", "25", "25", "2", "1", "0", "0"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(check.value(expected[i]).toString(), values[i]) << expected[i].toStdString();
}

TEST_F(SettingsStoreTest, FontSizesAreKeptPerFontInTheirOwnGroup)
{
    const QMap<QString, int> sizes{{QStringLiteral("15/400"), 13}, {QStringLiteral("20/500"), 18}};
    store().saveFontSizes(QStringLiteral("Liberation Sans|Regular|00021999|6.4.2"), sizes);
    EXPECT_EQ(store().loadFontSizes(QStringLiteral("Liberation Sans|Regular|00021999|6.4.2")), sizes);
    // Another release of the font, or none at all: nothing is taken over.
    EXPECT_TRUE(store().loadFontSizes(QStringLiteral("Liberation Sans|Regular|00020000|6.4.2")).isEmpty());
    EXPECT_TRUE(store().loadFontSizes(QString()).isEmpty());

    QSettings check(path(), QSettings::IniFormat);
    EXPECT_EQ(check.childGroups(), QStringList{QStringLiteral("DiagramFonts")});
    EXPECT_TRUE(check.childKeys().isEmpty());  // the 19 values' level is left as it was
}

TEST_F(SettingsStoreTest, UnreadableFontSizesAreLeftOut)
{
    {
        QSettings raw(path(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("DiagramFonts/font"), QStringLiteral("F"));
        raw.setValue(QStringLiteral("DiagramFonts/sizes"), QStringLiteral("15/400:x;:3;16/700:-2;20/500:18"));
    }
    const QMap<QString, int> expected{{QStringLiteral("20/500"), 18}};
    EXPECT_EQ(store().loadFontSizes(QStringLiteral("F")), expected);
}

TEST_F(SettingsStoreTest, RoundTripKeepsTwoDecimalsAndMillimetres)
{
    ViewFlags flags{0, 1, 0, 1, 1};
    CalcRecord record = defaultRecord();
    record.HStand = 3.456;
    record.F0 = 0.0125;
    record.cameraRange = 2;
    record.enableScaleCalc = 1;
    store().save(flags, record);
    EXPECT_EQ(QSettings(path(), QSettings::IniFormat).value("F0").toString(), "12.5");

    ViewFlags loadedFlags;
    CalcRecord loaded = defaultRecord();
    store().load(loadedFlags, loaded);
    EXPECT_DOUBLE_EQ(loaded.HStand, 3.46);
    EXPECT_DOUBLE_EQ(loaded.F0, 0.0125);
    EXPECT_EQ(loaded.cameraRange, 2);
    EXPECT_EQ(loaded.enableScaleCalc, 1);
    EXPECT_EQ(loadedFlags.showCar, 0);
    EXPECT_EQ(loadedFlags.cameraLeftFromCar, 1);
    EXPECT_EQ(loadedFlags.frontView, 1);
}

struct LoadCase {
    const char* name;
    const char* stored;      // nullptr: value absent
    const char* field;
    double expected;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name << "=" << (c.stored ? c.stored : "<absent>"); }

class SettingsLoadRules : public SettingsStoreTest, public ::testing::WithParamInterface<LoadCase> {};

double fieldOf(const char* field, const ViewFlags& f, const CalcRecord& r)
{
    const std::string n = field;
    if (n == "frontView") return f.frontView;
    if (n == "cameraRange") return r.cameraRange;
    if (n == "enableScaleCalc") return r.enableScaleCalc;
    if (n == "roadWidth") return r.roadWidth;
    if (n == "cameraW") return r.cameraW;
    if (n == "matrixType") return r.matrixType;
    if (n == "F0") return r.F0;
    if (n == "calcMode") return r.calcMode;
    if (n == "N") return r.N;
    return -12345;
}

TEST_P(SettingsLoadRules, ParsesOrKeepsTheDefault)
{
    const LoadCase& c = GetParam();
    {
        QSettings raw(path(), QSettings::IniFormat);
        if (c.stored)
            raw.setValue(c.name, QString::fromUtf8(c.stored));
    }
    ViewFlags flags;
    CalcRecord record = defaultRecord();
    record.calcMode = 7;  // never read back: always 0 after loading
    store().load(flags, record);
    EXPECT_DOUBLE_EQ(fieldOf(c.field, flags, record), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsLoadRules,
    ::testing::Values(
        LoadCase{"cameraRange", "3", "cameraRange", 1}, LoadCase{"cameraRange", "2", "cameraRange", 2},
        LoadCase{"cameraRange", nullptr, "cameraRange", 1},
        LoadCase{"enableScaleCalc", "5", "enableScaleCalc", 1},
        LoadCase{"enableScaleCalc", "-1", "enableScaleCalc", 1},
        LoadCase{"roadWidth", "abc", "roadWidth", 0}, LoadCase{"roadWidth", "2,75", "roadWidth", 2},
        LoadCase{"roadWidth", " 3.5x", "roadWidth", 3.5}, LoadCase{"roadWidth", nullptr, "roadWidth", 2.5},
        LoadCase{"cameraW", "99999999999", "cameraW", 2147483647},
        LoadCase{"matrixType", "9", "matrixType", 9}, LoadCase{"frontView", "2", "frontView", 2},
        LoadCase{"F0", "12.5", "F0", 0.0125}, LoadCase{"calcMode", "3", "calcMode", 0},
        LoadCase{"N", "1, 2", "N", 1}));

TEST_F(SettingsStoreTest, OverlongValueCountsAsMissing)
{
    {
        QSettings raw(path(), QSettings::IniFormat);
        raw.setValue("L", QString(260, QLatin1Char('1')));
        raw.setValue("h", QString(259, QLatin1Char('0')));
    }
    ViewFlags flags;
    CalcRecord record = defaultRecord();
    store().load(flags, record);
    EXPECT_DOUBLE_EQ(record.L, 15.0);   // 260 characters: not found, default kept
    EXPECT_DOUBLE_EQ(record.h, 0.0);    // 259 characters: read
}

TEST_F(SettingsStoreTest, DefaultStoreLivesUnderTheUsersConfigFolder)
{
    // The test main points XDG_CONFIG_HOME at a private folder.
    SettingsStore native;
    native.save(ViewFlags{}, defaultRecord());
    const QString expected = QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
                                 .filePath(QStringLiteral("Orbelin/Lumvero_Kadrion1.4.conf"));
    EXPECT_TRUE(QFile::exists(expected)) << expected.toStdString();
}

}  // namespace
