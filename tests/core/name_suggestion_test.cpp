/*
 * Checks that a misspelt name is matched to the closest valid one, or to nothing when none is
 * close enough, and that the hint built from it lists the valid names and adds a suggestion only
 * when there is one.
 */
#include "platform/core/name_suggestion.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(NameSuggestionTest, NearestNameIsAnEditOrTwoAwayOrNothing) {
    const std::vector<std::string_view> fields = {"baseVelocity", "life", "hazard", "isDead",
                                                  "attackAreaRadius"};
    struct Case {
        const char* wrong;
        const char* nearest;
    };
    const Case cases[] = {
        {"baseVelocty", "baseVelocity"},   // a letter left out
        {"basevelocity", "baseVelocity"},  // case
        {"lfie", "life"},                  // neighbours swapped
        {"attackAreaRadios", "attackAreaRadius"},
        {"speed", ""},  // nothing like it
        {"lif", "life"},
        {"x", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestName(c.wrong, fields), c.nearest) << c.wrong;
    EXPECT_EQ(ValidNamesHint("fields", "lfie", {"life", "hazard"}),
              "; the fields are life, hazard (did you mean 'life'?)");
    EXPECT_EQ(ValidNamesHint("fields", "speed", {"life"}), "; the fields are life");
    // With no valid names there is nothing to list, so the whole hint is empty instead of ending
    // in a blank list.
    EXPECT_EQ(ValidNamesHint("fields", "speed", {}), "");
}

}  // namespace
}  // namespace platform
