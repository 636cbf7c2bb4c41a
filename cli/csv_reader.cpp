#include "csv_reader.h"

#include <array>
#include <cstdint>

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

void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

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

DecodedText decodeCsvText(std::string_view bytes)
{
    DecodedText decoded;
    if (bytes.substr(0, byteOrderMark.size()) == byteOrderMark) {
        bytes.remove_prefix(byteOrderMark.size());
        decoded.encoding = TextEncoding::Utf8WithBom;
        decoded.text.reserve(bytes.size());
        // The mark says UTF-8: a stray byte is shown as the replacement character, not re-read.
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t length = sequenceLength(bytes, at);
            if (length == 0) {
                decoded.text += replacementCharacter;
                decoded.replaced = true;
                ++at;
            } else {
                decoded.text.append(bytes.substr(at, length));
                at += length;
            }
        }
        return decoded;
    }
    if (isValidUtf8(bytes)) {
        decoded.text.assign(bytes);
        return decoded;
    }
    decoded.encoding = TextEncoding::Windows1251;
    decoded.text.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            decoded.text += c;
        else if (byte >= 0xC0)
            appendUtf8(decoded.text, 0x0410 + (byte - 0xC0u));   // А..я in order
        else
            appendUtf8(decoded.text, windows1251High[byte - 0x80u]);
    }
    return decoded;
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
