// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_reader.h"

#include <array>
#include <cstdint>
#include <utility>

namespace kadrion::cli {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Windows-1251 bytes 0x80..0xFF as Unicode; 0x98 is unassigned there and reads as U+FFFD.
constexpr std::array<std::uint16_t, 64> windows1251High{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

}  // namespace

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

namespace {

// The length of the well-formed UTF-8 sequence at bytes[at], or 0 when there is none.
std::size_t sequenceLength(std::string_view bytes, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;   // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;        // no overlong forms
        else if (lead == 0xED)
            high = 0x9F;       // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;       // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

std::string hex(unsigned value, int digits)
{
    static const char digitsText[] = "0123456789ABCDEF";
    std::string out;
    for (int i = digits - 1; i >= 0; --i)
        out += digitsText[(value >> (4 * i)) & 0xF];
    return out;
}

}  // namespace

bool isValidUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = sequenceLength(bytes, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

namespace {

// Counts the lines of a text as the reader does (CR, LF and CRLF each end one) and keeps the
// first few of those marked bad.
class LineTally {
public:
    explicit LineTally(CsvText& text) : text_(text) {}

    // After each character of the text.
    void step(std::uint32_t code)
    {
        if (code == '\r' || (code == '\n' && !afterCr_)) {
            ++line_;
            marked_ = false;
        }
        afterCr_ = code == '\r';
    }
    void markBad()
    {
        if (marked_)
            return;
        marked_ = true;
        if (text_.badLines.size() < CsvText::maxListedBadLines)
            text_.badLines.push_back(line_);
        ++text_.badLineCount;
    }

private:
    CsvText& text_;
    long line_ = 1;
    bool afterCr_ = false;
    bool marked_ = false;
};

std::string_view withoutUtf8Marks(std::string_view bytes)
{
    while (bytes.substr(0, byteOrderMark.size()) == byteOrderMark)
        bytes.remove_prefix(byteOrderMark.size());
    return bytes;
}

// The encoding a UTF-16 or UTF-32 byte order mark names (and its length), or the one the NUL
// bytes around the first two ASCII characters show; nullopt for neither.
std::optional<std::pair<TextEncoding, std::size_t>> wideEncoding(std::string_view bytes)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 4 && at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF)
        return std::pair{TextEncoding::Utf32Be, std::size_t(4)};
    if (bytes.size() >= 4 && at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0)
        return std::pair{TextEncoding::Utf32Le, std::size_t(4)};
    if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF)
        return std::pair{TextEncoding::Utf16Be, std::size_t(2)};
    if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE)
        return std::pair{TextEncoding::Utf16Le, std::size_t(2)};
    if (bytes.size() < 4)
        return std::nullopt;
    const bool z0 = at(0) == 0, z1 = at(1) == 0, z2 = at(2) == 0, z3 = at(3) == 0;
    if (z0 && z1 && z2 && !z3)
        return std::pair{TextEncoding::Utf32Be, std::size_t(0)};
    if (!z0 && z1 && z2 && z3)
        return std::pair{TextEncoding::Utf32Le, std::size_t(0)};
    if (z0 && !z1 && z2 && !z3)
        return std::pair{TextEncoding::Utf16Be, std::size_t(0)};
    if (!z0 && z1 && !z2 && z3)
        return std::pair{TextEncoding::Utf16Le, std::size_t(0)};
    return std::nullopt;
}

