// Native alerts, presented by the root view controller: each is queued with AlertQueue, which
// shows it as a message box (or lets a test answer it).

#include "common/Localization.h"
#include "platform/desktop/AlertQueue.h"
#include "platform/desktop/RootViewController.h"

namespace {

AlertButton button(const std::string& title, bool cancelStyle, std::function<void()> onPress)
{
    AlertButton result;
    result.title = title;
    result.cancelStyle = cancelStyle;
    result.onPress = std::move(onPress);
    return result;
}

// A button action that answers the callback with a fixed value; an empty callback only closes
// the alert.
template <typename Answer>
std::function<void()> answering(const std::function<void(Answer)>& callback, Answer value)
{
    return [callback, value] {
        if (callback) {
            callback(value);
        }
    };
}

}  // namespace

void RootViewController::showAlertWithMessage(const std::string& message)
{
    NativeAlert alert;
    alert.message = message;
    alert.buttons.push_back(button(localize("Ok", ""), false, nullptr));
    AlertQueue::getInstance()->present(std::move(alert));
}

void RootViewController::showAlertWithMessage(const std::string& message, const std::string& buttonTitle,
                                              const std::function<void()>& callback)
{
    NativeAlert alert;
    alert.message = message;
    // An empty callback makes a button that only closes the alert.
    alert.buttons.push_back(button(buttonTitle, false, callback));
    AlertQueue::getInstance()->present(std::move(alert));
}

void RootViewController::showAlertWithMessage(const std::string& message, const std::string& buttonTitle,
                                              const std::string& secondaryButtonTitle,
                                              const std::function<void(bool)>& callback)
{
    NativeAlert alert;
    alert.message = message;
    if (!secondaryButtonTitle.empty()) {
        alert.buttons.push_back(button(secondaryButtonTitle, true, answering(callback, false)));
    }
    alert.buttons.push_back(button(buttonTitle, false, answering(callback, true)));
    AlertQueue::getInstance()->present(std::move(alert));
}

void RootViewController::showConfirmWithMessage(const std::string& message, const std::function<void(bool)>& callback)
{
    NativeAlert alert;
    alert.message = message;
    alert.buttons.push_back(button(localize("No", ""), true, answering(callback, false)));
    alert.buttons.push_back(button(localize("Yes", ""), false, answering(callback, true)));
    AlertQueue::getInstance()->present(std::move(alert));
}

void RootViewController::showActionSheetWithMessage(const std::string& message,
                                                    const std::vector<std::string>& buttonTitles,
                                                    const std::function<void(int)>& callback)
{
    // The desktop has no popover anchors; the sheet shows like an alert with its buttons listed.
    NativeAlert alert;
    alert.message = message;
    alert.actionSheet = true;
    for (size_t i = 0; i < buttonTitles.size(); ++i) {
        alert.buttons.push_back(button(buttonTitles[i], false, answering(callback, static_cast<int>(i))));
    }
    alert.buttons.push_back(button(localize("Cancel", ""), true, nullptr));
    AlertQueue::getInstance()->present(std::move(alert));
}
