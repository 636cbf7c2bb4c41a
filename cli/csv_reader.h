// Reading spreadsheet texts: the encoding as saved, rows with the lines they start on, and cell
// texts made safe to show. Standard C++ only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadrion::cli {

enum class TextEncoding { Utf8, Utf8WithBom, Windows1251 };

struct DecodedText {
    std::string text;           // UTF-8 without a byte order mark
    TextEncoding encoding = TextEncoding::Utf8;
    bool replaced = false;      // bytes that are not UTF-8 after a byte order mark became U+FFFD
};

// The text as UTF-8: after a UTF-8 byte order mark, or when all of it is UTF-8, as it is;
// otherwise read as Windows-1251 (what Russian spreadsheets save).
DecodedText decodeCsvText(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// A text from a file as a message may show it: control characters (C0, DEL, C1) and bytes that
// are not UTF-8 written as \xHH or \u00HH, so nothing from the file reaches the terminal as a
// command. keepLayout keeps tabs and line breaks (for a quoted output cell).
std::string shownText(std::string_view text, bool keepLayout = false);

// RFC 4180 rows: cells separated by the delimiter, quoted cells with doubled quotes and line
// breaks, spaces around a cell dropped; CR, LF and CRLF each end one line.
class CsvReader {
public:
    CsvReader(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

    // The next row's cells (cells[0..count)); false at the end of the text or at a quote that is
    // never closed (then unclosedQuoteLine() says where it opened). line: where the row starts, from 1.
    bool next(std::vector<std::string>& cells, std::size_t& count, long& line);
    std::optional<long> unclosedQuoteLine() const { return unclosedQuoteLine_; }

private:
    bool atLineEnd() const;
    void skipLineEnd();
    bool isSpace(char c) const { return c == ' ' || (c == '\t' && delimiter_ != '\t'); }

    std::string_view text_;
    char delimiter_;
    std::size_t at_ = 0;
    long line_ = 1;
    std::optional<long> unclosedQuoteLine_;
};

// The line where a quote opened and is never closed, or nullopt when every quote closes.
std::optional<long> findUnclosedQuote(std::string_view text, char delimiter);

}  // namespace kadrion::cli
