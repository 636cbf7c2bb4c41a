// SPDX-License-Identifier: GPL-3.0-or-later
#include "text.h"

#include <atomic>

namespace kadrion::text {

namespace {

std::atomic<Lookup> installed{nullptr};

std::string withCount(std::string_view pattern, long long n)
{
    std::string out;
    const std::string number = std::to_string(n);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'n') {
            out += number;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

void setLookup(Lookup lookup) noexcept { installed.store(lookup, std::memory_order_release); }

std::string translate(const char* context, const char* source)
{
    if (const Lookup lookup = installed.load(std::memory_order_acquire)) {
        std::string found = lookup(context, source, -1);
        if (!found.empty())
            return found;
    }
    return source;
}

std::string arg(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t index = std::size_t(pattern[i + 1] - '1');
            if (index < args.size()) {
                out += *(args.begin() + index);
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

int russianPluralForm(long long n) noexcept
{
    const unsigned long long a = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const unsigned long long lastTwo = a % 100;
    const unsigned long long last = a % 10;
    if (last == 1 && lastTwo != 11)
        return 0;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return 1;
    return 2;
}

std::string countText(const char* context, long long n, const char* one, const char* few, const char* many)
{
    if (const Lookup lookup = installed.load(std::memory_order_acquire)) {
        const std::string found = lookup(context, many, n);
        if (!found.empty())
            return withCount(found, n);
    }
    const char* forms[] = {one, few, many};
    return withCount(forms[russianPluralForm(n)], n);
}

}  // namespace kadrion::text
