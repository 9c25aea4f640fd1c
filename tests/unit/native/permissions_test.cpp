/*
 * Checks how the facilities of a desktop turn into permission statuses, using a probe whose
 * answers are plain fields. Checking a permission reads one facility and gives "granted" or
 * "not_determined". Requesting one may also act, but only for accessibility, where it can switch
 * the bus on through the probe. The last tests fix the list of kinds and its order, which has to
 * agree with the bridge's own table.
 */
#include "os/permissions.h"

#include "bridge/command_table.h"

#include <gtest/gtest.h>

namespace parlex::os {
namespace {

// A desktop whose facilities the test switches on and off; it counts the requests to switch the
// accessibility bus on, which succeed only when `accessibilityService` is there.
struct FakeProbe : PermissionProbe {
    bool accessibility = false;
    bool accessibilityService = true;
    bool shortcuts = false;
    bool capture = false;
    bool notifications = false;
    int enableCalls = 0;

    bool accessibilityEnabled() override { return accessibility; }
    // A successful call also sets `accessibility`, so a later check or request on the same probe
    // sees the bus as on.
    bool enableAccessibility() override {
        ++enableCalls;
        if (accessibilityService) accessibility = true;
        return accessibilityService;
    }
    bool globalShortcutsAvailable() override { return shortcuts; }
    bool audioCaptureAllowed() override { return capture; }
    bool notificationServiceAvailable() override { return notifications; }
};

TEST(Permissions, EachKindFollowsItsOwnFacility) {
    struct Case {
        const char* kind;
        // A pointer to member lets one loop switch a different field of the probe for each kind.
        bool FakeProbe::*facility;
    };
    for (const Case& c : {Case{"accessibility", &FakeProbe::accessibility},
                          Case{"input_monitoring", &FakeProbe::shortcuts},
                          Case{"microphone", &FakeProbe::capture},
                          Case{"notifications", &FakeProbe::notifications}}) {
        // Both directions are needed: with all but its own facility on, the kind must not be
        // granted, and with its own alone on, it must be. Together they catch a kind wired to the
        // wrong field.
        FakeProbe everythingElse;
        everythingElse.accessibility = everythingElse.shortcuts = everythingElse.capture =
            everythingElse.notifications = true;
        everythingElse.*c.facility = false;
        EXPECT_EQ(checkPermission(everythingElse, c.kind), "not_determined") << c.kind;

        FakeProbe onlyThis;
        onlyThis.*c.facility = true;
        EXPECT_EQ(checkPermission(onlyThis, c.kind), "granted") << c.kind;
    }
}

// Kinds are matched exactly, so a capital letter or a trailing space makes a kind unknown even
// with every facility on.
TEST(Permissions, UnknownKindsAndOtherSpellingsAreNotDetermined) {
    FakeProbe all;
    all.accessibility = all.shortcuts = all.capture = all.notifications = true;
    for (const char* kind : {"Accessibility", "MICROPHONE", "microphone ", "camera", ""}) {
        EXPECT_EQ(checkPermission(all, kind), "not_determined") << kind;
        EXPECT_EQ(requestPermission(all, kind), "not_determined") << kind;
    }
    EXPECT_EQ(all.enableCalls, 0);
}

TEST(Permissions, RequestingAccessibilitySwitchesTheBusOnOnlyWhereItIsOff) {
    FakeProbe off;
    EXPECT_EQ(requestPermission(off, "accessibility"), "granted");
    EXPECT_EQ(off.enableCalls, 1);

    // The first request left the bus on, so this one is granted without another call and the count
    // stays at 1.
    EXPECT_EQ(requestPermission(off, "accessibility"), "granted");
    EXPECT_EQ(off.enableCalls, 1);

    FakeProbe noService;
    noService.accessibilityService = false;
    EXPECT_EQ(requestPermission(noService, "accessibility"), "not_determined");
}

// accessibilityService is on by default here, so a request that strayed into enabling the bus
// would succeed and show up in both the counter and the field.
TEST(Permissions, RequestingAnotherKindChangesNothing) {
    FakeProbe off;
    for (const char* kind : {"input_monitoring", "microphone", "notifications"}) {
        EXPECT_EQ(requestPermission(off, kind), "not_determined") << kind;
    }
    EXPECT_EQ(off.enableCalls, 0);
    EXPECT_FALSE(off.accessibility);
}

TEST(Permissions, CheckAllAnswersEveryKindInOrder) {
    using Statuses = std::vector<std::pair<std::string, std::string>>;
    FakeProbe probe;
    probe.accessibility = true;
    probe.capture = true;
    EXPECT_EQ(checkAllPermissions(probe), (Statuses{{"accessibility", "granted"},
                                                    {"input_monitoring", "not_determined"},
                                                    {"microphone", "granted"},
                                                    {"notifications", "not_determined"}}));
}

// The pages ask about the kinds the host API's table names; the host answers for exactly those.
TEST(Permissions, KindsAreTheHostApisPermissionKinds) {
    FakeProbe probe;
    QStringList answered;
    for (const auto& [kind, status] : checkAllPermissions(probe)) answered << QString::fromStdString(kind);
    // List equality includes order, so a new kind has to be added at the same position on both
    // sides.
    EXPECT_EQ(answered, bridge::enumValues(QStringLiteral("PermissionKind")));
}

}  // namespace
}  // namespace parlex::os
