#pragma once
// One row of the voice-over language list: the language's own name, and a light background and
// a check mark when it is the chosen one.

#include <functional>

#include "parents/BaseButton.h"

class LocaleListItem : public BaseButton {
public:
    CREATE_FUNC(LocaleListItem);
    static LocaleListItem* createWithLocale(const std::string& code, const std::string& name,
                                            const std::function<void(const std::string&)>& callback, float width);

    // Reports its code on every release; clicks only when it was not the chosen row.
    void onReleased() override;

    virtual std::string getLocaleCode() const { return localeCode; }
    virtual void setLocaleCode(const std::string& code) { localeCode = code; }

    void setSelected(bool selected);
    bool isSelected() const { return selected; }

private:
    void initItem(const std::string& code, const std::string& name, float width);

    std::string localeCode;
    bool selected = false;
    cocos2d::Node* background = nullptr;
    cocos2d::Node* checkIcon = nullptr;
    std::function<void(const std::string&)> callback;
};
