#include "driver/probe.h"

#include <locale>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

namespace {

// Reads the leading number of `text` in the C locale, whatever the
// program's locale is; fails on no number and on a value beyond the type.
template <typename Number>
bool parse_leading(const std::string &text, Number &value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    Number parsed{};
    in >> parsed;
    if (in.fail())
        return false;
    value = parsed;
    return true;
}

// Put before every check pattern. ANYCRLF: "." matches neither a carriage
// return nor a line feed, as the checks were written for. LIMIT_MATCH bounds
// the engine's steps for one search (a few milliseconds), LIMIT_HEAP its
// memory in KiB: a reply that would take more is not found.
const char kCheckLimits[] = "(*LIMIT_MATCH=1000000)(*LIMIT_HEAP=65536)(*ANYCRLF)";

} // namespace

const QRegularExpression &Probe::shared_pattern(const std::string &text)
{
    // Never freed: a worker may still search while the program exits.
    static std::mutex lock;
    static auto *const compiled = new std::map<std::string, std::unique_ptr<const QRegularExpression>>;
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<const QRegularExpression> &pattern = (*compiled)[text];
    if (!pattern) {
        auto made = std::make_unique<QRegularExpression>(QLatin1String(kCheckLimits) + QString::fromStdString(text));
        // Compiled here, under the lock, so that later searches only read it.
        made->optimize();
        pattern = std::move(made);
    }
    return *pattern;
}

bool Probe::reply_search(const std::string &pattern)
{
    return reply_search(shared_pattern(pattern));
}

std::string Probe::letters_in_order(const char *letters)
{
    std::string pattern = "(?m:^)";
    for (const char *letter = letters; *letter; ++letter) {
        const std::string escaped = QRegularExpression::escape(QString(QLatin1Char(*letter))).toStdString();
        pattern += "[^" + escaped + "\\r\\n]*+" + escaped;
    }
    return pattern;
}

bool Probe::parse_int(const std::string &text, int &value)
{
    return parse_leading(text, value);
}

bool Probe::parse_float(const std::string &text, float &value)
{
    return parse_leading(text, value);
}

bool Probe::reply_int(int group, int &value) const
{
    return parse_int(reply_match.captured(group).toStdString(), value);
}

bool Probe::reply_float(int group, float &value) const
{
    return parse_float(reply_match.captured(group).toStdString(), value);
}

bool Probe::check_register_read(int digit, NotifyText signal)
{
    if (!reply_search("#[BS]M GPR" + std::to_string(digit) + "=(.*)\\*"))
        return false;
    (this->*signal)(reply_group(1));
    return true;
}

bool Probe::check_accept(Notify signal)
{
    (this->*signal)();
    return true;
}

bool Probe::check_contains(const char *word, Notify signal)
{
    if (!reply_contains(word))
        return false;
    (this->*signal)();
    return true;
}

bool Probe::check_matches(const std::string &pattern, Notify signal)
{
    if (!reply_search(pattern))
        return false;
    (this->*signal)();
    return true;
}
