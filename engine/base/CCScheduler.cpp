/*
 * Runs per-target timers and per-frame update callbacks, and functions queued from other threads.
 * Each target has one TargetRecord holding its timers, its optional update entry and a pause flag;
 * update entries also sit in one list ordered by priority. A frame runs updates, then timers, then
 * a sweep, then queued functions. While _updating is set, removals only mark timers aborted or
 * entries deleted, and sweep() frees them later, so no list shrinks while it is being walked.
 */
#include "base/CCScheduler.h"

#include <algorithm>

NS_CC_BEGIN

const int Scheduler::PRIORITY_SYSTEM = INT_MIN;
const int Scheduler::PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

// ---------------------------------------------------------------------------------------------
// Timer

void Timer::setupTimerWithInterval(float seconds, unsigned int repeat, float delay)
{
    // -1 marks a clock not yet started; update() then spends its next frame only starting it.
    _elapsed = -1.0f;
    _interval = seconds;
    _delay = delay;
    _useDelay = delay > 0.0f;
    _repeat = repeat;
    _runForever = repeat == CC_REPEAT_FOREVER;
    _timesExecuted = 0;
    _aborted = false;
    _exhausted = false;
    // Lets update() see that the callback re-armed the timer from inside trigger().
    _rearmed = true;
}

void Timer::update(float dt)
{
    if (_elapsed == -1.0f) {
        // The frame that first sees the timer only starts its clock.
        _elapsed = 0.0f;
        _timesExecuted = 0;
        return;
    }
    // Example: interval 0.5 with 1.2 s elapsed fires twice and keeps 0.2 for the next frame.
    _elapsed += dt;

    // Returns whether firing may go on this frame. With repeat 2 the timer fires three times and
    // cancels itself on the third, since 3 > 2; a delayed first firing counts as one of them.
    auto fire = [this](float reported) {
        _rearmed = false;
        trigger(reported);
        if (_rearmed) return false;  // the callback scheduled it again: its clock restarts next frame
        ++_timesExecuted;
        if (!_aborted && !_runForever && _timesExecuted > _repeat) {
            _exhausted = true;
            cancel();
        }
        return !_aborted && !_exhausted;
    };

    // With delay 1.0 and 1.3 s elapsed, the delayed firing reports 1.0 and leaves 0.3 for the
    // interval loop.
    if (_useDelay) {
        if (_elapsed < _delay) return;
        _useDelay = false;
        _elapsed -= _delay;
        if (!fire(_delay)) return;
    }

    // An interval of zero means "every frame, with whatever time went by".
    float interval = _interval > 0.0f ? _interval : _elapsed;
    while (_elapsed >= interval) {
        _elapsed -= interval;
        if (!fire(interval)) return;
        // With a zero interval the first subtraction empties _elapsed, so there is one firing per
        // frame.
        if (_elapsed <= 0.0f) break;
    }
}

TimerTargetSelector::TimerTargetSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds,
                                         unsigned int repeat, float delay)
    : _scheduler(scheduler), _selector(selector), _target(target)
{
    setupTimerWithInterval(seconds, repeat, delay);
}

void TimerTargetSelector::trigger(float dt)
{
    if (_target && _selector) (_target->*_selector)(dt);
}

// Unscheduling through the scheduler is what marks this timer aborted, which update() then reads.
void TimerTargetSelector::cancel() { _scheduler->unschedule(_selector, _target); }

TimerTargetCallback::TimerTargetCallback(Scheduler* scheduler, const ccSchedulerFunc& callback, void* target,
                                         const std::string& key, float seconds, unsigned int repeat, float delay)
    : _scheduler(scheduler), _callback(callback), _target(target), _key(key)
{
    setupTimerWithInterval(seconds, repeat, delay);
}

void TimerTargetCallback::trigger(float dt)
{
    if (_callback) {
        // The callback may unschedule this timer; keep it callable until it returns.
        ccSchedulerFunc callback = _callback;
        callback(dt);
    }
}

