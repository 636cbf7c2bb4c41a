// SPDX-License-Identifier: GPL-3.0-or-later
// Batch planning over spreadsheet texts: delimiters, quoting, byte order mark, line endings,
// bad rows in the middle, header errors, and the computed columns against in-process passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <ostream>
#include <string>
#include <vector>

#include "batch.h"
#include "csv_reader.h"
#include "recalc.h"
#include "text_rules.h"
#include "validation.h"

namespace {

using namespace kadrion;
using namespace kadrion::cli;

struct BatchRun {
    BatchSummary summary;
    std::string out;
    std::vector<BatchRow> rows;
};

BatchRun runText(const std::string& text, BatchFormat format = BatchFormat::Csv)
{
    BatchRun run;
    BatchOptions options;
    options.format = format;
    options.write = [&](std::string_view piece) {
        run.out += piece;
        return true;
    };
    options.onRow = [&](const BatchRow& row) { run.rows.push_back(row); };
    run.summary = runBatch(text, options);
    return run;
}

// Output lines without their CRLF.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        result.push_back(line);
        start = end + 1;
    }
    return result;
}

std::vector<std::string> cells(const std::string& line, char delimiter)
{
    std::vector<std::string> result(1);
    for (char c : line) {
        if (c == delimiter)
            result.emplace_back();
        else
            result.back() += c;
    }
    return result;
}

std::size_t columnIndex(const std::string& name)
{
    const std::vector<std::string> names = batchOutputColumns();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return i;
    ADD_FAILURE() << "no output column " << name;
    return 0;
}

// F in mm as the table shows it, for the first run's inputs with some texts replaced.
std::string expectedF(const std::string& h, const std::string& l, const std::string& width)
{
    RecalcInput in;
    in.inputs = inputsFromSettings(ViewFlags{}, defaultRecord());
    in.inputs.hStandText = h;
    in.inputs.lText = l;
    in.inputs.cameraWText = width;
    const RecalcResult result = recalculate(in);
    EXPECT_TRUE(result.ok);
    return formatFixed(result.record.F * 1000.0, 1);
}

// ---- files that plan without a fault, in their several spellings ----

struct Case {
    const char* label;
    std::string text;
    char delimiter;
    std::vector<std::string> names;   // expected name column per output row
    std::vector<int> lines;           // expected line of each row
    std::vector<std::string> f;       // expected F column per row (as written)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class BatchFiles : public ::testing::TestWithParam<Case> {};

TEST_P(BatchFiles, PlansEveryRowInOrder)
{
    const Case& c = GetParam();
    const BatchRun run = runText(c.text);
    ASSERT_FALSE(run.summary.usageError) << run.summary.error;
    EXPECT_EQ(run.summary.delimiter, c.delimiter);
    EXPECT_EQ(run.summary.invalid, 0u);
    ASSERT_EQ(run.rows.size(), c.names.size());
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
        EXPECT_EQ(run.rows[i].name, c.names[i]) << "row " << i;
        EXPECT_EQ(run.rows[i].line, c.lines[i]) << "row " << i;
        EXPECT_TRUE(run.rows[i].ok) << run.rows[i].message;
    }
    // The CSV output: header, then one row each; F where the header says.
    const std::vector<std::string> out = lines(run.out);
    ASSERT_GE(out.size(), 1u);
    std::string header;
    for (const std::string& n : batchOutputColumns())
        header += (header.empty() ? "" : std::string(1, c.delimiter)) + n;
    EXPECT_EQ(out[0], header);
    std::size_t row = 0;
    for (std::size_t i = 1; i < out.size() && row < c.f.size(); ++i) {
        const std::vector<std::string> cols = cells(out[i], c.delimiter);
        if (cols.size() != batchOutputColumns().size())
            continue;   // a quoted cell with the delimiter or a line break: checked separately
        EXPECT_EQ(cols[columnIndex("status")], "ok");
        EXPECT_EQ(cols[columnIndex("F")], c.f[row]) << "row " << row;
        ++row;
    }
}

std::string comma(std::string text)
{
    for (char& ch : text)
        if (ch == '.')
            ch = ',';
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, BatchFiles,
    ::testing::Values(
        Case{"comma, LF",
             "name,H,L,width\nA,2,15,768\nB,3,20,1920\n", ',', {"A", "B"}, {2, 3},
             {expectedF("2", "15", "768"), expectedF("3", "20", "1920")}},
        Case{"semicolon with decimal commas, CRLF, BOM",
             "\xEF\xBB\xBFname;H;L;width\r\nA;2,5;15,5;768\r\nB;3;20;1920\r\n", ';', {"A", "B"}, {2, 3},
             {comma(expectedF("2.5", "15.5", "768")), comma(expectedF("3", "20", "1920"))}},
        Case{"tab separated, no final line break",
             "name\tH\tL\twidth\nA\t2\t15\t768", '\t', {"A"}, {2}, {expectedF("2", "15", "768")}},
        Case{"columns in another order, some left out",
             "width,name\n1920,A\n", ',', {"A"}, {2}, {expectedF("2", "15", "1920")}},
        Case{"blank lines and an all-empty row keep the line numbers",
             "name,H\n\nA,2\n,\n\r\nB,3\n", ',', {"A", "B"}, {3, 6},
             {expectedF("2", "15", "768"), expectedF("3", "15", "768")}},
        Case{"quoted cells: delimiter, doubled quote, line break",
             "name,H\n\"Kiev, \"\"north\"\"\",2\n\"two\nlines\",3\nC,4\n", ',',
             {"Kiev, \"north\"", "two\nlines", "C"}, {2, 3, 5}, {}},
        // Classic Mac and some exporters end lines with CR alone: each is a line all the same.
        Case{"CR only", "name,H\rA,2\rB,3\r", ',', {"A", "B"}, {2, 3},
             {expectedF("2", "15", "768"), expectedF("3", "15", "768")}},
        Case{"CR, LF and CRLF mixed, a CR inside a quoted cell, blank CR lines",
             "name,H\r\nA,2\rB,3\n\"C\rx\",4\r\n\r\rD,5", ',', {"A", "B", "C\rx", "D"}, {2, 3, 4, 8}, {}},
        Case{"blank lines before the header", "\r\n\nname;H\nA;2,5\n", ';', {"A"}, {4},
             {comma(expectedF("2.5", "15", "768"))}},
        Case{"spaces around cells dropped, kept inside quotes; a quote closed on the last byte",
             "name , H\n A , 2 \n\" B \",3\n\"C\",\"\"", ',', {"A", " B ", "C"}, {2, 3, 4},
             {expectedF("2", "15", "768"), expectedF("3", "15", "768")}}));

