/*
 * Declares a listener for custom events of one name, holding the typed callback that the base
 * listener's generic callback forwards each event to.
 */
#pragma once
#include <functional>
#include <string>

#include "base/CCEventCustom.h"
#include "base/CCEventListener.h"

NS_CC_BEGIN

// Receives the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    bool checkAvailable() override;
    EventListenerCustom* clone() override;

    EventListenerCustom() = default;
    bool init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback);

protected:
    // Left null when created without a callback; checkAvailable then refuses registration.
    std::function<void(EventCustom*)> _onCustomEvent;
};

NS_CC_END