void TimerTargetCallback::cancel() { _scheduler->unschedule(_key, _target); }

// ---------------------------------------------------------------------------------------------
// Scheduler: bookkeeping

Scheduler::Scheduler() = default;

Scheduler::~Scheduler()
{
    unscheduleAll();
    // Cleared so the sweep really frees the aborted timers and emptied records.
    _updating = false;
    sweep();
    // Entries of the system priority survive unscheduleAll(); drop whatever is left.
    for (TargetRecord* record : _records) {
        for (Timer* timer : record->timers) timer->release();
        delete record;
    }
    for (UpdateEntry* entry : _updates) delete entry;
}

Scheduler::TargetRecord* Scheduler::findRecord(const void* target) const
{
    auto it = _recordByTarget.find(target);
    return it == _recordByTarget.end() ? nullptr : it->second;
}

Scheduler::TargetRecord* Scheduler::recordFor(void* target, bool paused)
{
    // The paused argument applies only to a new record; an existing record keeps its own pause
    // state.
    TargetRecord* record = findRecord(target);
    if (record == nullptr) {
        record = new TargetRecord();
        record->target = target;
        record->paused = paused;
        _records.push_back(record);
        _recordByTarget[target] = record;
    }
    return record;
}

void Scheduler::abortTimer(TargetRecord* record, Timer* timer)
{
    // A second abort does nothing, so a timer is released only once.
    if (timer->isAborted()) return;
    timer->setAborted();
    // Outside a frame the timer is removed and released at once; during one it stays in place,
    // marked, until the sweep after the walk.
    if (!_updating) {
        record->timers.erase(std::find(record->timers.begin(), record->timers.end(), timer));
        timer->release();
        // This sweep may delete the record if it now has no timers and no update entry, so callers
        // must not touch the record afterwards unless _updating was set.
        sweep();
    }
}

void Scheduler::removeUpdateEntry(TargetRecord* record)
{
    UpdateEntry* entry = record->update;
    if (entry == nullptr) return;
    entry->markedForDeletion = true;
    record->update = nullptr;
    if (!_updating) sweep();
}

void Scheduler::insertUpdateEntry(UpdateEntry* entry)
{
    // After every entry of the same or a lower priority, so equal priorities keep their order.
    auto position = std::upper_bound(_updates.begin(), _updates.end(), entry->priority,
                                     [](int priority, const UpdateEntry* other) { return priority < other->priority; });
    _updates.insert(position, entry);
}

