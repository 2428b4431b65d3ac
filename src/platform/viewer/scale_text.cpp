/*
 * Turns a drawing-scale text into a number: parseScaleText splits it on spaces and tabs, then
 * accepts one word, a number or fraction, or two words where only the second has a slash, summing
 * whole and fraction. readNumber takes digits and dots only, so signs, exponents and letters fail,
 * and every failure ends as 0.
 */
#include "platform/viewer/scale_text.h"

#include <charconv>
#include <string>
#include <vector>

namespace brevan::viewer {

namespace {

bool readNumber(std::string_view s, double& out) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.')) return false;
    std::string t(s);
    if (t.front() == '.') t.insert(t.begin(), '0');
    auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    // The end check rejects extra text: for "1.2.3" parsing stops at the second dot, so the word
    // fails.
    return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

bool readFraction(std::string_view s, double& out) {
    std::size_t slash = s.find('/');
    if (slash == std::string_view::npos) return readNumber(s, out);
    double num = 0, den = 0;
    // "3/0" fails here, and so does "1/2/3", since its denominator "2/3" holds a slash.
    if (!readNumber(s.substr(0, slash), num) || !readNumber(s.substr(slash + 1), den) || den == 0) return false;
    out = num / den;
    return true;
}

}  // namespace

double parseScaleText(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    double value = 0;
    // "1 1/2" gives 1 + 0.5 = 1.5; "1 2" and three-word texts fall through to 0.
    if (words.size() == 1) {
        if (readFraction(words[0], value)) return value;
    } else if (words.size() == 2 && words[0].find('/') == std::string_view::npos &&
               words[1].find('/') != std::string_view::npos) {
        double whole = 0, fraction = 0;
        if (readNumber(words[0], whole) && readFraction(words[1], fraction)) return whole + fraction;
    }
    return 0;
}

}  // namespace brevan::viewer
