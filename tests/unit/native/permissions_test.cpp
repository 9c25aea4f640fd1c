#include "os/permissions.h"

#include <gtest/gtest.h>

namespace parlex::os {
namespace {

TEST(Permissions, GrantsTheFourKindsExactlyAndNothingElse) {
    for (const char* kind : {"accessibility", "input_monitoring", "microphone", "notifications"}) {
        EXPECT_EQ(checkPermission(kind), "granted") << kind;
        EXPECT_EQ(requestPermission(kind), "granted") << kind;
    }
    for (const char* kind : {"Accessibility", "MICROPHONE", "microphone ", "camera", ""}) {
        EXPECT_EQ(checkPermission(kind), "not_determined") << kind;
        EXPECT_EQ(requestPermission(kind), "not_determined") << kind;
    }
}

TEST(Permissions, CheckAllAnswersEveryKind) {
    using Statuses = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(checkAllPermissions(), (Statuses{{"accessibility", "granted"},
                                               {"input_monitoring", "granted"},
                                               {"microphone", "granted"},
                                               {"notifications", "granted"}}));
}

}  // namespace
}  // namespace parlex::os