// A Russian spreadsheet writes the sensor 1/2.7 with a decimal comma, as every other number.
TEST(Batch, SensorWithADecimalCommaIsTheSameFormat)
{
    const BatchRun run = runText("name;sensor\nA;1/2,7\nB;1/2.7\nC;1/2,5\nD;1,3\n");
    ASSERT_EQ(run.rows.size(), 4u);
    EXPECT_TRUE(run.rows[0].ok) << run.rows[0].message;
    EXPECT_EQ(run.rows[0].input.inputs.matrixIndex, 2);
    EXPECT_EQ(run.rows[1].input.inputs.matrixIndex, 2);
    EXPECT_EQ(run.rows[2].input.inputs.matrixIndex, 3);
    EXPECT_FALSE(run.rows[3].ok);
    EXPECT_EQ(run.rows[3].message,
              "строка 5: неизвестный формат матрицы «1,3» (допустимы 1/4, 1/3, 1/2.7, 1/2.5, 1/2.3, 1/2)");
}

TEST(Batch, QuotedCellsAreQuotedAgainInTheOutput)
{
    const BatchRun run = runText("name;H\n\"a;b \"\"c\"\"\";2\n");
    EXPECT_NE(run.out.find("\"a;b \"\"c\"\"\";2;"), std::string::npos) << run.out;
}

// ---- bad rows never stop the batch ----

TEST(Batch, BadRowsInTheMiddleAreInvalidWithTheirLineAndTheRestGoesOn)
{
    const BatchRun run = runText("name,H,sensor,ip,width\n"
                            "a,2,1/3,1,768\n"
                            "b,abc,1/3,0,768\n"      // validation fails
                            "c,2,1/7,0,768\n"        // unknown sensor
                            "d,2,1/3,maybe,768\n"    // not a flag
                            "e,2,1/3,0,768,extra\n"  // a cell without a column
                            "f,2,1/2,да,1920\n");
    ASSERT_FALSE(run.summary.usageError) << run.summary.error;
    EXPECT_EQ(run.summary.rows, 6u);
    EXPECT_EQ(run.summary.invalid, 4u);
    ASSERT_EQ(run.rows.size(), 6u);
    const std::vector<std::pair<bool, std::string>> expected{
        {true, ""},
        {false, "строка 3: "},
        {false, "строка 4: неизвестный формат матрицы «1/7»"},
        {false, "строка 5: столбец «ip»: ожидается 1 или 0"},
        {false, "строка 6: лишнее значение «extra» в столбце 6"},
        {true, ""},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(run.rows[i].name, std::string(1, char('a' + i)));
        EXPECT_EQ(run.rows[i].ok, expected[i].first) << i << ": " << run.rows[i].message;
        EXPECT_EQ(run.rows[i].message.rfind(expected[i].second, 0), 0u) << run.rows[i].message;
    }
    // The validation's own message follows the line number.
    EXPECT_GT(run.rows[1].message.size(), std::string("строка 3: ").size());
    EXPECT_EQ(run.rows[5].input.inputs.cameraTypeIndex, 1);
    EXPECT_EQ(run.rows[5].input.inputs.matrixIndex, 5);

    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 7u);
    const std::vector<std::string> bad = cells(out[2], ',');
    EXPECT_EQ(bad[columnIndex("name")], "b");
    EXPECT_EQ(bad[columnIndex("H")], "abc");
    EXPECT_EQ(bad[columnIndex("status")], "invalid");
    EXPECT_EQ(bad[columnIndex("F")], "");
    EXPECT_EQ(cells(out[6], ',')[columnIndex("status")], "ok");
}

// ---- the header ----

struct HeaderCase {
    const char* label;
    std::string text;
    std::string error;   // a part of the message
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.label; }

class BatchHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(BatchHeader, IsAUsageErrorAndNothingIsPlanned)
{
    const HeaderCase& c = GetParam();
    const BatchRun run = runText(c.text);
    EXPECT_TRUE(run.summary.usageError);
    EXPECT_NE(run.summary.error.find(c.error), std::string::npos) << run.summary.error;
    EXPECT_TRUE(run.rows.empty());
    EXPECT_TRUE(run.out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BatchHeader,
    ::testing::Values(HeaderCase{"unknown column", "name,H,speed\nA,2,30\n", "неизвестный столбец «speed»"},
                      HeaderCase{"case matters: H and h differ", "name,HH\n", "«HH»"},
                      HeaderCase{"repeated column", "H,L,H\n1,2,3\n", "столбец «H» повторяется"},
                      HeaderCase{"empty input", "", "нет строки заголовка"},
                      HeaderCase{"only a byte order mark and blank lines", "\xEF\xBB\xBF\r\n\n",
                                 "нет строки заголовка"},
                      HeaderCase{"escape sequence in a column name is shown escaped", "name,\x1b[31mH\x7f\n",
                                 "неизвестный столбец «\\x1B[31mH\\x7F»"}));

// A quote that never closes would read the rest of the file as one cell: the file is refused by
// the line the quote opened on, before any row is planned.
INSTANTIATE_TEST_SUITE_P(
    UnclosedQuote, BatchHeader,
    ::testing::Values(
        HeaderCase{"in the first row", "name,H,L\n\"unterminated,3,20\nB,4,25\n",
                   "строка 2: кавычка открыта и не закрыта до конца файла"},
        HeaderCase{"after good rows, CR-only lines", "name,H\rA,2\rB,\"3\r\rC,4", "строка 3: кавычка"},
        HeaderCase{"after a quoted line break", "name,H\r\n\"a\r\nb\",2\r\nC,\"4\r\n", "строка 4: кавычка"},
        HeaderCase{"a doubled quote at the end is no close", "name,H\nA,\"2\"\"\n", "строка 2: кавычка"},
        HeaderCase{"in the header", "\"name,H\nA,2\n", "строка 1: кавычка"},
        HeaderCase{"in a Windows-1251 file", "name,H\n\xd1\xe5\xe2\xe5\xf0,\"2\n", "строка 2: кавычка"}));

TEST_P(BatchHeader, MessageCarriesNoControlCharacters)
{
    const BatchRun run = runText(GetParam().text);
    for (char c : run.summary.error)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << run.summary.error;
}

// ---- rows that would silently take defaults, and texts from the file in messages ----

struct BadRowCase {
    const char* label;
    std::string text;     // a header, the bad row, then a good row
    int line;             // of the bad row
    std::string message;  // the bad row's whole message
};

void PrintTo(const BadRowCase& c, std::ostream* os) { *os << c.label; }

class BatchBadRow : public ::testing::TestWithParam<BadRowCase> {};

TEST_P(BatchBadRow, IsInvalidWithItsLineAndTheNextRowIsPlanned)
{
    const BadRowCase& c = GetParam();
    const BatchRun run = runText(c.text);
    ASSERT_FALSE(run.summary.usageError) << run.summary.error;
    ASSERT_EQ(run.rows.size(), 2u);
    EXPECT_FALSE(run.rows[0].ok);
    EXPECT_EQ(run.rows[0].line, c.line);
    EXPECT_EQ(run.rows[0].message, c.message);
    EXPECT_TRUE(run.rows[1].ok) << run.rows[1].message;
    EXPECT_EQ(run.rows[1].name, "B");
    for (char ch : run.out)
        EXPECT_NE(ch, '\x1b') << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BatchBadRow,
    ::testing::Values(
        BadRowCase{"too few cells", "name,H,L\nA,3\nB,4,25\n", 2,
                   "строка 2: значений в строке: 2, а столбцов в заголовке: 3"},
        BadRowCase{"semicolons under a comma header", "name,H,L\nA;3;20\nB,4,25\n", 2,
                   "строка 2: значений в строке: 1, а столбцов в заголовке: 3 (похоже, строка разделена знаком «;», "
                   "а заголовок — знаком «,»)"},
        BadRowCase{"tabs under a semicolon header", "name;H;L\nA\t3\t20\nB;4;25\n", 2,
                   "строка 2: значений в строке: 1, а столбцов в заголовке: 3 (похоже, строка разделена знаком "
                   "табуляции, а заголовок — знаком «;»)"},
        BadRowCase{"a decimal comma under a semicolon header is no hint", "name;H;L\nA;3,5\nB;4;25\n", 2,
                   "строка 2: значений в строке: 2, а столбцов в заголовке: 3"},
        BadRowCase{"a short row on a CR-only line", "name,H,L\r\rA,3\rB,4,25", 3,
                   "строка 3: значений в строке: 2, а столбцов в заголовке: 3"},
        BadRowCase{"an escape sequence in a cell", "name,sensor\nA,1/\x1b[2J\nB,1/3\n", 2,
                   "строка 2: неизвестный формат матрицы «1/\\x1B[2J» (допустимы 1/4, 1/3, 1/2.7, 1/2.5, 1/2.3, 1/2)"},
        BadRowCase{"a C1 control (CSI) in a cell", "name,ip\nA,\xc2\x9b" "31m\nB,1\n", 2,
                   "строка 2: столбец «ip»: ожидается 1 или 0 (да или нет), а не «\\u009B31m»"},
        BadRowCase{"a bidirectional control in a cell", "name,ip\nA,\xe2\x80\xae" "1\nB,1\n", 2,
                   "строка 2: столбец «ip»: ожидается 1 или 0 (да или нет), а не «\\u202E1»"},
        BadRowCase{"a line break inside a quoted cell", "name,scan\n\"A\",\"inter\nlaced\"\nB,progressive\n", 2,
                   "строка 2: неверная развёртка «inter\\x0Alaced» (нужно progressive или interlaced)"}));

// ---- encodings: what Russian spreadsheets save, always written out as UTF-8 ----

// A UTF-8 text as UTF-16 (unit 2) or UTF-32 (unit 4), little or big endian.
std::string wide(const std::string& utf8, int unit, bool bigEndian)
{
    std::vector<char32_t> codes;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t code = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < n; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        codes.push_back(code);
        i += std::size_t(n);
    }
    std::vector<std::uint32_t> units;
    for (char32_t code : codes) {
        if (unit == 2 && code >= 0x10000) {
            units.push_back(0xD800 + ((code - 0x10000) >> 10));
            units.push_back(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            units.push_back(code);
        }
    }
    std::string out;
    for (std::uint32_t u : units)
        for (int k = 0; k < unit; ++k)
            out += char((u >> (8 * (bigEndian ? unit - 1 - k : k))) & 0xFF);
    return out;
}

// Twelve Cyrillic rows, the fifth (line 6) with a stray byte.
std::string manyRowsWithAStrayByte()
{
    std::string text = "name,H\r\n";
    for (int i = 1; i <= 12; ++i)
        text += (i == 5 ? std::string("Се\xffвер ") : std::string("Север ")) + std::to_string(i) + ",2\r\n";
    return text;
}

std::vector<std::string> manyRowsWithAStrayByteNames()
{
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i)
        names.push_back((i == 5 ? std::string("Се\xEF\xBF\xBDвер ") : std::string("Север ")) + std::to_string(i));
    return names;
}

struct EncodingCase {
    const char* label;
    std::string text;
    std::vector<std::string> names;
    std::string note;   // a part of the note; empty: no note
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.label; }

class BatchEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(BatchEncoding, NamesAreReadRightAndEveryOutputIsUtf8)
{
    const EncodingCase& c = GetParam();
    for (BatchFormat format : {BatchFormat::Csv, BatchFormat::JsonLines}) {
        const BatchRun run = runText(c.text, format);
        ASSERT_FALSE(run.summary.usageError) << run.summary.error;
        ASSERT_EQ(run.rows.size(), c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(run.rows[i].name, c.names[i]) << i;
            EXPECT_TRUE(isValidUtf8(run.rows[i].message)) << i;
        }
        EXPECT_TRUE(isValidUtf8(run.out)) << run.out;
        if (c.note.empty())
            EXPECT_EQ(run.summary.note, "");
        else
            EXPECT_NE(run.summary.note.find(c.note), std::string::npos) << run.summary.note;
        EXPECT_TRUE(isValidUtf8(run.summary.note));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BatchEncoding,
    ::testing::Values(
        EncodingCase{"UTF-8", "name,H\nСевер,2\n", {"Север"}, ""},
        EncodingCase{"UTF-8 with a byte order mark", "\xEF\xBB\xBFname,H\nЁж №1,2\n", {"Ёж №1"}, ""},
        EncodingCase{"Windows-1251", "name;H\n\xd1\xe5\xe2\xe5\xf0;2\n\xa8\xe6 \xb9" "1;3\n",
                     {"Север", "Ёж №1"}, "прочитаны как Windows-1251"},
        EncodingCase{"Windows-1251 with a bad value echoed in the message", "name,H\n\xde\xe3,\xe0\xe1\xe2\n",
                     {"Юг"}, "Windows-1251"},
        EncodingCase{"a byte order mark, then a byte that is not UTF-8", "\xEF\xBB\xBFname,H\nA\xff,2\n",
                     {"A\xEF\xBF\xBD"}, "номера строк: 2): они заменены"},
        EncodingCase{"UTF-8 with one stray byte among many rows", manyRowsWithAStrayByte(),
                     manyRowsWithAStrayByteNames(), "прочитаны как UTF-8, но в некоторых строках есть байты не UTF-8 "
                                                    "(номера строк: 6): они заменены знаком «\xEF\xBF\xBD»"},
        EncodingCase{"a short UTF-8 file with a stray byte", "name,H\r\nСевер,2\r\nЮ\xffг,3\r\nЗапад,4\r\n",
                     {"Север", "Ю\xEF\xBF\xBDг", "Запад"}, "номера строк: 3)"},
        EncodingCase{"a stray byte after a lone CR counts the lines as the reader does",
                     "name,H\rСевер,2\r\xff\nЮг,3\nА\xffБ,4\nЗапад,5\nВосток,6\n",
                     {"Север", "\xEF\xBF\xBD", "Юг", "А\xEF\xBF\xBDБ", "Запад", "Восток"}, "номера строк: 3, 5)"},
        EncodingCase{"a doubled UTF-8 byte order mark", "\xEF\xBB\xBF\xEF\xBB\xBFname,H\nСевер,2\n", {"Север"}, ""},
        EncodingCase{"UTF-16 LE with a byte order mark", wide("\xEF\xBB\xBFname,H\r\nСевер 😀,2\r\n", 2, false),
                     {"Север 😀"}, ""},
        EncodingCase{"UTF-16 BE with a byte order mark", wide("\xEF\xBB\xBFname,H\nСевер 😀,2\n", 2, true),
                     {"Север 😀"}, ""},
        EncodingCase{"UTF-16 LE without a mark", wide("name\tH\nСевер\t2\n", 2, false), {"Север"}, ""},
        EncodingCase{"UTF-16 BE without a mark", wide("name,H\nСевер,2\n", 2, true), {"Север"}, ""},
        EncodingCase{"UTF-32 LE with a byte order mark", wide("\xEF\xBB\xBFname,H\nСевер 😀,2\n", 4, false),
                     {"Север 😀"}, ""},
        EncodingCase{"UTF-32 BE with a byte order mark", wide("\xEF\xBB\xBFname,H\nСевер 😀,2\n", 4, true),
                     {"Север 😀"}, ""},
        EncodingCase{"UTF-32 LE without a mark", wide("name,H\nСевер,2\n", 4, false), {"Север"}, ""},
        EncodingCase{"UTF-32 BE without a mark", wide("name,H\nСевер,2\n", 4, true), {"Север"}, ""},
        EncodingCase{"UTF-16 LE with a doubled mark", wide("\xEF\xBB\xBF\xEF\xBB\xBFname,H\nСевер,2\n", 2, false),
                     {"Север"}, ""},
        // The bytes as a spreadsheet's "Unicode text" saves them: a mark, then tabs.
        EncodingCase{"UTF-16 LE as bytes", std::string("\xFF\xFEn\0a\0m\0e\0\t\0H\0\n\0\x21\x04\x35\x04\t\0" "2\0\n\0", 26),
                     {"Се"}, ""},
        EncodingCase{"UTF-16 LE with a lone surrogate", std::string("n\0a\0m\0e\0,\0H\0\n\0A\0\x00\xD8,\0" "2\0\n\0", 24),
                     {"A\xEF\xBF\xBD"}, "входные данные в UTF-16 LE прочитаны, но некоторые знаки в них неверны "
                                          "(номера строк: 2)"},
        EncodingCase{"UTF-16 BE cut in the middle of a unit", std::string("\0n\0a\0m\0e\0,\0H\0\n\0A\0,\0" "2\0", 21),
                     {"A"}, "UTF-16 BE прочитаны, но некоторые знаки в них неверны (номера строк: 2)"}));

TEST(BatchEncoding, ManyBadLinesAreCountedAndTheFirstTenNamed)
{
    // 11 lines with a stray byte among 99 well-formed ones: still UTF-8.
    std::string text = "name,H\n";
    for (int i = 0; i < 110; ++i)
        text += i % 10 == 0 ? "Ю\xffг,2\n" : "Юг,2\n";
    const BatchRun run = runText(text);
    ASSERT_EQ(run.rows.size(), 110u);
    EXPECT_EQ(run.rows[1].name, "Юг");
    EXPECT_EQ(run.rows[0].name, "Ю\xEF\xBF\xBDг");
    EXPECT_NE(run.summary.note.find("(номера строк: 2, 12, 22, 32, 42, 52, 62, 72, 82, 92 и ещё 1)"), std::string::npos)
        << run.summary.note;
}

TEST(BatchEncoding, Windows1251StaysWindows1251WithManyLines)
{
    // Cyrillic in Windows-1251 is almost never well-formed UTF-8, however many lines there are.
    std::string text = "name;H\n";
    for (int i = 0; i < 50; ++i)
        text += "\xd1\xe5\xe2\xe5\xf0;2\n";
    text += "\xc4\xe0\xeb\xfc;2\n";
    const BatchRun run = runText(text);
    ASSERT_EQ(run.rows.size(), 51u);
    EXPECT_EQ(run.rows[0].name, "Север");
    EXPECT_EQ(run.rows[50].name, "Даль");
    EXPECT_EQ(run.summary.note, "входные данные не в UTF-8: прочитаны как Windows-1251");
}

// ---- CSV cells a spreadsheet would run as formulas ----

struct FormulaCase {
    const char* label;
    std::string text;       // header and one row
    const char* column;
    std::string written;    // the cell as the CSV output has it
};

void PrintTo(const FormulaCase& c, std::ostream* os) { *os << c.label; }

class BatchFormulaCell : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(BatchFormulaCell, IsWrittenAsText)
{
    const FormulaCase& c = GetParam();
    const BatchRun run = runText(c.text);
    ASSERT_FALSE(run.summary.usageError) << run.summary.error;
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 2u) << run.out;
    const char delimiter = run.summary.delimiter;
    const std::vector<std::string> row = cells(out[1], delimiter);
    ASSERT_EQ(row.size(), batchOutputColumns().size()) << out[1];
    EXPECT_EQ(row[columnIndex(c.column)], c.written);
    // The numbers of ours stay numbers.
    for (const char* computed : {"F", "f", "dt", "dL", "alpha", "beta", "viewH", "viewV", "D", "platePx"})
        EXPECT_TRUE(row[columnIndex(computed)].empty() || row[columnIndex(computed)][0] != '\'') << computed;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, BatchFormulaCell,
    ::testing::Values(FormulaCase{"=", "name,H\n=1+2,3\n", "name", "'=1+2"},
                      FormulaCase{"+", "name,H\n+cmd|' /C calc'!A0,3\n", "name", "'+cmd|' /C calc'!A0"},
                      FormulaCase{"-", "name,H\n-2+3,3\n", "name", "'-2+3"},
                      FormulaCase{"@", "name,H\n@SUM(A1),3\n", "name", "'@SUM(A1)"},
                      FormulaCase{"quoted", "name;H\n\"=HYPERLINK(\"\"x\"\",1)\";3\n", "name",
                                  "\"'=HYPERLINK(\"\"x\"\",1)\""},
                      FormulaCase{"after spaces the cell is trimmed first", "name,H\n  =1,3\n", "name", "'=1"},
                      FormulaCase{"a flag typed as a bare minus", "name,ip\nA,-\n", "ip", "'-"},
                      FormulaCase{"a negative number typed stays a number", "name,H\nA,-3\n", "H", "-3"},
                      FormulaCase{"a negative decimal comma number", "name;H\nA;-3,5\n", "H", "-3,5"},
                      FormulaCase{"an equals sign inside is harmless", "name,H\na=b,3\n", "name", "a=b"},
                      FormulaCase{"an escape sequence in a name", "name,H\n\x1b]0;x\x07,3\n", "name",
                                  "\\x1B]0;x\\x07"},
                      FormulaCase{"a tab before a formula", "name,H\n\"\t=1+2\",3\n", "name", "'\t=1+2"},
                      FormulaCase{"a carriage return before a formula", "name,H\n\"\r=1+2\",3\n", "name",
                                  "\"'\r=1+2\""},
                      FormulaCase{"a tab before a number", "name,H\n\"\t-3\",3\n", "name", "'\t-3"},
                      FormulaCase{"bidirectional controls in a name", "name,H\nx\xe2\x80\xaey\xe2\x81\xa6z\xe2\x81\xa9,3\n",
                                  "name", "x\\u202Ey\\u2066z\\u2069"},
                      FormulaCase{"the characters beside the bidirectional controls stay",
                                  "name,H\nx\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\x94,3\n", "name",
                                  "x\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\x94"}));

