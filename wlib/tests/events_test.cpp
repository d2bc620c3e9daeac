/*
 * Checks the order in which WEvent dispatches to its handlers and the start, run and end sequence
 * of WExeApplication.
 */
#include "wapplication.h"
#include "wevent.h"

#include <gtest/gtest.h>

#include <string>

TEST(WEvent, LatestConnectedRunsFirstAndDispatchStopsAtTrue) {
    WEvent<WEventData> event;
    std::string order;
    event.Connect([&](WObject*, WEventData&) { return order += "a", false; });
    int b = event.Connect([&](WObject*, WEventData&) { return order += "b", true; });
    event.Connect([&](WObject*, WEventData&) { return order += "c", false; });
    WEventData data;
    // Handlers run from latest to earliest. c returns false so dispatch goes on, and b returns
    // true, so a never runs and Fire returns true.
    EXPECT_TRUE(event.Fire(nullptr, data));
    EXPECT_EQ(order, "cb");
    event.Disconnect(b);
    order.clear();
    // With b disconnected, c and a both return false, so Fire returns false.
    EXPECT_FALSE(event.Fire(nullptr, data));
    EXPECT_EQ(order, "ca");
}

TEST(WApplication, RunSequenceSkipsRunWhenAbortedAndReturnsTheExitCode) {
    for (bool abort : {false, true}) {
        WExeApplication app;
        std::string order;
        app.StartEvent.Connect([&](WObject*, WApplicationEventData& d) {
            // Each pass builds a new application, so Start always sees fresh data.
            EXPECT_FALSE(d.abort);
            EXPECT_EQ(d.exitCode, 0);
            order += "S";
            d.abort = abort;
            d.exitCode = abort ? -1 : 3;
            return true;
        });
        app.RunEvent.Connect([&](WObject*, WApplicationEventData&) { return order += "R", true; });
        app.EndEvent.Connect([&](WObject*, WApplicationEventData&) { return order += "E", true; });
        // Start sets the exit code to 3, or to -1 with abort, and Run returns it. End runs either
        // way, while Run is skipped on abort.
        EXPECT_EQ(app.Run(0, nullptr), abort ? -1 : 3);
        EXPECT_EQ(order, abort ? "SE" : "SRE");
    }
}