// Drops aborted timers, deleted update entries and records left with nothing scheduled.
void Scheduler::sweep()
{
    // During a frame this does nothing; update() sweeps once the walk is over.
    if (_updating) return;
    for (TargetRecord* record : _records) {
        auto& timers = record->timers;
        for (auto it = timers.begin(); it != timers.end();) {
            if ((*it)->isAborted()) {
                (*it)->release();
                it = timers.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto it = _updates.begin(); it != _updates.end();) {
        if ((*it)->markedForDeletion) {
            delete *it;
            it = _updates.erase(it);
        } else {
            ++it;
        }
    }
    // Runs after timers and entries are cleared, so a record emptied by this same sweep is deleted
    // too.
    for (auto it = _records.begin(); it != _records.end();) {
        TargetRecord* record = *it;
        if (record->timers.empty() && record->update == nullptr) {
            _recordByTarget.erase(record->target);
            delete record;
            it = _records.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Scheduling

void Scheduler::addTimer(void* target, bool paused, Timer* timer)
{
    // The new timer joins the end of the record's list, so it runs after the target's earlier
    // timers.
    TargetRecord* record = recordFor(target, paused);
    record->timers.push_back(timer);
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key)
{
    CCASSERT(target != nullptr, "Scheduler: a timer needs a target");
    CCASSERT(!key.empty(), "Scheduler: a timer needs a key");
    // On a match only the timing is re-armed; the stored callback and the record's pause state
    // stay as they were.
    if (TargetRecord* record = findRecord(target)) {
        for (Timer* timer : record->timers) {
            auto* keyed = dynamic_cast<TimerTargetCallback*>(timer);
            if (keyed && !keyed->isAborted() && keyed->getKey() == key) {
                // Already scheduled: re-arm it with the new settings instead of adding a second one.
                keyed->setupTimerWithInterval(interval, repeat, delay);
                return;
            }
        }
    }
    // The record holds the timer's only reference, the one it starts with; abortTimer or sweep
    // releases it.
    addTimer(target, paused, new TimerTargetCallback(this, callback, target, key, interval, repeat, delay));
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key)
{
    schedule(callback, target, interval, CC_REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused)
{
    CCASSERT(target != nullptr && selector != nullptr, "Scheduler: a selector timer needs a target and selector");
    // As with keyed timers, a selector already scheduled on this target only has its timing reset.
    if (TargetRecord* record = findRecord(target)) {
        for (Timer* timer : record->timers) {
            auto* bySelector = dynamic_cast<TimerTargetSelector*>(timer);
            if (bySelector && !bySelector->isAborted() && bySelector->getSelector() == selector) {
                bySelector->setupTimerWithInterval(interval, repeat, delay);
                return;
            }
        }
    }
    addTimer(target, paused, new TimerTargetSelector(this, selector, target, interval, repeat, delay));
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused)
{
    schedule(selector, target, interval, CC_REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused)
{
    // A target with no record gets one here, with the given pause state.
    TargetRecord* record = recordFor(target, paused);
    const bool moving = record->update != nullptr;
    if (moving) {
        // The same priority changes nothing, and the callback already stored is kept.
        if (record->update->priority == priority) return;
        // Moves to its new priority: the old entry goes at the sweep below, the record stays.
        record->update->markedForDeletion = true;
        record->update = nullptr;
    }
    // Target, callback, priority, and not marked for deletion.
    auto* entry = new UpdateEntry{target, callback, priority, false};
    record->update = entry;
    insertUpdateEntry(entry);
    // Only a move leaves something to sweep; a sweep walks every record and entry.
    if (moving) sweep();
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    TargetRecord* record = findRecord(target);
    // An unknown target or an empty key changes nothing; only the first live timer with the key is
    // aborted.
    if (record == nullptr || key.empty()) return;
    for (Timer* timer : record->timers) {
        auto* keyed = dynamic_cast<TimerTargetCallback*>(timer);
        if (keyed && !keyed->isAborted() && keyed->getKey() == key) {
            abortTimer(record, timer);
            return;
        }
    }
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target)
{
    TargetRecord* record = findRecord(target);
    if (record == nullptr || selector == nullptr) return;
    for (Timer* timer : record->timers) {
        auto* bySelector = dynamic_cast<TimerTargetSelector*>(timer);
        if (bySelector && !bySelector->isAborted() && bySelector->getSelector() == selector) {
            abortTimer(record, timer);
            return;
        }
    }
}

void Scheduler::unscheduleUpdate(void* target)
{
    // The sweep inside removeUpdateEntry may also delete the record if it has no timers left.
    if (TargetRecord* record = findRecord(target)) removeUpdateEntry(record);
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    TargetRecord* record = findRecord(target);
    if (record == nullptr) return;
    bool wasUpdating = _updating;
    // Otherwise abortTimer would erase from record->timers while this loop walks it, and its sweep
    // could delete the record before the update entry is removed.
    _updating = true;  // batch the removals, sweep once
    for (Timer* timer : record->timers) abortTimer(record, timer);
    removeUpdateEntry(record);
    _updating = wasUpdating;
    sweep();
}

void Scheduler::unscheduleAll() { unscheduleAllWithMinPriority(PRIORITY_NON_SYSTEM_MIN); }

void Scheduler::unscheduleAllWithMinPriority(int minPriority)
{
    bool wasUpdating = _updating;
    _updating = true;
    // Every timer is aborted whatever minPriority is; the priority filter applies only to update
    // entries.
    for (TargetRecord* record : _records) {
        for (Timer* timer : record->timers) abortTimer(record, timer);
        if (record->update && record->update->priority >= minPriority) removeUpdateEntry(record);
    }
    _updating = wasUpdating;
    sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    TargetRecord* record = findRecord(target);
    if (record == nullptr) return false;
    for (Timer* timer : record->timers) {
        auto* keyed = dynamic_cast<TimerTargetCallback*>(timer);
        // Aborted timers still waiting for the sweep count as unscheduled.
        if (keyed && !keyed->isAborted() && keyed->getKey() == key) return true;
    }
    return false;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const
{
    TargetRecord* record = findRecord(target);
    if (record == nullptr) return false;
    for (Timer* timer : record->timers) {
        auto* bySelector = dynamic_cast<TimerTargetSelector*>(timer);
        if (bySelector && !bySelector->isAborted() && bySelector->getSelector() == selector) return true;
    }
    return false;
}

void Scheduler::pauseTarget(void* target)
{
    // A target with nothing scheduled has no record, so pausing it has no effect; a later schedule
    // takes its own paused argument instead.
    if (TargetRecord* record = findRecord(target)) record->paused = true;
}

void Scheduler::resumeTarget(void* target)
{
    if (TargetRecord* record = findRecord(target)) record->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const
{
    TargetRecord* record = findRecord(target);
    return record != nullptr && record->paused;
}

void Scheduler::performFunctionInCocosThread(std::function<void()> function)
{
    // The lock lets other threads queue work; it runs in the next update(), after the sweep.
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.push_back(std::move(function));
}

void Scheduler::removeAllFunctionsToBePerformedInCocosThread()
{
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.clear();
}

// ---------------------------------------------------------------------------------------------
// The frame

void Scheduler::update(float dt)
{
    // _timeScale scales every update and timer of this frame; queued functions get no dt.
    dt *= _timeScale;
    // Saved and restored so an update() nested inside a callback does not end the outer frame's
    // deferral.
    bool wasUpdating = _updating;
    _updating = true;
    runUpdates(dt);
    runTimers(dt);
    _updating = wasUpdating;
    sweep();
    runQueuedFunctions();
}

void Scheduler::runUpdates(float dt)
{
    // Walks a copy: entries added by callbacks first run next frame, and removed ones are only
    // marked, so they are skipped here.
    _updatesToRun = _updates;
    for (UpdateEntry* entry : _updatesToRun) {
        if (entry->markedForDeletion) continue;
        // Looked up per entry because a callback may pause another target before its turn.
        TargetRecord* record = findRecord(entry->target);
        if (record == nullptr || record->paused) continue;
        entry->callback(dt);
    }
    _updatesToRun.clear();
}

void Scheduler::runTimers(float dt)
{
    // Indexes, not iterators: callbacks may schedule more timers and targets, which join this pass.
    for (size_t r = 0; r < _records.size(); ++r) {
        TargetRecord* record = _records[r];
        for (size_t t = 0; t < record->timers.size(); ++t) {
            // Checked before each timer, so a callback that pauses its own target stops the rest
            // of that record's timers this frame.
            if (record->paused) break;
            Timer* timer = record->timers[t];
            if (timer->isAborted()) continue;
            // The extra reference keeps the timer alive through its callback even if something
            // releases it meanwhile.
            timer->retain();
            timer->update(dt);
            timer->release();
        }
    }
}

void Scheduler::runQueuedFunctions()
{
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        // Swapping under the lock and calling outside it lets a function queue more work without
        // deadlocking; that work waits for the next frame.
        functions.swap(_functionsToPerform);
    }
    for (auto& function : functions) function();
}

NS_CC_END