TEST(Batch, JsonLinesEscapeBidirectionalControls)
{
    const BatchRun run = runText("name,H\nexe.\xe2\x80\xaetxt\xe2\x81\xa9,3\n", BatchFormat::JsonLines);
    EXPECT_EQ(run.out.rfind("{\"line\":2,\"name\":\"exe.\\u202etxt\\u2069\",", 0), 0u) << run.out;
}

TEST(Batch, JsonLinesKeepTextsAsTypedWithControlsEscaped)
{
    const BatchRun run = runText("name,H\n\"=1+2\x1b\xc2\x85\x7f\",3\n", BatchFormat::JsonLines);
    EXPECT_EQ(run.out.rfind("{\"line\":2,\"name\":\"=1+2\\u001b\\u0085\\u007f\",", 0), 0u) << run.out;
}

// Line numbers name a row's report: they never repeat, whatever the line ends and names.
TEST(Batch, RowsWithTheSameNameKeepTheirOwnLines)
{
    const BatchRun run = runText("name,H\rA,2\rA,3\r\nA,4\n\"A\n\",5\rA,6");
    ASSERT_EQ(run.rows.size(), 5u);
    std::vector<int> seen;
    for (const BatchRow& r : run.rows)
        seen.push_back(r.line);
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 7}));
}

// ---- JSON lines ----

TEST(Batch, JsonLinesCarryTheLineTheInputsAndNumbers)
{
    const BatchRun run = runText("name,H\n\"x\"\"y\",2\nbad,-\n", BatchFormat::JsonLines);
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 2u) << run.out;
    EXPECT_EQ(out[0].rfind("{\"line\":2,\"name\":\"x\\\"y\",\"H\":\"2\",", 0), 0u) << out[0];
    EXPECT_NE(out[0].find("\"status\":\"ok\""), std::string::npos);
    EXPECT_NE(out[0].find("\"f\":"), std::string::npos);
    EXPECT_NE(out[1].find("\"status\":\"invalid\""), std::string::npos);
    EXPECT_NE(out[1].find("\"F\":null"), std::string::npos);
}

// With the lanes asked for, two more columns: each lane's frames and the least following gap at
// the optimum point per class (a 3.5 m truck over a 3 m camera is seen past beside it). Without, none.
TEST(Batch, LanesAddFramesPerLaneAndTheGapAtTheOptimum)
{
    BatchRun run;
    BatchOptions options;
    options.write = [&](std::string_view piece) {
        run.out += piece;
        return true;
    };
    options.checkDefaults.plate = PlateStandard{"ru", "ru", 0.520, 0.112, 0.058, 0.009, 30.0};
    options.lanes = LaneSettings{2, {}, {}};
    options.vehicles = {{"car", "легковой", 1.5, 1.8, 4.5}, {"truck", "грузовик/автобус", 3.5, 2.5, 12}};
    runBatch("name,H,L,h,V\na,6,20,2,60\nb,3,20,2,60\n", options);
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 3u) << run.out;
    const std::vector<std::string> header = cells(out[0], ',');
    ASSERT_GE(header.size(), 2u);
    EXPECT_EQ(header[header.size() - 2], "laneFrames");
    EXPECT_EQ(header.back(), "gapOptimum");
    const std::vector<std::string> a = cells(out[1], ',');
    const std::vector<std::string> b = cells(out[2], ',');
    // L 20 m, h 2 m: the optimum 19.9 m along; 19.9 (1.0 + 0.056) / 6.056 and 19.9 (3.0 + 0.056) / 6.056
    // over the roofs; under the 3 m camera the car's roof 19.9 (1.0 + 0.056) / 3.056, and the truck's
    // roof level with the lens is passed beside it: 19.9 (1.25 + 0.26) / (2 + 0.26).
    EXPECT_EQ(a.back(), "car 3.5 truck 10.0");
    EXPECT_EQ(b.back(), "car 6.9 truck 13.3");
    EXPECT_EQ(std::count(a[a.size() - 2].begin(), a[a.size() - 2].end(), '/'), 1) << a[a.size() - 2];

    EXPECT_EQ(lines(runText("name,H\na,6\n").out)[0].find("laneFrames"), std::string::npos);
}