// UTF-16 or UTF-32 as UTF-8: lone surrogates, values past U+10FFFF and a cut unit at the end
// become U+FFFD on their line; byte order marks at the start are dropped.
void convertWide(std::string_view bytes, CsvText& out)
{
    const bool wide32 = out.encoding == TextEncoding::Utf32Le || out.encoding == TextEncoding::Utf32Be;
    const bool big = out.encoding == TextEncoding::Utf16Be || out.encoding == TextEncoding::Utf32Be;
    const std::size_t unit = wide32 ? 4 : 2;
    const auto unitAt = [&](std::size_t i) {
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < unit; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + (big ? k : unit - 1 - k)]);
            value = (value << 8) | byte;
        }
        return value;
    };
    LineTally tally(out);
    std::string& text = out.converted;
    text.reserve(bytes.size() / unit);
    bool leading = true;
    std::size_t at = 0;
    for (; at + unit <= bytes.size(); at += unit) {
        std::uint32_t code = unitAt(at);
        if (!wide32 && code >= 0xD800 && code <= 0xDBFF && at + 2 * unit <= bytes.size()) {
            const std::uint32_t low = unitAt(at + unit);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                at += unit;
            }
        }
        if (leading && code == 0xFEFF)
            continue;
        leading = false;
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            tally.markBad();
            code = 0xFFFD;
        }
        appendUtf8(text, code);
        tally.step(code);
    }
    if (at < bytes.size()) {
        tally.markBad();
        text += replacementCharacter;
    }
}

}  // namespace

std::string_view encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom: return "UTF-8";
    case TextEncoding::Windows1251: return "Windows-1251";
    case TextEncoding::Utf16Le: return "UTF-16 LE";
    case TextEncoding::Utf16Be: return "UTF-16 BE";
    case TextEncoding::Utf32Le: return "UTF-32 LE";
    case TextEncoding::Utf32Be: return "UTF-32 BE";
    }
    return {};
}

CsvText readCsvText(std::string_view bytes)
{
    CsvText read;
    if (const auto wide = wideEncoding(bytes)) {
        read.encoding = wide->first;
        read.isConverted = true;
        convertWide(bytes.substr(wide->second), read);
        return read;
    }
    const bool marked = bytes.substr(0, byteOrderMark.size()) == byteOrderMark;
    read.raw = withoutUtf8Marks(bytes);
    read.encoding = marked ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;

    // One pass over the lines: those with non-ASCII bytes, and of them those not UTF-8.
    LineTally tally(read);
    std::size_t nonAsciiLines = 0;
    bool lineNonAscii = false;
    const std::string_view text = read.raw;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte == '\r' || byte == '\n') {
                nonAsciiLines += lineNonAscii ? 1 : 0;
                lineNonAscii = false;
            }
            tally.step(byte);
            ++at;
            continue;
        }
        lineNonAscii = true;
        const std::size_t length = sequenceLength(text, at);
        if (length == 0)
            tally.markBad();
        tally.step(0xFFFD);   // no line break, whatever it is
        at += length == 0 ? 1 : length;
    }
    nonAsciiLines += lineNonAscii ? 1 : 0;
    const std::size_t bad = read.badLineCount;
    const std::size_t good = nonAsciiLines - bad;
    if (bad == 0)
        return read;
    // A stray byte or two in a UTF-8 file keeps it UTF-8; Windows-1251 Cyrillic is almost never
    // well-formed UTF-8, so its lines are nearly all bad.
    if (marked || good >= 9 * bad || (bad <= 2 && good > bad)) {
        read.decodeCells = true;
        return read;
    }
    read.encoding = TextEncoding::Windows1251;
    read.badLines.clear();
    read.badLineCount = 0;
    read.decodeCells = true;
    return read;
}

void CsvText::decodeCell(std::string& cell) const
{
    if (!decodeCells)
        return;
    std::size_t first = 0;
    while (first < cell.size() && static_cast<unsigned char>(cell[first]) < 0x80)
        ++first;
    if (first == cell.size())
        return;
    std::string decoded(cell, 0, first);
    if (encoding == TextEncoding::Windows1251) {
        decoded.reserve(cell.size() * 2);
        for (std::size_t i = first; i < cell.size(); ++i) {
            const auto byte = static_cast<unsigned char>(cell[i]);
            if (byte < 0x80)
                decoded += char(byte);
            else if (byte >= 0xC0)
                appendUtf8(decoded, 0x0410 + (byte - 0xC0u));   // А..я in order
            else
                appendUtf8(decoded, windows1251High[byte - 0x80u]);
        }
    } else {
        if (isValidUtf8(std::string_view(cell).substr(first)))
            return;
        decoded.reserve(cell.size() + 16);
        for (std::size_t at = first; at < cell.size();) {
            const std::size_t length = sequenceLength(cell, at);
            if (length == 0) {
                decoded += replacementCharacter;
                ++at;
            } else {
                decoded.append(cell, at, length);
                at += length;
            }
        }
    }
    cell.swap(decoded);
}

