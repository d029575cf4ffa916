/*
 * Tests how a TaskManager updates its task list in one pass and how the global pause and freeze
 * state stops the task clock. A Fixture builds one LogTask per letter and joins each task to a
 * shared manager in order. Log then records the order of updates and Order the list left
 * afterwards. Tasks join or leave a list by setting their TaskManager, so the tests do that inside
 * OnUpdate to check that the pass survives the list changing under it. The clock tests move a
 * FakeClock and read TaskTime after each pause or freeze change.
 */
#include "kestrum-framework/taskmanager.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fakeclock.h"

namespace fw = kestrum::framework;

namespace {

// A task that logs its updates and runs an optional action inside OnUpdate.
struct LogTask : fw::Task {
    // The log is owned by the caller and must outlive the task, since every update appends the
    // task's Name to it.
    LogTask(std::string name, std::vector<std::string>* log) : log(log) { Name = std::move(name); }
    void OnUpdate() override {
        log->push_back(Name);
        if (action) action();
    }
    std::vector<std::string>* log;
    std::function<void()> action;
};

// Task names are single letters, so the string "ABCDE" gives five tasks that join the manager in
// that order.
struct Fixture {
    std::vector<std::string> log;
    std::shared_ptr<fw::TaskManager> manager = std::make_shared<fw::TaskManager>();
    std::vector<std::shared_ptr<LogTask>> tasks;

    explicit Fixture(const std::string& names) {
        for (char c : names) {
            auto task = std::make_shared<LogTask>(std::string(1, c), &log);
            task->TaskManager(manager);
            tasks.push_back(task);
        }
    }
    // This maps 'A' to index 0, so it only works for letters that were in the names given to the
    // constructor.
    LogTask& operator[](char c) { return *tasks[static_cast<std::size_t>(c - 'A')]; }
    std::string Log() const {
        std::string s;
        for (const auto& n : log) s += n;
        return s;
    }
    // This reads the manager's own list, so it shows where joins and removals left each task, not
    // the order in which tasks ran.
    std::string Order() const {
        std::string s;
        for (const auto& t : manager->Tasks) s += t->Name;
        return s;
    }
};

}  // namespace

TEST(TaskManager, PassWithRemovalsUpdatesEachRemainingTaskOnce) {
    testsupport::FakeClock clock;
    struct Case {
        const char* what;
        char actor;
        std::string removes;  // tasks the actor takes out of the list during its update
        const char* updated;
        const char* after;
    };
    // Each row names the actor whose update removes the listed tasks, then gives the expected
    // update log and the list left afterwards. When C removes itself and A, the pass still reaches
    // D and E even though the earlier entries have gone, so the log stays ABCDE. When B removes D,
    // D is never reached and the log is ABCE.
    const Case cases[] = {
        {"a task removes itself", 'C', "C", "ABCDE", "ABDE"},
        {"the first task removes itself", 'A', "A", "ABCDE", "BCDE"},
        {"the first task removes itself and a later one", 'A', "AE", "ABCD", "BCD"},
        {"a task removes itself and an earlier one", 'C', "CA", "ABCDE", "BDE"},
        {"a task removes an earlier task", 'D', "B", "ABCDE", "ACDE"},
        {"a task removes a later task", 'B', "D", "ABCE", "ABCE"},
        {"the last task removes everything", 'E', "ABCDE", "ABCDE", ""},
        {"a task rejoins at the end of the list", 'B', "", "ABCDE", "ACDEB"},
    };
    for (const auto& c : cases) {
        Fixture f("ABCDE");
        // Taking a task out means setting its manager to null. An empty removal list makes the
        // actor set the same manager again, which moves it to the end of the list (ACDEB). It is
        // then reached a second time but still logs once, because it already carries this pass's
        // stamp.
        f[c.actor].action = [&f, &c] {
            for (char r : c.removes) f[r].TaskManager(nullptr);
            if (c.removes.empty()) f[c.actor].TaskManager(f.manager);
        };
        f.manager->Update(1);
        EXPECT_EQ(f.Log(), c.updated) << c.what;
        EXPECT_EQ(f.Order(), c.after) << c.what;
    }
}

