// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc's JSON: the rules for its numbers and the one writer of what it prints, a single
// run's indented document and a batch's lines alike, so that both write a value the same way.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadrion::cli::json {

// JSON has no infinities or NaN: such a value is null rather than a bogus number.
QJsonValue number(double value);
// The same; null also when there is no value.
QJsonValue number(const std::optional<double>& value);
// null when there is no value.
QJsonValue flag(const std::optional<bool>& value);

// A single run's answer: one indented object, members in the order of their names, ending with
// a newline.
QByteArray document(const QJsonObject& root);

// `value` as document() writes it: the shortest digits that read back exactly, a whole number
// up to 2^53 without a point or an exponent ("1000000", -0 as "0"), else the shorter of the
// plain and the exponent forms ("1e+16", "1e-04", "0.0001234"); null when not finite.
void appendNumber(std::string& out, double value);

// The UTF-8 text as a JSON string. Control characters (C0, DEL and C1) and the bidirectional
// controls are escaped, so that a line printed to a terminal carries none; a byte that is not
// UTF-8 is kept as it is.
void appendString(std::string& out, std::string_view text);

// Writes one compact JSON value into a string: objects whose members keep the order they are
// written in (a QJsonObject would sort them), numbers and texts as appendNumber and appendString
// write them. The caller pairs every begin with its end and gives each object member a key.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The next member's name; its value follows.
    void key(std::string_view name);

    void null();
    void boolean(bool value);
    void number(double value);
    void number(const std::optional<double>& value);
    void string(std::string_view text);
    // A text or null.
    void string(const char* text);

private:
    void beforeValue();

    std::string& out_;
    std::vector<bool> first_;   // per open container: no member or item written yet
    bool afterKey_ = false;
};

}  // namespace kadrion::cli::json
