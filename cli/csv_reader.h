// SPDX-License-Identifier: GPL-3.0-or-later
// Reading spreadsheet texts: the encoding as saved, rows with the lines they start on, and cell
// texts made safe to show. Standard C++ only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadrion::cli {

enum class TextEncoding { Utf8, Utf8WithBom, Windows1251, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

// The encoding as a note names it: "UTF-8", "UTF-16 LE", "Windows-1251", ...
std::string_view encodingName(TextEncoding encoding);

// A spreadsheet's bytes as the reader takes them. Quotes, delimiters and line breaks are the same
// bytes in UTF-8 and Windows-1251, so those are split as they are and each cell is decoded after
// (no copy of the whole input); UTF-16 and UTF-32 are converted to UTF-8 first.
struct CsvText {
    TextEncoding encoding = TextEncoding::Utf8;
    std::string_view raw;           // the input past its byte order marks (UTF-8, Windows-1251)
    std::string converted;          // UTF-16 and UTF-32 input as UTF-8, past its byte order marks
    bool isConverted = false;
    // Lines (from 1, of text()) holding bytes that are not of the encoding: they read as U+FFFD.
    std::vector<long> badLines;     // the first maxListedBadLines of them
    std::size_t badLineCount = 0;
    bool decodeCells = false;       // cells of text() need decodeCell

    static constexpr std::size_t maxListedBadLines = 10;

    std::string_view text() const { return isConverted ? std::string_view(converted) : raw; }
    // A cell split from text() as UTF-8: Windows-1251 converted, bytes that are not UTF-8 as U+FFFD.
    void decodeCell(std::string& cell) const;
};

// How the bytes are read. A byte order mark (UTF-8, UTF-16 or UTF-32, LE or BE) names the
// encoding, and marks repeated after it are dropped; without one, NUL bytes in the pattern of
// ASCII in UTF-16 or UTF-32 (the header is ASCII) name it. Otherwise the text is UTF-8 when at
// least 9 in 10 of the lines holding non-ASCII bytes are well-formed UTF-8, or when at most two
// are not and the well-formed ones outnumber them; the other lines' stray bytes read as U+FFFD.
// Else it is Windows-1251 (what Russian spreadsheets save).
CsvText readCsvText(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// The code point at text[at], moving at past it; a byte that starts no well-formed UTF-8 sequence
// gives nullopt and moves at by one.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at);

// The code point (up to U+10FFFF) as UTF-8 at the end of out.
void appendUtf8(std::string& out, char32_t code);

// The bidirectional controls (U+202A..U+202E, U+2066..U+2069): a name holding one shows its
// neighbours in another order than they are.
inline bool isBidiControl(char32_t code)
{
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// A text from a file as a message may show it: control characters (C0, DEL, C1) and bytes that
// are not UTF-8 written as \xHH or \u00HH, the bidirectional controls as \uHHHH, so nothing from
// the file reaches the terminal as a command or turns the text around. keepLayout keeps tabs and
// line breaks (for a quoted output cell).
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