TEST(TaskManager, TaskAddedDuringPassIsReachedUnlessStampIsZero) {
    testsupport::FakeClock clock;
    for (int stamp : {1, 0}) {
        Fixture f("AB");
        auto late = std::make_shared<LogTask>("X", &f.log);
        // A joins X during its own update, so X is added to the end of a list that is already
        // being walked.
        f['A'].action = [&] { late->TaskManager(f.manager); };
        f.manager->Update(stamp);
        // A fresh task carries stamp 0, so a pass with stamp 0 skips it (and every other fresh task).
        EXPECT_EQ(f.Log(), stamp == 1 ? "ABX" : "") << "stamp " << stamp;
    }
}

TEST(TaskManager, SkipRules) {
    testsupport::FakeClock clock;
    Fixture f("ABCD");
    f['A'].UpdateStamp = 7;   // already updated with this stamp
    f['B'].Enabled(false);    // disabled
    f['C'].Pausable = false;  // runs while paused
    // A is skipped because its stamp already equals the pass stamp 7, and B is skipped because it
    // is disabled. C and D both run.
    f.manager->Update(7);
    EXPECT_EQ(f.Log(), "CD");

    f.log.clear();
    fw::SetTasksPaused(true);
    f.manager->Update(8);
    EXPECT_EQ(f.Log(), "C") << "only tasks that are not pausable run while paused";

    f.log.clear();
    fw::SetTasksPaused(false);
    // Paused is cleared first, so this pass checks freezing on its own. Even the non-pausable C
    // stays idle.
    fw::SetTasksFrozen(true);
    f.manager->Update(9);
    EXPECT_EQ(f.Log(), "") << "nothing runs while frozen";
}