TEST(Batch, RefusedOutputStopsAsAnOutputFailure)
{
    BatchOptions options;
    options.write = [](std::string_view) { return false; };
    const BatchSummary summary = runBatch("H\n2\n", options);
    EXPECT_TRUE(summary.outputFailed);
    EXPECT_FALSE(summary.error.empty());
}

TEST(Batch, ProgressIsReportedEveryStep)
{
    std::string text = "H\n";
    for (int i = 0; i < 10; ++i)
        text += "2\n";
    std::vector<std::size_t> seen;
    BatchOptions options;
    options.write = [](std::string_view) { return true; };
    options.progressStep = 4;
    options.progress = [&](std::size_t n) { seen.push_back(n); };
    runBatch(text, options);
    EXPECT_EQ(seen, (std::vector<std::size_t>{4, 8}));
}


// ---- report file names ----

struct ReportNameCase {
    const char* label;
    int line;
    std::string name;
    std::string file;
};

void PrintTo(const ReportNameCase& c, std::ostream* os) { *os << c.label; }

class BatchReportName : public ::testing::TestWithParam<ReportNameCase> {};

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

const std::string grin = "\xF0\x9F\x98\x80";   // U+1F600, four bytes, two UTF-16 units

TEST_P(BatchReportName, IsWholeCharactersWithinTheFileNameLimit)
{
    const ReportNameCase& c = GetParam();
    const std::string file = batchReportName(c.line, c.name);
    EXPECT_EQ(file, c.file);
    EXPECT_LE(file.size(), 255u);
    EXPECT_TRUE(isValidUtf8(file));
}

INSTANTIATE_TEST_SUITE_P(
    Names, BatchReportName,
    ::testing::Values(
        ReportNameCase{"a plain name", 12, "Север", "12-Север.pdf"},
        ReportNameCase{"no name", 3, "", "3.pdf"},
        ReportNameCase{"spaces only", 3, "   ", "3.pdf"},
        ReportNameCase{"spaces at the ends", 3, "  Юг  ", "3-Юг.pdf"},
        ReportNameCase{"characters file systems refuse", 4, "a/b\\c:d*e?f\"g<h>i|j\tk\x1b", "4-a_b_c_d_e_f_g_h_i_j_k_.pdf"},
        ReportNameCase{"DEL and bidirectional controls are dropped", 5,
                       "exe.\xe2\x80\xaatxt\x7f\xe2\x80\xae\xe2\x81\xa6" "d\xe2\x81\xa9", "5-exe.txtd.pdf"},
        ReportNameCase{"a C1 control", 6, "a\xc2\x9b" "b", "6-a_b.pdf"},
        ReportNameCase{"80 characters at most", 2, repeated("я", 100), "2-" + repeated("я", 80) + ".pdf"},
        // 40 emoji after one letter were cut in the middle of the last one's UTF-16 pair.
        ReportNameCase{"emoji cut between characters", 2, "a" + repeated(grin, 40), "2-a" + repeated(grin, 40) + ".pdf"},
        ReportNameCase{"emoji cut to 255 bytes", 2, "a" + repeated(grin, 79), "2-a" + repeated(grin, 62) + ".pdf"},
        ReportNameCase{"a longer line number leaves less room", 1234567, repeated(grin, 80),
                       "1234567-" + repeated(grin, 60) + ".pdf"},
        ReportNameCase{"a space where the cut falls is dropped", 2, repeated(grin, 62) + " x",
                       "2-" + repeated(grin, 62) + ".pdf"}));

// ---- the check columns take the options' limits ----

struct LimitCase {
    const char* label;
    const char* column;
    std::string cell;
    std::string message;   // the row's whole message; empty: the row plans
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.label; }

class BatchCheckLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(BatchCheckLimits, RefuseTheRowNamingTheColumn)
{
    const LimitCase& c = GetParam();
    const BatchRun run = runText(std::string("name,") + c.column + "\nA," + c.cell + "\nB,\n");
    ASSERT_FALSE(run.summary.usageError) << run.summary.error;
    ASSERT_EQ(run.rows.size(), 2u);
    EXPECT_EQ(run.rows[0].ok, c.message.empty()) << run.rows[0].message;
    EXPECT_EQ(run.rows[0].message, c.message);
    EXPECT_TRUE(run.rows[1].ok) << run.rows[1].message;
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(cells(out[1], ',')[columnIndex("status")], c.message.empty() ? "ok" : "invalid");
}

// 1e308 and 1e-300 as a spreadsheet writes them out (the cells take no exponents).
const std::string huge = "1" + std::string(308, '0');
const std::string tiny = "0." + std::string(299, '0') + "1";

INSTANTIATE_TEST_SUITE_P(
    Cells, BatchCheckLimits,
    ::testing::Values(
        LimitCase{"fps past every camera", "fps", huge,
                  "строка 2: столбец «fps»: неверное значение «" + huge + "» (нужно положительное число не больше 1000, "
                  "например 2.8)"},
        LimitCase{"fps a little past", "fps", "100000",
                  "строка 2: столбец «fps»: неверное значение «100000» (нужно положительное число не больше 1000, "
                  "например 2.8)"},
        LimitCase{"fps at its limit", "fps", "1000", ""},
        LimitCase{"a shutter of 50 s", "shutter", "50",
                  "строка 2: столбец «shutter»: неверное значение «50» (нужно 1/1000 или секунды, например 0.002; "
                  "от 1/1000000 до 1 с)"},
        LimitCase{"a shutter too short", "shutter", tiny,
                  "строка 2: столбец «shutter»: неверное значение «" + tiny + "» (нужно 1/1000 или секунды, например "
                  "0.002; от 1/1000000 до 1 с)"},
        LimitCase{"a shutter of a microsecond", "shutter", "1/1000000", ""},
        LimitCase{"a shutter of a second", "shutter", "1", ""},
        LimitCase{"an aperture past any lens", "aperture", huge,
                  "строка 2: столбец «aperture»: неверное значение «" + huge + "» (нужно положительное число не больше 64, "
                  "например 2.8)"},
        LimitCase{"a lens of 100 m", "lens", "99999",
                  "строка 2: столбец «lens»: неверное значение «99999» (нужно фокусное расстояние в мм, например 12, "
                  "или диапазон 2.8-12; не больше 2000 мм)"},
        LimitCase{"a varifocal lens past the limit", "lens", "\"2.8-2001\"",
                  "строка 2: столбец «lens»: неверное значение «2.8-2001» (нужно фокусное расстояние в мм, например "
                  "12, или диапазон 2.8-12; не больше 2000 мм)"},
        LimitCase{"a lens at the limit", "lens", "2000", ""},
        LimitCase{"a focus depth past the limit", "focus", huge,
                  "строка 2: столбец «focus»: неверное значение «" + huge + "» (нужно положительное число не больше 10000, "
                  "например 2.8)"},
        LimitCase{"a circle of confusion past the limit", "coc-px", huge,
                  "строка 2: столбец «coc-px»: неверное значение «" + huge + "» (нужно положительное число не больше 100, "
                  "например 2.8)"},
        LimitCase{"an illuminator range past the limit", "ir-range", huge,
                  "строка 2: столбец «ir-range»: неверное значение «" + huge + "» (нужно неотрицательное число не больше "
                  "10000, например 2.8)"},
        LimitCase{"an illuminator range of 0", "ir-range", "0", ""},
        LimitCase{"an illuminator offset past the limit", "ir-offset", "100.5",
                  "строка 2: столбец «ir-offset»: неверное значение «100.5» (нужно неотрицательное число не больше "
                  "100, например 2.8)"},
        // A text that is no number keeps its message.
        LimitCase{"no number at all", "fps", "abc", "строка 2: столбец «fps»: нужно положительное число, а не «abc»"}));

