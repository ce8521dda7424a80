#pragma once
// A node or scene that logs its life-cycle calls under its name ("a.onEnter", "a.cleanup"...),
// so tests can check their order.
#include <string>
#include <vector>

#include "cocos2d.h"

template <class Base>
class LifeCycleLogger : public Base {
public:
    void onEnter() override
    {
        note(".onEnter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        note(".enterFinished");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override
    {
        note(".exitStarted");
        Base::onExitTransitionDidStart();
    }
    void onExit() override
    {
        note(".onExit");
        Base::onExit();
    }
    void cleanup() override
    {
        note(".cleanup");
        Base::cleanup();
    }

protected:
    // The log outlives the node: the harness takes the last scene down after the test body.
    void startLogging(std::vector<std::string>* log, const std::string& name)
    {
        _log = log;
        this->setName(name);
    }
    void note(const std::string& what) { _log->push_back(this->getName() + what); }

private:
    std::vector<std::string>* _log = nullptr;
};
