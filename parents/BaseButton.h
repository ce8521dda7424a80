#pragma once
// The base of every button of the grown-up area: it fades while pressed and carries the
// (event, value) pair of strings it reports to the page.

#include <functional>
#include <string>

#include "ui/UIWidget.h"

// How widgets report to the page: an event name and a value.
using PageEventCallback = std::function<void(const std::string& event, const std::string& value)>;

class BaseButton : public cocos2d::ui::Widget {
public:
    CREATE_FUNC(BaseButton);
    bool init() override;
    // Only switches touches on or off; the look stays as it is.
    void setEnabled(bool enabled) override;

    virtual void onPressed();
    virtual void onReleased();
    virtual void onCancelled();

    void setEvent(const std::string& event, const std::string& value);
    std::string getEvent() const { return eventName; }
    std::string getValue() const { return eventValue; }

protected:
    // The pressed look and its undoing.
    void fadePressed();
    void fadeBack();

    std::string eventName;
    std::string eventValue;
};
