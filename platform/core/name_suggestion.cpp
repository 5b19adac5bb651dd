/*
 * Builds the tail of an error message about an unknown name. ValidNamesHint lists the valid names
 * and asks NearestName for a guess; that scores each candidate with EditDistance and keeps the
 * closest one that is near enough. Nothing is kept between calls.
 */
#include "platform/core/name_suggestion.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Optimal string alignment distance (Damerau-Levenshtein without repeated edits
// of one substring), case-insensitive.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // One flat table, row by row: at(i, j) is the distance between the first i characters of a and
    // the first j of b.
    std::vector<std::size_t> d((n + 1) * (m + 1));
    const auto at = [m, &d](std::size_t i, std::size_t j) -> std::size_t& {
        return d[i * (m + 1) + j];
    };
    for (std::size_t i = 0; i <= n; ++i)
        at(i, 0) = i;
    for (std::size_t j = 0; j <= m; ++j)
        at(0, j) = j;
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            std::size_t best =
                std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            // Two swapped neighbours cost one edit instead of two: for "nmae" and "name", at(3, 3)
            // becomes at(1, 1) + 1 = 1.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1]))
                best = std::min(best, at(i - 2, j - 2) + 1);
            at(i, j) = best;
        }
    }
    return at(n, m);
}

}  // namespace

std::string NearestName(std::string_view wrong, const std::vector<std::string_view>& names) {
    std::string_view best;
    std::size_t bestDistance = 0;
    for (std::string_view name : names) {
        const std::size_t distance = EditDistance(wrong, name);
        // Integer division: a longer name of 6 to 8 characters allows two edits. Below 3 the
        // quotient is 0, so the lower bound of 1 still lets one slip through.
        const std::size_t allowed =
            std::max<std::size_t>(1, std::max(wrong.size(), name.size()) / 3);
        if (distance > allowed) continue;
        // The strict comparison keeps the earlier name on a tie, so the order of the list decides.
        if (best.empty() || distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    return std::string(best);
}

std::string ValidNamesHint(std::string_view what, std::string_view wrong,
                           const std::vector<std::string_view>& names) {
    if (names.empty()) return {};
    std::string text = "; the ";
    text += what;
    text += " are ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += ", ";
        text += names[i];
    }
    const std::string nearest = NearestName(wrong, names);
    if (!nearest.empty()) text += " (did you mean '" + nearest + "'?)";
    return text;
}

}  // namespace platform