TEST(TaskManager, JudgesTheStoredEnabledFlagAndFreezingStopsThePass) {
    testsupport::FakeClock clock;
    // Enabled() is overridden to always report true, so this checks which source the manager
    // consults.
    struct AlwaysEnabled : LogTask {
        using LogTask::LogTask;
        bool Enabled() const override { return true; }
        using LogTask::Enabled;
    };
    std::vector<std::string> log;
    auto manager = std::make_shared<fw::TaskManager>();
    auto a = std::make_shared<AlwaysEnabled>("A", &log);
    auto b = std::make_shared<LogTask>("B", &log);
    auto c = std::make_shared<LogTask>("C", &log);
    for (auto t : std::vector<std::shared_ptr<fw::Task>>{a, b, c}) t->TaskManager(manager);
    a->Enabled(false);
    b->action = [] { fw::SetTasksFrozen(true); };
    // A is skipped despite its override, so the pass reads the stored flag. B freezes the tasks
    // during its update and C never runs, so the freeze is checked before each task and not only
    // when the pass starts.
    manager->Update(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
}

TEST(TaskManager, UpdateWithoutStampCountsAndSettingTheSameManagerMovesToTheEnd) {
    testsupport::FakeClock clock;
    Fixture f("ABC");
    // Update() with no stamp takes its stamp from the counter. The first pass has stamp 0 and
    // updates nobody, while the second updates each task once.
    f.manager->Update();
    f.manager->Update();
    EXPECT_EQ(f.manager->Counter, 2);
    EXPECT_EQ(f.Log(), "ABC") << "the first pass has stamp 0, which fresh tasks already carry";

    // Setting the manager a task already has moves the task to the end of the list rather than
    // adding it a second time.
    f['A'].TaskManager(f.manager);
    EXPECT_EQ(f.Order(), "BCA");
    EXPECT_EQ(f['A'].TaskManager(), f.manager);

    auto other = std::make_shared<fw::TaskManager>();
    // Joining another manager first takes B out of the old list, so each task is in at most one
    // list.
    f['B'].TaskManager(other);
    EXPECT_EQ(f.Order(), "CA");
    EXPECT_EQ(other->Tasks.Length(), 1);
    f['B'].TaskManager(nullptr);
    EXPECT_EQ(other->Tasks.Length(), 0);
    EXPECT_EQ(f['B'].TaskManager(), nullptr);
}

TEST(TaskManager, ManagerGoneLeavesNoDanglingReference) {
    testsupport::FakeClock clock;
    std::vector<std::string> log;
    auto task = std::make_shared<LogTask>("A", &log);
    {
        auto manager = std::make_shared<fw::TaskManager>();
        task->TaskManager(manager);
    }
    // The getter gives null once the manager is destroyed, so the task does not keep its manager
    // alive.
    EXPECT_EQ(task->TaskManager(), nullptr);
    task->TaskManager(nullptr);  // must not touch the freed manager
}

TEST(Task, CopyTaskCopiesFieldsButNotListMembership) {
    testsupport::FakeClock clock(500);
    std::vector<std::string> log;
    auto manager = std::make_shared<fw::TaskManager>();
    auto from = std::make_shared<LogTask>("from", &log);
    auto to = std::make_shared<LogTask>("to", &log);
    from->TaskManager(manager);
    from->Identifier = "id";
    from->Tag = 3;
    from->Pausable = false;
    from->StartTime = 42;
    from->UpdateStamp = 9;
    from->Enabled(false);

    // CopyTask returns its target. It copies the name, tag, pausable flag, start time, stamp and
    // enabled flag, but not the identifier. The target reports the same manager without being
    // added to its list, so the length stays 1.
    EXPECT_EQ(fw::CopyTask(from, to), to);
    EXPECT_EQ(to->Name, "from");
    EXPECT_EQ(to->Identifier, "");
    EXPECT_EQ(to->Tag, 3);
    EXPECT_FALSE(to->Pausable);
    EXPECT_EQ(to->StartTime, 42);
    EXPECT_EQ(to->UpdateStamp, 9);
    EXPECT_FALSE(to->Enabled());
    EXPECT_EQ(to->TaskManager(), manager);
    EXPECT_EQ(manager->Tasks.Length(), 1);

    EXPECT_EQ(fw::CopyTask(nullptr, to), nullptr);
    EXPECT_EQ(fw::CopyTask(from, nullptr), nullptr);
    // A new task takes its StartTime from the task clock at construction, which is 500 here.
    EXPECT_EQ(std::make_shared<LogTask>("new", &log)->StartTime, 500);
}

TEST(TaskClock, PauseStopsTheClockAndResumesWhereItStood) {
    testsupport::FakeClock clock(1000);
    EXPECT_EQ(fw::TaskTime(), 1000);
    fw::SetTasksPaused(true);
    EXPECT_TRUE(fw::TasksPaused());
    EXPECT_TRUE(fw::TasksHalted());
    // While paused, TaskTime stays at 1000 although the wall clock has moved on by 3000.
    clock.now = 4000;
    EXPECT_EQ(fw::TaskTime(), 1000);
    fw::SetTasksPaused(true);  // already set: the halt start stays
    fw::SetTasksPaused(false);
    // Unpausing subtracts the 3000 that passed while halted, so TaskTime resumes at 1000 and reads
    // 1500 at 4500.
    EXPECT_EQ(fw::TaskTime(), 1000);
    clock.now = 4500;
    EXPECT_EQ(fw::TaskTime(), 1500);
    fw::SetTasksPaused(false);  // already clear: no time added
    EXPECT_EQ(fw::TaskTime(), 1500);
    // Freezing from 4500 to 5000 halts the clock the same way, so the 500 between is removed and
    // TaskTime stays 1500.
    fw::ToggleTasksFrozen();
    EXPECT_TRUE(fw::TasksFrozen());
    clock.now = 5000;
    fw::ToggleTasksFrozen();
    EXPECT_FALSE(fw::TasksHalted());
    EXPECT_EQ(fw::TaskTime(), 1500);
}

TEST(TaskClock, OverlappingPauseAndFreezeNeverRunBackwards) {
    testsupport::FakeClock clock(0);
    // (time, action, expected TaskTime after the action)
    struct Step {
        std::int64_t at;
        std::function<void()> action;
        int expected;
    };
    // The halt runs from the first of pause or freeze being set until both are clear, and it is
    // counted once. From 100 to 900 that removes 800, so the reading at 1000 is 1000 - 800 = 200.
    // From 1000 to 1300 another 300 is removed, so 1400 reads 300.
    const Step steps[] = {
        {100, [] { fw::SetTasksPaused(true); }, 100},
        {300, [] { fw::SetTasksFrozen(true); }, 100},
        {600, [] { fw::SetTasksPaused(false); }, 100},
        {900, [] { fw::SetTasksFrozen(false); }, 100},
        {1000, [] {}, 200},
        {1000, [] { fw::ToggleTasksFrozen(); }, 200},
        {1100, [] { fw::ToggleTasksPaused(); }, 200},
        {1200, [] { fw::ToggleTasksPaused(); }, 200},
        {1300, [] { fw::ToggleTasksFrozen(); }, 200},
        {1400, [] {}, 300},
    };
    int last = fw::TaskTime();
    for (const auto& step : steps) {
        clock.now = step.at;
        step.action();
        const int now = fw::TaskTime();
        EXPECT_EQ(now, step.expected) << "at " << step.at;
        EXPECT_GE(now, last) << "at " << step.at;
        last = now;
    }
}
