// SPDX-License-Identifier: GPL-3.0-or-later
#include "json_out.h"

#include <QJsonDocument>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kadrion::cli::json {

QJsonValue number(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonValue number(const std::optional<double>& value)
{
    return value ? number(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue flag(const std::optional<bool>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QByteArray document(const QJsonObject& root)
{
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void appendNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[40];
    // Qt keeps a whole double up to 2^53 as an integer and writes it so.
    constexpr double greatestWhole = 9007199254740992.0;
    if (std::fabs(value) <= greatestWhole && std::trunc(value) == value) {
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::int64_t(value));
        out.append(buffer, end);
        return;
    }
    // The shortest digits that read back exactly, as "d.ddde+XX" (the exponent at least two digits).
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, std::size_t(end - buffer));
    const std::size_t e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0), scientific.data() + scientific.size(),
                    exponent);
    // Where the point goes in the plain form: value = 0.digits x 10^point.
    const long point = long(exponent) + 1;
    const long count = long(digits.size());
    const long plainLength = point <= 0 ? 2 - point + count : point < count ? count + 1 : point;
    const long scientificLength = long(scientific.size()) - (negative ? 1 : 0);
    // The plain form on a tie, as Qt chooses.
    if (plainLength > scientificLength) {
        out += scientific;
        return;
    }
    if (negative)
        out += '-';
    if (point <= 0) {
        out += "0.";
        out.append(std::size_t(-point), '0');
        out += digits;
    } else if (point < count) {
        out.append(digits, 0, std::size_t(point));
        out += '.';
        out.append(digits, std::size_t(point));
    } else {
        out += digits;
        out.append(std::size_t(point - count), '0');
    }
}

void appendString(std::string& out, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    const auto escape = [&out](unsigned code) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hex[(code >> shift) & 0xf];
    };
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        const auto next = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
        // C1 controls: U+0080..U+009F, C2 80..C2 9F.
        if (byte == 0xC2 && next(1) >= 0x80 && next(1) < 0xA0) {
            escape(next(1));
            ++i;
            continue;
        }
        // The bidirectional controls: U+202A..U+202E (E2 80 AA..AE) and U+2066..U+2069 (E2 81 A6..A9).
        if (byte == 0xE2 && ((next(1) == 0x80 && next(2) >= 0xAA && next(2) <= 0xAE)
                             || (next(1) == 0x81 && next(2) >= 0xA6 && next(2) <= 0xA9))) {
            escape(0x2000u | ((next(1) & 0x3Fu) << 6) | (next(2) & 0x3Fu));
            i += 2;
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F)
                escape(byte);
            else
                out += c;
        }
    }
    out += '"';
}

void Writer::beforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back())
            out_ += ',';
        first_.back() = false;
    }
}

void Writer::beginObject()
{
    beforeValue();
    out_ += '{';
    first_.push_back(true);
}

void Writer::endObject()
{
    out_ += '}';
    first_.pop_back();
}

void Writer::beginArray()
{
    beforeValue();
    out_ += '[';
    first_.push_back(true);
}

void Writer::endArray()
{
    out_ += ']';
    first_.pop_back();
}

void Writer::key(std::string_view name)
{
    beforeValue();
    appendString(out_, name);
    out_ += ':';
    afterKey_ = true;
}

void Writer::null()
{
    beforeValue();
    out_ += "null";
}

void Writer::boolean(bool value)
{
    beforeValue();
    out_ += value ? "true" : "false";
}

void Writer::number(double value)
{
    beforeValue();
    appendNumber(out_, value);
}

void Writer::number(const std::optional<double>& value)
{
    if (value)
        number(*value);
    else
        null();
}

void Writer::string(std::string_view text)
{
    beforeValue();
    appendString(out_, text);
}

void Writer::string(const char* text)
{
    if (text)
        string(std::string_view(text));
    else
        null();
}

}  // namespace kadrion::cli::json