// ---- the installer checks' columns ----

namespace checks_columns {

RecognizerProfile profile(const char* id, const char* name, double minPlatePx)
{
    RecognizerProfile p;
    p.id = id;
    p.name = name;
    p.setRule(RuleId::minPlatePx, RuleLimit{minPlatePx, std::nullopt});
    return p;
}

TEST(BatchChecks, ProfilePlateAndSettingsPerRowWithWorstStatusAndFailedRules)
{
    BatchOptions options;
    std::string out;
    std::vector<BatchRow> rows;
    options.write = [&](std::string_view piece) {
        out += piece;
        return true;
    };
    options.onRow = [&](const BatchRow& row) { rows.push_back(row); };
    options.profiles = {profile("easy", "Лёгкий", 50), profile("hard", "Трудный", 1000)};
    PlateStandard plate;
    plate.id = "ru";
    plate.name = "Россия";
    plate.widthM = 0.52;
    plate.heightM = 0.112;
    plate.charHeightM = 0.058;
    plate.strokeM = 0.009;
    options.plates = {plate};
    options.checkDefaults.profile = options.profiles[0];
    options.checkDefaults.plate = plate;
    options.checkDefaults.aperture = 4.0;    // the whole zone sharp: only the profile rates

    const BatchSummary summary = runBatch("name;profile;shutter;ir-range;fps\n"
                                          "a;;;;\n"
                                          "b;Трудный;1/1000;0;12,5\n"
                                          "c;nope;;;\n"
                                          "d;easy;fast;;\n"
                                          "e;easy;;-1;\n",
                                          options);
    ASSERT_FALSE(summary.usageError) << summary.error;
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0].ok);
    EXPECT_EQ(rows[0].checkSettings.profile.id, "easy");
    ASSERT_TRUE(rows[0].checks);
    EXPECT_EQ(rows[0].checks->worstStatus(), CheckStatus::pass);
    ASSERT_TRUE(rows[1].checks);
    EXPECT_EQ(rows[1].checkSettings.profile.id, "hard");
    EXPECT_EQ(rows[1].checkSettings.shutterS, 0.001);
    EXPECT_EQ(rows[1].checkSettings.fps, 12.5);
    // No place has 1000 px of plate: no stretch is readable, so no frame falls in one either.
    EXPECT_EQ(rows[1].checks->failedRules(), (std::vector<RuleId>{RuleId::minPlatePx, RuleId::minFrames}));
    EXPECT_EQ(rows[2].message, "строка 4: нет профиля «nope» (есть: easy, hard)");
    EXPECT_EQ(rows[3].message.rfind("строка 5: неверная выдержка «fast»", 0), 0u) << rows[3].message;
    EXPECT_EQ(rows[4].message.rfind("строка 6: столбец «ir-range»: нужно неотрицательное число", 0), 0u)
        << rows[4].message;

    const std::vector<std::string> out_lines = lines(out);
    ASSERT_EQ(out_lines.size(), 6u);
    const std::vector<std::string> a = cells(out_lines[1], ';');
    EXPECT_EQ(a[columnIndex("profile")], "easy");
    EXPECT_EQ(a[columnIndex("checks")], "pass");
    EXPECT_EQ(a[columnIndex("failedRules")], "");
    const std::vector<std::string> b = cells(out_lines[2], ';');
    EXPECT_EQ(b[columnIndex("fps")], "12,5");
    EXPECT_EQ(b[columnIndex("checks")], "fail");
    EXPECT_EQ(b[columnIndex("failedRules")], "minPlatePx minFrames");
}