std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at)
{
    const std::size_t length = sequenceLength(text, at);
    if (length == 0) {
        ++at;
        return std::nullopt;
    }
    const auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(text[at + i])); };
    char32_t code = 0;
    switch (length) {
    case 1: code = byte(0); break;
    case 2: code = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F); break;
    case 3: code = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F); break;
    default:
        code = ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    }
    at += length;
    return code;
}

std::string shownText(std::string_view text, bool keepLayout)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = sequenceLength(text, at);
        if (keepLayout && (byte == '\t' || byte == '\n' || byte == '\r')) {
            out += char(byte);
            ++at;
        } else if (byte < 0x20 || byte == 0x7F || length == 0) {
            out += "\\x" + hex(byte, 2);
            ++at;
        } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            out += "\\u" + hex(static_cast<unsigned char>(text[at + 1]), 4);   // C1: U+0080..U+009F
            at += 2;
        } else if (length == 3 && byte == 0xE2) {
            std::size_t next = at;
            const char32_t code = *nextCodePoint(text, next);
            if (isBidiControl(code))
                out += "\\u" + hex(unsigned(code), 4);
            else
                out.append(text.substr(at, length));
            at = next;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

bool CsvReader::atLineEnd() const
{
    return at_ < text_.size() && (text_[at_] == '\r' || text_[at_] == '\n');
}

void CsvReader::skipLineEnd()
{
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n')
        ++at_;
    ++at_;
    ++line_;
}

bool CsvReader::next(std::vector<std::string>& cells, std::size_t& count, long& line)
{
    count = 0;
    if (at_ >= text_.size() || unclosedQuoteLine_)
        return false;
    line = line_;
    const std::size_t size = text_.size();
    for (;;) {
        if (count == cells.size())
            cells.emplace_back();
        std::string& cell = cells[count++];
        cell.clear();
        while (at_ < size && isSpace(text_[at_]))
            ++at_;
        if (at_ < size && text_[at_] == '"') {
            const long opened = line_;
            ++at_;
            for (;;) {
                const std::size_t stop = text_.find_first_of("\"\r\n", at_);
                if (stop == std::string_view::npos) {
                    // Whatever follows would be read as this one cell: nothing of it is used.
                    unclosedQuoteLine_ = opened;
                    count = 0;
                    return false;
                }
                cell.append(text_.substr(at_, stop - at_));
                at_ = stop;
                if (text_[at_] == '"') {
                    if (at_ + 1 < size && text_[at_ + 1] == '"') {
                        cell += '"';
                        at_ += 2;
                        continue;
                    }
                    ++at_;
                    break;
                }
                // A line break inside the cell is kept as written and counted as one line.
                const std::size_t from = at_;
                skipLineEnd();
                cell.append(text_.substr(from, at_ - from));
            }
        }
        // The unquoted cell, or what follows a closing quote: taken as written, spaces at its end dropped.
        const std::size_t start = at_;
        while (at_ < size && text_[at_] != delimiter_ && !atLineEnd())
            ++at_;
        std::string_view rest = text_.substr(start, at_ - start);
        while (!rest.empty() && isSpace(rest.back()))
            rest.remove_suffix(1);
        cell.append(rest);
        if (at_ >= size)
            return true;
        if (text_[at_] == delimiter_) {
            ++at_;
            continue;
        }
        skipLineEnd();
        return true;
    }
}

std::optional<long> findUnclosedQuote(std::string_view text, char delimiter)
{
    CsvReader reader(text, delimiter);
    std::vector<std::string> cells;
    std::size_t count = 0;
    long line = 0;
    while (reader.next(cells, count, line)) {
    }
    return reader.unclosedQuoteLine();
}

}  // namespace kadrion::cli
