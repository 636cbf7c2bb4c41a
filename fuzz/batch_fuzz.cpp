// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the CSV batch reader over arbitrary bytes, in both output formats. Rows come with
// strictly increasing lines; an input that ends inside a quote is refused by the line the quote
// opened on, with nothing planned; every output, message and note is UTF-8 without control
// characters a terminal would act on, and each JSON line is one valid JSON object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch.h"
#include "fuzz_check.h"

namespace {

using namespace kadrion::cli;

// Well-formed UTF-8, checked here apart from the reader's own decoder.
bool wellFormedUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t code = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            n = 2, code = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3, code = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4, code = b & 0x07;
        } else {
            return false;
        }
        if (i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

// No C0 control but the layout ones allowed, no DEL, no C1 (U+0080..U+009F).
bool noControls(std::string_view s, std::string_view allowed)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b < 0x20 && allowed.find(char(b)) == std::string_view::npos) || b == 0x7F)
            return false;
        if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0)
            return false;
    }
    return true;
}

// A strict JSON reader that only says whether the text is one value.
class Json {
public:
    explicit Json(std::string_view s) : s_(s) {}
    bool object()
    {
        space();
        if (!objectValue())
            return false;
        space();
        return at_ == s_.size();
    }

private:
    bool value(int depth)
    {
        if (depth > 64 || at_ >= s_.size())
            return false;
        switch (s_[at_]) {
        case '{': return objectValue(depth);
        case '[': return arrayValue(depth);
        case '"': return string();
        case 't': return word("true");
        case 'f': return word("false");
        case 'n': return word("null");
        default: return number();
        }
    }
    bool objectValue(int depth = 0)
    {
        if (!eat('{'))
            return false;
        space();
        if (eat('}'))
            return true;
        for (;;) {
            space();
            if (!string())
                return false;
            space();
            if (!eat(':'))
                return false;
            space();
            if (!value(depth + 1))
                return false;
            space();
            if (eat('}'))
                return true;
            if (!eat(','))
                return false;
        }
    }
    bool arrayValue(int depth)
    {
        eat('[');
        space();
        if (eat(']'))
            return true;
        for (;;) {
            space();
            if (!value(depth + 1))
                return false;
            space();
            if (eat(']'))
                return true;
            if (!eat(','))
                return false;
        }
    }
    bool string()
    {
        if (!eat('"'))
            return false;
        while (at_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[at_++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (at_ >= s_.size())
                    return false;
                const char e = s_[at_++];
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k, ++at_)
                        if (at_ >= s_.size() || std::string_view("0123456789abcdefABCDEF").find(s_[at_]) == std::string_view::npos)
                            return false;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool number()
    {
        eat('-');
        if (eat('0')) {
        } else if (!digits()) {
            return false;
        }
        if (eat('.') && !digits())
            return false;
        if (eat('e') || eat('E')) {
            if (!eat('+'))
                eat('-');
            if (!digits())
                return false;
        }
        return true;
    }
    bool digits()
    {
        const std::size_t from = at_;
        while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9')
            ++at_;
        return at_ > from;
    }
    bool word(std::string_view w)
    {
        if (s_.substr(at_, w.size()) != w)
            return false;
        at_ += w.size();
        return true;
    }
    bool eat(char c)
    {
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void space()
    {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
            ++at_;
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

// The line a quote opens on and never closes (0: every quote closes), by the rules of RFC 4180
// as the batch reads them: a quote opens a cell only at its start (after spaces), a doubled quote
// inside stays in it, and text after the closing quote is plain. CR, LF and CRLF are one line each.
long unclosedQuoteLine(std::string_view text, char delimiter)
{
    enum { cellStart, plain, quoted, quoteSeen } state = cellStart;
    long line = 1, opened = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool lineEnd = c == '\n' || c == '\r';
        if (lineEnd && !(c == '\n' && i > 0 && text[i - 1] == '\r'))
            ++line;
        switch (state) {
        case cellStart:
            if (c == '"')
                state = quoted, opened = line;
            else if (c != delimiter && !lineEnd && c != ' ' && c != '\t')
                state = plain;   // a tab is either the delimiter or a space before the cell
            break;
        case plain:
            if (c == delimiter || lineEnd)
                state = cellStart;
            break;
        case quoted:
            if (c == '"')
                state = quoteSeen;
            break;
        case quoteSeen:
            if (c == '"')
                state = quoted;
            else if (c == delimiter || lineEnd)
                state = cellStart;
            else
                state = plain;
            break;
        }
    }
    return state == quoted ? opened : 0;
}

// "строка N: кавычка открыта…" at the start: the message of an unclosed quote (a column named so
// is only echoed later in another message).
bool quoteRefusal(std::string_view error)
{
    constexpr std::string_view head = "строка ";
    if (error.substr(0, head.size()) != head)
        return false;
    error.remove_prefix(head.size());
    while (!error.empty() && error[0] >= '0' && error[0] <= '9')
        error.remove_prefix(1);
    return error.substr(0, std::string_view(": кавычка открыта").size()) == ": кавычка открыта";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (BatchFormat format : {BatchFormat::Csv, BatchFormat::JsonLines}) {
        std::string out;
        std::vector<int> lines;
        BatchOptions options;
        options.format = format;
        options.write = [&](std::string_view piece) {
            out += piece;
            return true;
        };
        options.onRow = [&](const BatchRow& row) {
            FUZZ_CHECK(lines.empty() ? row.line >= 2 : row.line > lines.back());
            lines.push_back(row.line);
            FUZZ_CHECK(row.ok == row.message.empty());
            FUZZ_CHECK(wellFormedUtf8(row.message) && noControls(row.message, ""));
            FUZZ_CHECK(row.ok || row.message.rfind("строка " + std::to_string(row.line) + ": ", 0) == 0);
            FUZZ_CHECK(wellFormedUtf8(row.name));
        };
        const BatchSummary summary = runBatch(input, options);

        FUZZ_CHECK(wellFormedUtf8(summary.error) && noControls(summary.error, ""));
        FUZZ_CHECK(wellFormedUtf8(summary.note) && noControls(summary.note, ""));
        FUZZ_CHECK(summary.rows == lines.size());
        FUZZ_CHECK(!summary.outputFailed);

        // A quote in a Windows-1251 or UTF-8 text is the same byte: the raw input tells. (UTF-16
        // and UTF-32, named by a mark or by NUL bytes at the start, are converted first: not told.)
        std::string_view text = input;
        while (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        const bool wide = input.substr(0, 2) == "\xFF\xFE" || input.substr(0, 2) == "\xFE\xFF"
                          || input.substr(0, 4).find('\0') != std::string_view::npos;
        if (const long opened = wide ? 0 : unclosedQuoteLine(text, summary.delimiter)) {
            FUZZ_CHECK(summary.usageError);
            FUZZ_CHECK(summary.error.rfind("строка " + std::to_string(opened) + ": кавычка открыта", 0) == 0);
            FUZZ_CHECK(lines.empty() && out.empty());
        } else if (!wide) {
            FUZZ_CHECK(!quoteRefusal(summary.error));
        }

        FUZZ_CHECK(wellFormedUtf8(out));
        if (format == BatchFormat::JsonLines) {
            FUZZ_CHECK(noControls(out, "\n"));
            std::size_t objects = 0;
            for (std::size_t from = 0; from < out.size();) {
                const std::size_t end = out.find('\n', from);
                FUZZ_CHECK(end != std::string::npos);
                FUZZ_CHECK(Json(std::string_view(out).substr(from, end - from)).object());
                ++objects;
                from = end + 1;
            }
            FUZZ_CHECK(objects == lines.size());
        } else {
            FUZZ_CHECK(noControls(out, "\t\r\n"));
        }
    }
    return 0;
}