// The installed camera's columns (as the options take them) and the readable stretch's.
TEST(BatchChecks, LensScanAndIlluminatorOffsetPerRowWithTheReadableStretch)
{
    BatchOptions options;
    std::string out;
    std::vector<BatchRow> rows;
    options.write = [&](std::string_view piece) {
        out += piece;
        return true;
    };
    options.onRow = [&](const BatchRow& row) { rows.push_back(row); };
    options.profiles = {profile("easy", "Лёгкий", 50)};
    PlateStandard plate;
    plate.id = "ru";
    plate.name = "Россия";
    plate.widthM = 0.52;
    plate.heightM = 0.112;
    plate.charHeightM = 0.058;
    plate.strokeM = 0.009;
    options.plates = {plate};
    options.checkDefaults.profile = options.profiles[0];
    options.checkDefaults.plate = plate;
    options.checkDefaults.aperture = 4.0;
    options.checkDefaults.lens = *parseLens("25");

    const BatchSummary summary = runBatch("name,lens,scan,ir-offset\n"
                                          "a,,,\n"
                                          "b,,progressive,\n"
                                          "c,2.8-12,,0.5\n"
                                          "d,,,0\n"
                                          "e,12-2.8,,\n"
                                          "f,,field,\n"
                                          "g,,,-1\n",
                                          options);
    ASSERT_FALSE(summary.usageError) << summary.error;
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 0; i < 4; ++i)
        ASSERT_TRUE(rows[i].checks) << i << " " << rows[i].message;
    EXPECT_EQ(rows[0].checkSettings.lens, *parseLens("25"));
    EXPECT_FALSE(rows[0].checkSettings.scan.has_value());
    EXPECT_EQ(rows[1].checkSettings.scan, ScanMode::progressive);
    EXPECT_EQ(rows[2].checkSettings.lens.kind, LensKind::varifocal);
    EXPECT_EQ(rows[2].checkSettings.illuminatorOffsetM, 0.5);
    EXPECT_EQ(rows[3].checkSettings.illuminatorOffsetM, 0.0);
    EXPECT_EQ(rows[4].message.rfind("строка 6: неверный объектив «12-2.8»", 0), 0u) << rows[4].message;
    EXPECT_EQ(rows[5].message.rfind("строка 7: неверная развёртка «field»", 0), 0u) << rows[5].message;
    EXPECT_EQ(rows[6].message.rfind("строка 8: столбец «ir-offset»: нужно неотрицательное число", 0), 0u)
        << rows[6].message;

    // Observation angles only where the illuminator's offset is given.
    EXPECT_FALSE(rows[0].checks->light.observationDeg.has_value());
    EXPECT_EQ(rows[3].checks->light.observationDeg, 0.0);
    ASSERT_TRUE(rows[2].checks->light.observationDeg.has_value());
    EXPECT_GT(*rows[2].checks->light.observationDeg, 0.0);

    // The stretch ends where the spot at f/4 outgrows the stroke, 1.47 px some 24.5 m out. At
    // 25 km/h (6.944 m/s) its 14.57 m take 2.098 s: 104 fields of the interlaced first-run camera,
    // 52 frames when it scans progressively. The 2.8-12 mm lens is set to its longest, shorter
    // than the plan's 29.32 mm: a nearer, shorter stretch with plates near the profile's 50 px,
    // and the optimum's 1.14 px stroke is narrower than the Airy disc alone at f/4, 1.33 px.
    struct Want {
        const char* lens;
        const char* scan;
        const char* offset;
        const char* from;
        const char* to;
        const char* length;
        const char* frames;
        const char* checks;
    };
    const Want want[] = {
        {"25", "", "", "9.98", "24.43", "14.57", "104", "pass"},
        {"25", "progressive", "", "9.98", "24.43", "14.57", "52", "pass"},
        {"2.8-12", "", "0.5", "7.23", "12.69", "5.59", "40", "fail"},
        {"25", "", "0", "9.98", "24.43", "14.57", "104", "pass"},
    };
    const std::vector<std::string> csv = lines(out);
    ASSERT_EQ(csv.size(), 8u);
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const std::vector<std::string> c = cells(csv[i + 1], ',');
        ASSERT_EQ(c.size(), batchOutputColumns().size()) << csv[i + 1];
        const Want& w = want[i];
        EXPECT_EQ(c[columnIndex("lens")], w.lens) << i;
        EXPECT_EQ(c[columnIndex("scan")], w.scan) << i;
        EXPECT_EQ(c[columnIndex("ir-offset")], w.offset) << i;
        EXPECT_EQ(c[columnIndex("readableFrom")], w.from) << i;
        EXPECT_EQ(c[columnIndex("readableTo")], w.to) << i;
        EXPECT_EQ(c[columnIndex("readableLength")], w.length) << i;
        EXPECT_EQ(c[columnIndex("readableFrames")], w.frames) << i;
        EXPECT_EQ(c[columnIndex("checks")], w.checks) << i;
        // Each stretch holds more images than the profile asks for: read, the cause left empty.
        EXPECT_EQ(c[columnIndex("reads")], "yes") << i;
        EXPECT_EQ(c[columnIndex("frames")], w.frames) << i;
        EXPECT_EQ(c[columnIndex("cause")], "") << i;
    }
}

// No readable place: the ends are left empty, the length and frames are 0, in CSV and in JSON.
TEST(BatchChecks, NoReadableStretchLeavesItsEndsEmpty)
{
    BatchOptions options;
    std::string out;
    options.write = [&](std::string_view piece) {
        out += piece;
        return true;
    };
    options.profiles = {profile("hard", "Трудный", 1000)};
    PlateStandard plate;
    plate.id = "ru";
    plate.name = "Россия";
    plate.widthM = 0.52;
    plate.heightM = 0.112;
    plate.charHeightM = 0.058;
    plate.strokeM = 0.009;
    options.plates = {plate};
    options.checkDefaults.profile = options.profiles[0];
    options.checkDefaults.plate = plate;
    ASSERT_FALSE(runBatch("name\na\n", options).usageError);
    const std::vector<std::string> csv = lines(out);
    ASSERT_EQ(csv.size(), 2u);
    const std::vector<std::string> c = cells(csv[1], ',');
    EXPECT_EQ(c[columnIndex("readableFrom")], "");
    EXPECT_EQ(c[columnIndex("readableTo")], "");
    EXPECT_EQ(c[columnIndex("readableLength")], "0.00");
    EXPECT_EQ(c[columnIndex("readableFrames")], "0");
    // Not read, and the rule that stops it named: the 161 px plate against the profile's 1000.
    EXPECT_EQ(c[columnIndex("reads")], "no");
    EXPECT_EQ(c[columnIndex("frames")], "0");
    EXPECT_EQ(c[columnIndex("cause")], "minPlatePx");

    out.clear();
    options.format = BatchFormat::JsonLines;
    ASSERT_FALSE(runBatch("name\na\n", options).usageError);
    EXPECT_NE(out.find(R"("readableFrom":null,"readableTo":null,"readableLength":0,"readableFrames":0,)"
                       R"("reads":false,"frames":0,"cause":"minPlatePx"})"),
              std::string::npos)
        << out;
}

TEST(BatchChecks, AnUnknownProfileOrPlateNamesTenIdsAndHowManyMore)
{
    BatchOptions options;
    options.write = [](std::string_view) { return true; };
    for (int i = 0; i < 2000; ++i)
        options.profiles.push_back(profile(("p" + std::to_string(i)).c_str(), "Профиль", 100));
    PlateStandard plate;
    plate.id = "ru";
    plate.name = "Россия";
    options.plates = std::vector<PlateStandard>(12, plate);
    for (int i = 0; i < 12; ++i)
        options.plates[std::size_t(i)].id = "s" + std::to_string(i);
    options.checkDefaults.profile = options.profiles[0];
    options.checkDefaults.plate = options.plates[0];
    std::vector<BatchRow> rows;
    options.onRow = [&](const BatchRow& row) { rows.push_back(row); };
    ASSERT_FALSE(runBatch("name,profile,plate\na,nope,\nb,,nope\n", options).usageError);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].message, "строка 2: нет профиля «nope» (есть: p0, p1, p2, p3, p4, p5, p6, p7, p8, p9 и ещё 1990)");
    EXPECT_EQ(rows[1].message,
              "строка 3: нет стандарта номера «nope» (есть: s0, s1, s2, s3, s4, s5, s6, s7, s8, s9 и ещё 2)");
}

}  // namespace checks_columns

}  // namespace
