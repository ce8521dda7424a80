#pragma once
#include <climits>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CCRef.h"
#include "base/ccMacros.h"

NS_CC_BEGIN

typedef std::function<void(float)> ccSchedulerFunc;

// One scheduled callback: counts the time given to it and fires at its interval.
// A new or re-armed timer spends its first update only starting its clock.
class Timer : public Ref {
public:
    void setupTimerWithInterval(float seconds, unsigned int repeat, float delay);
    void update(float dt);
    float getInterval() const { return _interval; }
    void setInterval(float interval) { _interval = interval; }
    bool isAborted() const { return _aborted; }
    void setAborted() { _aborted = true; }
    bool isExhausted() const { return _exhausted; }

    virtual void trigger(float dt) = 0;
    virtual void cancel() = 0;

protected:
    Timer() = default;

    float _elapsed = -1.0f;
    bool _runForever = false;
    bool _useDelay = false;
    unsigned int _timesExecuted = 0;
    unsigned int _repeat = 0;
    float _delay = 0.0f;
    float _interval = 0.0f;
    bool _aborted = false;
    bool _exhausted = false;
    bool _rearmed = false;
};

class Scheduler;

// A timer calling a member function of a Ref.
class TimerTargetSelector : public Timer {
public:
    TimerTargetSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds, unsigned int repeat,
                        float delay);
    SEL_SCHEDULE getSelector() const { return _selector; }
    void trigger(float dt) override;
    void cancel() override;

private:
    Scheduler* _scheduler;
    SEL_SCHEDULE _selector;
    Ref* _target;
};

// A timer calling a std::function registered under a key.
class TimerTargetCallback : public Timer {
public:
    TimerTargetCallback(Scheduler* scheduler, const ccSchedulerFunc& callback, void* target, const std::string& key,
                        float seconds, unsigned int repeat, float delay);
    const std::string& getKey() const { return _key; }
    void trigger(float dt) override;
    void cancel() override;

private:
    Scheduler* _scheduler;
    ccSchedulerFunc _callback;
    void* _target;
    std::string _key;
};

// Runs per-frame updates (by priority), timers (by target, in registration order) and
// functions handed over from other threads, in that order, once per frame.
class Scheduler : public Ref {
public:
    static const int PRIORITY_SYSTEM;          // runs before everything else (the ActionManager)
    static const int PRIORITY_NON_SYSTEM_MIN;  // the lowest priority user code may use

    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float timeScale) { _timeScale = timeScale; }

    void update(float dt);

    // Timers. repeat counts extra runs (CC_REPEAT_FOREVER never stops).
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    // Per-frame update(dt) of the target; lower priorities run first.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused)
    {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int minPriority);

    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Queues a function to run on the main thread at the end of the next update. Safe from any thread.
    void performFunctionInCocosThread(std::function<void()> function);
    void removeAllFunctionsToBePerformedInCocosThread();

private:
    struct UpdateEntry {
        void* target;
        ccSchedulerFunc callback;
        int priority;
        bool markedForDeletion;
    };
    struct TargetRecord {
        void* target;
        bool paused;
        std::vector<Timer*> timers;     // retained
        UpdateEntry* update = nullptr;  // owned through _updates
    };

    TargetRecord* findRecord(const void* target) const;
    TargetRecord* recordFor(void* target, bool paused);
    void addTimer(void* target, bool paused, Timer* timer);
    void abortTimer(TargetRecord* record, Timer* timer);
    void removeUpdateEntry(TargetRecord* record);
    void insertUpdateEntry(UpdateEntry* entry);
    void runUpdates(float dt);
    void runTimers(float dt);
    void runQueuedFunctions();
    void sweep();

    float _timeScale = 1.0f;
    bool _updating = false;

    std::vector<TargetRecord*> _records;  // in order of registration
    std::unordered_map<const void*, TargetRecord*> _recordByTarget;
    std::vector<UpdateEntry*> _updates;       // sorted by priority, stable
    std::vector<UpdateEntry*> _updatesToRun;  // this frame's snapshot: entries added meanwhile wait a frame

    std::vector<std::function<void()>> _functionsToPerform;
    std::mutex _performMutex;
};

NS_CC_END
